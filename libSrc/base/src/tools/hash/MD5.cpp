/*
 * Computes MD5 digests of text, memory and files. Data enters through update(), which gathers it
 * into blocks of 64 bytes and passes each full block to transform(), where it is mixed into the
 * four state words. finalize() adds the padding and the length and writes the state out as the 16
 * digest bytes, which the hex and comparison methods read. All updates must therefore come before
 * finalize(), which does its work only once. The static helpers run this sequence in one call.
 */
#include <orv/MD5.h>

#include <orv/FailureChecks.h>

#include "HexText_p.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace orv {

namespace {

const char *const kSource = "libSrc/base/src/tools/hash/MD5";
// Returned by hexdigest() in place of digits while there is no digest yet.
const char *const kNotFinalized = "MD5-NOT-FINALIZED";

// n must lie between 1 and 31, as a shift by 32 is undefined for a 32-bit value. The rounds use 4
// to 23.
inline quint32 rotl(quint32 x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Chooses bit by bit: where x has a 1 the bit of y is taken, otherwise that of z. G chooses in the
// same way with z as the selector.
inline quint32 F(quint32 x, quint32 y, quint32 z)
{
    return (x & y) | (~x & z);
}
inline quint32 G(quint32 x, quint32 y, quint32 z)
{
    return (x & z) | (y & ~z);
}
inline quint32 H(quint32 x, quint32 y, quint32 z)
{
    return x ^ y ^ z;
}
inline quint32 I(quint32 x, quint32 y, quint32 z)
{
    return y ^ (x | ~z);
}

// One step changes a alone; the sums are meant to wrap at 32 bits, which unsigned arithmetic
// guarantees.
inline void FF(quint32 &a, quint32 b, quint32 c, quint32 d, quint32 x, int s, quint32 ac)
{
    a = rotl(a + F(b, c, d) + x + ac, s) + b;
}
inline void GG(quint32 &a, quint32 b, quint32 c, quint32 d, quint32 x, int s, quint32 ac)
{
    a = rotl(a + G(b, c, d) + x + ac, s) + b;
}
inline void HH(quint32 &a, quint32 b, quint32 c, quint32 d, quint32 x, int s, quint32 ac)
{
    a = rotl(a + H(b, c, d) + x + ac, s) + b;
}
inline void II(quint32 &a, quint32 b, quint32 c, quint32 d, quint32 x, int s, quint32 ac)
{
    a = rotl(a + I(b, c, d) + x + ac, s) + b;
}

} // namespace

MD5::MD5()
{
    init();
}

// The text is hashed as UTF-8, while updateString() takes Latin-1. For U+00E9 that is C3 A9 here
// and E9 there, so the two agree for ASCII text only.
MD5::MD5(const QString &text)
{
    init();
    const QByteArray bytes = text.toUtf8();
    update(bytes.constData(), unsigned(bytes.size()));
    finalize();
}

MD5::MD5(const unsigned char *buffer, unsigned length)
{
    if (!buffer)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("buf == NULL"));
    init();
    update(buffer, length);
    finalize();
}

MD5::MD5(const void *buffer, unsigned length)
    : MD5(static_cast<const unsigned char *>(buffer), length)
{ }

// Takes over 16 bytes of a finished digest and hashes nothing. Being marked as finalized, the
// object is left as it is by finalize().
MD5::MD5(const unsigned char *digestBytes)
{
    init();
    std::memcpy(digest, digestBytes, sizeof(digest));
    finalized = true;
}

void MD5::init()
{
    finalized = false;
    std::memset(buffer, 0, sizeof(buffer));
    count[0] = count[1] = 0;
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
    std::memset(digest, 0, sizeof(digest));
}

