#include "RowMarks_p.h"

#include <orv/XTools.h>

#include <QPainter>
#include <QRect>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <climits>
#include <cmath>

namespace orv::viewText {

namespace {

// Prefixes a row measures one by one before it lays itself out once for all the others.
constexpr int kMeasuredAlone = 8;
// Long rows of right-to-left text whose layouts are kept.
constexpr size_t kKeptLayouts = 64;

} // namespace

RowText::RowText(const QString &t, const QByteArray &b, const QFontMetrics &m, const QFont &f,
                 QPaintDevice *d, LongRowEntry *kept)
    : text(t)
    , bytes(b)
    , metrics(m)
    , font(f)
    , device(d)
    , metricsF(m)
{
    const int tabStop = XTools::width_str_pixel(metrics, QLatin1Char('\t'));
    if (BidiRow::needed(text)) {
        // Laying out a long row costs milliseconds: its layout is kept while its text stays.
        if (kept && kept->bidi && kept->bidi->text() == text) {
            bidiRow = kept->bidi;
        } else {
            bidiRow = std::make_shared<const BidiRow>(text, font, device, tabStop);
            if (kept)
                kept->bidi = bidiRow;
        }
        return;
    }
    if (TextAdvance::measuresHere(text))
        advance =
            std::make_unique<TextAdvance>(text, metricsF, tabStop, kept ? kept->pieces : ownPieces);
}

void RowText::limitTo(int offset, int portWidth)
{
    if (!advance)
        return;
    const qreal margin = 8 * metricsF.averageCharWidth() + 8;
    first = std::max(0, advance->charAtX(offset - margin) - 1);
    last = std::min(text.length(), advance->charAtX(offset + portWidth + margin) + 1);
    if (first > 0 && text.at(first).isLowSurrogate())
        --first;
    if (last < text.length() && text.at(last).isLowSurrogate())
        ++last;
}

RowText::~RowText() = default;

int RowText::chars(int count)
{
    if (text.isEmpty() || count < 0 || count > bytes.size())
        return 0;
    if (!columns)
        columns = std::make_unique<XByteColumns>(bytes);
    return columns->columnAt(count);
}

int RowText::width(int chars)
{
    if (!advance) {
        // Rows with many marks ask for the same prefixes again and again.
        if (chars < 0 || chars > text.length())
            return XTools::width_str_pixel(metrics, text, chars);
        if (widths.empty())
            widths.assign(size_t(text.length()) + 1, -1);
        int &w = widths[size_t(chars)];
        if (w < 0)
            w = ++measured <= kMeasuredAlone ? XTools::width_str_pixel(metrics, text, chars)
                                             : laidOutWidth(chars);
        return w;
    }
    if (chars < 0)
        chars = text.length();
    if (last >= 0)
        chars = std::max(first, std::min(last, chars));
    return advance->x(chars);
}

int RowText::laidOutWidth(int chars)
{
    if (!layout && layoutFits) {
        // Controls and U+009C are measured apart by QFontMetrics: such rows stay with it.
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x9c) {
                layoutFits = false;
                return XTools::width_str_pixel(metrics, text, chars);
            }
        }
        layout = std::make_unique<QTextLayout>(text, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid())
            line.setLineWidth(qreal(INT_MAX));
        layout->endLayout();
    }
    const QTextLine line = layout ? layout->lineAt(0) : QTextLine();
    if (!line.isValid())
        return XTools::width_str_pixel(metrics, text, chars);
    // The same shaping of the whole text as QFontMetrics' prefix width, rounded as it rounds.
    return qRound(line.cursorToX(chars));
}

int RowText::widthAll()
{
    if (bidiRow)
        return bidiRow->width();
    return width(text.length());
}

void RowText::draw(QPainter *painter, const QRect &rect, int offset, int portWidth,
                   const QTextOption &option)
{
    if (bidiRow) {
        // On the baseline of the view's font, where a row of its own letters stands, and within
        // the row's height: a taller font drawn in for some letters reaches into no other row.
        painter->save();
        painter->setClipRect(QRect(-(1 << 28), rect.y(), 1 << 29, rect.height()),
                             Qt::IntersectClip);
        bidiRow->draw(painter, QPointF(rect.x(), rect.y() + metricsF.ascent() - bidiRow->ascent()));
        painter->restore();
        return;
    }
    if (!advance) {
        painter->drawText(QRectF(rect), text, option);
        return;
    }
    // The characters that meet the viewport, with a margin so that no cut shows in it; pieces
    // between tabs are drawn where the whole text puts them.
    if (last < 0)
        limitTo(offset, portWidth);
    int from = first;
    while (from < last) {
        int to = text.indexOf(QLatin1Char('\t'), from);
        if (to < 0 || to > last)
            to = last;
        if (to > from) {
            const qreal x = rect.x() + advance->glyphX(from);
            painter->drawText(QRectF(x, rect.y(), qreal(INT_MAX), rect.height()),
                              text.mid(from, to - from), option);
        }
        from = to + 1;
    }
}

