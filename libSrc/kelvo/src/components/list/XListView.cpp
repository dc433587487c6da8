/*
 * Extends QListView with listener events for mouse, wheel, keys, scrolling, resizing and font,
 * plus helpers that read, select and reveal rows by number. The event overrides also pass the
 * event to the base class, before or after they fire their listener; a consumed key and a wheel
 * turn with Ctrl held are kept from it. MaxLineLenDelegate, installed on demand, sets the width of
 * the items.
 */
#include <orv/XListView.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace orv {

XListView::XListView()
{
    setAttribute(Qt::WA_MouseTracking);
    // Without tracking, Qt sends move events only while a button is held, and listenerMouseMove
    // would stay silent.
    setMouseTracking(true);
    setAcceptDrops(true);
    sliderEventsVertical.setupListener(verticalScrollBar());
    sliderEventsHorizontal.setupListener(horizontalScrollBar());
    sliderEventsVertical.listenerValueChanged += [this](int) {
        listenerScrolled.fire();
    };
    sliderEventsHorizontal.listenerValueChanged += [this](int) {
        listenerScrolled.fire();
    };
}

XListView::~XListView() = default;

// Returns the row of the selection model's current index, not a list of selected rows. The result
// is -1 when there is no current index or its row lies outside the model's row count.
int XListView::get_selected_row() const
{
    const QAbstractItemModel *m = model();
    if (!m)
        nullPointerHandling("components/list/XListView", 266, QStringLiteral("m == NULL"));
    const QItemSelectionModel *selModel = selectionModel();
    if (!selModel)
        nullPointerHandling("components/list/XListView", 269, QStringLiteral("selModel == NULL"));
    const QModelIndex current = selModel->currentIndex();
    if (!current.isValid())
        return -1;
    const int row = current.row();
    return row >= 0 && row < m->rowCount() ? row : -1;
}

void XListView::select_row(int row)
{
    QAbstractItemModel *m = model();
    QItemSelectionModel *selModel = selectionModel();
    if (!m || !selModel)
        return;
    const QModelIndex index = m->index(row, 0, rootIndex());
    // A row outside the model gives an invalid index, and the present selection is then kept
    // instead of being cleared.
    if (!index.isValid())
        return;
    selModel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void XListView::scrollToRow(int row)
{
    if (scrollIndexInView(row, "XListView"))
        Logger::logFormatted<DEBUG>("XListView::scrollToRow, row:$", row);
}

// Returns true only when scrollTo() was called. The valid range is 0 to count - 1, so an empty
// model refuses each row. The text in who only starts the log lines.
bool XListView::scrollIndexInView(int row, const char *who)
{
    const QAbstractItemModel *m = model();
    if (!m)
        return false;
    const int count = m->rowCount();
    if (row < 0 || row >= count) {
        Logger::logFormatted<ERROR>(
            0u, xprintF("$::scrollToRow, row:$, model size:$", who, row, count));
        return false;
    }
    const QModelIndex index = m->index(row, 0);
    if (!index.isValid()) {
        Logger::logFormatted<ERROR>(
            0u, xprintF("$::scrollToRow, row:$ - model index not valid", who, row));
        return false;
    }
    scrollTo(index, QAbstractItemView::EnsureVisible);
    return true;
}

int XListView::rowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QPoint XListView::translate_With_Scrollbars(const QPoint &point) const
{
    return QPoint(translate_With_Scrollbars(point.x()), point.y());
}

// Adds the horizontal scroll offset to a view position: with the bar at 40, x = 10 becomes 50. The
// QPoint overload leaves y as it is.
int XListView::translate_With_Scrollbars(int x) const
{
    const QScrollBar *bar = horizontalScrollBar();
    return bar ? x + bar->value() : x;
}

QColor XListView::background() const
{
    return XTools::backgroundColor(this);
}

void XListView::setBackground(const QColor &color)
{
    XTools::setBackgroundColor(this, color);
}

void XListView::setFont(const QFont &font)
{
    QListView::setFont(font);
    listenerFontChanged.fire();
}

XListView *XListView::set_args(QAbstractItemModel *m)
{
    setModel(m);
    return this;
}

void XListView::setMaxLineLength(unsigned int length)
{
    auto *delegate = qobject_cast<MaxLineLenDelegate *>(itemDelegate());
    if (!delegate) {
        // The cast gives null for a delegate of another class, which is then replaced; later calls
        // reuse this one. setItemDelegate() does not take ownership, so the view is passed as the
        // parent that deletes it.
        delegate = new MaxLineLenDelegate(this);
        setItemDelegate(delegate);
    }
    delegate->setMaxLineLen(int(length));
}

void XListView::mousePressEvent(QMouseEvent *event)
{
    listenerMousePress.fire(XMouseEvent(this, event));
    QAbstractItemView::mousePressEvent(event);
}

void XListView::mouseReleaseEvent(QMouseEvent *event)
{
    listenerMouseRelease.fire(XMouseEvent(this, event));
    QListView::mouseReleaseEvent(event);
}

void XListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class goes first here, unlike for press and release, so listeners run after the
    // list has handled the double click.
    QAbstractItemView::mouseDoubleClickEvent(event);
    listenerMouseDoubleClick.fire(XMouseEvent(this, event));
}

