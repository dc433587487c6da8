#include "BidiRow_p.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <climits>
#include <cmath>

namespace orv::viewText {

namespace {

// Marks up to this many characters are measured character by character, exactly; longer ones by
// the layout's glyph runs (each character costs a walk over the glyphs before it).
constexpr int kMeasuredByCharacter = 256;
// How far past a tab the characters are searched for the edge where the tab's room ends.
constexpr int kTabReach = 64;
// Positions this close to a whole pixel count as on it.
constexpr qreal kSlack = 1.0 / 64;
// Characters looked at together for one from U+0400 up.
constexpr int kBlock = 64;

bool movable(QChar::Direction d)
{
    return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO
        || d == QChar::DirRLI;
}

} // namespace

bool BidiRow::needed(const QString &text)
{
    const int n = text.length();
    const ushort *units = text.utf16();
    int i = 0;
    // Every row is asked at each paint, also one of a megabyte: blocks of characters below
    // U+0400 (no bit above 0x3FF set) are passed over whole.
    for (; i + kBlock <= n; i += kBlock) {
        ushort bits = 0;
        for (int j = 0; j < kBlock; ++j)
            bits |= units[i + j];
        if (bits & 0xFC00)
            break;
    }
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        // Nothing below Hebrew reads right to left.
        if (c.unicode() < 0x0590)
            continue;
        uint code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        if (movable(QChar::direction(code)))
            return true;
    }
    return false;
}

BidiRow::BidiRow(const QString &text, const QFont &font, QPaintDevice *device, qreal tabStop)
    : shown(text)
    , layout(text, font, device)
    , rightToLeft(text.isRightToLeft())
{
    // As the row's plain drawing lays out its text: one line, no wrap, the row's tab stops, the
    // paragraph's direction from its first strong character.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(tabStop);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(qreal(INT_MAX / 256));
    layout.endLayout();
}

int BidiRow::width() const
{
    const QTextLine line = layout.lineAt(0);
    return line.isValid() ? qRound(line.naturalTextWidth()) : 0;
}

qreal BidiRow::ascent() const
{
    const QTextLine line = layout.lineAt(0);
    return line.isValid() ? line.ascent() : 0;
}

std::pair<qreal, qreal> BidiRow::charSpan(int i) const
{
    const QTextLine line = layout.lineAt(0);
    int at = i;
    const qreal leading = line.cursorToX(&at, QTextLine::Leading);
    at = i;
    const qreal trailing = line.cursorToX(&at, QTextLine::Trailing);
    return {std::min(leading, trailing), std::max(leading, trailing)};
}

std::pair<qreal, qreal> BidiRow::tabSpan(int i) const
{
    // The layout gives a tab no width of its own: its room runs from where it stands, in the
    // paragraph's direction, to the nearest edge of what follows it.
    const QTextLine line = layout.lineAt(0);
    int at = i;
    const qreal near = line.cursorToX(&at, QTextLine::Leading);
    qreal far = rightToLeft ? 0 : line.naturalTextWidth();
    const int end = std::min(shown.length(), i + 1 + kTabReach);
    bool found = false;
    for (int j = i + 1; j < end; ++j) {
        const bool tab = shown.at(j) == QLatin1Char('\t');
        const auto [left, right] = charSpan(j);
        const qreal edge = rightToLeft ? right : left;
        if (!found || (rightToLeft ? edge > far : edge < far))
            far = edge;
        found = true;
        if (tab)
            break;
    }
    return {std::min(near, far), std::max(near, far)};
}

std::vector<std::pair<int, int>> BidiRow::spans(int from, int to) const
{
    from = std::max(0, from);
    to = std::min(shown.length(), to);
    std::vector<std::pair<qreal, qreal>> parts;
    if (to - from <= kMeasuredByCharacter) {
        for (int i = from; i < to; ++i)
            parts.push_back(shown.at(i) == QLatin1Char('\t') ? tabSpan(i) : charSpan(i));
    } else {
        for (const QGlyphRun &run : layout.glyphRuns(from, to - from)) {
            const QRectF r = run.boundingRect();
            parts.emplace_back(r.left(), r.right());
        }
        for (int i = shown.indexOf(QLatin1Char('\t'), from); i >= 0 && i < to;
             i = shown.indexOf(QLatin1Char('\t'), i + 1))
            parts.push_back(tabSpan(i));
    }
    std::sort(parts.begin(), parts.end());
    std::vector<std::pair<int, int>> joined;
    for (const auto &[left, right] : parts) {
        // A pixel that a character's room covers in part shows some of its ink: it is marked.
        const int x0 = int(std::floor(left + kSlack));
        const int x1 = int(std::ceil(right - kSlack));
        if (x1 <= x0)
            continue;
        if (!joined.empty() && x0 <= joined.back().second)
            joined.back().second = std::max(joined.back().second, x1);
        else
            joined.emplace_back(x0, x1);
    }
    return joined;
}

int BidiRow::charAt(qreal x) const
{
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid() || shown.isEmpty() || x < 0 || x > line.naturalTextWidth())
        return -1;
    const int i = line.xToCursor(x, QTextLine::CursorOnCharacter);
    return std::max(0, std::min(i, shown.length() - 1));
}

void BidiRow::draw(QPainter *painter, const QPointF &at) const
{
    layout.draw(painter, at);
}

} // namespace orv::viewText
