/*
 * Owns a heap block of bytes that is filled from text, raw data, arrays of strings or files, and
 * can be written back to a file. used counts the valid bytes and reserved the allocated ones, with
 * used never above reserved. reserveFor is the one place that allocates; it leaves used alone, and
 * its callers set the new length once the memory is there. Text stored by setString includes its
 * terminating zero in used, raw data gets none, so the reading method must match the way the block
 * was filled.
 */
#include <orv/XMem.h>

#include <orv/FailureChecks.h>
#include <orv/FileReader.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XByteArray.h>
#include <orv/XNullDevice.h>

#include "tools/io/AtomicSave_p.h"
#include "tools/xmem/WholeFile_p.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace orv {

namespace {

std::atomic<unsigned int> g_serialCounter {0};

// Only a threshold for a message: 8 GiB is 8589934592 bytes, and longer text is still stored.
constexpr unsigned long long kTextWarnSize = 8ull << 30;

void trace(const char *text)
{
    if (AbstractMemory::isDebug())
        Logger::logFormatted<DEBUG>(text);
}

void traceSize(const char *format, unsigned long long count)
{
    if (AbstractMemory::isDebug())
        Logger::logFormatted<DEBUG>(format, count);
}

// Writes the counts and lengths that get_string_array later reads back with memcpy, so both sides
// must keep the same width.
void appendInt64(XMem &m, long long value)
{
    // Native order; the stored files are little-endian as the target is.
    m.append_raw_data(&value, sizeof value);
}

using detail::storeErrno;

} // namespace

// The atomic increment gives blocks created in different threads different numbers until the
// counter wraps. Copy construction and copy assignment draw a new number, while moves and _assign
// carry the old one along.
unsigned int XMem::nextSerial()
{
    return g_serialCounter.fetch_add(1);
}

XMem::XMem()
    : counterMemBlock(nextSerial())
{
    trace("XMem::XMem");
}

XMem::XMem(unsigned long long count, int fill)
    : counterMemBlock(nextSerial())
{
    traceSize("XMem::XMem ( sz:$ )", count);
    if (count == 0)
        return;
    // With -1 reAlloc leaves the new bytes zeroed, so a negative fill gives a block of zeros.
    // Other fills keep only their low eight bits: 0x141 stores 0x41.
    reAlloc(count, -1);
    if (fill >= 0 && block)
        memset(block, fill & 0xFF, size_t(used));
}

XMem::XMem(const std::string &text)
    : counterMemBlock(nextSerial())
{
    trace("XMem::XMem ( std::string )");
    // Passing c_str() means the text ends at its first zero byte, even if the std::string goes on
    // behind it.
    XMem::setString(text.c_str());
}

XMem::XMem(const char *text)
    : counterMemBlock(nextSerial())
{
    trace("XMem::XMem ( const char *pStr )");
    XMem::setString(text);
}

XMem::XMem(const QString &text)
    : counterMemBlock(nextSerial())
{
    trace("XMem::XMem ( QString )");
    XMem::setString(text.toUtf8().constData());
}

XMem::XMem(const QByteArray &bytes)
    : counterMemBlock(nextSerial())
{
    trace("XMem::XMem ( const QByteArray & ar )");
    XMem::set_raw_data(bytes.constData(), static_cast<unsigned long long>(bytes.size()));
}

// The base is default-constructed on purpose of the copy being a new block: it takes the bytes but
// not the error state. copy() adds that state.
XMem::XMem(const XMem &other)
    : AbstractMemory()
    , counterMemBlock(nextSerial())
{
    trace("XMem::XMem ( const XMem & mem )");
    copyBytesFrom(other);
}

XMem::XMem(XMem &&other) noexcept
    : AbstractMemory(other)
    , block(other.block)
    , used(other.used)
    , reserved(other.reserved)
    , counterMemBlock(other.counterMemBlock)
{
    trace("XMem::XMem( MOVE )");
    // Without this both objects would delete the same block. The source stays usable as an empty
    // XMem.
    other.block = nullptr;
    other.used = other.reserved = 0;
    other.clearError();
}

// Takes the bytes and a fresh serial, but leaves this object's error state as it is; _assign
// copies error state and serial too.
XMem &XMem::operator=(const XMem &other)
{
    trace("XMem::operator= ( const XMem & mem )");
    if (this != &other) {
        copyBytesFrom(other);
        counterMemBlock = nextSerial();
    }
    return *this;
}

