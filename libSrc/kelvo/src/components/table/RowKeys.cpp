/*
 * Settles how the keyboard moves the selection and opens the menu in tables that select by row.
 * For Shift+F10, askForMenu() sends the view a context menu event marked as coming from the
 * keyboard; when the view's event() hands that to menuAtRow(), it gets a request with the menu's
 * position, to be held while the event is served.
 */
#include "RowKeys_p.h"

#include <orv/XTools.h>

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace orv::rowKeys {

Qt::KeyboardModifiers moveModifiers(const QAbstractItemView &view, bool homeOrEnd,
                                    Qt::KeyboardModifiers modifiers)
{
    if (homeOrEnd && view.selectionBehavior() == QAbstractItemView::SelectRows)
        return modifiers | Qt::ControlModifier;
    return modifiers;
}

bool keepsRow(const QAbstractItemView &view, const QEvent *event)
{
    return event && event->type() == QEvent::KeyPress
        && view.selectionMode() == QAbstractItemView::SingleSelection
        && view.selectionBehavior() == QAbstractItemView::SelectRows;
}

std::unique_ptr<XMenu::KeyRequest> menuAtRow(const QAbstractItemView &view, const QEvent *event)
{
    if (event->type() != QEvent::ContextMenu
        || static_cast<const QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard)
        return nullptr;
    return std::make_unique<XMenu::KeyRequest>(menuPos(view));
}

bool askForMenu(QAbstractItemView &view, QKeyEvent *event)
{
    if (event->key() != Qt::Key_F10 || event->modifiers() != Qt::ShiftModifier)
        return false;
    const QPoint global = menuPos(view);
    QContextMenuEvent ask(QContextMenuEvent::Keyboard, view.mapFromGlobal(global), global,
                          event->modifiers());
    // Delivered before the call returns, so the event can live on the stack.
    QCoreApplication::sendEvent(&view, &ask);
    event->accept();
    return true;
}

QPoint menuPos(const QAbstractItemView &view)
{
    const QWidget *port = view.viewport();
    const QRect visible = port->rect();
    const QRect cell = view.visualRect(view.currentIndex());
    QPoint at = visible.topLeft();
    // With the current cell out of sight, the viewport's top left corner is used. A cell bottom of
    // 310 in a viewport ending at 299 gives 299.
    if (cell.isValid() && cell.intersects(visible))
        at = QPoint(std::max(cell.left(), visible.left()),
                    std::min(cell.bottom(), visible.bottom()));
    return port->mapToGlobal(at);
}

PlainSelection::PlainSelection()
    : saved(XTools::modifier())
{
    // If two are held, the inner one saves 0 and puts 0 back, and the outer one restores the
    // earlier value.
    XTools::set_modifier(0);
}

PlainSelection::~PlainSelection()
{
    XTools::set_modifier(saved);
}

} // namespace orv::rowKeys
