/*
 * A byte array that is a QByteArray and an AbstractMemory at once: the first base holds the bytes,
 * the second adds the shared block operations through mem() and length(). Loads and saves report
 * through their return value and, for many failures, through the error state the object carries.
 * Numbers are written at the end and read from the front, high byte first. Text conversions and
 * searches see the content only up to its first zero byte.
 */
#include <orv/XByteArray.h>

#include <orv/FailureChecks.h>
#include <orv/FileReader.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/NumberFormat.h>
#include <orv/Tokenizer.h>

#include "tools/io/AtomicSave_p.h"
#include "tools/xmem/WholeFile_p.h"

#include <QFile>

#include <climits>
#include <cstring>

namespace orv {

namespace {

// Size of the raw digest that compress puts in front of the packed data and unCompress cuts off
// again.
constexpr int kDigestLength = 16;

} // namespace

XByteArray::XByteArray(const QByteArray &bytes)
    : QByteArray(bytes)
{ }

XByteArray::XByteArray(int count, char byte)
    : QByteArray(count, byte)
{ }

XByteArray::XByteArray(const char *data, int count)
    : QByteArray(data, count)
{ }

// Only the bytes are moved. The cast limits the move to the QByteArray base, so the AbstractMemory
// part of other is still intact when it is copied next.
XByteArray::XByteArray(XByteArray &&other) noexcept
    : QByteArray(std::move(static_cast<QByteArray &>(other)))
    , AbstractMemory(other)
{ }

XByteArray &XByteArray::operator=(const XByteArray &other)
{
    QByteArray::operator=(other);
    AbstractMemory::operator=(other);
    return *this;
}

XByteArray &XByteArray::operator=(XByteArray &&other) noexcept
{
    QByteArray::operator=(std::move(static_cast<QByteArray &>(other)));
    AbstractMemory::operator=(other);
    return *this;
}

// Replaces the bytes only; the AbstractMemory part, with any error set earlier, stays as it was.
XByteArray &XByteArray::operator=(const QByteArray &bytes)
{
    QByteArray::operator=(bytes);
    return *this;
}

XByteArray &XByteArray::operator=(QByteArray &&bytes) noexcept
{
    QByteArray::operator=(std::move(bytes));
    return *this;
}

XByteArray::~XByteArray() = default;

const char *XByteArray::mem() const
{
    return constData();
}

char *XByteArray::mem()
{
    // Unlike constData(), data() detaches first, so writing through this pointer changes neither
    // other copies nor the memory behind fromMem. The pointer holds only until the array is next
    // changed.
    return data();
}

unsigned long long XByteArray::length() const
{
    return static_cast<unsigned long long>(size());
}

XByteArray XByteArray::createByteArray() const
{
    // Going through the QByteArray constructor copies the bytes but gives the new object a fresh
    // AbstractMemory part.
    return XByteArray(static_cast<const QByteArray &>(*this));
}

// The digest is taken over the packed bytes, not the input, so that unCompress can check them
// before unpacking. The -1 selects zlib's default level.
XByteArray XByteArray::compress(const XByteArray &input)
{
    const QByteArray packed = qCompress(input, -1);
    return XByteArray(MD5::md5_16(packed) + packed);
}

XByteArray XByteArray::unCompress(const XByteArray &input)
{
    // Input too short to hold a digest ends in the same error line and empty result as a mismatch.
    if (input.size() >= kDigestLength) {
        const QByteArray stored = input.left(kDigestLength);
        const QByteArray packed = input.mid(kDigestLength);
        // Only data whose digest matches is handed to the decompressor.
        if (MD5::md5_16(packed) == stored)
            return XByteArray(qUncompress(packed));
    }
    Logger::logFormatted<ERROR>("XByteArray::unCompress, CHECKSUM-ERROR, return empty array!");
    return XByteArray();
}

// The result is a view, not a copy: the memory at data must outlive it and all copies sharing it,
// until a write detaches them. A null pointer or zero count gives an empty array.
XByteArray XByteArray::fromMem(const char *data, unsigned long long count)
{
    if (!data || count == 0)
        return XByteArray();
    if (count > unsigned(INT_MAX)) {
        Logger::logFormatted<WARNING>("XByteArray::fromMem, count:$ cut to $", count, INT_MAX);
        count = unsigned(INT_MAX);
    }
    return XByteArray(QByteArray::fromRawData(data, int(count)));
}

// Each line gets its ending, the last one too: "a" and "b" with CR become 61 0D 0A 62 0D 0A.
XByteArray XByteArray::fromStringLines(const std::vector<QString> &lines, bool withCR)
{
    XByteArray result;
    for (const QString &line : lines) {
        result.append(line.toUtf8());
        if (withCR)
            result.append('\r');
        result.append('\n');
    }
    return result;
}

XByteArray XByteArray::from_QString_UTF8(const QString &text)
{
    return XByteArray(text.toUtf8());
}

// A missing file gives an empty array with no error set, whereas one that cannot be opened leaves
// its reason in the result.
XByteArray XByteArray::load(const QString &path)
{
    XByteArray result;
    result.loadFromFile(path, 0);
    return result;
}

void XByteArray::setMemory(const void *data, unsigned long long count)
{
    if (!data)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    if (count > unsigned(INT_MAX)) {
        Logger::logFormatted<ERROR>("XByteArray::setMemory, too big, count:$", count);
        return;
    }
    // This constructor copies the bytes, so the source may be released afterwards, unlike with
    // fromMem.
    QByteArray::operator=(QByteArray(static_cast<const char *>(data), int(count)));
}

XByteArray &XByteArray::operator+=(const std::string &text)
{
    appendStdString(text);
    return *this;
}

XByteArray &XByteArray::operator+=(const QString &text)
{
    append(text.toUtf8());
    return *this;
}

void XByteArray::appendStdString(const std::string &text)
{
    // Appending a C string stops at the first zero, so text behind an embedded zero is not added.
    append(text.c_str());
}

void XByteArray::writeUInt8(unsigned char value)
{
    append(char(value));
}

void XByteArray::writeUInt16(unsigned short value)
{
    // High byte first, as readUInt16 expects: 0x1234 is stored as 12 34.
    append(char(value >> 8));
    append(char(value & 0xFF));
}

void XByteArray::writeUInt32(unsigned int value)
{
    // The shifts 24, 16, 8 and 0 store 0x01020304 as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        append(char((value >> shift) & 0xFF));
}

void XByteArray::writePadByte()
{
    append('\0');
}

void XByteArray::writePadBytes(unsigned int count)
{
    append(QByteArray(int(count), '\0'));
}

void XByteArray::writeQStringUTF8(const QString &text, bool lineFeed)
{
    append(text.toUtf8());
    if (lineFeed)
        append('\n');
}

// Reads the first two bytes and leaves them in place, so a second call returns the same value. The
// 0 for a short array can also be a real value.
unsigned short XByteArray::readUInt16()
{
    if (size() < 2) {
        Logger::logFormatted<ERROR>("XByteArray::readUInt16, size() < 2, size():$", size());
        return 0;
    }
    // Without uchar, a byte from 0x80 up would be sign-extended and spoil the high bits: 01 80
    // must give 384.
    return static_cast<unsigned short>((uchar(at(0)) << 8) | uchar(at(1)));
}

unsigned int XByteArray::readUInt32()
{
    if (size() < 4) {
        Logger::logFormatted<ERROR>("XByteArray::readUInt32, size() < 4, size():$", size());
        return 0;
    }
    unsigned int value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | uchar(at(i));
    return value;
}

QString XByteArray::toQString() const
{
    // indexOf gives -1 when there is no zero, and then the whole array is used. Each byte becomes
    // one character; UTF-8 is not decoded.
    const int end = indexOf('\0');
    return QString::fromLatin1(constData(), end < 0 ? size() : end);
}

std::string XByteArray::toStdString() const
{
    const int end = indexOf('\0');
    return std::string(constData(), size_t(end < 0 ? size() : end));
}

// Returns a byte offset, or std::string::npos when nothing matches. The needle is compared as
// UTF-8, and bytes behind the first zero are not searched.
unsigned long long XByteArray::find(const QString &needle) const
{
    return toStdString().find(needle.toUtf8().toStdString());
}

unsigned long long XByteArray::rfind(const QString &needle) const
{
    return toStdString().rfind(needle.toUtf8().toStdString());
}

unsigned long long XByteArray::find_first_not_of(const QString &set) const
{
    return toStdString().find_first_not_of(set.toUtf8().toStdString());
}

// Tolerates ranges outside the text: on "hello", start -3 with count 2 gives "he", and a negative
// count takes the rest.
std::string XByteArray::substr(int start, int count) const
{
    const std::string s = toStdString();
    const size_t from = start < 0 ? 0 : size_t(start);
    // std::string::substr throws when the start lies past the end, so that case leaves here with
    // an empty result.
    if (from >= s.size())
        return std::string();
    return s.substr(from, count < 0 ? std::string::npos : size_t(count));
}

std::vector<XByteArray> XByteArray::splitX(const QString &delimiters) const
{
    Tokenizer tokens(toQString(), delimiters, false);
    std::vector<XByteArray> pieces;
    pieces.reserve(tokens.size());
    for (unsigned int i = 0; i < tokens.size(); ++i)
        pieces.emplace_back(tokens.tokenAt(i).toUtf8());
    return pieces;
}

QString XByteArray::md5String() const
{
    return QString::fromLatin1(MD5::md5FromQByteArray(*this, true));
}

// Replaces the contents with the first maxCount bytes of the file, or all of it for 0. Asking for
// more than the file holds is an error, not a shorter read. The limits are checked before the
// first resize, so a load refused by them keeps the old bytes.
bool XByteArray::loadFromFile(const QString &path, unsigned long long maxCount)
{
    // A leading colon marks a Qt resource, which lives inside the program and is reached through
    // QFile.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            Logger::logFormatted<ERROR>(
                "XMem::loadFromFile, INTERNAL, cannot open file '$' for reading", path);
            setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
            return false;
        }
        const unsigned long long fileSize = static_cast<unsigned long long>(file.size());
        if (maxCount > fileSize) {
            setOrvError(ORV_ERROR_NUMBER_TOO_BIG);
            return false;
        }
        const unsigned long long count = maxCount == 0 ? fileSize : maxCount;
        if (count > unsigned(INT_MAX)) {
            setOrvError(ORV_ERROR_NUMBER_TOO_BIG);
            return false;
        }
        resize(int(count));
        const qint64 got = count == 0 ? 0 : file.read(data(), qint64(count));
        // Trims the array to what was really read; a failed read or an empty resource leaves it
        // empty and returns false.
        resize(got < 0 ? 0 : int(got));
        return got > 0;
    }

    if (!fileExists(path)) {
        Logger::logFormatted<DEBUG>("XMem::loadFromFile, file '$' does not exist", path);
        return false;
    }
    FileReader reader;
    // Passing *this lets the helper store its failure reason in this object; a length of 0 covers
    // both a failed open and an empty file.
    const unsigned long long fileSize = detail::openWholeFile(reader, path, *this);
    if (fileSize == 0)
        return false;
    if (maxCount > fileSize) {
        setOrvError(ORV_ERROR_NUMBER_TOO_BIG);
        return false;
    }
    const unsigned long long count = maxCount == 0 ? fileSize : maxCount;
    if (count > unsigned(INT_MAX)) {
        Logger::logFormatted<ERROR>("XMem::loadFromFile, '$' too big for a byte array, size:$",
                                    path, count);
        setOrvError(ORV_ERROR_NUMBER_TOO_BIG);
        return false;
    }
    resize(int(count));
    const uint64_t got = reader.readBytes(data(), count);
    if (got != count) {
        // The file shrank while it was read: keep only what is really there.
        Logger::logFormatted<ERROR>("XMem::loadFromFile, '$' short read, got:$, expected:$", path,
                                    got, count);
        resize(int(got));
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    return true;
}

