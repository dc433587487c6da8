/*
 * A QDataStream with a fixed format and with checks against damaged or shortened input. String and
 * block lengths are compared with the bytes left before memory is allocated for them, and the
 * first damage found is logged and kept in the stream's status. Blocks and the bytes of strings go
 * through write_void and read_void, which move them in pieces because QDataStream takes lengths as
 * int. For typed values the stream handles category and type name and leaves the payload to the
 * type registry.
 */
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XDataStream.h>
#include <orv/XMem.h>
#include <orv/XTree.h>

#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cstring>

namespace orv {

XAtomic<bool> XDataStream::atomicConsiderByteOrder(false);
XAtomic<bool> XDataStream::atomicFlagDebug(false);

XDataStream::XDataStream(const XTypeSupporter &registry)
    : types(registry)
{
    applySettings();
}

XDataStream::XDataStream(const QByteArray &bytes, const XTypeSupporter &registry)
    : QDataStream(bytes)
    , types(registry)
{
    applySettings();
}

XDataStream::XDataStream(QByteArray *bytes, const QIODevice::OpenMode &mode,
                         const XTypeSupporter &registry)
    : QDataStream(bytes, mode)
    , types(registry)
{
    applySettings();
}

XDataStream::XDataStream(QIODevice *device, const XTypeSupporter &registry)
    : QDataStream(device)
    , types(registry)
{
    applySettings();
}

XDataStream::~XDataStream() = default;

void XDataStream::applySettings()
{
    // These settings are part of the stored format, so reader and writer must use the same. The
    // fixed version keeps the encoding independent of the Qt release in use, and double precision
    // makes a float take eight bytes as well.
    setVersion(QDataStream::Qt_5_6);
    setByteOrder(QDataStream::BigEndian);
    setFloatingPointPrecision(QDataStream::DoublePrecision);
}

unsigned long long XDataStream::bytesLeft() const
{
    const QIODevice *d = device();
    if (!d)
        return 0;
    // For a sequential device this counts only what has already arrived, so the length checks
    // expect a device that holds all its data.
    const qint64 n = d->bytesAvailable();
    return n > 0 ? static_cast<unsigned long long>(n) : 0;
}

void XDataStream::fail(const QString &text)
{
    // Only the first failure is logged; later ones mostly follow from it, and the status that is
    // already set stays.
    if (status() != QDataStream::Ok)
        return;
    Logger::logFormatted<ERROR>(0u, text);
    setStatus(QDataStream::ReadCorruptData);
}

bool XDataStream::canRead(unsigned long long count, unsigned long long itemSize, const char *caller)
{
    if (!isOK())
        return false;
    const unsigned long long left = bytesLeft();
    // Dividing avoids the product count * itemSize, which could overflow. With 10 bytes left and
    // items of 4, up to 2 items pass and 3 are refused. Items of size 0 pass with any count and
    // must not reach the division.
    if (itemSize == 0 || count <= left / itemSize)
        return true;
    fail(xprintF("$, $ items of $ bytes announced, but only $ bytes left", caller, count, itemSize,
                 left));
    return false;
}

bool XDataStream::enterTree()
{
    // A refused call leaves depth as it was, so only a successful one has a level to give back.
    // The limit bounds the recursion that nested input can cause.
    if (depth >= MAX_DEPTH) {
        fail(xprintF("XDataStream::enterTree, trees nested deeper than $", MAX_DEPTH));
        return false;
    }
    ++depth;
    return true;
}

// ---------------------------------------------------------------- values

bool XDataStream::writeVal(const XVal &value)
{
    *this << quint8(value.getCategory());
    // The order is category, type name, payload. readVal depends on it, because the name selects
    // how the payload is read.
    write_short_UTF8_String(value.getType());
    return types.writeVal(*this, value);
}

bool XDataStream::readVal(XVal &value)
{
    quint8 category = 0;
    *this >> category;
    const QString type = readShortString();
    if (!isOK())
        return false;
    // Read into a local value, so the caller's value stays unchanged when nothing usable was read.
    XVal v;
    const bool ok = types.readVal(*this, type, v) && isOK();
    if (!ok)
        fail(xprintF("XDataStream::readVal, type problems <$>, typeSupporter@$", type,
                     types.getName()));
    // A value that failed holds a payload only when it is a tree or tree array cut short.
    if (ok || v.hasPayload()) {
        value = std::move(v);
        // Set after the move, which would otherwise replace the category with that of v.
        value.setCategory(category);
    }
    return ok;
}

// ---------------------------------------------------------------- strings

void XDataStream::write_UTF8_String(const QString &text)
{
    // The stored length counts UTF-8 bytes and not characters, so the text is converted before the
    // length is written.
    const QByteArray bytes = text.toUtf8();
    *this << qint64(bytes.size());
    const long long n =
        writeBigData(bytes.constData(), static_cast<unsigned long long>(bytes.size()));
    // Also true for the -1 of a failed write, so both a short and a failed write end in
    // WriteFailed.
    if (n != bytes.size()) {
        Logger::logFormatted<ERROR>("XDataStream::write_UTF8_String, device took $ of $ bytes", n,
                                    bytes.size());
        setStatus(QDataStream::WriteFailed);
    }
}

namespace {
// The text up to its first zero byte.
QString utf8UpToZero(const QByteArray &bytes)
{
    // The size limits the search, so bytes without a zero are taken whole. Whatever follows an
    // embedded zero is dropped.
    return QString::fromUtf8(bytes.constData(),
                             static_cast<int>(qstrnlen(bytes.constData(), uint(bytes.size()))));
}
} // namespace

QString XDataStream::readString()
{
    qint64 n = 0;
    *this >> n;
    if (!isOK())
        return QString();
    // A longer text could not be held in one byte array either.
    if (n < 0 || static_cast<unsigned long long>(n) > bytesLeft() || n > INT_MAX) {
        fail(xprintF("XDataStream::readString, length $ does not fit the $ bytes left", n,
                     bytesLeft()));
        return QString();
    }
    // Allocated only after the length has passed the checks. The zero fill matters too: after a
    // short read the text ends where the bytes that arrived end.
    QByteArray bytes(static_cast<int>(n), '\0');
    readBigData(bytes.data(), static_cast<unsigned long long>(n));
    return utf8UpToZero(bytes);
}

void XDataStream::write_short_UTF8_String(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // The limit applies to UTF-8 bytes because the length is stored in a single byte. Text with
    // characters outside ASCII reaches it with fewer characters.
    if (bytes.size() > MAX_SHORT_STRING) {
        Logger::logFormatted<WARNING>(
            "XDataStream::write_short_UTF8_String, str.length() > 254, $ > 254, cut now",
            text.length());
        bytes.truncate(MAX_SHORT_STRING);
    }
    *this << quint8(bytes.size());
    const long long n =
        writeBigData(bytes.constData(), static_cast<unsigned long long>(bytes.size()));
    if (n != bytes.size()) {
        Logger::logFormatted<ERROR>(
            "XDataStream::write_short_UTF8_String, device took $ of $ bytes", n, bytes.size());
        setStatus(QDataStream::WriteFailed);
    }
}

QString XDataStream::readShortString()
{
    quint8 n = 0;
    *this >> n;
    if (!isOK())
        return QString();
    // A one-byte length is at most 255, so unlike in readString neither the sign nor the int range
    // needs a test.
    if (n > bytesLeft()) {
        fail(xprintF("XDataStream::readShortString, length $ does not fit the $ bytes left", n,
                     bytesLeft()));
        return QString();
    }
    QByteArray bytes(n, '\0');
    readBigData(bytes.data(), n);
    return utf8UpToZero(bytes);
}

QString XDataStream::readQtString()
{
    quint32 n = 0;
    *this >> n;
    // QDataStream writes a null QString as the length 0xFFFFFFFF without any characters, so this
    // is a valid end and no damage.
    if (!isOK() || n == 0xFFFFFFFFu)
        return QString();
    // The length is in bytes and each UTF-16 unit takes two, so an odd one cannot be right.
    if ((n & 1u) || n > bytesLeft() || n > unsigned(INT_MAX)) {
        fail(xprintF("XDataStream::readQtString, length $ does not fit the $ bytes left", n,
                     bytesLeft()));
        return QString();
    }
    QByteArray bytes(static_cast<int>(n), '\0');
    if (readBigData(bytes.data(), n) != n)
        return QString();
    QString text(static_cast<int>(n / 2), Qt::Uninitialized);
    // The units are stored with the high byte first: the bytes 0x00 0x41 give "A". Every unit is
    // assigned here, which is why the string may start uninitialized.
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort((uchar(bytes[2 * i]) << 8) | uchar(bytes[2 * i + 1])));
    return text;
}

