/*
 * Two vertically scrolling containers around an XPanel. One has its panel adapt its own size when
 * the panel reports a change; the other lets the scroll area resize the panel and passes resizing
 * and scrolling on through listenerViewChanged. A jump to the first or last element waits in a
 * flag until the scroll bar reports a new range.
 */
#include <orv/XVScrollPanel.h>

#include <orv/XScrollArea.h>
#include <orv/XTools.h>

#include <QPointer>
#include <QScrollBar>

namespace orv {

XScrollPanelVertical::XScrollPanelVertical(QWidget *parent)
    : QScrollArea(parent)
    , panel(new XPanel(true))
{
    setWidget(panel);
    // The area is not set to resize its widget, so the panel has to adapt its size itself when its
    // content changes.
    panel->listenerChanged += [this] {
        panel->adaptMinimumMaximumSize();
    };
}

XScrollPanelVertical::~XScrollPanelVertical() = default;

void XScrollPanelVertical::ensureLastWidgetIsVisible()
{
    // The target is the last pixel row of the contents, 399 for a height of 400, with a margin of
    // 50 around it. An empty panel has no such row.
    if (panel->countChildren() > 0)
        ensureVisible(0, panel->sizeOfVerticalContents().height() - 1, 50, 50);
}

QString XScrollPanelVertical::toString() const
{
    return QStringLiteral("XScrollPanelVertical");
}

XVScrollPanel::XVScrollPanel(XPanel *inner)
    : XPanel(true)
    , area(new XScrollArea(nullptr))
    , panelInner(inner ? inner : new XPanel(true))
{
    area->setWidgetResizable(true);
    add(area, true);
    setMargins(0, 0, 0, 0);
    area->setWidget(panelInner);
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int min, int max) { on_range_changed(min, max); });
    listenerWidgetResize += [this](const XResizeEvent &) {
        // The panel may be deleted before the queued call runs; the QPointer is null then and
        // nothing fires.
        QPointer<XVScrollPanel> alive(this);
        XTools::run_in_gui_thread(
            [alive] {
                if (alive)
                    alive->listenerViewChanged.fire();
            },
            50);
    };
    area->listenerScrolled += [this] {
        listenerViewChanged.fire();
    };
}

XVScrollPanel::~XVScrollPanel() = default;

// The jump waits for this signal because a value set earlier would be clamped to the old range.
// Each flag works once; with both set, the first element wins because it is applied last.
void XVScrollPanel::on_range_changed(int min, int max)
{
    QScrollBar *bar = area->verticalScrollBar();
    if (flagLastElement) {
        flagLastElement = false;
        bar->setValue(max);
    }
    if (flagFirstElement) {
        flagFirstElement = false;
        bar->setValue(min);
    }
}

std::vector<QWidget *> XVScrollPanel::get_visible_components()
{
    std::vector<QWidget *> visible;
    // The search covers all descendants, including the area's own viewport and scroll bars. A
    // widget that is only partly scrolled into view counts as visible.
    for (QWidget *w : area->findChildren<QWidget *>()) {
        if (!w->visibleRegion().isEmpty())
            visible.push_back(w);
    }
    return visible;
}

void XVScrollPanel::setBetweenEvents(unsigned milliseconds)
{
    area->setBetweenEvents(milliseconds);
}

unsigned XVScrollPanel::betweenEvents() const
{
    return area->betweenEvents();
}

XVScrollPanel *XVScrollPanel::set_args(XGrowable growable)
{
    if (growable == XGrowableYes)
        setGrowablePolicy(this);
    return this;
}

void XVScrollPanel::set_no_frame_scroll_area()
{
    area->setFrameShape(QFrame::NoFrame);
}

QString XVScrollPanel::toString() const
{
    return QStringLiteral("XVScrollPanel");
}

} // namespace orv
