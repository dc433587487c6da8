/*
 * Encodes, checks, cuts and prints byte arrays. Framing stuffs the data so that it holds no zero
 * byte and then puts a zero on both sides; the MD5 variants append a checksum before stuffing and
 * verify it after unstuffing. Dumps choose their bytes with a Cut, walk them into text and send
 * the line to the Logger, and the raw pointer overloads first wrap the memory as a QByteArray
 * view. The random fillers share one generator, so its state carries over from call to call.
 */
#include <orv/ArrayTools.h>

#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/MersenneTwister.h>
#include <orv/NumberFormat.h>
#include <orv/Vector3.h>

#include <climits>

namespace orv {

namespace {

// Must equal the size of the text that md5FromQByteArray(data, true) returns, because
// unFrameQByteArray_MD5 splits the payload by this length.
constexpr int kMd5TextLength = 47;
const char *const kMarker = " .. ";

// Which bytes a dump shows: all of them, or the head and the tail around a marker.
struct Cut
{
    // Size after maxLength is applied. The tail is counted back from here, not from the real end
    // of the array.
    unsigned long long count = 0;
    unsigned long long headEnd = 0; // bytes [0, headEnd) come first
    unsigned long long tailBegin = 0; // then, after the marker, [tailBegin, count)
    bool marker = false;

    // With size 20, first 5 and last 5, headEnd is 5 and tailBegin is 15, so bytes 5 to 14 are
    // left out. With size 10 the two parts already cover everything, and no marker is set. A
    // maxLength of 0 means no limit.
    Cut(unsigned long long size, unsigned long long first, unsigned long long last,
        unsigned long long maxLength)
    {
        count = size;
        if (maxLength != 0 && maxLength < count)
            count = maxLength;
        // first + last may wrap for huge arguments; then every byte is shown.
        const bool sumFits = first <= ULLONG_MAX - last;
        if (sumFits && count > first + last) {
            headEnd = first;
            tailBegin = count - last;
            marker = true;
        } else {
            headEnd = count;
            tailBegin = count;
        }
    }

