/*
 * Keeps a vector of strings and serves it to a Qt view, one string a row. swap, delete_row and
 * delete_all change the vector and then reset the model, so an attached view reads all rows anew
 * and loses its selection; the caller has to select again. Row numbers outside the vector change
 * nothing.
 */
#include "gui/history/ListModelHistory.h"

#include <orv/Logger.h>

#include <QApplication>
#include <QPalette>

#include <utility>

namespace orvFinder {

ListModelHistory::ListModelHistory(std::vector<QString> entries)
    : list(std::move(entries))
{ }

ListModelHistory::~ListModelHistory() = default;

// A flat list: a valid parent is itself a row, and rows have no children.
int ListModelHistory::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(list.size());
}

QVariant ListModelHistory::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !inRange(index.row()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return list[size_t(index.row())];
    // The stripe follows the row number, not the entry: rows 0, 2 and 4 get AlternateBase, so the
    // pattern stays regular after a swap or a deletion.
    if (role == Qt::BackgroundRole) {
        const QPalette palette = QApplication::palette();
        return palette.brush(palette.currentColorGroup(),
                             index.row() % 2 == 0 ? QPalette::AlternateBase : QPalette::Base);
    }
    return QVariant();
}

QString ListModelHistory::hist_at(int row) const
{
    if (!inRange(row)) {
        orv::Logger::logFormatted<orv::ERROR>(
            "ListModelHistory::hist_at, row:$, range problems 0...$", row, int(list.size()));
        return QString();
    }
    return list[size_t(row)];
}

// Does not notify the view; the caller follows up with reset once its changes are done.
void ListModelHistory::set_hist_at(int row, const QString &text)
{
    if (!inRange(row)) {
        orv::Logger::logFormatted<orv::ERROR>(
            "ListModelHistory::set_hist_at, row:$, range problems 0...$", row, int(list.size()));
        return;
    }
    list[size_t(row)] = text;
}

void ListModelHistory::swap(int a, int b)
{
    // Equal rows return early too, which spares the view a reset that would clear its selection
    // for nothing.
    if (!inRange(a) || !inRange(b) || a == b)
        return;
    orv::Logger::logFormatted<orv::DEBUG>("ListModelBookmarks::swap");
    std::swap(list[size_t(a)], list[size_t(b)]);
    reset();
}

void ListModelHistory::delete_row(int row)
{
    orv::Logger::logFormatted<orv::DEBUG>("ListModelBookmarks::delete_row, row:$", row);
    if (!inRange(row)) {
        orv::Logger::logFormatted<orv::DEBUG>("ListModelBookmarks::delete_row, bounds ?");
        return;
    }
    list.erase(list.begin() + row);
    reset();
}

void ListModelHistory::delete_all()
{
    orv::Logger::logFormatted<orv::DEBUG>("ListModelBookmarks::delete_all");
    list.clear();
    reset();
}

void ListModelHistory::reset()
{
    beginResetModel();
    endResetModel();
}

} // namespace orvFinder
