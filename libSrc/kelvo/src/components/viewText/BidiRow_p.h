#pragma once

#include <QString>
#include <QTextLayout>

#include <utility>
#include <vector>

class QFont;
class QPaintDevice;
class QPainter;
class QPointF;

namespace orv::viewText {

// A row that holds right-to-left text, laid out whole as one line in the order the row shows
// its characters (Arabic and Hebrew words right to left, Latin ones left to right within them).
// Its drawing, the marks over it and the character under the mouse are all read from this one
// layout, so that a mark lies over the characters it names.
class BidiRow
{
public:
    // Whether the bidirectional order can move a character of the text away from where the sum
    // of the widths before it puts it: rows without such a character are measured by prefixes.
    static bool needed(const QString &text);

    BidiRow(const QString &text, const QFont &font, QPaintDevice *device, qreal tabStop);

    const QString &text() const { return shown; }
    // Pixel spans [left, right) that the characters from..to cover, left to right; spans that
    // touch are joined, so a mark across a change of direction gives two or more.
    std::vector<std::pair<int, int>> spans(int from, int to) const;
    // The whole row's width.
    int width() const;
    // From the line's top to its baseline: the tallest of the fonts its characters are drawn in.
    qreal ascent() const;
    // The character painted at x, -1 outside the row.
    int charAt(qreal x) const;
    void draw(QPainter *painter, const QPointF &at) const;

private:
    std::pair<qreal, qreal> charSpan(int i) const;
    std::pair<qreal, qreal> tabSpan(int i) const;

    QString shown;
    QTextLayout layout;
    bool rightToLeft = false;
};

} // namespace orv::viewText
