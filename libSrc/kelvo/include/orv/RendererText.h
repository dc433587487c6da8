#pragma once

#include <orv/XRamLayer.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QItemDelegate>

#include <memory>

class QScrollBar;

namespace orv {

class XListView;
struct XLineInfo;

namespace viewText {

class XTextViewModel;
class RowText;
class PaintedSpans;
struct RendererCaches;

// Paints the rows of the text view: the text over coloured spans of its mark layers, painted
// misc, search layers, mouse-over, then the selection on top. Marks are byte ranges of the
// whole text; the text over a mark takes black or white, whichever reads on that mark.
class ORV_KELVO_EXPORT RendererText : public QItemDelegate
{
    Q_OBJECT

public:
    RendererText();
    ~RendererText() override;

    // Stores the view and its scroll bars; a view without them stops the program.
    void setListView(XListView *view);
    // Not owned.
    void setStringListModel(XTextViewModel *model);
    void setChinese(bool on) { chinese = on; }
    bool isChinese() const { return chinese; }
    unsigned int longestLine() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void showInfo(unsigned int indent) const;

    // The view calls this before each paint: layers changed since the last paint get their
    // indexes rebuilt when a row first needs them.
    void beginPaint() const;

    QColor backgroundColor() const { return colorBackground; }
    QColor textColor() const { return colorText; }
    QColor markLineColor() const { return colorMarkLine; }

    // Row under the mouse, -1 for none (written by the view).
    int mouseOverRow = -1;
    // Off while the text shown is not the one the search layers were laid for (written by the
    // view while a file loads).
    bool searchLayersShown = true;
    find::XRamLayer layerMouseOver;
    find::XRamLayer layerSelection;
    find::XRamLayer layerMisc;
    find::XRamLayerGroup layerGroupSearch;

protected:
    void draw_row(QPainter *painter, int row, const QRect &rect, bool mouseRow) const;
    void draw_row_layers(QPainter *painter, const QRect &rect, const QString &text,
                         const XLineInfo &li, int offset, const find::XRamLayer &layer) const;

private:
    void drawLayer(QPainter *painter, const QRect &rect, RowText &row, const XLineInfo &li,
                   int offset, const find::XRamLayer &layer, PaintedSpans *painted = nullptr) const;

    QScrollBar *scrollBarVert = nullptr;
    QScrollBar *scrollBarHorz = nullptr;
    XListView *view = nullptr;
    XTextViewModel *model = nullptr;
    bool chinese = false;
    QColor colorBackground;
    QColor colorText;
    QColor colorMarkLine;
    std::unique_ptr<RendererCaches> caches;
};

} // namespace viewText
} // namespace orv
