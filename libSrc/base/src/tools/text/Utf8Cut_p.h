#pragma once

// UTF-8 byte rules shared by the text builders, the logger and the search engine.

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
} // namespace orv