XMem &XMem::operator=(XMem &&other) noexcept
{
    trace("XMem::opertor = ( MOVE )");
    // Moving an object onto itself would otherwise delete the very block it is about to take over.
    if (this != &other) {
        delete[] block;
        block = other.block;
        used = other.used;
        reserved = other.reserved;
        counterMemBlock = other.counterMemBlock;
        AbstractMemory::operator=(other);
        other.block = nullptr;
        other.used = other.reserved = 0;
        other.clearError();
    }
    return *this;
}

XMem &XMem::operator=(const std::string &text)
{
    setString(text.c_str());
    return *this;
}

XMem &XMem::operator=(const char *text)
{
    setString(text);
    return *this;
}

XMem &XMem::operator=(const QString &text)
{
    setString(text.toUtf8().constData());
    return *this;
}

XMem &XMem::operator=(const QByteArray &bytes)
{
    set_raw_data(bytes);
    return *this;
}

XMem::~XMem()
{
    delete[] block;
}

// Full copy for derived classes: bytes, error state and serial all come from the other object, so
// the result counts as the same block rather than a new one.
void XMem::_assign(const XMem &other)
{
    if (isDebug())
        Logger::logFormatted<DEBUG>(4u, "XMem::_assign");
    if (this == &other)
        return;
    copyBytesFrom(other);
    AbstractMemory::operator=(other);
    counterMemBlock = other.counterMemBlock;
}

void XMem::copyBytesFrom(const XMem &other)
{
    if (other.used == 0) {
        // An empty source only resets the length; the allocation stays for later use.
        used = 0;
        return;
    }
    if (reserveFor(other.used)) {
        memcpy(block, other.block, size_t(other.used));
        used = other.used;
    }
}

// Makes room for count bytes and never shrinks. With reserved 100, a count of 120 asks for 150 and
// a count of 400 asks for exactly 400. If the larger request of 150 fails, 120 is tried before
// giving up. The old block is freed only after its bytes are copied, so a failure leaves contents
// and pointers unchanged. A count of 0 succeeds even while block is null.
bool XMem::reserveFor(unsigned long long count)
{
    if (count <= reserved)
        return true;
    // Geometric growth keeps repeated appends linear.
    unsigned long long want = reserved + reserved / 2;
    if (want < count)
        want = count;
    char *grown = new (std::nothrow) char[size_t(want)];
    if (!grown && want != count) {
        want = count;
        grown = new (std::nothrow) char[size_t(want)];
    }
    if (!grown) {
        Logger::logFormatted<ERROR>("XMem::reAlloc, out of memory, sz:$", count);
        return false;
    }
    if (used != 0)
        memcpy(grown, block, size_t(used));
    delete[] block;
    block = grown;
    reserved = want;
    return true;
}

const char *XMem::mem() const
{
    return block;
}

// Null until something has been allocated. The pointer is valid only until the block grows, is
// moved from or is destroyed.
char *XMem::mem()
{
    return block;
}

unsigned long long XMem::length() const
{
    return used;
}

XByteArray XMem::createByteArray() const
{
    if (!block) {
        Logger::logFormatted<ERROR>("XMem::createByteArray, mem() == nullptr");
        return XByteArray();
    }
    // A block can exist with no valid bytes in it, for example after clear(), so this needs a
    // check of its own.
    if (used == 0) {
        Logger::logFormatted<ERROR>("XMem::createByteArray, length() == 0");
        return XByteArray();
    }
    if (used > unsigned(INT_MAX)) {
        Logger::logFormatted<ERROR>("XMem::createByteArray, too big for a byte array, sz:$", used);
        return XByteArray();
    }
    return XByteArray(block, int(used));
}

// Sets the length to count and keeps the existing bytes: going from 4 to 10 zeroes bytes 4 to 9. A
// fill other than -1 then overwrites the whole block, the kept bytes included. Nothing is
// returned, so callers detect a failed allocation by comparing used with count; that works because
// a count equal to the old length never needs new memory.
void XMem::reAlloc(unsigned long long count, int fill)
{
    traceSize("XMem::reAlloc, sz:$", count);
    const unsigned long long before = used;
    if (!reserveFor(count))
        return;
    if (count > before)
        memset(block + before, 0, size_t(count - before));
    used = count;
    if (fill != -1 && used != 0)
        memset(block, fill & 0xFF, size_t(used));
}