void XDataStream::writeCount(unsigned long long count)
{
    *this << qint64(count);
}

unsigned long long XDataStream::readCount()
{
    qint64 n = 0;
    *this >> n;
    // The count is not checked here. A negative one turns into a huge number, -1 into
    // 18446744073709551615, so pass it to canRead with the real item size before allocating or
    // looping.
    return static_cast<unsigned long long>(n);
}

// ---------------------------------------------------------------- big data

namespace {
enum class Piecewise { Read, Write, Skip };

// Moves count bytes in pieces; the texts name the operation in the log lines.
template<typename Step>
long long inPieces(unsigned long long count, unsigned long long piece, const char *failed,
                   const char *restFailed, const char *shortText, Step step)
{
    unsigned long long done = 0;
    // With a count of 10 and pieces of 4 there are 2 whole pieces and a rest of 2, moved at the
    // offsets 0, 4 and 8.
    const unsigned long long whole = count / piece;
    const unsigned long long rest = count % piece;
    for (unsigned long long i = 0; i < whole; ++i) {
        const int n = step(done, int(piece));
        if (n < 0) {
            Logger::logFormatted<ERROR>(failed);
            return -1;
        }
        done += unsigned(n);
        // A short step means the device has no more to give or take, so no further piece is tried.
        if (unsigned(n) != piece)
            break;
    }
    // True only when all whole pieces went through, or when there were none. After a short piece
    // the rest would otherwise be moved to the wrong place.
    if (rest && done == whole * piece) {
        const int n = step(done, int(rest));
        if (n < 0) {
            Logger::logFormatted<ERROR>(restFailed);
            return -1;
        }
        done += unsigned(n);
    }
    // A null shortText leaves the report of a short transfer to the caller, as read_void does.
    if (done != count && shortText)
        Logger::logFormatted<ERROR>(shortText, done, count);
    return static_cast<long long>(done);
}
} // namespace

