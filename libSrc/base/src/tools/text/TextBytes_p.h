#pragma once

// Byte-level text rules shared by the text tools, the logger and the search engine.

#include <QByteArray>

namespace orv {
namespace utf8 {

inline bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Cuts bytes to at most limit bytes, back to the start of the sequence that would be split.
inline void truncate(QByteArray &bytes, int limit)
{
    if (bytes.size() <= limit)
        return;
    int cut = limit;
    while (cut > 0 && isContinuation(uchar(bytes.at(cut))))
        --cut;
    bytes.truncate(cut);
}

} // namespace utf8

namespace ascii {

// Locale-free ASCII folding: bytes of multi-byte characters stay as they are.
inline unsigned char lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

} // namespace ascii
} // namespace orv
