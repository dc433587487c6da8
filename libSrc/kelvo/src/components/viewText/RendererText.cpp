/*
 * Paints the rows of a text view: the background, then the coloured marks of several layers, then
 * the text in a colour readable on them. setListView and setStringListModel supply view and model,
 * beginPaint opens a paint pass, and paint hands each row to draw_row. There RowText turns byte
 * positions into pixels, drawLayer picks the marks that may touch the row, and PaintedSpans
 * collects what was filled, for the frames and the text.
 */
#include <orv/RendererText.h>

#include "RowMarks_p.h"

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/XListView.h>
#include <orv/XTextViewModel.h>
#include <orv/XTools.h>

#include <QPainter>
#include <QScrollBar>
#include <QTextOption>

namespace orv::viewText {

namespace {

// Layers with fewer marks are walked whole; an index costs more than it saves.
constexpr size_t kIndexedLayer = 64;

} // namespace

// Reached through a pointer, so the const paint methods can update it.
struct RendererCaches
{
    LayerIndexes indexes;
    LongRows longRows;
};

RendererText::RendererText()
    : caches(std::make_unique<RendererCaches>())
{
    const bool dark = KernelGUI::isOrvStyleDark();
    colorBackground = dark ? QColor(QStringLiteral("#232629")) : QColor(Qt::white);
    colorText = dark ? QColor(Qt::white) : QColor(Qt::black);
    colorMarkLine = dark ? QColor(30, 30, 30) : QColor(255, 240, 240);
}

// Defined here because destroying caches needs the complete RendererCaches.
RendererText::~RendererText() = default;

void RendererText::setListView(XListView *v)
{
    view = v;
    scrollBarVert = v ? v->verticalScrollBar() : nullptr;
    if (!scrollBarVert)
        nullPointerHandling("components/viewText/RendererText", 300,
                            QStringLiteral("scrollBarVert == NULL"));
    scrollBarHorz = v->horizontalScrollBar();
    if (!scrollBarHorz)
        nullPointerHandling("components/viewText/RendererText", 303,
                            QStringLiteral("scrollBarHorz == NULL"));
}

void RendererText::setStringListModel(XTextViewModel *m)
{
    model = m;
    // Kept text pieces are matched by row number and length alone, so row 5 of a new model would
    // take over those of an equally long old row 5.
    caches->longRows.clear();
}

unsigned int RendererText::longestLine() const
{
    return model ? model->longestLine() : 0;
}

// Has to run before the rows of each pass: the new number makes drawLayer check every large layer
// again. Without it, marks that moved while their count stayed the same would be looked up at
// their old places.
void RendererText::beginPaint() const
{
    LayerIndexes &indexes = caches->indexes;
    ++indexes.paint;
    // Layers that moved or went leave entries behind; a few dozen are kept.
    if (indexes.byLayer.size() > 64)
        indexes.byLayer.clear();
}

void RendererText::paint(QPainter *painter, const QStyleOptionViewItem &,
                         const QModelIndex &index) const
{
    if (!view)
        return;
    const QWidget *port = view->viewport();
    painter->save();
    painter->setClipRect(QRect(0, 0, port->width(), port->height()));
    const int row = index.row();
    draw_row(painter, row, view->visualRect(index), row == mouseOverRow);
    painter->restore();
}

QSize RendererText::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!view)
        return QItemDelegate::sizeHint(option, index);
    // Every row is as high as a row of the font's own digits, whatever the first row holds: the
    // font drawn in for Hebrew or Arabic letters has a height of its own, while the rows, their
    // numbers and the mouse keep to one.
    const int height = textRectangle(nullptr, QRect(), option.font, QStringLiteral("0")).height();
    const QFontMetrics metrics(view->font());
    // An estimate that measures no row: 200 characters with a W of 9 pixels give 200 * 10 = 2000.
    return QSize(int(longestLine()) * (XTools::width_str_pixel(metrics, QLatin1Char('W')) + 1),
                 height);
}

