/*
 * Turns character counts of one row into pixel positions and back without laying out the whole row
 * for each question. Both directions first call addPiece until the measured pieces reach the place
 * asked for, then find the piece by binary search and measure only inside it. The pieces live in
 * the caller's Pieces object, which must belong to this same text, font and tab stop, or the
 * positions come out wrong.
 */
#include "TextAdvance_p.h"

#include <algorithm>
#include <cmath>

namespace orv::viewText {

TextAdvance::TextAdvance(const QString &t, const QFontMetricsF &m, qreal stop, Pieces &p)
    : text(t)
    , metrics(m)
    , tabStop(std::max<qreal>(1, stop))
    , pieces(p)
{ }

qreal TextAdvance::advance(int from, int to) const
{
    return to > from ? metrics.horizontalAdvance(text.mid(from, to - from)) : 0;
}

void TextAdvance::addPiece()
{
    const int start = pieces.starts.back();
    const qreal x = pieces.xs.back();
    if (text.at(start) == QLatin1Char('\t')) {
        pieces.starts.push_back(start + 1);
        // A tab ends at the next stop strictly right of x: with stops every 32 pixels, x 40 goes
        // to 64, and x 64 goes on to 96.
        pieces.xs.push_back((std::floor(x / tabStop) + 1) * tabStop);
        return;
    }
    int end = std::min(text.length(), start + kPiece);
    const int tab = text.indexOf(QLatin1Char('\t'), start);
    if (tab >= 0 && tab < end)
        end = tab;
    // A surrogate pair stays in one piece.
    if (end < text.length() && end > start + 1 && text.at(end).isLowSurrogate())
        --end;
    const qreal next = x + advance(start, end) + pairKerning(end);
    pieces.starts.push_back(end);
    pieces.xs.push_back(next);
}

void TextAdvance::extendPast(int n)
{
    while (pieces.starts.back() < text.length() && pieces.starts.back() <= n)
        addPiece();
}

void TextAdvance::extendPastX(qreal px)
{
    while (pieces.starts.back() < text.length() && pieces.xs.back() <= px)
        addPiece();
}

qreal TextAdvance::xF(int n)
{
    n = std::max(0, std::min(n, text.length()));
    if (n == 0)
        return 0;
    // The piece that holds the last character counted: a pair that meets at n is not counted.
    extendPast(n - 1);
    // With starts 0, 256, 512 and n 256, the search for 255 picks the piece at 0, so the prefix is
    // measured from its own piece and not from the start of the next.
    const auto it = std::upper_bound(pieces.starts.begin(), pieces.starts.end(), n - 1);
    const size_t i = size_t(it - pieces.starts.begin()) - 1;
    const int start = pieces.starts[i];
    if (text.at(start) == QLatin1Char('\t'))
        return pieces.xs[i + 1];
    return pieces.xs[i] + advance(start, n);
}

qreal TextAdvance::pairKerning(int cut) const
{
    if (cut <= 0 || cut >= text.length() || text.at(cut) == QLatin1Char('\t')
        || text.at(cut - 1) == QLatin1Char('\t'))
        return 0;
    // Both sides widen to a whole surrogate pair, as half a pair has no advance of its own to
    // compare.
    const int a = cut >= 2 && text.at(cut - 1).isLowSurrogate() ? cut - 2 : cut - 1;
    const int b = cut + 1 < text.length() && text.at(cut).isHighSurrogate() ? cut + 2 : cut + 1;
    return advance(a, b) - advance(a, cut) - advance(cut, b);
}

qreal TextAdvance::glyphX(int n)
{
    return xF(n) + pairKerning(n);
}

int TextAdvance::x(int n)
{
    return int(std::lround(xF(n)));
}

int TextAdvance::charAtX(qreal px)
{
    extendPastX(px);
    // The last piece that starts at or left of px, then a binary search inside it.
    const auto it = std::upper_bound(pieces.xs.begin(), pieces.xs.end(), px);
    if (it == pieces.xs.begin())
        return 0;
    const size_t i = size_t(it - pieces.xs.begin()) - 1;
    int low = pieces.starts[i];
    int high = i + 1 < pieces.starts.size() ? pieces.starts[i + 1] : text.length();
    // The first j in (low, high] with xF(j) > px; the character before it holds px.
    int lo = low + 1;
    int hi = high;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (xF(mid) > px)
            hi = mid;
        else
            lo = mid + 1;
    }
    // True when px lies past the last character of the piece, as it does right of the row's end.
    if (xF(lo) <= px)
        return high;
    return lo - 1;
}

} // namespace orv::viewText
