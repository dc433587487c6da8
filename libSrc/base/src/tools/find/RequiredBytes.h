#pragma once

// What every match of a regular expression must hold: a run of bytes, each one of a set, read off
// the pattern before the search, so that only the text that holds such a run reaches the matcher.

#include <QString>

#include <bitset>
#include <vector>

namespace orv {
namespace find {

using ByteSet = std::bitset<256>;
using ByteRun = std::vector<ByteSet>;

// The most selective run of byte sets that the UTF-8 form of every match of the pattern (compiled
// as QRegularExpression compiles it without options) contains; empty when the pattern holds
// anything this reading is not sure of, or no run that would pay.
ByteRun requiredBytes(const QString &pattern);

// Roughly how often a text of source code or prose holds a byte of the set, per byte.
double byteSetShare(const ByteSet &set);

} // namespace find
} // namespace orv
