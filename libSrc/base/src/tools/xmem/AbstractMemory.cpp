/*
 * Builds filling, reading, digesting and dumping of a memory block on two accessors, mem() and
 * length(). Writers stay inside length() and leave the size of the block alone, while readers
 * check for a missing or empty block and return a fallback value. Text output runs from show() or
 * a toString variant through dumpText to ArrayTools; comparison runs through createMD5.
 */
#include <orv/AbstractMemory.h>

#include <orv/ArrayTools.h>
#include <orv/Logger.h>
#include <orv/XByteArray.h>

#include <QBuffer>

#include <climits>
#include <cstring>

namespace orv {

std::atomic<bool> AbstractMemory::atomicFlagDebug {false};

AbstractMemory::~AbstractMemory() = default;

// Overwrites the start of the block and leaves the rest: with length() 8 and count 3, bytes 0 to 2
// change and 3 to 7 stay. The source must hold count readable bytes and must not overlap the
// block.
bool AbstractMemory::setMem(const void *source, unsigned long long count)
{
    if (!source) {
        Logger::logFormatted<ERROR>("AbstractMemory::set_mem_file, pMem == null");
        return false;
    }
    if (count > length()) {
        Logger::logFormatted<ERROR>("AbstractMemory::set_mem_file, sz > length(), $ > $", count,
                                    length());
        return false;
    }
    if (count != 0)
        memcpy(mem(), source, size_t(count));
    return true;
}

bool AbstractMemory::setString(const char *text, bool withTerminator)
{
    if (!text) {
        Logger::logFormatted<ERROR>("AbstractMemory::setString, pMem == null");
        return false;
    }
    // "abc" needs 3 bytes, or 4 with the terminator; setMem refuses the text whole if that exceeds
    // length().
    const unsigned long long count = strlen(text) + (withTerminator ? 1 : 0);
    return setMem(text, count);
}

bool AbstractMemory::setQString(const QString &text)
{
    // The local array keeps constData() valid during the call. Characters outside Latin-1 do not
    // survive this conversion.
    const QByteArray latin1 = text.toLatin1();
    return setString(latin1.constData(), true);
}

void AbstractMemory::fill(char value)
{
    char *p = mem();
    const unsigned long long n = length();
    if (p && n != 0)
        memset(p, value, size_t(n));
}

void AbstractMemory::fillPatternOver(char *bytes, unsigned long long count, const QString &pattern)
{
    // An empty pattern leaves the bytes as they are.
    if (!bytes || pattern.isEmpty())
        return;
    // The pattern restarts whenever it runs out: "AB" over 5 bytes gives ABABA.
    const QByteArray latin1 = pattern.toLatin1();
    const unsigned long long n = static_cast<unsigned long long>(latin1.size());
    for (unsigned long long i = 0; i < count; ++i)
        bytes[i] = latin1.at(int(i % n));
}

void AbstractMemory::fillPattern(const QString &pattern)
{
    fillPatternOver(mem(), length(), pattern);
}

int AbstractMemory::charAt(unsigned int position) const
{
    const char *p = mem();
    if (!p) {
        Logger::logFormatted<ERROR>("AbstractMemory::charAt, mem() == nullptr");
        return -1;
    }
    const unsigned long long n = length();
    if (n == 0) {
        Logger::logFormatted<ERROR>("AbstractMemory::charAt, length() == nullptr");
        return 0;
    }
    if (position >= n) {
        Logger::logFormatted<ERROR>(
            "AbstractMemory::charAt, rnage problem, valid range 0-$, position to read:$", n,
            position);
        return 0;
    }
    // The byte is sign-extended, so 0x80 reads as -128 and 0xFF as -1; a result of -1 alone does
    // not prove that memory was missing.
    return static_cast<signed char>(p[position]);
}

MD5 AbstractMemory::digestOf(const char *bytes, unsigned long long count)
{
    MD5 digest;
    // The digest counts in 32 bits: feed larger blocks in pieces.
    const unsigned long long piece = 1ull << 30;
    // 2.5 GiB goes in as 1, 1 and 0.5 GiB, so the cast to unsigned loses nothing. A count of zero
    // skips the loop.
    while (count > 0) {
        const unsigned long long n = count < piece ? count : piece;
        digest.update(bytes, unsigned(n));
        bytes += n;
        count -= n;
    }
    digest.finalize();
    return digest;
}

// A missing and an empty block both give a default-constructed MD5 and an ERROR line, without
// reaching digestOf.
MD5 AbstractMemory::createMD5() const
{
    const char *p = mem();
    if (!p) {
        Logger::logFormatted<ERROR>("AbstractMemory::createMD5, mem() == nullptr");
        return MD5();
    }
    const unsigned long long n = length();
    if (n == 0) {
        Logger::logFormatted<ERROR>("AbstractMemory::createMD5, length() == 0");
        return MD5();
    }
    return digestOf(p, n);
}

void AbstractMemory::show(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, toString(5, 5, false, true, false));
}