long long XDataStream::write_void(const void *data, unsigned long long count)
{
    // Comes before the pointer test, so a null pointer is fine as long as nothing is to be
    // written.
    if (!count)
        return 0;
    if (!data)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pData == NULL"));
    const char *p = static_cast<const char *>(data);
    // The step names QDataStream explicitly, because this class's own writeRawData logs an error
    // for each call.
    const long long n = inPieces(
        count, PIECE, "XDataStream::writeBigData failed", "XDataStream::writeBigData,REST failed",
        "XDataStream::writeBigData, bytesWritten:$, len:$",
        [&](unsigned long long at, int len) { return QDataStream::writeRawData(p + at, len); });
    // Covers a short write as well as the -1 of a failed one.
    if (n != static_cast<long long>(count))
        setStatus(QDataStream::WriteFailed);
    return n;
}

long long XDataStream::read_void(void *buffer, unsigned long long count)
{
    if (!count)
        return 0;
    if (!buffer)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pData == NULL"));
    char *p = static_cast<char *>(buffer);
    const long long n = inPieces(
        count, PIECE, "XDataStream::readBigData failed", "XDataStream::readBigData,REST failed",
        nullptr,
        [&](unsigned long long at, int len) { return QDataStream::readRawData(p + at, len); });
    // A short read is the stream's one line about the damage.
    if (n >= 0 && n != static_cast<long long>(count))
        fail(xprintF("XDataStream::readBigData, bytesRead:$, len:$", n, count));
    else if (n < 0)
        setStatus(QDataStream::ReadCorruptData);
    return n;
}

long long XDataStream::writeBigData(const void *data, unsigned long long count)
{
    return write_void(data, count);
}

long long XDataStream::writeBigData(const XMem &block)
{
    return write_void(block.mem(), block.size());
}

long long XDataStream::readBigData(void *buffer, unsigned long long count)
{
    return read_void(buffer, count);
}

XMem XDataStream::readBigData(unsigned long long count)
{
    // Checked before the block is created, so a damaged count does not lead to a huge allocation.
    // The block returned for a refused count is empty, and the stream's status tells it from a
    // real empty one.
    if (!canRead(count, 1, "XDataStream::readBigData"))
        return XMem();
    XMem block(count, 0);
    read_void(block.mem(), count);
    return block;
}

long long XDataStream::skipBigData(unsigned long long count)
{
    const long long n = inPieces(
        count, SKIP_PIECE, "XDataStream::skipBigData failed",
        "XDataStream::skipBigData,REST failed", "XDataStream::skipBigData, bytesSkipped:$, len:$",
        [&](unsigned long long, int len) { return QDataStream::skipRawData(len); });
    // Skipping sets ReadPastEnd where read_void reports ReadCorruptData. Qt keeps the first error,
    // so an earlier status is not replaced.
    if (n != static_cast<long long>(count))
        setStatus(QDataStream::ReadPastEnd);
    return n;
}

// Hides the QDataStream function of the same name, which is not virtual, so only calls made
// through XDataStream arrive here. They are logged, since blocks should go through readBigData,
// but still carried out. writeRawData and skipRawData work the same way.
int XDataStream::readRawData(char *s, int len)
{
    Logger::logFormatted<ERROR>("XDataStream::readRawData, should NOT be here, len:$", len);
    return QDataStream::readRawData(s, len);
}

int XDataStream::writeRawData(const char *s, int len)
{
    Logger::logFormatted<ERROR>("XDataStream::writeRawData, should NOT be here, len:$", len);
    return QDataStream::writeRawData(s, len);
}

int XDataStream::skipRawData(int len)
{
    Logger::logFormatted<ERROR>("XDataStream::skipRawData, should NOT be here, len:$", len);
    return QDataStream::skipRawData(len);
}

} // namespace orv