// Marks are placed at their pixel minus the scroll offset, but the text starts at rect.x(), so
// rect must already be shifted by the scrolling: at offset 30, a mark at pixel 100 is filled at 70
// and the text starts at -30.
void RendererText::draw_row(QPainter *painter, int row, const QRect &rect, bool mouseRow) const
{
    // Stays set through the layers, as drawFrames takes the frames' outer line from the current
    // pen.
    painter->setPen(colorText);
    painter->fillRect(rect, colorBackground);
    if (!model)
        return;
    const QString text = model->stringAtRow(row);
    const XLineInfo &li = model->lineInfoAt(unsigned(row));
    const int offset = scrollBarHorz ? scrollBarHorz->value() : 0;
    const int portWidth = view ? view->viewport()->width() : rect.width();
    if (mouseRow && layerMouseOver.contains_mark_line()) {
        // The full scroll range: a maximum of 500 and a viewport of 300 give 800, which still
        // reaches the right edge when scrolled to the end.
        const int width = (scrollBarHorz ? scrollBarHorz->maximum() : 0) + portWidth;
        painter->fillRect(QRect(rect.x(), rect.y(), width, rect.height()), colorMarkLine);
    }
    const QFontMetrics metrics = painter->fontMetrics();
    RowText rowText(text, model->rowBytes(li, text), metrics, painter->font(), painter->device(),
                    caches->longRows.entryOf(row, painter->font(), text.length()));
    // Must precede the first drawLayer: in rows measured by TextAdvance, mark edges are clamped to
    // the characters near the viewport.
    rowText.limitTo(offset, portWidth);
    PaintedSpans painted;
    // Later layers cover earlier ones, so the selection ends on top, and the text takes its colour
    // from the last mark at each spot.
    drawLayer(painter, rect, rowText, li, offset, layerMisc, &painted);
    if (searchLayersShown) {
        for (const find::XRamLayer &layer : layerGroupSearch.layers())
            drawLayer(painter, rect, rowText, li, offset, layer, &painted);
    }
    drawLayer(painter, rect, rowText, li, offset, layerMouseOver, &painted);
    drawLayer(painter, rect, rowText, li, offset, layerSelection, &painted);
    // Frames wait until every layer is filled, or a later fill would hide them.
    painted.drawFrames(painter);
    QTextOption option;
    option.setTabStopDistance(XTools::width_str_pixel(metrics, QLatin1Char('\t')));
    option.setWrapMode(QTextOption::NoWrap);
    painted.drawText(painter, rect, colorText, colorBackground,
                     [&] { rowText.draw(painter, rect, offset, portWidth, option); });
    painter->setPen(Qt::black);
}

// Paints a single layer without the row's text. With no PaintedSpans to collect them, frames are
// drawn at once, and the row is measured afresh on each call.
void RendererText::draw_row_layers(QPainter *painter, const QRect &rect, const QString &text,
                                   const XLineInfo &li, int offset,
                                   const find::XRamLayer &layer) const
{
    const QFontMetrics metrics = painter->fontMetrics();
    RowText row(text, model ? model->rowBytes(li, text) : text.toUtf8(), metrics, painter->font(),
                painter->device());
    drawLayer(painter, rect, row, li, offset, layer);
}

void RendererText::drawLayer(QPainter *painter, const QRect &rect, RowText &row,
                             const XLineInfo &li, int offset, const find::XRamLayer &layer,
                             PaintedSpans *painted) const
{
    const std::vector<find::XRam> &marks = layer.arMarkRam;
    if (marks.empty() || li.length == 0)
        return;
    if (marks.size() < kIndexedLayer) {
        for (const find::XRam &mark : marks)
            paintMark(painter, rect, row, li, offset, mark, painted);
        return;
    }
    LayerIndexes &indexes = caches->indexes;
    // Keyed by the layer's address; should another layer come to stand there, the signature tells
    // them apart.
    LayerIndex &index = indexes.byLayer[&layer];
    if (index.checkedIn != indexes.paint || index.order.size() != marks.size()) {
        // Checked once per paint: a layer whose marks changed gets a new index.
        const quint64 sig = LayerIndex::signatureOf(layer);
        // The signature covers the marks' count, storage and positions but not their colours,
        // which are read from the marks themselves when painting.
        if (sig != index.signature || index.order.size() != marks.size())
            index.build(layer, sig);
        index.checkedIn = indexes.paint;
    }
    const qint64 first = qint64(li.posMemory);
    // Both ends count: a row at byte 100 with length 20 also gets a mark 120..130, and paintMark
    // decides. Candidates come in layer order, so overlapping marks cover each other as in the
    // plain loop above.
    index.candidates(first, first + li.length, indexes.scratch);
    for (int i : indexes.scratch)
        paintMark(painter, rect, row, li, offset, marks[size_t(i)], painted);
}

// Lists the layers in another order than draw_row paints them.
void RendererText::showInfo(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, "Renderer");
    Logger::logFormatted<DEBUG>(indent + 4, "Mouse over");
    layerMouseOver.showInfo(indent + 8, false);
    Logger::logFormatted<DEBUG>(indent + 4, "Selection");
    layerSelection.showInfo(indent + 8, false);
    Logger::logFormatted<DEBUG>(indent + 4, "Search layers:$", layerGroupSearch.size());
    for (const find::XRamLayer &layer : layerGroupSearch.layers())
        layer.showInfo(indent + 8, false);
    Logger::logFormatted<DEBUG>(indent + 4, "Misc");
    layerMisc.showInfo(indent + 8, false);
}

} // namespace orv::viewText
