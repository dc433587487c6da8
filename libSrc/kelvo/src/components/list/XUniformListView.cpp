/*
 * Draws, scrolls and selects in a list whose rows all take the size of row 0, finding positions by
 * arithmetic instead of laying out each item. verticalOffset() turns the scroll bar's value into
 * pixels; visualRect() uses it to place a row in the viewport, while rowsIn() and indexAt() go the
 * other way. Painting, selection and scrolling rest on these, so they must agree on one row
 * height. updateGeometries() and doItemsLayout() drop the cached row size, which makes the next
 * rowSize() measure again.
 */
#include <orv/XUniformListView.h>

#include <QItemSelection>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <limits>

namespace orv {

namespace {

// Rows far off the viewport get coordinates that still fit an int.
int clampCoordinate(qint64 v)
{
    constexpr qint64 limit = std::numeric_limits<int>::max() / 2;
    return int(std::clamp<qint64>(v, -limit, limit));
}

} // namespace

XUniformListView::XUniformListView() = default;

XUniformListView::~XUniformListView() = default;

int XUniformListView::rowTotal() const
{
    const QAbstractItemModel *m = model();
    return m ? m->rowCount(rootIndex()) : 0;
}

QSize XUniformListView::rowSize() const
{
    if (!cachedRowSize.isValid()) {
        const QAbstractItemModel *m = model();
        // Returned without being cached, so that the first row to arrive later is measured.
        if (!m || rowTotal() <= 0)
            return QSize(0, 1);
        const QModelIndex first = m->index(0, modelColumn(), rootIndex());
        const QAbstractItemDelegate *delegate = itemDelegate(first);
        cachedRowSize = delegate ? delegate->sizeHint(viewOptions(), first) : QSize(0, 1);
    }
    return cachedRowSize;
}

int XUniformListView::verticalOffset() const
{
    const int value = verticalScrollBar()->value();
    // Scrolling by items, the bar counts rows: value 50 with rows of 20 pixels gives an offset of
    // 1000. Scrolling by pixels, the value is the offset already.
    return scrollsPerItem() ? clampCoordinate(qint64(value) * rowHeight()) : value;
}

int XUniformListView::horizontalOffset() const
{
    const QScrollBar *bar = horizontalScrollBar();
    return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
}

QRect XUniformListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()
        || index.column() != modelColumn() || index.row() >= rowTotal())
        return QRect();
    const int height = rowHeight();
    // Computed in 64 bits, since row times height can exceed an int. Row 60 at 20 pixels with an
    // offset of 1000 starts at 200 in the viewport.
    const qint64 top = qint64(index.row()) * height - verticalOffset();
    // As in a list view: a row is at least as wide as the viewport.
    const int width = std::max(rowSize().width(), viewport()->width());
    return QRect(-horizontalOffset(), clampCoordinate(top), width, height);
}

std::pair<int, int> XUniformListView::rowsIn(int y0, int y1) const
{
    const int rows = rowTotal();
    if (rows <= 0 || y1 < y0)
        return {0, -1};
    const int height = rowHeight();
    const qint64 offset = verticalOffset();
    const qint64 first = std::max<qint64>(0, (y0 + offset) / height);
    const qint64 last = std::min<qint64>(rows - 1, (y1 + offset) / height);
    // Division rounds toward zero, so lines just above row 0 would otherwise yield row 0: -10 / 20
    // is 0.
    if (y1 + offset < 0)
        return {0, -1};
    return {int(first), int(last)};
}

QModelIndex XUniformListView::indexAt(const QPoint &point) const
{
    const QAbstractItemModel *m = model();
    if (!m)
        return QModelIndex();
    const qint64 y = qint64(point.y()) + verticalOffset();
    if (y < 0)
        return QModelIndex();
    const qint64 row = y / rowHeight();
    if (row >= rowTotal())
        return QModelIndex();
    const QModelIndex index = m->index(int(row), modelColumn(), rootIndex());
    // The row was found by height alone; this also rules out points beside it.
    return visualRect(index).contains(point) ? index : QModelIndex();
}

void XUniformListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    // EnsureVisible becomes the shortest move: a row above goes to the top, one below to the
    // bottom. A row sticking out at both ends counts as above.
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    if (above)
        hint = PositionAtTop;
    else if (below)
        hint = PositionAtBottom;
    QScrollBar *bar = verticalScrollBar();
    if (hint == EnsureVisible)
        return; // only its width is out of sight: the rows stay
    if (scrollsPerItem()) {
        const int row = index.row();
        // The rows that fit the viewport with the row at its bottom.
        const int fit = std::clamp(area.height() / rowHeight(), 1, row + 1);
        // By items, the bar's value is the top row. With 10 rows fitting, row 50 goes to the
        // bottom with 50 - 10 + 1 = 41 and to the centre with 50 - 5 = 45.
        switch (hint) {
        case PositionAtTop:
            bar->setValue(row);
            break;
        case PositionAtBottom:
            bar->setValue(row - fit + 1);
            break;
        case PositionAtCenter:
            bar->setValue(row - fit / 2);
            break;
        default:
            break;
        }
        return;
    }
    // By pixels, in a viewport of 200, a row at 210 to 229 needs 229 - 200 + 1 = 30 more to end at
    // the bottom, and 210 - 90 = 120 more to be centred. The minimum with rect.top() keeps the top
    // of a row taller than the viewport in sight.
    const int value = bar->value();
    if (hint == PositionAtTop)
        bar->setValue(value + rect.top());
    else if (hint == PositionAtBottom)
        bar->setValue(value + std::min(rect.top(), rect.bottom() - area.height() + 1));
    else if (hint == PositionAtCenter)
        bar->setValue(value + rect.top() - (area.height() - rect.height()) / 2);
}

