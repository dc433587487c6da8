/*
 * Places items from left to right and breaks to a new row when the next one would pass the right
 * edge. One routine, flow, serves both needs: setGeometry runs it to move the items,
 * heightForWidth runs it dry to learn the height, so the measured and the real height come from
 * the same steps. The layout owns the items in itemList and deletes them at its end, but not the
 * widgets they wrap.
 */
#include <orv/FlowLayout.h>

#include "LayoutItems_p.h"

#include <QApplication>
#include <QWidget>

namespace orv {

FlowLayout::FlowLayout(int margin, int horizontalSpacing, int verticalSpacing)
    : spaceX(horizontalSpacing)
    , spaceY(verticalSpacing)
{
    if (margin >= 0)
        setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    itemList.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return layoutItems::at(itemList, index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return layoutItems::take(itemList, index);
}

int FlowLayout::count() const
{
    return itemList.size();
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

// Only the largest single item has to fit, because the rows can break down to one item each.
QSize FlowLayout::minimumSize() const
{
    const QSize size = layoutItems::largestMinimum(itemList);
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    flow(rect, true);
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return flow(QRect(0, 0, width, 0), false);
}

int FlowLayout::horizontalSpacing() const
{
    return spaceX;
}

int FlowLayout::verticalSpacing() const
{
    return spaceY;
}

// A spacing of 0 or more wins outright. A negative one asks the parent: a widget through its
// style's pixel metric, an enclosing layout through its own spacing. If that still gives -1, the
// style's spacing between two push buttons is used, taken from the item's widget or, for an item
// without one, from the application.
int FlowLayout::gap(int spacing, QStyle::PixelMetric metric, Qt::Orientation direction,
                    QLayoutItem *item) const
{
    if (spacing >= 0)
        return spacing;
    int g = -1;
    if (QObject *p = parent()) {
        if (p->isWidgetType()) {
            const QWidget *w = static_cast<const QWidget *>(p);
            g = w->style()->pixelMetric(metric, nullptr, w);
        } else if (const QLayout *l = qobject_cast<const QLayout *>(p)) {
            g = l->spacing();
        }
    }
    if (g == -1) {
        const QWidget *w = item->widget();
        const QStyle *style = w ? w->style() : QApplication::style();
        g = style
            ? style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, direction)
            : 0;
    }
    return g;
}

// Returns the height used, margins included. With an area 100 wide, items 40 wide and a gap of 10,
// the first two start at 0 and 50; the third would end at 140, past the right edge, so it starts
// the next row at 0, lower by the row's tallest item plus the vertical gap.
int FlowLayout::flow(const QRect &rect, bool place) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : itemList) {
        const QSize hint = item->sizeHint();
        const int gapX = gap(spaceX, QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal, item);
        const int gapY = gap(spaceY, QStyle::PM_LayoutVerticalSpacing, Qt::Vertical, item);
        int nextX = x + hint.width() + gapX;
        // A row is never left empty: the first item of a row stays even when it is too wide.
        if (nextX - gapX > area.right() && rowHeight > 0) {
            x = area.x();
            y += rowHeight + gapY;
            nextX = x + hint.width() + gapX;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        rowHeight = qMax(rowHeight, hint.height());
    }
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace orv