QString AbstractMemory::dumpText(const char *bytes, unsigned long long count,
                                 unsigned long long first, unsigned long long last, bool ascii,
                                 bool hex, bool md5) const
{
    if (!bytes)
        return QStringLiteral("mem() == nullptr");
    if (count == 0)
        return QStringLiteral("length() == 0");
    // fromMem only wraps the bytes, so they must stay valid until the text is built. The two zeros
    // switch off the length limit and the grouping.
    return ArrayTools::qByteArrayToString(XByteArray::fromMem(bytes, count), first, last, ascii,
                                          hex, md5, 0, 0, QStringLiteral(","));
}

QString AbstractMemory::toString(unsigned long long first, unsigned long long last, bool ascii,
                                 bool hex, bool md5) const
{
    if (isError())
        return xprintF("AbstractMemory, error:$", errAsString());
    return dumpText(mem(), length(), first, last, ascii, hex, md5);
}

std::string AbstractMemory::toStdString(unsigned long long first, unsigned long long last,
                                        bool ascii, bool hex, bool md5) const
{
    return toString(first, last, ascii, hex, md5).toStdString();
}

// The caller owns the result and must release it with delete[]. It is exactly length() bytes long,
// with no terminator added.
const char *AbstractMemory::memCopy() const
{
    const char *p = mem();
    if (!p) {
        Logger::logFormatted<ERROR>("AbstractMemory::memCopy, mem() == nullptr");
        return nullptr;
    }
    const unsigned long long n = length();
    if (n == 0) {
        Logger::logFormatted<ERROR>("AbstractMemory::memCopy, length() == 0");
        return nullptr;
    }
    char *copy = new char[size_t(n)];
    memcpy(copy, p, size_t(n));
    return copy;
}

char *AbstractMemory::memCopy()
{
    // The cast to const selects the other overload; without it this method would call itself
    // forever.
    return const_cast<char *>(static_cast<const AbstractMemory *>(this)->memCopy());
}

bool AbstractMemory::writeToQBuffer(QBuffer &buffer) const
{
    const char *p = mem();
    const unsigned long long n = length();
    // QBuffer takes its size as int, so a larger block is refused rather than cut.
    if (!p || n == 0 || n > unsigned(INT_MAX))
        return false;
    buffer.setData(p, int(n));
    return true;
}

// Equality is decided by digest, not byte by byte. An empty block is never reported as equal, not
// even to another empty one.
bool AbstractMemory::hasSameContents(const AbstractMemory &other) const
{
    if (!mem()) {
        Logger::logFormatted<ERROR>("AbstractMemory::hasSameContents, mem() == nullptr");
        return false;
    }
    if (length() == 0) {
        Logger::logFormatted<ERROR>("AbstractMemory::hasSameContents, length() == 0");
        return false;
    }
    return createMD5() == other.createMD5();
}

QString AbstractMemory::toString_ASC_Hex_MD5(unsigned long long first,
                                             unsigned long long last) const
{
    return toString(first, last, true, true, true);
}

QString AbstractMemory::toString_Hex_MD5(unsigned long long first, unsigned long long last) const
{
    return toString(first, last, false, true, true);
}

QString AbstractMemory::toString_MD5() const
{
    return toString(5, 5, false, false, true);
}

} // namespace orv