QModelIndex XUniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const QAbstractItemModel *m = model();
    const int rows = rowTotal();
    if (!m || rows <= 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m->index(0, modelColumn(), rootIndex());
    const int page = std::max(1, viewport()->height() / rowHeight());
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row -= 1;
        break;
    case MoveDown:
    case MoveNext:
        row += 1;
        break;
    case MovePageUp:
        row -= page;
        break;
    case MovePageDown:
        row += page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    default:
        break; // one column: left and right stay
    }
    // A move past either end stops there: a page of 10 down from row 95 of 100 lands on row 99.
    return m->index(std::clamp(row, 0, rows - 1), modelColumn(), rootIndex());
}

void XUniformListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags)
{
    QItemSelectionModel *selection = selectionModel();
    const QAbstractItemModel *m = model();
    if (!selection || !m || rect.isNull())
        return;
    const QRect area = rect.normalized();
    const int left = -horizontalOffset();
    const int right = left + std::max(rowSize().width(), viewport()->width()) - 1;
    QItemSelection chosen;
    const std::pair<int, int> rows = rowsIn(area.top(), area.bottom());
    if (area.right() >= left && area.left() <= right && rows.first <= rows.second)
        chosen.select(m->index(rows.first, modelColumn(), rootIndex()),
                      m->index(rows.second, modelColumn(), rootIndex()));
    // An empty choice is passed on too: with ClearAndSelect, a rectangle that meets no row clears
    // the selection. A null rectangle returned earlier and left it alone.
    selection->select(chosen, flags);
}

QRegion XUniformListView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const std::pair<int, int> shown = rowsIn(0, viewport()->height() - 1);
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex() || range.left() > modelColumn()
            || range.right() < modelColumn())
            continue;
        // Cut to the visible rows, so a range of a million rows still takes just two visualRect()
        // calls.
        const int top = std::max(range.top(), shown.first);
        const int bottom = std::min(range.bottom(), shown.second);
        if (top > bottom)
            continue;
        const QAbstractItemModel *m = model();
        const QRect first = visualRect(m->index(top, modelColumn(), rootIndex()));
        const QRect last = visualRect(m->index(bottom, modelColumn(), rootIndex()));
        region += first.united(last);
    }
    return region;
}

void XUniformListView::updateGeometries()
{
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    const int rows = rowTotal();
    if (geometry().isEmpty() || rows <= 0) {
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
    } else {
        // Dropped first, so that a new font or model is measured before the ranges are set.
        cachedRowSize = QSize();
        const QSize size = rowSize();
        const int height = rowHeight();
        const int portWidth = viewport()->width();
        const int portHeight = viewport()->height();
        const qint64 contentHeight = qint64(rows) * height;
        // maximumViewportSize() is the room without bars. If that is 400 by 200 and the bars leave
        // 385 by 185, content of 390 by 190 fits once both are gone, so both ranges become empty
        // when scrolling by pixels.
        const bool bothAuto = horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded
            && verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
        const QSize maxPort = maximumViewportSize();
        // Both bars shown as needed: a bar wanted only for the other's room is left off.
        horizontal->setSingleStep(size.width());
        horizontal->setPageStep(portWidth);
        if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            || (bothAuto && size.width() <= maxPort.width()))
            horizontal->setRange(0, 0);
        else
            horizontal->setRange(0, std::max(0, size.width() - portWidth));
        if (scrollsPerItem()) {
            // As a list view scrolling by rows: a page is the rows that fit, the last page ends
            // with the last row.
            const int page = contentHeight <= portHeight ? rows + 1 : portHeight / height;
            // 100 rows of 20 in a height of 205 make a page of 10 and a range of 0 to 90, whose
            // end shows rows 90 to 99. If all rows fit, the page of rows + 1 makes the range
            // empty.
            vertical->setSingleStep(1);
            vertical->setPageStep(page);
            vertical->setRange(0, std::max(0, rows - page));
        } else {
            vertical->setSingleStep(height);
            vertical->setPageStep(portHeight);
            if (bothAuto && contentHeight <= maxPort.height())
                vertical->setRange(0, 0);
            else
                vertical->setRange(
                    0, clampCoordinate(std::max<qint64>(0, contentHeight - portHeight)));
        }
    }
    QAbstractItemView::updateGeometries();
}

void XUniformListView::doItemsLayout()
{
    cachedRowSize = QSize();
    QAbstractItemView::doItemsLayout();
}

void XUniformListView::scrollContentsBy(int dx, int dy)
{
    // By items, dy arrives in rows: -3 becomes -60 pixels with rows of 20.
    if (scrollsPerItem())
        dy = clampCoordinate(qint64(dy) * rowHeight());
    viewport()->scroll(isRightToLeft() ? -dx : dx, dy);
}

void XUniformListView::paintEvent(QPaintEvent *event)
{
    const QAbstractItemModel *m = model();
    if (!m)
        return;
    const QRect area = event->rect();
    const std::pair<int, int> rows = rowsIn(area.top(), area.bottom());
    if (rows.first > rows.second)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option = viewOptions();
    const QItemSelectionModel *selection = selectionModel();
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() || viewport()->hasFocus();
    for (int row = rows.first; row <= rows.second; ++row) {
        const QModelIndex index = m->index(row, modelColumn(), rootIndex());
        // A copy for each row, so that selected or focus state does not carry over to the next.
        QStyleOptionViewItem itemOption = option;
        itemOption.rect = visualRect(index);
        if (selection && selection->isSelected(index))
            itemOption.state |= QStyle::State_Selected;
        if (focus && index == current)
            itemOption.state |= QStyle::State_HasFocus;
        if (QAbstractItemDelegate *delegate = itemDelegate(index))
            delegate->paint(&painter, itemOption, index);
    }
}

} // namespace orv
