#pragma once

#include <QFontMetricsF>
#include <QString>

#include <vector>

namespace orv::viewText {

// Where the characters of a row too long to be measured prefix by prefix lie (Qt lays every
// prefix out anew: a row of 65,536 characters takes tens of milliseconds). The row is measured
// in pieces of at most kPiece characters split at tabs; between two pieces the kerning of the
// pair that meets there is added, so the positions are those of the whole text laid out at
// once. Pieces are measured only as far as a position asks for, and the measured pieces can be
// kept for the next paint of the same row.
class TextAdvance
{
public:
    // Rows longer than this are measured in pieces.
    static constexpr int kLongRow = 1024;
    static bool isLong(const QString &text) { return text.length() > kLongRow; }
    // Rows measured here: long ones, and those with tabs, whose stops Qt's plain measuring
    // places elsewhere than the row's drawing does.
    static bool measuresHere(const QString &text)
    {
        return isLong(text) || text.contains(QLatin1Char('\t'));
    }

    // What is known of a row: where its pieces start and the x at each start.
    struct Pieces
    {
        std::vector<int> starts {0};
        std::vector<qreal> xs {0};
    };

    TextAdvance(const QString &text, const QFontMetricsF &metrics, qreal tabStop, Pieces &pieces);

    // The x of character n: the advance of the first n characters (0 for 0, the width for the
    // length); rounded, and unrounded.
    int x(int n);
    qreal xF(int n);
    // Where the whole text laid out puts character n: with the kerning of the pair before it.
    qreal glyphX(int n);
    // The first character whose right edge lies past pixel px; the length when none does.
    int charAtX(qreal px);

private:
    void extendPast(int n);
    void extendPastX(qreal px);
    void addPiece();
    qreal pairKerning(int cut) const;
    qreal advance(int from, int to) const;

    static constexpr int kPiece = 256;
    const QString &text;
    const QFontMetricsF &metrics;
    qreal tabStop;
    Pieces &pieces;
};

} // namespace orv::viewText
