/*
 * Places a child widget beside a vertical scroll bar, with a horizontal bar and a corner label in
 * a second row below. The bars hold the scroll position: their values are row and column indexes,
 * and their ranges come from the child's row and column counts. The child gets a pointer back to
 * the pane and is repainted by signal when a bar moves. The scrollTo methods set a bar, then call
 * the child's updateWidget2D. When the child's counts change, updateScrollDimension has to run
 * again, or the ranges stay those of the old content.
 */
#include <orv/XScrollPane.h>

#include <orv/BasicScrollChild.h>
#include <orv/Logger.h>
#include <orv/XLabel.h>
#include <orv/XTools.h>

#include <QLayout>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace orv {

namespace {

XPanel *row(const char *name)
{
    auto *panel = new XPanel(false);
    panel->setObjectName(QLatin1String(name));
    panel->setMargins(0, 0, 0, 0);
    panel->layout()->setSpacing(0);
    panel->setBackground(Qt::lightGray);
    return panel;
}

QScrollBar *bar(Qt::Orientation orientation)
{
    auto *b = new QScrollBar(orientation);
    // A provisional range; the constructor replaces it through updateScrollDimension.
    b->setRange(0, 1000);
    b->setValue(0);
    return b;
}

} // namespace

XScrollPane::XScrollPane(BasicScrollChild *child)
    : XPanel(true)
    , scrollBarV(bar(Qt::Vertical))
    , scrollBarH(bar(Qt::Horizontal))
    , labelCorner(new XLabel)
    , pan1(row("pan1_of_XScrollPane"))
    , pan2(row("pan2_of_XScrollPane"))
    , scrollChild(child)
{
    if (!child)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("sChild == NULL"));
    setMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    setBackground(Qt::blue);

    add(pan1, true);
    pan1->add(child, true);
    scrollBarV->setObjectName(QStringLiteral("scrollBarV_of_pan1"));
    pan1->add(scrollBarV);
    add(pan2);
    pan2->add(scrollBarH, true);
    labelCorner->setFixedWidth(15);
    pan2->add(labelCorner);

    setupScrollChild();
    updateScrollDimension();
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XScrollPane::XScrollPane, sChild: '$'",
                                    XTools::toString(static_cast<const QObject *>(child)));
}

XScrollPane::~XScrollPane() = default;

void XScrollPane::setupScrollChild()
{
    scrollChild->scrollPane = this;
    // A bar can still emit after the child is destroyed; the QPointer is null by then and the
    // repaint is skipped.
    const QPointer<BasicScrollChild> child(scrollChild);
    const auto repaint = [child] {
        if (child)
            child->update();
    };
    // sliderMoved comes during a drag even with tracking off, valueChanged also after setValue,
    // keys and wheel. One drag step may emit both, which is cheap because update() calls are
    // merged into one paint event.
    for (QScrollBar *b : {scrollBarV, scrollBarH}) {
        connect(b, &QScrollBar::sliderMoved, b, repaint, Qt::DirectConnection);
        connect(b, &QScrollBar::valueChanged, b, repaint, Qt::DirectConnection);
    }
}

void XScrollPane::updateScrollDimension()
{
    // A child without rows gets the range 0 ... 0, never a maximum below the minimum.
    scrollBarV->setRange(0, std::max(0, scrollChild->getRows() - 1));
    // With 50 columns the range is 0 ... 49. If the content shrinks below the current value,
    // setRange lowers the value to the new maximum and valueChanged repaints the child.
    scrollBarH->setRange(0, std::max(0, scrollChild->getColumns() - 1));
}

int XScrollPane::getPosV() const
{
    return scrollBarV->value();
}

int XScrollPane::getPosH() const
{
    return scrollBarH->value();
}

