#pragma once

#include <orv/XLineInfo.h>
#include <orv/XRamLayer.h>

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRect>
#include <QString>

#include "BidiRow_p.h"
#include "TextAdvance_p.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QColor;
class QPaintDevice;
class QPainter;
class QTextLayout;
class QTextOption;

namespace orv::viewText {

struct LongRowEntry;

// Byte counts of a row's text turned into characters as the row's bytes decode (XByteColumns),
// with the columns made once per row and only when a mark needs them.
class RowText
{
public:
    // bytes: those the text was decoded from. A long row keeps what it measured, when given its
    // entry, for the next paint. The font and device are those of metrics: a row with many marks
    // is laid out once with them.
    RowText(const QString &text, const QByteArray &bytes, const QFontMetrics &metrics,
            const QFont &font, QPaintDevice *device, LongRowEntry *kept = nullptr);
    ~RowText();

    // A row that holds right-to-left text, laid out whole; null for the others.
    const BidiRow *bidi() const { return bidiRow.get(); }

    // A long row measures no character beyond the pixels offset to offset + portWidth (and a
    // margin): positions outside count as its edges, which lie outside the viewport.
    void limitTo(int offset, int portWidth);

    // Characters that begin within the first bytes; a count past the text is 0.
    int chars(int bytes);
    // Pixel widths of the first characters; a long row sums its characters' advances.
    int width(int chars);
    int widthAll();
    // The text, or of a long row the part that shows in the viewport (a little more on both
    // sides), drawn as the whole text would be.
    void draw(QPainter *painter, const QRect &rect, int offset, int portWidth,
              const QTextOption &option);

private:
    int laidOutWidth(int chars);

    const QString &text;
    const QByteArray bytes;
    const QFontMetrics &metrics;
    const QFont font;
    QPaintDevice *device;
    QFontMetricsF metricsF;
    TextAdvance::Pieces ownPieces;
    std::unique_ptr<TextAdvance> advance;
    int first = 0;
    int last = -1;
    // Widths of prefixes measured so far (short rows), -1 for not yet.
    std::vector<int> widths;
    int measured = 0;
    // One layout of a short row gives the widths of all its prefixes with one shaping.
    std::unique_ptr<QTextLayout> layout;
    bool layoutFits = true;
    std::unique_ptr<XByteColumns> columns;
    std::shared_ptr<const BidiRow> bidiRow;
};

// Where the marks of a row were painted, in painting order, so that the text over each mark can
// be drawn in a colour that reads on that mark.
class PaintedSpans
{
public:
    void add(const QRect &span, QRgb mark) { spans.emplace_back(span, mark); }
    // Draws the text with draw(): over each mark in the colour that reads on it (the mark's
    // colour laid on the background), elsewhere in the plain colour.
    void drawText(QPainter *painter, const QRect &rect, const QColor &plain,
                  const QColor &background, const std::function<void()> &draw) const;
    // The current hit's frame, drawn once every mark of the row is painted: a mark painted later
    // (the marked line it lies in) would cover it.
    void addFrame(const QRect &span, QRgb mark) { frames.emplace_back(span, mark); }
    void drawFrames(QPainter *painter) const;

private:
    std::vector<std::pair<QRect, QRgb>> spans;
    std::vector<std::pair<QRect, QRgb>> frames;
};

// Black or white, whichever stands out more from the colour (laid on the background where it
// is not opaque): at least 4.5 : 1 by the relative luminance of sRGB.
QColor readableOn(QRgb colour, const QColor &background);

// Paints one mark over the row as the renderer's rules say, and notes where, when given spans
// (with the current hit's frame, left to drawFrames).
void paintMark(QPainter *painter, const QRect &rect, RowText &row, const XLineInfo &li, int offset,
               const find::XRam &mark, PaintedSpans *painted = nullptr);

// Per layer, its marks in order of their lower end, with the highest upper end so far: the marks
// that can meet a row are found by two binary searches.
struct LayerIndex
{
    quint64 signature = 0;
    // The paint in which the signature was last checked.
    quint64 checkedIn = 0;
    std::vector<int> order;
    std::vector<qint64> lows;
    std::vector<qint64> highs;
    std::vector<qint64> highSoFar;

    void build(const find::XRamLayer &layer, quint64 sig);
    // The layer's marks that may meet the bytes first to last, in the layer's order.
    void candidates(qint64 first, qint64 last, std::vector<int> &out) const;
    static quint64 signatureOf(const find::XRamLayer &layer);
};

// What is kept of one long row between paints.
struct LongRowEntry
{
    int length = 0;
    TextAdvance::Pieces pieces;
    // The layout of a long row of right-to-left text, kept for a few dozen rows only.
    std::shared_ptr<const BidiRow> bidi;
};

// The pieces measured of long rows by row, for as long as the rows and the font stay; a few
// hundred rows at most.
struct LongRows
{
    LongRowEntry *entryOf(int row, const QFont &font, int length);
    void clear() { byRow.clear(); }

    std::unordered_map<int, LongRowEntry> byRow;
    QString fontKey;
};

struct LayerIndexes
{
    std::unordered_map<const find::XRamLayer *, LayerIndex> byLayer;
    // Rises with every paint of the view.
    quint64 paint = 1;
    std::vector<int> scratch;
};

} // namespace orv::viewText
