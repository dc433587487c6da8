#pragma once

#include "gui/config/Bookmarks.h"

#include <QAbstractListModel>

#include <vector>

namespace orvFinder {

// The working list of the bookmark list editor: one row per bookmark, shown by its title.
class ListModelBookmarks : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ListModelBookmarks(std::vector<Bookmark> list, QObject *parent = nullptr);
    ~ListModelBookmarks() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    Bookmark bmark_at(int row) const;
    void set_bmark_at(int row, const Bookmark &bookmark);
    void swap(int a, int b);
    void erase(int row);
    void clear();
    const std::vector<Bookmark> &list() const { return bookmarks; }

private:
    bool in_range(int row) const { return row >= 0 && row < int(bookmarks.size()); }

    std::vector<Bookmark> bookmarks;
};

} // namespace orvFinder