bool XMem::setMem(const void *source, unsigned long long count)
{
    traceSize("XMem::setMem, sz:$", count);
    if (!source) {
        Logger::logFormatted<ERROR>("AbstractMemory::setMem, pMem == null");
        return false;
    }
    traceSize("XMem::reAlloc, sz:$", count);
    // A valid source range inside this block is no longer than reserved, so reserveFor cannot free
    // it before the move below.
    if (!reserveFor(count))
        return false;
    // The source may lie inside this block.
    if (count != 0)
        memmove(block, source, size_t(count));
    used = count;
    return true;
}

QString XMem::toString(unsigned long long first, unsigned long long last, bool ascii, bool hex,
                       bool md5) const
{
    return dumpText(block, used, first, last, ascii, hex, md5);
}

void XMem::setString(const char *text)
{
    // With the length at 0, reserveFor has no old bytes to carry over, and a null text or a failed
    // allocation leaves an empty block.
    used = 0;
    if (!text) {
        Logger::logFormatted<TEST>("XMem::setString, pString == null");
        return;
    }
    const unsigned long long n = strlen(text);
    if (n > kTextWarnSize)
        Logger::printToCout(xprintF("XMem::setString, len > 8GB, len:$", format1000(n)));
    // The extra byte holds the terminating zero, so "abc" ends with used at 4.
    if (!reserveFor(n + 1))
        return;
    memcpy(block, text, size_t(n + 1));
    used = n + 1;
}

void XMem::set_raw_data(const QByteArray &bytes)
{
    set_raw_data(bytes.constData(), static_cast<unsigned long long>(bytes.size()));
}

void XMem::set_raw_data(const void *source, unsigned long long count)
{
    traceSize("XMem::set_raw_data, sz:$", count);
    // A null source is reported even when count is 0. An empty QByteArray does not end up here,
    // since its constData() is never null.
    if (!source)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pMem == NULL"));
    if (!reserveFor(count))
        return;
    if (count != 0)
        memmove(block, source, size_t(count));
    used = count;
}

void XMem::append_raw_data(const QByteArray &bytes)
{
    append_raw_data(bytes.constData(), static_cast<unsigned long long>(bytes.size()));
}

void XMem::append_raw_data(const void *source, unsigned long long count)
{
    traceSize("XMem::append_raw_data, sz:$", count);
    if (!source)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("ppMem == NULL"));
    if (count == 0)
        return;
    // Appending a part of this very block stays valid across the reallocation.
    const char *from = static_cast<const char *>(source);
    // Remember the offset, because the old address dies when the block grows. With "abcd" in a
    // full block, appending two bytes from block + 1 stores offset 1, continues from the new block
    // + 1 and gives "abcdbc".
    const bool inside = block && from >= block && from < block + used;
    const unsigned long long offset = inside ? static_cast<unsigned long long>(from - block) : 0;
    if (!reserveFor(used + count))
        return;
    if (inside)
        from = block + offset;
    memmove(block + used, from, size_t(count));
    used += count;
}

// Resets length and error state but keeps the allocation, so refilling the block costs no new
// memory.
void XMem::clear()
{
    clearError();
    used = 0;
}

// Shared loader for whole and partial reads; caller only names the method in the log. An unopened
// file sets an error code, while an empty file just returns false with an empty block.
bool XMem::loadWithQFile(const QString &path, unsigned long long maxCount, const char *caller)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<ERROR>("$, cannot open file '$' for reading", caller, path);
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    const unsigned long long fileSize = static_cast<unsigned long long>(file.size());
    // 0 stands for the whole file. For a file of 500 bytes, a maxCount of 100 reads 100, while 0
    // or 900 reads 500.
    const unsigned long long count = maxCount == 0 || maxCount > fileSize ? fileSize : maxCount;
    reAlloc(count, -1);
    // reAlloc reports nothing itself; a length that did not change to count means the memory was
    // not available.
    if (used != count)
        return false;
    const qint64 got = count == 0 ? 0 : file.read(block, qint64(count));
    // A file that shrank since its size was taken keeps only the bytes really read.
    used = got > 0 ? static_cast<unsigned long long>(got) : 0;
    return got > 0;
}

bool XMem::loadFromFile(const QString &path, unsigned long long maxCount)
{
    Logger::logFormatted<INFO>("XMem::loadFromFile, # s:'$', szPart:$", path, maxCount);
    return loadWithQFile(path, maxCount, "XMem::loadFromFile");
}

