#pragma once

// UTF-8 helpers of the search engine: byte counts of UTF-16 text, validation, and a decoder that
// yields exactly what QString::fromUtf8 yields together with the byte offset of every QChar.

#include "tools/text/TextBytes_p.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <vector>

namespace orv {
namespace utf8 {

// Bytes of the UTF-8 form QString::toUtf8 gives for n QChars (a lone surrogate becomes '?').
inline int byteLength(const QChar *p, int n)
{
    int bytes = 0;
    for (int i = 0; i < n; ++i) {
        const ushort u = p[i].unicode();
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < n
                 && QChar::isLowSurrogate(p[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else if (QChar::isSurrogate(u))
            bytes += 1;
        else
            bytes += 3;
    }
    return bytes;
}

// Length of the well-formed sequence starting at p (at most end - p bytes), 0 when none starts
// there. The rules are those of QString::fromUtf8: no overlong forms, no surrogates, at most
// U+10FFFF; noncharacters are allowed.
inline int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    const std::ptrdiff_t avail = end - p;
    if (b >= 0xC2 && b <= 0xDF)
        return (avail >= 2 && isContinuation(p[1])) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (avail < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        if (b == 0xE0 && p[1] < 0xA0)
            return 0;
        if (b == 0xED && p[1] > 0x9F)
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (avail < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        if (b == 0xF0 && p[1] < 0x90)
            return 0;
        if (b == 0xF4 && p[1] > 0x8F)
            return 0;
        return 4;
    }
    return 0;
}

// The code point of the well-formed sequence of len bytes (1 to 4) at p.
inline uint codePointAt(const unsigned char *p, int len)
{
    switch (len) {
    case 1:
        return p[0];
    case 2:
        return (uint(p[0] & 0x1F) << 6) | uint(p[1] & 0x3F);
    case 3:
        return (uint(p[0] & 0x0F) << 12) | (uint(p[1] & 0x3F) << 6) | uint(p[2] & 0x3F);
    default:
        return (uint(p[0] & 0x07) << 18) | (uint(p[1] & 0x3F) << 12) | (uint(p[2] & 0x3F) << 6)
            | uint(p[3] & 0x3F);
    }
}

// Walks n bytes as QString::fromUtf8(data, n) decodes them: a leading byte order mark is dropped,
// and each character is handed to take(at, len, codePoint): a well-formed sequence of len bytes
// at offset at, or one byte that starts none (len 1, U+FFFD).
template<typename Emit>
inline void walk(const char *data, int n, Emit take)
{
    const unsigned char *base = reinterpret_cast<const unsigned char *>(data);
    const unsigned char *p = base;
    const unsigned char *end = base + n;
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        p += 3;
    while (p < end) {
        const int at = int(p - base);
        if (*p < 0x80) {
            take(at, 1, uint(*p));
            ++p;
            continue;
        }
        const int len = sequenceLength(p, end);
        if (len == 0) {
            take(at, 1, uint(QChar::ReplacementCharacter));
            ++p;
            continue;
        }
        take(at, len, codePointAt(p, len));
        p += len;
    }
}

// Whether all n bytes are well-formed UTF-8.
bool isValid(const char *data, std::size_t n);
// Whether all n bytes are below 0x80.
bool isAscii(const char *data, std::size_t n);

// Decodes n bytes as QString::fromUtf8(data, n) does (a leading byte order mark is dropped, every
// byte that starts no well-formed sequence gives one replacement character). offsets receives, for
// each QChar of the result, the offset of the first byte of its sequence, plus n at the end; both
// QChars of a surrogate pair get the offset of their sequence.
void decode(const char *data, int n, QString &text, std::vector<int> &offsets);

} // namespace utf8
} // namespace orv
