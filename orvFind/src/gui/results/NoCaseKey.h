#pragma once

#include <QString>

#include <cstring>
#include <utility>
#include <vector>

namespace orvFinder {

// Appends the key of QString::compare(s, ..., Qt::CaseInsensitive) to out: every UTF-16 unit
// folded as that compare folds it (a low surrogate after a high one stands for the folded
// character of the pair), each written as three bytes, high byte first. Keys then order by their
// bytes (memcmp, a shorter key first) exactly as the compare orders the texts.
inline void appendNoCaseKey(const QString &s, std::vector<char> &out)
{
    const size_t at = out.size();
    out.resize(at + 3 * size_t(s.size()));
    char *p = out.data() + at;
    ushort last = 0;
    for (int i = 0; i < s.size(); ++i) {
        const ushort u = s[i].unicode();
        if (u < 0x80) {
            // ASCII folds its capitals only.
            *p++ = 0;
            *p++ = 0;
            *p++ = char(u >= 'A' && u <= 'Z' ? u + 32 : u);
            last = u;
            continue;
        }
        uint c = u;
        if (QChar::isLowSurrogate(u) && QChar::isHighSurrogate(last))
            c = QChar::surrogateToUcs4(last, u);
        last = u;
        const uint f = QChar::toCaseFolded(c);
        *p++ = char(f >> 16);
        *p++ = char(f >> 8);
        *p++ = char(f);
    }
}

// The keys of many texts in one block, compared by index.
class NoCaseKeys
{
public:
    void reserve(size_t count, size_t units)
    {
        spans.reserve(count);
        bytes.reserve(3 * units);
    }
    void add(const QString &s)
    {
        const size_t at = bytes.size();
        appendNoCaseKey(s, bytes);
        spans.emplace_back(at, bytes.size() - at);
    }
    bool less(size_t a, size_t b) const
    {
        const auto &x = spans[a];
        const auto &y = spans[b];
        const size_t n = x.second < y.second ? x.second : y.second;
        const int c = n > 0 ? std::memcmp(bytes.data() + x.first, bytes.data() + y.first, n) : 0;
        return c < 0 || (c == 0 && x.second < y.second);
    }

private:
    std::vector<char> bytes;
    std::vector<std::pair<size_t, size_t>> spans;
};

} // namespace orvFinder
