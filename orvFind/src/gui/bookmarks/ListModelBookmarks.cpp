/*
 * Keeps bookmarks in a vector and offers them to a view as rows with title, file icon and striped
 * background. Rows are checked before use, so -1 for no selection reads as empty or changes
 * nothing. Replacing a bookmark announces just its row, but swapping, erasing and clearing reset
 * the model, after which the caller has to restore the selection.
 */
#include "gui/bookmarks/ListModelBookmarks.h"

#include <orv/Logger.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QPalette>

#include <utility>

namespace orvFinder {

ListModelBookmarks::ListModelBookmarks(std::vector<Bookmark> list, QObject *parent)
    : QAbstractListModel(parent)
    , bookmarks(std::move(list))
{ }

ListModelBookmarks::~ListModelBookmarks() = default;

int ListModelBookmarks::rowCount(const QModelIndex &parent) const
{
    // A flat list has no rows below a row, so a valid parent counts none.
    return parent.isValid() ? 0 : int(bookmarks.size());
}

QVariant ListModelBookmarks::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !in_range(index.row()))
        return QVariant();
    const Bookmark &b = bookmarks[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return b.title;
    case Qt::DecorationRole:
        return orv::XTools::get_file_icon_association(b.path);
    case Qt::BackgroundRole:
        // In the dark style no brush is given and the view paints its own background.
        if (orv::XTools::isOrvStyleDark())
            return QVariant();
        // Even rows get the alternate colour, so the stripes start with row 0.
        return QApplication::palette().brush(index.row() % 2 == 0 ? QPalette::AlternateBase
                                                                  : QPalette::Base);
    default:
        return QVariant();
    }
}

Bookmark ListModelBookmarks::bmark_at(int row) const
{
    if (!in_range(row)) {
        orv::Logger::logFormatted<orv::ERROR>(
            "ListModelBookmarks::bmark_at, row:$, range problems 0...$", row, bookmarks.size());
        // Callers get an empty bookmark by value here, not an error they have to catch.
        return Bookmark();
    }
    return bookmarks[size_t(row)];
}

void ListModelBookmarks::set_bmark_at(int row, const Bookmark &bookmark)
{
    if (!in_range(row)) {
        orv::Logger::logFormatted<orv::ERROR>(
            "ListModelBookmarks::set_bmark_at, row:$, range problems 0...$", row, bookmarks.size());
        return;
    }
    bookmarks[size_t(row)] = bookmark;
    emit dataChanged(index(row), index(row));
}

void ListModelBookmarks::swap(int a, int b)
{
    // Equal rows are left out too, since a reset would cost the view its selection for no change.
    if (!in_range(a) || !in_range(b) || a == b)
        return;
    orv::Logger::logFormatted<orv::DEBUG>("ListModelBookmarks::swap");
    beginResetModel();
    std::swap(bookmarks[size_t(a)], bookmarks[size_t(b)]);
    endResetModel();
}

void ListModelBookmarks::erase(int row)
{
    if (!in_range(row)) {
        orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::delete_row, bounds ?");
        return;
    }
    // The vector may change only between the begin and end calls, so that views drop their old
    // indexes.
    beginResetModel();
    bookmarks.erase(bookmarks.begin() + row);
    endResetModel();
}

void ListModelBookmarks::clear()
{
    beginResetModel();
    bookmarks.clear();
    endResetModel();
}

} // namespace orvFinder