    // Calls f(index) for every shown byte in order and m() at the marker.
    template<typename F, typename M>
    void walk(F f, M m) const
    {
        // Without a marker headEnd equals count, so this loop alone visits everything. With first
        // 0 it does nothing and the marker leads the output.
        for (unsigned long long i = 0; i < headEnd; ++i)
            f(i);
        if (marker) {
            m();
            for (unsigned long long i = tailBegin; i < count; ++i)
                f(i);
        }
    }
};

QString hexByte(unsigned char b)
{
    static const char digits[] = "0123456789ABCDEF";
    // The high four bits pick the first digit and the low four the second: 0x3F gives "3F".
    const QChar c[2] = {QLatin1Char(digits[b >> 4]), QLatin1Char(digits[b & 0xF])};
    return QString(c, 2);
}

QChar asciiChar(unsigned char b)
{
    // Control bytes become dots so that they cannot break the log line; bytes from 128 up appear
    // as the Latin-1 character of that code.
    return b < 32 ? QLatin1Char('.') : QChar(b);
}

// Joins the shown bytes with spaces, replacing the space with groupSeparator after each full
// group: six bytes with groupSize 4 and "," give "00 11 22 33,44 55". Groups count from the start
// of the array, so a tail after the marker keeps that alignment.
QString hexPart(const QByteArray &ar, const Cut &cut, unsigned groupSize,
                const QString &groupSeparator)
{
    QString hex;
    // Three characters per byte. The cap of 1 << 20 bytes keeps the product at 3145728, well
    // inside int, and longer dumps simply grow the string.
    hex.reserve(int(qMin<unsigned long long>(cut.count, 1u << 20) * 3));
    cut.walk(
        [&](unsigned long long i) {
            hex += hexByte(uchar(ar.at(int(i))));
            // No separator follows the last byte.
            if (i + 1 == cut.count)
                return;
            // Testing groupSize first also keeps a size of 0 out of the modulo.
            if (groupSize > 1 && i != 0 && (i + 1) % groupSize == 0)
                hex += groupSeparator;
            else
                hex += QLatin1Char(' ');
        },
        [&] { hex += QLatin1String(kMarker); });
    return hex;
}

// A view on raw memory for the dumps; QByteArray counts in int.
QByteArray rawView(const void *p, unsigned long long length)
{
    // The view does not copy, so it must not outlive the memory at p. Anything beyond INT_MAX
    // bytes is dropped from the view.
    if (!p)
        return QByteArray();
    const int n = length > unsigned(INT_MAX) ? INT_MAX : int(length);
    return QByteArray::fromRawData(static_cast<const char *>(p), n);
}

} // namespace

// Consistent Overhead Byte Stuffing: each block starts with a code byte that tells the distance to
// the next one, which replaces the zeros. 11 00 22 becomes 02 11 02 22, and empty input becomes a
// single 01. The destination needs n + n / 254 + 1 bytes and must not overlap the source.
unsigned long long ArrayTools::stuffData(const unsigned char *src, unsigned long long n,
                                         unsigned char *dst)
{
    unsigned char *codeAt = dst;
    unsigned char *out = dst + 1;
    unsigned code = 1;
    unsigned long long i = 0;
    while (i < n) {
        // At 0xFF the block already holds 254 data bytes. It is closed without reading a source
        // byte, so no zero is implied at this point.
        if (code < 0xFF) {
            const unsigned char b = src[i++];
            if (b != 0) {
                *out++ = b;
                ++code;
                continue;
            }
        }
        *codeAt = static_cast<unsigned char>(code);
        // Leaves a gap for the next code byte, whose value is known only once that block ends.
        codeAt = out++;
        code = 1;
    }
    *codeAt = static_cast<unsigned char>(code);
    return static_cast<unsigned long long>(out - dst);
}

// Reverses stuffData: code says how the last block ended and copy counts its remaining data bytes.
// In 02 11 02 22 the first 02 announces one byte, 11, and the second 02 first writes the zero
// between the blocks, giving 11 00 22. Each input byte yields at most one output byte, so n bytes
// of room are enough.
unsigned long long ArrayTools::unStuffData(const unsigned char *src, unsigned long long n,
                                           unsigned char *dst)
{
    unsigned char *out = dst;
    // Starting as if a full block came before keeps a zero from being written ahead of the first
    // block.
    unsigned code = 0xFF;
    unsigned copy = 0;
    for (unsigned long long i = 0; i < n; ++i) {
        const unsigned char b = src[i];
        if (copy != 0) {
            *out++ = b;
        } else {
            // The zero is written only when another block follows, so the last block adds none. A
            // full block of code 0xFF stands for no zero at all.
            if (code != 0xFF)
                *out++ = 0;
            code = copy = b;
            // Zero is not a valid code byte. Leaving here also keeps the unsigned copy from
            // wrapping at the decrement.
            if (b == 0)
                break;
        }
        --copy;
    }
    return static_cast<unsigned long long>(out - dst);
}

void ArrayTools::stuffToQByteArray(const QByteArray &src, QByteArray &dst)
{
    const unsigned long long n = static_cast<unsigned long long>(src.size());
    // Worst case of one code byte per 254 data bytes plus one more: 508 bytes need room for 511.
    const unsigned long long room = n + n / 254 + 1;
    if (room > unsigned(INT_MAX)) {
        Logger::logFormatted<ERROR>("ArrayTools::stuffToQByteArray, too big, size:$", n);
        return;
    }
    QByteArray encoded(int(room), '\0');
    const unsigned long long len =
        stuffData(reinterpret_cast<const unsigned char *>(src.constData()), n,
                  reinterpret_cast<unsigned char *>(encoded.data()));
    // The target only grows. Bytes past len in a longer target keep their old values, so pass an
    // empty array to get exactly the encoded bytes.
    if (dst.size() < int(len))
        dst.resize(int(len));
    memcpy(dst.data(), encoded.constData(), size_t(len));
}

void ArrayTools::unStuffQData(const QByteArray &src, QByteArray &dst)
{
    if (src.isEmpty())
        return;
    // Decoding never lengthens the data, so the source size is room enough.
    QByteArray decoded(src.size(), '\0');
    const unsigned long long len =
        unStuffData(reinterpret_cast<const unsigned char *>(src.constData()),
                    static_cast<unsigned long long>(src.size()),
                    reinterpret_cast<unsigned char *>(decoded.data()));
    if (dst.size() < int(len))
        dst.resize(int(len));
    memcpy(dst.data(), decoded.constData(), size_t(len));
}

// The zeros mark both ends and cannot occur between them, because stuffing removed them: 11 00 22
// travels as 00 02 11 02 22 00.
QByteArray ArrayTools::frameQByteArray(const QByteArray &data)
{
    QByteArray encoded;
    stuffToQByteArray(data, encoded);
    QByteArray framed;
    framed.reserve(encoded.size() + 2);
    framed.append('\0');
    framed.append(encoded);
    framed.append('\0');
    return framed;
}

QByteArray ArrayTools::frameQByteArray_MD5(const QByteArray &data)
{
    // The checksum text is joined on before stuffing, so it is encoded and framed together with
    // the data.
    return frameQByteArray(data + MD5::md5FromQByteArray(data, true));
}

QByteArray ArrayTools::unFrameQByteArray(const QByteArray &framed)
{
    if (framed.isEmpty()) {
        Logger::logFormatted<WARNING>("ArrayTools::unFrameQByteArray, arSrcFramed.size() == 0");
        return framed;
    }
    QByteArray stuffed = framed;
    // Stuffed data has no zeros of its own, so removing each zero strips just the frame. The
    // explicit length matters, since a C string holding only a zero counts as empty.
    stuffed.replace(QByteArray(1, '\0'), QByteArray());
    QByteArray payload;
    unStuffQData(stuffed, payload);
    return payload;
}

bool ArrayTools::unFrameQByteArray_MD5(const QByteArray &framed, QByteArray &out)
{
    const QByteArray payload = unFrameQByteArray(framed);
    // At least 48 bytes are needed, one of data and 47 of checksum, so a frame around empty data
    // is refused too.
    if (payload.size() <= kMd5TextLength)
        return false;
    const QByteArray data = payload.left(payload.size() - kMd5TextLength);
    const QByteArray sum = payload.right(kMd5TextLength);
    if (MD5::md5FromQByteArray(data, true) != sum) {
        Logger::logFormatted<ERROR>("ArrayTools::unFrameQByteArray_MD5, CHECKSUM problems");
        return false;
    }
    // The data is added behind what out already holds; on failure out stays untouched.
    out.append(data);
    return true;
}

// Appends the byte that brings the sum of all bytes to 0 modulo 256: 01 02 03 sums to 6, so FA
// (250) follows. The outer mask turns 256 into 0 when the sum is already a multiple.
void ArrayTools::addChecksumByte(QByteArray &ar)
{
    unsigned sum = 0;
    // The const view avoids a detach of shared data, and uchar keeps bytes from 0x80 up from
    // counting as negative.
    for (const char c : qAsConst(ar))
        sum += uchar(c);
    ar.append(char((256 - (sum & 0xFF)) & 0xFF));
}

QByteArray ArrayTools::arRemove(QByteArray &ar, unsigned pos, unsigned len)
{
    if (len == 0) {
        Logger::logFormatted<ERROR>("ArrayTools::arRemove, len == 0");
        return QByteArray();
    }
    if (pos >= unsigned(ar.size())) {
        Logger::logFormatted<ERROR>("ArrayTools::arRemove, posMemory:$, ar.size():$", pos,
                                    ar.size());
        return QByteArray();
    }
    // The sum is taken in 64 bits because 32 would wrap: pos 10 with len 4294967288 would come out
    // as 2 and pass.
    if (static_cast<unsigned long long>(pos) + len > unsigned(ar.size())) {
        // The array stays whole; callers ask canRemove first.
        Logger::logFormatted<ERROR>("ArrayTools::arRemove, posMemory:$, len:$, ar.size():$", pos,
                                    len, ar.size());
        return QByteArray();
    }
    const QByteArray removed = ar.mid(int(pos), int(len));
    ar.remove(int(pos), int(len));
    return removed;
}

QByteArray ArrayTools::arRemoveFromBegin(QByteArray &ar, unsigned len)
{
    return arRemove(ar, 0, len);
}

QByteArray ArrayTools::arRemoveAll(QByteArray &ar)
{
    // This copy shares the bytes, so the clear below drops only the caller's reference to them.
    const QByteArray all = ar;
    ar.clear();
    return all;
}

// Applies the same conditions as arRemove without changing the array. For 10 bytes, pos 6 with len
// 4 fits and len 5 does not. Only a zero len is logged.
bool ArrayTools::canRemove(QByteArray &ar, unsigned pos, unsigned len)
{
    if (len == 0) {
        Logger::logFormatted<ERROR>("ArrayTools::arRemove, len == 0");
        return false;
    }
    const unsigned long long size = unsigned(ar.size());
    return pos < size && static_cast<unsigned long long>(pos) + len <= size;
}

bool ArrayTools::canRemoveFromBegin(QByteArray &ar, unsigned len)
{
    return canRemove(ar, 0, len);
}

unsigned ArrayTools::countCharsOf(const QByteArray &ar, char c)
{
    return unsigned(ar.count(c));
}

QByteArray ArrayTools::createQByteArrayABC(unsigned long long n)
{
    if (n > unsigned(INT_MAX)) {
        Logger::logFormatted<ERROR>("ArrayTools::createQByteArrayABC, too big, n:$", n);
        return QByteArray();
    }
    QByteArray ar(int(n), '\0');
    char *p = ar.data();
    // The letters start over after Z, so 28 bytes end in YZAB.
    for (unsigned long long i = 0; i < n; ++i)
        p[i] = char('A' + i % 26);
    return ar;
}

// Built on first use and shared by randQByteArray and randomfillQByteArray, so the bytes a call
// gets depend on the draws made before it.
MersenneTwister &ArrayTools::generator()
{
    // Fixed key seeding: the same bytes in every run.
    static MersenneTwister mt(false, 65536);
    return mt;
}

QByteArray ArrayTools::randQByteArray(unsigned long long n, unsigned lo, unsigned hi)
{
    return generator().randQByteArray(n, lo, hi);
}

void ArrayTools::randomfillQByteArray(QByteArray &ar, unsigned long long n, unsigned lo,
                                      unsigned hi)
{
    generator().fillQByteArray(ar, n, lo, hi);
}

QString ArrayTools::toStringHelper(const Vector3 &v)
{
    return v.toString(false);
}

// Puts the parts in a fixed order, size, ASCII, HEX, MD5, each only if asked for: "abc" with ascii
// and hex gives "[3] = {abc} HEX{61 62 63} ". The size shown is the one after maxLength.
QString ArrayTools::qByteArrayToString(const QByteArray &ar, unsigned long long first,
                                       unsigned long long last, bool ascii, bool hex, bool md5,
                                       unsigned long long maxLength, unsigned groupSize,
                                       const QString &groupSeparator)
{
    const Cut cut(unsigned(ar.size()), first, last, maxLength);
    QString text = xprintF("[$] = ", format1000(cut.count));
    if (ascii) {
        QString part;
        cut.walk([&](unsigned long long i) { part += asciiChar(uchar(ar.at(int(i)))); },
                 [&] { part += QLatin1String(kMarker); });
        text += QLatin1Char('{') + part + QLatin1String("} ");
    }
    if (hex)
        text += QLatin1String("HEX{") + hexPart(ar, cut, groupSize, groupSeparator)
            + QLatin1String("} ");
    // The digest covers the whole array, including bytes that first, last or maxLength keep out of
    // the dump.
    if (md5)
        text += QLatin1String("MD5{")
            + MD5::md5FromBuffer(reinterpret_cast<const unsigned char *>(ar.constData()),
                                 unsigned(ar.size()))
            + QLatin1String("} ");
    return text;
}

QString ArrayTools::qByteArray_to_hex_string(const QByteArray &ar, unsigned long long first,
                                             unsigned long long last, unsigned long long maxLength)
{
    // A group size of 0 turns grouping off, so the empty separator is never used.
    return hexPart(ar, Cut(unsigned(ar.size()), first, last, maxLength), 0, QString());
}

void ArrayTools::show(unsigned space, unsigned level, const QByteArray &ar, unsigned flags,
                      unsigned long long first, unsigned long long last)
{
    const Cut cut(unsigned(ar.size()), first, last, 0);
    QString asc, hex, dec, bin;
    // One walk builds all four columns, so they cut at the same bytes; flags only decide below
    // which of them reach the line.
    cut.walk(
        [&](unsigned long long i) {
            const unsigned char b = uchar(ar.at(int(i)));
            asc += asciiChar(b);
            hex += hexByte(b);
            // Padding to three digits keeps the columns even: 7 becomes 007.
            dec += QString::number(b).rightJustified(3, QLatin1Char('0'));
            // Bits run from lowest to highest, the reverse of the usual notation: 0x05 prints as
            // *.*..... here.
            for (int bit = 0; bit < 8; ++bit)
                bin += (b >> bit) & 1 ? QLatin1Char('*') : QLatin1Char('.');
            if (i + 1 == cut.count)
                return;
            hex += QLatin1Char(' ');
            dec += QLatin1Char(' ');
            bin += QLatin1Char('|');
        },
        [&] {
            asc += QLatin1String(kMarker);
            hex += QLatin1String(kMarker);
            dec += QLatin1String(kMarker);
            bin += QLatin1String(kMarker);
        });
    QString line = xprintF("[$] = ", format1000(static_cast<unsigned long long>(ar.size())));
    if (flags & ASCII)
        line += QLatin1String("ASC{") + asc + QLatin1String("} ");
    if (flags & HEX)
        line += QLatin1String("HEX{") + hex + QLatin1String("} ");
    if (flags & DEC)
        line += QLatin1String("DEC{") + dec + QLatin1String("} ");
    if (flags & BIN)
        line += QLatin1String("BIN{") + bin + QLatin1String("} ");
    if (flags & MD5SUM)
        line += QLatin1String("MD5{")
            + MD5::md5FromBuffer(reinterpret_cast<const unsigned char *>(ar.constData()),
                                 unsigned(ar.size()))
            + QLatin1String("} ");
    // The level is known only at run time, so it is passed as an argument instead of a template
    // parameter.
    Logger::logFormatted(level, space, "$", line);
}

void ArrayTools::show(unsigned space, const QByteArray &ar, unsigned flags,
                      unsigned long long first, unsigned long long last)
{
    show(space, TEST, ar, flags, first, last);
}

void ArrayTools::show(const QByteArray &ar, unsigned flags, unsigned long long first,
                      unsigned long long last)
{
    show(0, TEST, ar, flags, first, last);
}

void ArrayTools::showQByteArray(unsigned space, const QByteArray &ar, unsigned long long first,
                                unsigned long long last, bool ascii, bool hex, bool md5,
                                unsigned groupSize, const QString &groupSeparator)
{
    // The 0 is maxLength, so only first and last shorten what is logged.
    Logger::logFormatted<TEST>(
        space, qByteArrayToString(ar, first, last, ascii, hex, md5, 0, groupSize, groupSeparator));
}

void ArrayTools::showQByteArray(const QByteArray &ar, unsigned long long first,
                                unsigned long long last, bool ascii, bool hex, bool md5,
                                unsigned groupSize, const QString &groupSeparator)
{
    showQByteArray(0, ar, first, last, ascii, hex, md5, groupSize, groupSeparator);
}

// Dumps raw memory through a view, without copying it. The length bytes at p must stay readable
// during the call; a null p is dumped as an empty array.
void ArrayTools::showArray(unsigned space, const void *p, unsigned long long length,
                           unsigned long long first, unsigned long long last, bool ascii, bool hex,
                           bool md5, unsigned groupSize, const QString &groupSeparator)
{
    showQByteArray(space, rawView(p, length), first, last, ascii, hex, md5, groupSize,
                   groupSeparator);
}

void ArrayTools::showArray(const void *p, unsigned long long length, unsigned long long first,
                           unsigned long long last, bool ascii, bool hex, bool md5,
                           unsigned groupSize, const QString &groupSeparator)
{
    showArray(0, p, length, first, last, ascii, hex, md5, groupSize, groupSeparator);
}

void ArrayTools::show_array(unsigned space, const void *p, unsigned long long length,
                            unsigned long long first, unsigned long long last, unsigned flags,
                            unsigned groupSize, const QString &groupSeparator)
{
    // Only these three flags count here; DEC and BIN, which show() understands, have no effect.
    showArray(space, p, length, first, last, flags & ASCII, flags & HEX, flags & MD5SUM, groupSize,
              groupSeparator);
}

void ArrayTools::show_array(const void *p, unsigned long long length, unsigned long long first,
                            unsigned long long last, unsigned flags, unsigned groupSize,
                            const QString &groupSeparator)
{
    show_array(0, p, length, first, last, flags, groupSize, groupSeparator);
}

} // namespace orv
