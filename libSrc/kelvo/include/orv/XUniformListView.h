#pragma once

#include <orv/XListView.h>
#include <orv/kelvo_export.h>

#include <QSize>

#include <algorithm>
#include <utility>

namespace orv {

// A list view whose rows are all one size: row r lies at r x row height, so the places of the rows
// are computed, never stored. Qt's list layout keeps two ints per row and lays millions of rows
// out in steps between events; this view opens and scrolls them at once. The row size is the
// delegate's size of the first row, read again at every layout; items never wrap.
class ORV_KELVO_EXPORT XUniformListView : public XStringListView
{
    Q_OBJECT

public:
    XUniformListView();
    ~XUniformListView() override;

    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    // Paints only the rows that meet the event's rectangle.
    void paintEvent(QPaintEvent *event) override;

    int rowTotal() const;
    // The size of one row: the delegate's size of the first row, kept until the next layout.
    QSize rowSize() const;
    int rowHeight() const { return std::max(1, rowSize().height()); }
    bool scrollsPerItem() const { return verticalScrollMode() == ScrollPerItem; }
    // The rows [first, last] that meet the viewport's rows y0..y1; first > last for none.
    std::pair<int, int> rowsIn(int y0, int y1) const;

private:
    mutable QSize cachedRowSize;
};

} // namespace orv