// An index outside the range is refused, not clamped: with 50 rows, a call with 50 leaves the
// position as it was.
void XScrollPane::scrollToPosV(int row)
{
    if (row < scrollBarV->minimum() || row > scrollBarV->maximum()) {
        if (XTools::isDebug())
            Logger::logFormatted<DEBUG>(
                "XScrollPane::scrollToPosV - index: [$] out of bounds [$ - $]", row,
                scrollBarV->minimum(), scrollBarV->maximum());
        return;
    }
    scrollBarV->setValue(row);
    // setValue emits nothing when the value stays the same, so the child is also told directly.
    scrollChild->updateWidget2D();
}

void XScrollPane::scrollToPosH(int column)
{
    if (column < scrollBarH->minimum() || column > scrollBarH->maximum()) {
        if (XTools::isDebug())
            Logger::logFormatted<WARNING>(
                "XScrollPane::scrollToPosH - index: [$] out of bounds [$ - $]", column,
                scrollBarH->minimum(), scrollBarH->maximum());
        return;
    }
    scrollBarH->setValue(column);
    scrollChild->updateWidget2D();
}

// Both indexes are checked before either bar moves, so a bad row cannot leave the pane with only
// the column changed.
void XScrollPane::scrollToPos(int column, int row)
{
    if (column < scrollBarH->minimum() || column > scrollBarH->maximum()
        || row < scrollBarV->minimum() || row > scrollBarV->maximum())
        return;
    scrollBarH->setValue(column);
    scrollBarV->setValue(row);
    scrollChild->updateWidget2D();
}

void XScrollPane::scrollToPos(SCROLL_POS pos)
{
    const int max = scrollBarV->maximum();
    // The cap keeps a huge unsigned count from turning negative as an int and keeps the
    // subtractions below from overflowing.
    const int lines = int(std::min<unsigned>(scrollChild->getLinesPerClientRect(), INT_MAX / 2));
    int target = max;
    switch (pos) {
    case SCROLL_POS_TOP:
        target = 0;
        break;
    case SCROLL_POS_BOTTOM:
        target = max;
        break;
    case SCROLL_POS_HALF_PAGE:
        target = max - lines / 2;
        break;
    case SCROLL_POS_LAST_PAGE:
        // With a maximum of 99 and 20 lines this gives 81, the half page above 89.
        target = max - lines + 2;
        break;
    }
    // Content shorter than a page gives a negative target: maximum 5 and 20 lines make -13, which
    // becomes 0. The clamp needs a maximum of at least 0, which updateScrollDimension ensures.
    scrollBarV->setValue(std::clamp(target, 0, max));
    scrollChild->updateWidget2D();
}

void XScrollPane::scrollRelative(int rows)
{
    // The bar clamps the sum itself: 95 plus 10 stops at a maximum of 99.
    scrollBarV->setValue(scrollBarV->value() + rows);
    scrollChild->updateWidget2D();
}

int XScrollPane::scroll_page_step_v() const
{
    return scrollBarV->pageStep();
}

void XScrollPane::set_scroll_page_step_v(int step)
{
    scrollBarV->setPageStep(step);
}

void XScrollPane::showScrollBarVertical(bool on)
{
    scrollBarV->setVisible(on);
    Logger::logFormatted<DEBUG>("XScrollPane::showScrollBarVertical, flag:$", on);
}

void XScrollPane::showScrollBarHorizontal(bool on)
{
    scrollBarH->setVisible(on);
    // The corner label only fills the space beside the horizontal bar, so it comes and goes with
    // it.
    labelCorner->setVisible(on);
}

bool XScrollPane::isScrollBarVerticalVisible() const
{
    // isHidden tells whether the bar itself was hidden; isVisible would also be false as long as
    // the pane is not on screen.
    return !scrollBarV->isHidden();
}

bool XScrollPane::isScrollBarHorizontalVisible() const
{
    return !scrollBarH->isHidden();
}

void XScrollPane::setCheckScrollBarVisibilty(bool on)
{
    flagCheckVisibility = on;
}

bool XScrollPane::isCheckScrollBarVisibilty() const
{
    return flagCheckVisibility;
}

QString XScrollPane::toString() const
{
    return QStringLiteral("XScrollPane");
}

} // namespace orv
