/*
 * Filters the events of a preview widget that has the focus and passes row keys on to the table as
 * copies. hold names the widget and switches the passing on; a mouse press or a focus change by
 * the user switches it off until hold or return_focus is called again. Table and holder are
 * guarded pointers, so a deleted widget simply ends the passing.
 */
#include "gui/results/TableKeys.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace orvFinder {

namespace {

bool is_row_key(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Menu:
        return true;
    case Qt::Key_F10:
        return key.modifiers() == Qt::ShiftModifier;
    default:
        return false;
    }
}

// The user put the focus there himself.
bool is_users_focus(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
        || reason == Qt::BacktabFocusReason;
}

} // namespace

TableKeys::TableKeys() = default;

TableKeys::~TableKeys() = default;

// Calling it again for the same widget turns forwarding back on without touching the filters;
// nullptr ends the watching.
void TableKeys::hold(QWidget *widget)
{
    if (holder != widget) {
        watch(holder, false);
        holder = widget;
        watch(holder, true);
    }
    held = holder != nullptr;
}

void TableKeys::return_focus()
{
    if (!holder || !holder->isVisible())
        return;
    // This reason does not count as the user's, so the FocusIn it causes leaves held alone.
    holder->setFocus(Qt::OtherFocusReason);
    held = true;
}

void TableKeys::watch(QWidget *widget, bool on)
{
    if (!widget)
        return;
    QWidget *port = nullptr;
    // A scroll area's mouse presses arrive at its viewport, so the filter has to sit there too.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        port = area->viewport();
    for (QWidget *w : {widget, port}) {
        if (w && on)
            w->installEventFilter(this);
        else if (w)
            w->removeEventFilter(this);
    }
}

// Returning true swallows the event, and that happens only when the table got a copy; otherwise
// the preview handles it itself.
bool TableKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (!held || !holder)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        held = false;
        return false;
    case QEvent::FocusIn:
        if (watched == holder && is_users_focus(static_cast<QFocusEvent *>(event)->reason()))
            held = false;
        return false;
    case QEvent::KeyPress:
        return watched == holder && is_row_key(*static_cast<QKeyEvent *>(event)) && forward(event);
    case QEvent::ContextMenu:
        return watched == holder
            && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard
            && forward(event);
    default:
        return false;
    }
}

bool TableKeys::forward(QEvent *event)
{
    if (!table || !table->isVisible())
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       ushort(key->count()));
        QCoreApplication::sendEvent(table, &copy);
    } else {
        const auto *ask = static_cast<QContextMenuEvent *>(event);
        // The local position belonged to the preview, so the table gets the origin instead; the
        // global one still holds.
        QContextMenuEvent copy(QContextMenuEvent::Keyboard, QPoint(), ask->globalPos(),
                               ask->modifiers());
        QCoreApplication::sendEvent(table, &copy);
    }
    event->accept();
    return true;
}

} // namespace orvFinder