void XListView::mouseMoveEvent(QMouseEvent *event)
{
    const XMouseEvent e(this, event);
    if (e.isAnyButton())
        listenerMouseDrag.fire(e);
    else
        listenerMouseMove.fire(e);
    QListView::mouseMoveEvent(event);
}

void XListView::wheelEvent(QWheelEvent *event)
{
    if (listenerWheelForward.isEnabled())
        listenerWheelForward.fire(event->angleDelta().y() > 0);
    // The listener above has already been told the direction, for example true for a delta of 120
    // and false for -120. With Ctrl held the event ends here, so the list does not scroll.
    if (XTools::is_modifier_control()) {
        event->accept();
        return;
    }
    QListView::wheelEvent(event);
}

void XListView::keyPressEvent(QKeyEvent *event)
{
    const XOrvKeyEvent e(this, event);
    listenerKeyPress.fire(e);
    // This is tested after the listeners ran: a key they consumed does not move the current row.
    if (!e.isConsumed())
        QAbstractItemView::keyPressEvent(event);
}

void XListView::keyReleaseEvent(QKeyEvent *event)
{
    const XOrvKeyEvent e(this, event);
    listenerKeyRelease.fire(e);
    if (!e.isConsumed())
        QWidget::keyReleaseEvent(event);
}

void XListView::enterEvent(QEvent *event)
{
    QListView::enterEvent(event);
    listenerEnterLeave.fire(true);
}

void XListView::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    listenerEnterLeave.fire(false);
}

void XListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    listenerResized.fire();
}

void XListView::contextMenuEvent(QContextMenuEvent *event)
{
    QListView::contextMenuEvent(event);
    listenerContextMenu.fire();
}

MaxLineLenDelegate::MaxLineLenDelegate() = default;

MaxLineLenDelegate::MaxLineLenDelegate(XListView *v)
    : QItemDelegate(v)
    , view(v)
{ }

MaxLineLenDelegate::~MaxLineLenDelegate() = default;

void MaxLineLenDelegate::setMaxLineLen(int length)
{
    maxLen = length;
}

// Without word wrap the width of the hint is replaced by maxLen and the height is kept: with
// maxLen 500, a hint of 800 x 18 becomes 500 x 18. With word wrap on, the base hint is returned
// unchanged.
QSize MaxLineLenDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    Logger::logFormatted<DEBUG>("MaxLineLenDelegate::sizeHint, sz:$", size);
    if (!view || !view->wordWrap())
        size.setWidth(maxLen);
    return size;
}

} // namespace orv