void MD5::update(const unsigned char *input, unsigned length)
{
    if (length == 0)
        return;
    // The bit count is kept as one 64-bit number split into two words.
    quint64 bits = (quint64(count[1]) << 32) | count[0];
    // Number of bytes waiting in buffer, 0 to 63. After 60 bytes the bit count is 480, and 480 / 8
    // gives index 60.
    const unsigned index = unsigned((bits >> 3) & 0x3F);
    bits += quint64(length) << 3;
    count[0] = quint32(bits);
    count[1] = quint32(bits >> 32);

    const unsigned partLen = 64 - index;
    unsigned i = 0;
    // With 60 bytes waiting and 10 new ones, partLen is 4: four bytes complete the block, which is
    // hashed, and the other six go to the start of buffer.
    if (length >= partLen) {
        std::memcpy(&buffer[index], input, partLen);
        transform(buffer);
        // Whole blocks are hashed straight from the caller's memory.
        for (i = partLen; i + 63 < length; i += 64)
            transform(&input[i]);
        std::memcpy(buffer, &input[i], length - i);
    } else {
        std::memcpy(&buffer[index], input, length);
    }
}

void MD5::update(const char *input, unsigned length)
{
    update(reinterpret_cast<const unsigned char *>(input), length);
}

void MD5::update(char c)
{
    update(&c, 1);
}

void MD5::updateString(const char *text)
{
    if (text)
        update(text, unsigned(std::strlen(text)));
}

// Characters outside Latin-1 cannot be represented in these bytes, so different texts may give the
// same input.
void MD5::updateString(const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = text.toLatin1();
    update(bytes.constData(), unsigned(bytes.size()));
}

void MD5::updateFile(const char *path)
{
    addMD5FromFile(path, *this);
}

MD5 &MD5::finalize()
{
    if (finalized)
        return *this;
    // The length has to be saved before the padding goes in, because update() counts the padding
    // too. It is stored with the lowest byte first.
    unsigned char bitsLE[8];
    for (int i = 0; i < 4; ++i) {
        bitsLE[i] = (unsigned char)(count[0] >> (8 * i));
        bitsLE[4 + i] = (unsigned char)(count[1] >> (8 * i));
    }
    static const unsigned char padding[64] = {0x80};
    const unsigned index = (count[0] >> 3) & 0x3F;
    // The padding must end at byte 56 of a block to leave 8 for the length. With index 3 it is 53
    // bytes long; with index 60 there is no room left, so 60 bytes reach into the next block. The
    // longest case, index 56, needs all 64.
    const unsigned padLen = index < 56 ? 56 - index : 120 - index;
    update(padding, padLen);
    update(bitsLE, 8);
    // Lowest byte first again: a state word 0x67452301 would be written as 01 23 45 67.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = (unsigned char)(state[i] >> (8 * j));
    std::memset(buffer, 0, sizeof(buffer));
    count[0] = count[1] = 0;
    finalized = true;
    return *this;
}

// Marks the object by a digest of zeros, for which isValid() returns false. hexdigest() still
// prints it, as 32 zeros.
void MD5::setInvalid()
{
    std::memset(digest, 0, sizeof(digest));
    finalized = true;
}

QString MD5::hexdigest(bool upperCase, bool separated) const
{
    if (!finalized)
        return QString::fromLatin1(kNotFinalized);
    return detail::hexText(digest, 16, upperCase, separated);
}

QByteArray MD5::hexDigest(bool separated) const
{
    if (!finalized)
        return QByteArray();
    return detail::hexText(digest, 16, true, separated).toLatin1();
}

QString MD5::toString() const
{
    return hexdigest(true, false);
}

// An object that is not finalized yet is invalid too, since init() clears the digest.
bool MD5::isValid() const
{
    for (unsigned char b : digest)
        if (b != 0)
            return true;
    return false;
}

bool MD5::isSame(const MD5 &other) const
{
    return finalized && std::memcmp(digest, other.digest, sizeof(digest)) == 0;
}

// Exact opposite of isSame(). An object that is not finalized differs from every other and even
// from itself.
bool MD5::operator!=(const MD5 &other) const
{
    return !finalized || std::memcmp(digest, other.digest, sizeof(digest)) != 0;
}

