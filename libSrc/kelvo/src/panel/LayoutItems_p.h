#pragma once

// The item list that the framework's own layouts keep.

#include <QLayoutItem>
#include <QList>
#include <QSize>

namespace orv::layoutItems {

// Null outside the list.
inline QLayoutItem *at(const QList<QLayoutItem *> &items, int index)
{
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

inline QLayoutItem *take(QList<QLayoutItem *> &items, int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

// The largest of the items' minimum sizes, width and height apart.
inline QSize largestMinimum(const QList<QLayoutItem *> &items)
{
    QSize size;
    for (const QLayoutItem *item : items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

} // namespace orv::layoutItems