namespace {

double luminance(const QColor &c)
{
    auto channel = [](qreal v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour as it shows on the background.
QColor shownOn(QRgb colour, const QColor &background)
{
    const int a = qAlpha(colour);
    if (a == 255)
        return QColor::fromRgb(colour);
    auto mix = [a](int over, int under) {
        return (over * a + under * (255 - a)) / 255;
    };
    return QColor(mix(qRed(colour), background.red()), mix(qGreen(colour), background.green()),
                  mix(qBlue(colour), background.blue()));
}

// The least contrast of a frame's line to what lies beside it, as for other parts of a window
// that must be seen.
constexpr double kFrameContrast = 3.0;

void drawFrame(QPainter *painter, const QRect &r, const QColor &mark)
{
    // The current pen is the style's text colour, which stands out from the row's background;
    // where it does not from the mark as well, a second line inside takes the mark's text colour.
    const QColor outer = painter->pen().color();
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
    if (contrast(outer, mark) < kFrameContrast && r.width() > 2 && r.height() > 2) {
        painter->setPen(readableOn(mark.rgba(), mark));
        painter->drawRect(r.x() + 1, r.y() + 1, r.width() - 3, r.height() - 3);
    }
    painter->restore();
}

} // namespace

QColor readableOn(QRgb colour, const QColor &background)
{
    const QColor shown = shownOn(colour, background);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast(shown, black) >= contrast(shown, white) ? black : white;
}

void PaintedSpans::drawText(QPainter *painter, const QRect &rect, const QColor &plain,
                            const QColor &background, const std::function<void()> &draw) const
{
    // A row's marks share a few colours: each is weighed once.
    std::vector<std::pair<QRgb, QRgb>> weighed;
    auto textOn = [&weighed, &background](QRgb mark) {
        for (const auto &known : weighed)
            if (known.first == mark)
                return known.second;
        weighed.emplace_back(mark, readableOn(mark, background).rgba());
        return weighed.back().second;
    };
    const QRgb plainText = plain.rgba();
    if (std::all_of(spans.begin(), spans.end(),
                    [&](const auto &span) { return textOn(span.second) == plainText; })) {
        painter->setPen(plain);
        draw();
        return;
    }
    // Each part of the row takes the text colour of the last mark painted over it.
    std::vector<std::pair<QRgb, QRegion>> parts;
    auto partOf = [&parts](QRgb colour) -> QRegion & {
        for (auto &part : parts)
            if (part.first == colour)
                return part.second;
        parts.emplace_back(colour, QRegion());
        return parts.back().second;
    };
    QRegion covered;
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        const QRect span = it->first.intersected(rect);
        if (span.isEmpty())
            continue;
        const QRgb text = textOn(it->second);
        if (text != plainText)
            partOf(text) += QRegion(span) - covered;
        covered += span;
    }
    if (parts.empty()) {
        painter->setPen(plain);
        draw();
        return;
    }
    // The text reaches past the row's rectangle when the row is wider than the view's measure.
    const QRect whole(-(1 << 28), rect.y(), 1 << 29, rect.height());
    QRegion rest(whole);
    for (const auto &[colour, region] : parts)
        rest -= region;
    partOf(plainText) = rest;
    for (const auto &[colour, region] : parts) {
        if (region.isEmpty())
            continue;
        painter->save();
        painter->setClipRegion(region, Qt::IntersectClip);
        painter->setPen(QColor::fromRgba(colour));
        draw();
        painter->restore();
    }
}

void PaintedSpans::drawFrames(QPainter *painter) const
{
    for (const auto &[span, mark] : frames)
        drawFrame(painter, span, QColor::fromRgba(mark));
}

void paintMark(QPainter *painter, const QRect &rect, RowText &row, const XLineInfo &li, int offset,
               const find::XRam &mark, PaintedSpans *painted)
{
    if (mark.is_category_line() || !mark.intersects(li))
        return;
    const qint64 p = qint64(li.posMemory);
    const qint64 q = p + li.length;
    const qint64 s = mark.start;
    const qint64 e = mark.end;
    const QColor color = QColor::fromRgba(mark.color);
    auto fill = [&](int x, int w) {
        const QRect r(x, rect.y(), w, rect.height());
        painter->fillRect(r, color);
        if (painted)
            painted->add(r, mark.color);
        return r;
    };
    auto frame = [&](const QRect &r) {
        if (painted)
            painted->addFrame(r, mark.color);
        else
            drawFrame(painter, r, color);
    };
    const bool startIn = p <= s && s <= q;
    const bool endIn = p <= e && e <= q;
    if (const BidiRow *bidi = row.bidi()) {
        // Characters from..to may show in several places of the row.
        int from = -1;
        int to = -1;
        if (startIn)
            from = row.chars(int(s - p));
        else if (s < p && (endIn || mark.contains_range(int(p), int(q))))
            from = 0;
        if (endIn)
            to = row.chars(int(e - p));
        else if (e > q && from >= 0)
            to = bidi->text().length();
        if (from < 0 || to < 0)
            return;
        for (const auto &[x0, x1] : bidi->spans(from, to)) {
            const QRect r = fill(x0 - offset, x1 - x0);
            if (mark.active && startIn && endIn)
                frame(r);
        }
        return;
    }
    if (startIn && endIn) {
        const int x0 = row.width(row.chars(int(s - p)));
        const int x1 = row.width(row.chars(int(e - p)));
        const QRect r = fill(x0 - offset, x1 - x0);
        if (mark.active)
            frame(r);
    } else if (startIn && e > q) {
        const int x0 = row.width(row.chars(int(s - p)));
        fill(x0 - offset, row.widthAll() - x0);
    } else if (s < p && endIn) {
        fill(-offset, row.width(row.chars(int(e - p))));
    } else if (mark.contains_range(int(p), int(q))) {
        fill(-offset, row.widthAll());
    }
}

LongRowEntry *LongRows::entryOf(int row, const QFont &font, int length)
{
    if (length <= TextAdvance::kLongRow)
        return nullptr;
    const QString key = font.key();
    if (key != fontKey || byRow.size() > 512) {
        byRow.clear();
        fontKey = key;
    }
    LongRowEntry &entry = byRow[row];
    if (entry.length != length) {
        entry.length = length;
        entry.pieces = TextAdvance::Pieces();
        entry.bidi.reset();
    }
    if (!entry.bidi && byRow.size() > kKeptLayouts) {
        // A layout holds every glyph of its row: only about a screen's rows keep theirs.
        size_t kept = 0;
        for (const auto &other : byRow)
            kept += other.second.bidi ? 1 : 0;
        if (kept >= kKeptLayouts)
            for (auto &other : byRow)
                other.second.bidi.reset();
    }
    return &entry;
}

quint64 LayerIndex::signatureOf(const find::XRamLayer &layer)
{
    quint64 h = 1469598103934665603ull;
    auto mix = [&h](quint64 v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(quint64(layer.arMarkRam.size()));
    mix(quint64(reinterpret_cast<quintptr>(layer.arMarkRam.data())));
    for (const find::XRam &m : layer.arMarkRam)
        mix((quint64(quint32(m.start)) << 32) | quint32(m.end));
    return h;
}

void LayerIndex::build(const find::XRamLayer &layer, quint64 sig)
{
    signature = sig;
    const std::vector<find::XRam> &marks = layer.arMarkRam;
    order.resize(marks.size());
    for (size_t i = 0; i < marks.size(); ++i)
        order[i] = int(i);
    auto low = [&](int i) {
        return std::min<qint64>(marks[size_t(i)].start, marks[size_t(i)].end);
    };
    auto high = [&](int i) {
        return std::max<qint64>(marks[size_t(i)].start, marks[size_t(i)].end);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return low(a) < low(b); });
    lows.resize(order.size());
    highs.resize(order.size());
    highSoFar.resize(order.size());
    qint64 top = INT64_MIN;
    for (size_t k = 0; k < order.size(); ++k) {
        lows[k] = low(order[k]);
        highs[k] = high(order[k]);
        top = std::max(top, highs[k]);
        highSoFar[k] = top;
    }
}

void LayerIndex::candidates(qint64 first, qint64 last, std::vector<int> &out) const
{
    out.clear();
    const size_t end = size_t(std::upper_bound(lows.begin(), lows.end(), last) - lows.begin());
    size_t k =
        size_t(std::lower_bound(highSoFar.begin(), highSoFar.end(), first) - highSoFar.begin());
    for (; k < end; ++k) {
        if (highs[k] >= first)
            out.push_back(order[k]);
    }
    std::sort(out.begin(), out.end());
}

} // namespace orv::viewText