bool XByteArray::saveToFile(const QString &path, unsigned long long count)
{
    Logger::logFormatted<DEBUG>("XByteArray::saveToFile,  '$'  - bytes:$", path,
                                format1000(static_cast<unsigned long long>(size())));
    // Zero stands for the whole array; other counts save that many bytes from the front.
    if (count == 0)
        count = static_cast<unsigned long long>(size());
    if (count > static_cast<unsigned long long>(size())) {
        // Refused before the target is touched: nothing past the array is written.
        Logger::logFormatted<ERROR>("XByteArray::saveToFile, problems saving '$', count:$ > size:$",
                                    path, count, size());
        setOrvError(ORV_ERROR_OUT_OF_RANGE);
        return false;
    }
    // A failed save keeps the old file.
    const detail::SaveOutcome outcome = detail::saveAtomically(path, constData(), qint64(count));
    // Of these outcomes only NotOpened sets the error state; the other failures show in the log
    // and the false result.
    switch (outcome.step) {
    case detail::SaveOutcome::Saved:
        return true;
    case detail::SaveOutcome::NotOpened:
        Logger::logFormatted<ERROR>("XMem::saveToFile, cannot open file '$' for writing", path);
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        break;
    case detail::SaveOutcome::ShortWrite:
        Logger::logFormatted<ERROR>(
            "XByteArray::saveToFile, problems saving '$', ret:$, szToWrite:$", path,
            outcome.written, count);
        break;
    case detail::SaveOutcome::WriteFailed:
    case detail::SaveOutcome::NotCommitted:
        Logger::logFormatted<ERROR>("XByteArray::saveToFile, problems saving '$'", path);
        break;
    }
    return false;
}

bool XByteArray::operator==(const XByteArray &other) const
{
    // Comparing sizes first keeps memcmp inside both arrays. The error state plays no part in
    // equality.
    return size() == other.size() && memcmp(constData(), other.constData(), size_t(size())) == 0;
}

} // namespace orv
