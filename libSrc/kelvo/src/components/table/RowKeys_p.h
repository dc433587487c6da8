#pragma once

#include <orv/XMenu.h>

#include <QItemSelectionModel>
#include <QPoint>

#include <memory>

class QAbstractItemView;
class QEvent;
class QKeyEvent;

namespace orv::rowKeys {

// The modifiers a move of the cursor goes by: in a table that selects whole rows, moving
// between its columns shows nothing, so Home and End go to the first and last row, as in a list.
Qt::KeyboardModifiers moveModifiers(const QAbstractItemView &view, bool homeOrEnd,
                                    Qt::KeyboardModifiers modifiers);

// A key never leaves a one-row table without its row (Ctrl+Home on the selected first row would
// clear it): true when the event's row is to be selected alone, whatever its modifiers.
bool keepsRow(const QAbstractItemView &view, const QEvent *event);
constexpr QItemSelectionModel::SelectionFlags rowAlone =
    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;

// For a menu asked for with the keyboard, held while the view serves it: the menu opens at the
// current row. Null for any other event.
std::unique_ptr<XMenu::KeyRequest> menuAtRow(const QAbstractItemView &view, const QEvent *event);

// Shift+F10 asks for the row's menu, as the menu key does; true when the key was that.
bool askForMenu(QAbstractItemView &view, QKeyEvent *event);

// Where the row's menu opens when asked for with the keyboard: below the current cell, kept
// within the visible rows; global.
QPoint menuPos(const QAbstractItemView &view);

// While held, the modifiers of the key that moves the selection are not taken as those of a
// click: Ctrl+End picks the last row, it does not drag a file or choose another preview.
class PlainSelection
{
public:
    PlainSelection();
    ~PlainSelection();
    PlainSelection(const PlainSelection &) = delete;
    PlainSelection &operator=(const PlainSelection &) = delete;

private:
    unsigned saved;
};

} // namespace orv::rowKeys