XMem XMem::copy() const
{
    XMem result(*this);
    // The copy constructor leaves the error state behind, so it is added here. The new serial
    // stays.
    result.AbstractMemory::operator=(*this);
    return result;
}

void XMem::setString(const std::string &text)
{
    setString(text.c_str());
}

void XMem::setString(const QString &text)
{
    setString(text.toUtf8().constData());
}

QString XMem::get_string() const
{
    if (used == 0)
        return QString();
    // The last byte is taken to be the terminating zero and dropped unseen, so the contents should
    // come from setString or loadFromFileAsString. Stored "abc" has used 4 and yields 3 bytes.
    const unsigned long long n = used - 1;
    return QString::fromUtf8(block, n > unsigned(INT_MAX) ? INT_MAX : int(n));
}

unsigned long long XMem::stringLen() const
{
    // memchr stops at used, so a block of raw data without a zero byte cannot lead the search past
    // the end. Such a block returns 0, the same value as an empty string.
    const void *zero = used ? memchr(block, 0, size_t(used)) : nullptr;
    if (!zero) {
        Logger::logFormatted<WARNING>(
            "XMem::stringLen - len is string len is bigger than capacity, return 0 now. $ > $",
            used, used);
        return 0;
    }
    return static_cast<unsigned long long>(static_cast<const char *>(zero) - block);
}

// Stores the length in UTF-8 bytes, not characters, followed by the bytes without a terminating
// zero. "ab" takes 8 + 2 = 10 bytes.
void XMem::append_string(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    appendInt64(*this, utf8.size());
    append_raw_data(utf8.constData(), static_cast<unsigned long long>(utf8.size()));
}

// Replaces the contents with the number of strings followed by each string as append_string writes
// it. The strings "a" and "bc" take 8 + 9 + 10 = 27 bytes.
void XMem::set_string_array(const std::vector<QString> &strings)
{
    used = 0;
    appendInt64(*this, static_cast<long long>(strings.size()));
    for (const QString &s : strings)
        append_string(s);
}

// Reverses set_string_array. When damage is found, reading stops and the strings decoded so far
// are returned, so a short result can mean damaged data.
std::vector<QString> XMem::get_string_array() const
{
    std::vector<QString> strings;
    if (used == 0)
        return strings;
    if (used < sizeof(long long)) {
        Logger::logFormatted<ERROR>(
            "XMem::get_string_array, byteArray.size() < sizeof (long long)");
        return strings;
    }
    long long count = 0;
    memcpy(&count, block, sizeof count);
    if (count <= 0)
        return strings;
    unsigned long long pos = sizeof count;
    // The stored count and lengths are not trusted: every read is checked against the block.
    for (long long i = 0; i < count; ++i) {
        long long len = 0;
        // pos never exceeds used: it starts at 8 with at least 8 bytes present and advances only
        // after a check. The subtraction therefore cannot wrap.
        if (used - pos < sizeof len) {
            Logger::logFormatted<ERROR>(
                "XMem::get_string_array, damaged array, string $ of $ has no length, size:$", i,
                count, used);
            break;
        }
        memcpy(&len, block + pos, sizeof len);
        pos += sizeof len;
        // The sign is tested first, since a negative length would become huge in the cast.
        // Comparing with the rest of the block instead of adding len to pos rules out overflow.
        // INT_MAX protects the int conversion below.
        if (len < 0 || static_cast<unsigned long long>(len) > used - pos || len > INT_MAX) {
            Logger::logFormatted<ERROR>(
                "XMem::get_string_array, damaged array, string $ of $ length:$ past the end, "
                "size:$",
                i, count, len, used);
            break;
        }
        strings.push_back(QString::fromUtf8(block + pos, int(len)));
        pos += static_cast<unsigned long long>(len);
    }
    return strings;
}

// Valid positions run from 0 to used - 1. On failure c keeps its old value and the error code
// tells the reason.
bool XMem::charAtPos(char &c, unsigned long long position)
{
    if (!block || used == 0) {
        setOrvError(ORV_ERROR_NOT_INITIALIZED);
        return false;
    }
    if (position >= used) {
        setOrvError(ORV_ERROR_OUT_OF_RANGE);
        return false;
    }
    c = block[position];
    return true;
}

