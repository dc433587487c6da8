/*
 * Finds the first place in a buffer where each of several consecutive bytes belongs to its own
 * allowed set. The constructor picks two positions whose sets should be rare and prepares lookup
 * tables for them. A search tests just those two bytes at each start, 32 starts at a time where
 * AVX2 is usable, and checks the full run only where both fit.
 */
#include "ByteClassFinder.h"

#include "ContentSearch.h"

#if defined(ORV_FIND_AVX2)
#include <immintrin.h>
#endif

namespace orv {
namespace find {

namespace {

// The nibble tables of a set, or false when its bytes have more than eight high nibbles.
template<typename Nibbles>
bool nibblesOf(const ByteSet &set, Nibbles &out)
{
    // Each high nibble in use gets its own bit, and low[l] collects the bits of the high nibbles
    // it occurs with. For 0x41 and 0x61, high[4] = 1, high[6] = 2 and low[1] = 3; 0x51 fails
    // because high[5] = 0. The low table must arrive zeroed, since bits are only added.
    int bitOfHigh[16];
    int bits = 0;
    for (int h = 0; h < 16; ++h) {
        bitOfHigh[h] = -1;
        for (int l = 0; l < 16; ++l)
            if (set.test(size_t(h * 16 + l))) {
                // A table entry is one byte, so there is no bit for a ninth high nibble.
                if (bits == 8)
                    return false;
                bitOfHigh[h] = bits++;
                break;
            }
    }
    for (int h = 0; h < 16; ++h) {
        out.high[h] = bitOfHigh[h] < 0 ? 0 : uchar(1u << bitOfHigh[h]);
        for (int l = 0; l < 16; ++l)
            if (set.test(size_t(h * 16 + l)))
                out.low[l] |= out.high[h];
    }
    return true;
}

} // namespace

ByteClassFinder::ByteClassFinder(const ByteRun &run)
{
    for (const ByteSet &s : run) {
        std::array<bool, 256> in {};
        for (int b = 0; b < 256; ++b)
            in[size_t(b)] = s.test(size_t(b));
        sets.push_back(in);
    }
    const int m = int(run.size());
    if (m == 0)
        return;
    std::vector<double> share;
    for (const ByteSet &s : run)
        share.push_back(byteSetShare(s));
    const auto score = [&](int i) {
        return share[size_t(i)];
    };
    twoRarest(m, score, first, second);
    vectorTest = nibblesOf(run[size_t(first)], firstNibbles)
        && nibblesOf(run[size_t(second)], secondNibbles);
}

bool ByteClassFinder::matchesAt(const unsigned char *p) const
{
    for (size_t i = 0; i < sets.size(); ++i)
        if (!sets[i][p[i]])
            return false;
    return true;
}

// Tries the starts from pos to last inclusive; last must leave room for the whole run.
qint64 ByteClassFinder::findOneByOne(const unsigned char *hay, qint64 last, qint64 pos) const
{
    const std::array<bool, 256> &a = sets[size_t(first)];
    const std::array<bool, 256> &b = sets[size_t(second)];
    for (; pos <= last; ++pos)
        if (a[hay[pos + first]] && b[hay[pos + second]] && matchesAt(hay + pos))
            return pos;
    return -1;
}

qint64 ByteClassFinder::find(const char *hay, qint64 n, qint64 from) const
{
    const qint64 m = qint64(sets.size());
    if (m == 0 || from < 0 || n - from < m)
        return -1;
#if defined(ORV_FIND_AVX2)
    // The build switch only says that the code exists; the processor must be asked at run time.
    if (vectorTest && hasAvx2())
        return findAvx2(hay, n, from);
#endif
    return findOneByOne(reinterpret_cast<const unsigned char *>(hay), n - m, from);
}

#if defined(ORV_FIND_AVX2)
__attribute__((target("avx2"))) qint64 ByteClassFinder::findAvx2(const char *hay, qint64 n,
                                                                 qint64 from) const
{
    const unsigned char *u = reinterpret_cast<const unsigned char *>(hay);
    const qint64 last = n - qint64(sets.size()); // the last possible start
    // A load at the farther offset reads 32 bytes, so pos + reach <= n keeps both loads inside the
    // buffer.
    const int reach = qMax(first, second) + 32;
    // Also clears the bits that the 16-bit shift below carries over from the neighbouring byte.
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    // The shuffle looks up within each 128-bit half, so both halves need the table. This load
    // requires 16-byte alignment.
    const __m256i low1 = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i *>(firstNibbles.low)));
    const __m256i high1 = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i *>(firstNibbles.high)));
    const __m256i low2 = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i *>(secondNibbles.low)));
    const __m256i high2 = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i *>(secondNibbles.high)));
    const char *h1 = hay + first;
    const char *h2 = hay + second;
    // Bytes not in the set: the two table bytes of their nibbles share no bit.
#define ORV_NOT_IN(p, low, high) \
    _mm256_cmpeq_epi8( \
        _mm256_and_si256( \
            _mm256_shuffle_epi8(low, _mm256_and_si256(p, lowNibble)), \
            _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(p, 4), lowNibble))), \
        zero)
    qint64 pos = from;
    for (; pos + reach <= n && pos <= last; pos += 32) {
        const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(h1 + pos));
        const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(h2 + pos));
        const __m256i out =
            _mm256_or_si256(ORV_NOT_IN(v1, low1, high1), ORV_NOT_IN(v2, low2, high2));
        // After inversion, bit i is set when start pos + i passes both tests.
        unsigned mask = ~unsigned(_mm256_movemask_epi8(out));
        // Takes the lowest bit first, so the leftmost match wins.
        for (; mask; mask &= mask - 1) {
            const qint64 c = pos + __builtin_ctz(mask);
            // Later bits lie even further right, so none of them can fit either.
            if (c > last)
                return -1;
            if (matchesAt(u + c))
                return c;
        }
    }
#undef ORV_NOT_IN
    // Covers the starts too near the end for a full load.
    return findOneByOne(u, last, pos);
}
#endif

} // namespace find
} // namespace orv
