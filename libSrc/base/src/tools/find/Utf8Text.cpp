/*
 * Validates and decodes UTF-8 for the search. The two checks step over plain ASCII eight bytes at
 * a time. isValid and decode, the latter by way of walk, both rest on sequenceLength and so agree
 * on what is well formed.
 */
#include "Utf8Text.h"

#include <cstring>

namespace orv {
namespace utf8 {

namespace {

inline bool wordIsAscii(const char *p)
{
    std::uint64_t w;
    // Copying the bytes lets p have any alignment, which reading through a cast pointer would not.
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ull) == 0;
}

} // namespace

bool isAscii(const char *data, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (!wordIsAscii(data + i))
            return false;
    for (; i < n; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

bool isValid(const char *data, std::size_t n)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(data);
    const unsigned char *end = p + n;
    while (p < end) {
        if (end - p >= 8 && wordIsAscii(reinterpret_cast<const char *>(p))) {
            p += 8;
            continue;
        }
        const int len = sequenceLength(p, end);
        if (len == 0)
            return false;
        p += len;
    }
    return true;
}

void decode(const char *data, int n, QString &text, std::vector<int> &offsets)
{
    // Four bytes give at most two QChars and shorter sequences one, so n slots always suffice and
    // out stays usable until the final shrink.
    text.resize(n);
    offsets.resize(size_t(n) + 1);
    QChar *out = text.data();
    int count = 0;
    walk(data, n, [&](int at, int, uint cp) {
        if (cp > 0xFFFF) {
            out[count] = QChar(QChar::highSurrogate(cp));
            offsets[size_t(count++)] = at;
            out[count] = QChar(QChar::lowSurrogate(cp));
        } else {
            out[count] = QChar(ushort(cp));
        }
        offsets[size_t(count++)] = at;
    });
    text.resize(count);
    offsets[size_t(count)] = n;
    offsets.resize(size_t(count) + 1);
}

} // namespace utf8
} // namespace orv
