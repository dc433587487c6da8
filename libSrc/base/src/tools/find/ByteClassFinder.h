#pragma once

// Finds a run of bytes in which each byte is one of a set, as the required part of a regular
// expression: candidates are the places where the two rarest sets both hold, tested thirty-two
// places at a time where the processor has AVX2, each confirmed set by set.

#include "CpuFeatures.h"
#include "RequiredBytes.h"

#include <QtGlobal>

#include <array>
#include <vector>

namespace orv {
namespace find {

class ByteClassFinder
{
public:
    ByteClassFinder() = default;
    // The vector test takes sets whose bytes have at most eight distinct high nibbles (all sets
    // of ASCII bytes); with others the finder tests place by place.
    explicit ByteClassFinder(const ByteRun &run);
    // Offset of the first run at or after from, or -1.
    qint64 find(const char *hay, qint64 n, qint64 from) const;
    int size() const { return int(sets.size()); }

private:
    bool matchesAt(const unsigned char *p) const;
    qint64 findOneByOne(const unsigned char *hay, qint64 last, qint64 pos) const;
#if defined(ORV_FIND_AVX2)
    __attribute__((target("avx2"))) qint64 findAvx2(const char *hay, qint64 n, qint64 from) const;
#endif

    // Membership by byte, per place of the run.
    std::vector<std::array<bool, 256>> sets;
    int first = 0; // the place with the rarest set
    int second = 0; // the next rarest one
    // The vector test of a set: a byte b is in it when low[b & 15] & high[b >> 4] is not 0.
    struct Nibbles
    {
        alignas(16) unsigned char low[16] = {};
        alignas(16) unsigned char high[16] = {};
    };
    Nibbles firstNibbles;
    Nibbles secondNibbles;
    bool vectorTest = false;
};

} // namespace find
} // namespace orv