QString MD5::md5FromString(const QString &text)
{
    return MD5(text).toString();
}

QString MD5::md5FromBuffer(const unsigned char *pBuffer, unsigned length)
{
    return md5_from_Buffer(pBuffer, length).toString();
}

MD5 MD5::md5_from_Buffer(const unsigned char *pBuffer, unsigned length)
{
    if (!pBuffer)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("pBuffer == NULL"));
    MD5 md5;
    md5.update(pBuffer, length);
    md5.finalize();
    return md5;
}

// Returns the 16 raw bytes, whereas md5FromQByteArray() returns them as blank-separated hex text.
QByteArray MD5::md5_16(const QByteArray &bytes)
{
    MD5 md5;
    md5.update(bytes.constData(), unsigned(bytes.size()));
    md5.finalize();
    return QByteArray(reinterpret_cast<const char *>(md5.digest), 16);
}

QByteArray MD5::md5FromQByteArray(const QByteArray &bytes, bool)
{
    MD5 md5;
    md5.update(bytes.constData(), unsigned(bytes.size()));
    md5.finalize();
    return md5.hexDigest(true);
}

QString MD5::md5FromFile(const QString &path)
{
    const QByteArray utf8 = path.toUtf8();
    return md5FromFile(utf8.constData());
}

QString MD5::md5FromFile(const char *pFile)
{
    if (!pFile)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("pFile == NULL"));
    MD5 md5;
    addMD5FromFile(pFile, md5);
    md5.finalize();
    return md5.toString();
}

// Adds the content to md5 without finalizing, so a caller can combine several files or add more
// data. A path that is missing, is a folder or cannot be opened adds nothing, and md5FromFile()
// then returns the digest of empty input.
void MD5::addMD5FromFile(const char *path, MD5 &md5)
{
    if (!path)
        return;
    const QString name = QString::fromUtf8(path);
    const QFileInfo info(name);
    if (name.isEmpty() || !info.exists() || info.isDir())
        return;
    const quint64 total = quint64(info.size());
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    static const qint64 kBlock = 65536;
    QByteArray block(int(kBlock), Qt::Uninitialized);
    quint64 done = 0;
    while (done < total) {
        const qint64 want = qint64(qMin<quint64>(quint64(kBlock), total - done));
        const qint64 got = file.read(block.data(), want);
        // A read that fails or ends early is not reported; md5 then covers the bytes read so far.
        if (got <= 0)
            break;
        md5.update(block.constData(), unsigned(got));
        done += quint64(got);
    }
    file.close();
}

// Reads exactly 16 bytes, zeros included, so no terminator is needed. The digits are lower case,
// unlike those of toString().
QString MD5::bytes16AsHex(const char *digestBytes)
{
    if (!digestBytes)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("digest == NULL"));
    return detail::hexText(reinterpret_cast<const unsigned char *>(digestBytes), 16, false, false);
}

void MD5::transform(const unsigned char *block)
{
    quint32 a = state[0], b = state[1], c = state[2], d = state[3];
    quint32 x[16];
    // Built byte by byte, the words come out the same on any byte order, and block needs no
    // alignment, which matters because update() passes pointers into the caller's memory. The
    // bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 16; ++i)
        x[i] = quint32(block[4 * i]) | (quint32(block[4 * i + 1]) << 8)
            | (quint32(block[4 * i + 2]) << 16) | (quint32(block[4 * i + 3]) << 24);

    // The calls rotate the roles of a, b, c and d instead of moving the values. Each step uses the
    // result of the one before, so their order must stay as it is.
    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);

    // From here on the words are taken in another order, every fifth one modulo 16: 1, 6, 11, 0.
    // The third round goes on by 3 from word 5, the fourth by 7 from word 0.
    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);

    II(a, b, c, d, x[0], 6, 0xf4292244);
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding to the old state instead of replacing it links each block to all blocks before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace orv