bool XMem::setCharAtPos(char c, unsigned long long position)
{
    // Only a missing block counts as uninitialized here. An allocated but empty block fails the
    // range check instead, whereas charAtPos reports it as not initialized.
    if (!block) {
        setOrvError(ORV_ERROR_NOT_INITIALIZED);
        return false;
    }
    if (position >= used) {
        setOrvError(ORV_ERROR_OUT_OF_RANGE);
        return false;
    }
    block[position] = c;
    return true;
}

XRamInfo XMem::createRamInfo() const
{
    return XRamInfo::ramInfoFromRawMemory(block, used);
}

bool XMem::loadFromFileAsString(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<ERROR>("XMem::loadFromFile, cannot open file '$' for reading", path);
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    const unsigned long long fileSize = static_cast<unsigned long long>(file.size());
    // One byte more than the file holds, for the terminating zero.
    reAlloc(fileSize + 1, -1);
    if (used != fileSize + 1)
        return false;
    const qint64 got = fileSize == 0 ? 0 : file.read(block, qint64(fileSize));
    const unsigned long long n = got > 0 ? static_cast<unsigned long long>(got) : 0;
    // n is at most fileSize, so the zero always fits. After a short read it sits right behind the
    // bytes really read: 3 of 5 bytes give used 4. An empty file leaves a single zero byte and
    // returns false.
    block[n] = 0;
    used = n + 1;
    return got > 0;
}

bool XMem::loadMem(const QString &path)
{
    // A leading colon marks a Qt resource, which exists only inside Qt's own file system, so it is
    // read through QFile.
    if (path.startsWith(QLatin1Char(':')))
        return loadWithQFile(path, 0, "XMem::loadFromFile");
    FileReader reader;
    const unsigned long long count = detail::openWholeFile(reader, path, *this);
    if (count == 0)
        return false;
    reAlloc(count, -1);
    if (used != count)
        return false;
    const uint64_t got = reader.readBytes(block, count);
    if (got != count) {
        Logger::logFormatted<ERROR>("XMem::loadFromFile, '$' short read, got:$, expected:$", path,
                                    got, count);
        // Keep only the bytes that arrived, so that the zeros from reAlloc do not pass for file
        // contents.
        used = got;
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    return true;
}

bool XMem::saveMem(const QString &path)
{
    if (!block || used == 0) {
        setOrvError(ORV_ERROR_NOT_INITIALIZED);
        return false;
    }
    // A failed save keeps the old file.
    const detail::SaveOutcome outcome = detail::saveAtomically(path, block, qint64(used));
    switch (outcome.step) {
    case detail::SaveOutcome::Saved:
        return true;
    case detail::SaveOutcome::NotOpened:
        Logger::logFormatted<ERROR>("XMem::saveToFile, cannot open file '$' for writing", path);
        setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return false;
    case detail::SaveOutcome::ShortWrite:
        Logger::logFormatted<ERROR>("XMem::saveToFile, problems saving '$', ret:$, szToWrite:$",
                                    path, outcome.written, used);
        break;
    case detail::SaveOutcome::WriteFailed:
    case detail::SaveOutcome::NotCommitted:
        Logger::logFormatted<ERROR>("XMem::saveToFile, problems saving '$'", path);
        break;
    }
    // Reached by the failures after opening, which share the errno kept in the outcome. A target
    // that could not be opened has already returned with its own error code.
    storeErrno(*this, outcome.err);
    return false;
}

bool XMem::saveToFile(const QString &path, unsigned long long count)
{
    if (!block || used == 0) {
        setOrvError(ORV_ERROR_NOT_INITIALIZED);
        return false;
    }
    // 0 stands for the whole block; a smaller count saves only the first bytes.
    if (count == 0)
        count = used;
    // Checked before the target is touched, so a refused save leaves the old file alone.
    if (count > used) {
        setOrvError(ORV_ERROR_OUT_OF_RANGE);
        return false;
    }
    FileWriter writer;
    if (!writer.open(path)) {
        // Copied before logging, because the logger's own calls may change errno.
        const int err = errno;
        Logger::logFormatted<ERROR>("XMem::saveToFile, cannot open file '$' for writing", path);
        storeErrno(*this, err);
        return false;
    }
    writer.write(block, count);
    writer.close();
    // Asked after close(), so one test stands for both writing and closing.
    if (writer.hasFailed()) {
        const int err = errno;
        Logger::logFormatted<ERROR>("XMem::saveToFile, problems saving '$'", path);
        storeErrno(*this, err);
        return false;
    }
    return true;
}

} // namespace orv
