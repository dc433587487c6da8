/*
 * Divides a parent widget's area between two components with a bar between them. The item order
 * carries the meaning: 0 is the first component, 1 the bar, 2 the second. The place method does
 * the geometry from dividerPercent, flagVert and the bar's thickness; a lone item gets the whole
 * area, and with any other count than one or three nothing is moved. Unlike a plain layout, clear
 * and the destructor delete the widgets as well as the items.
 */
#include <orv/SplitLayout.h>

#include "LayoutItems_p.h"

#include <orv/Logger.h>
#include <orv/XTools.h>

#include <QWidget>

namespace orv {

SplitLayout::SplitLayout()
{
    setSpacing(-1);
}

SplitLayout::~SplitLayout()
{
    clear();
}

void SplitLayout::addItem(QLayoutItem *item)
{
    itemList.append(item);
}

QLayoutItem *SplitLayout::itemAt(int index) const
{
    return layoutItems::at(itemList, index);
}

QLayoutItem *SplitLayout::takeAt(int index)
{
    return layoutItems::take(itemList, index);
}

int SplitLayout::count() const
{
    return itemList.size();
}

QSize SplitLayout::sizeHint() const
{
    return minimumSize();
}

QSize SplitLayout::minimumSize() const
{
    const QSize size = layoutItems::largestMinimum(itemList);
    const QMargins m = contentsMargins();
    return size + QSize(2 * m.left(), 2 * m.top());
}

Qt::Orientations SplitLayout::expandingDirections() const
{
    return {};
}

void SplitLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place();
}

bool SplitLayout::hasHeightForWidth() const
{
    return true;
}

// Places the items as a side effect, then returns -1, so no height is derived from the width.
int SplitLayout::heightForWidth(int) const
{
    place();
    return -1;
}

// The bar at index 1 stays in the middle; with fewer than three items there is nothing to
// exchange.
void SplitLayout::swap()
{
    if (itemList.size() == 3)
        itemList.swapItemsAt(0, 2);
}

void SplitLayout::clear()
{
    // Each item leaves the list before its widget dies, so the list never holds an item with a
    // deleted widget.
    while (QLayoutItem *item = takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void SplitLayout::place() const
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("this->:$, SplitLayout::do_layout, flagVert:$, "
                                    "itemList.size():$",
                                    QString::asprintf("0x%08llx", (unsigned long long)(this)),
                                    flagVert ? "true" : "false", itemList.size());
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    // Always the parent's whole area, whatever rectangle arrives; margins play no part.
    const QRect r = parent->rect();
    auto put = [](QLayoutItem *item, const QRect &to) {
        if (QWidget *w = item->widget())
            w->setGeometry(to);
        else
            item->setGeometry(to);
    };
    if (itemList.size() == 1) {
        put(itemList[0], QRect(0, 0, r.width(), r.height()));
        return;
    }
    if (itemList.size() != 3)
        return;
    // The percentage applies to the length without the bar, and the last component takes the
    // remainder, so rounding leaves no gap. With width 405, a bar of 5 and 50 percent, a is 200:
    // the first covers 0 to 199, the bar starts at 200, the last at 205 with width 200.
    const int d = bar;
    if (flagVert) {
        const int a = int(dividerPercent * 0.01f * float(r.width() - d));
        put(itemList[0], QRect(0, 0, a, r.height()));
        put(itemList[1], QRect(a, 0, d, r.height()));
        put(itemList[2], QRect(a + d, 0, r.width() - d - a, r.height()));
    } else {
        const int a = int(dividerPercent * 0.01f * float(r.height() - d));
        put(itemList[0], QRect(0, 0, r.width(), a));
        put(itemList[1], QRect(0, a, r.width(), d));
        put(itemList[2], QRect(0, a + d, r.width(), r.height() - d - a));
    }
}

} // namespace orv
