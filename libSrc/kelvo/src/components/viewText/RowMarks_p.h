#pragma once

#include <orv/XLineInfo.h>
#include <orv/XRamLayer.h>

#include <QByteArray>
#include <QFontMetrics>
#include <QString>

#include <unordered_map>
#include <vector>

class QPainter;
class QRect;

namespace orv::viewText {

// Byte counts of a row's text turned into characters, as XLineInfo's conversion counts them over
// the text's UTF-8 form, with the UTF-8 form made once per row.
class RowText
{
public:
    RowText(const QString &text, const QFontMetrics &metrics);

    // Characters of the first bytes; a count past the text is 0.
    int chars(int bytes);
    // Characters of the first bytes of the text that follows the first skipped characters.
    int charsAfter(int skipped, int skippedBytes, int bytes);
    int width(int chars) const;
    int widthAll() const;

private:
    void ensure();
    bool isBoundary(int byte) const;

    const QString &text;
    const QFontMetrics &metrics;
    QByteArray utf8;
    // UTF-16 units before each byte that begins a character (and at the end).
    std::vector<int> units;
    bool ready = false;
};

// Paints one mark over the row as the renderer's rules say.
void paintMark(QPainter *painter, const QRect &rect, RowText &row, const XLineInfo &li, int offset,
               const find::XRam &mark);

// Per layer, its marks in order of their lower end, with the highest upper end so far: the marks
// that can meet a row are found by two binary searches.
struct LayerIndex
{
    quint64 signature = 0;
    std::vector<int> order;
    std::vector<qint64> lows;
    std::vector<qint64> highs;
    std::vector<qint64> highSoFar;

    void build(const find::XRamLayer &layer, quint64 sig);
    // The layer's marks that may meet the bytes first to last, in the layer's order.
    void candidates(qint64 first, qint64 last, std::vector<int> &out) const;
    static quint64 signatureOf(const find::XRamLayer &layer);
};

struct LayerIndexes
{
    std::unordered_map<const find::XRamLayer *, LayerIndex> byLayer;
    bool ready = false;
    std::vector<int> scratch;
};

} // namespace orv::viewText
