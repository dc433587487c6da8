#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace orvFinder {

// The working copy of a search field's history in the history editor, one entry a row, rows in
// alternating palette colours. Not editable in place.
class ListModelHistory : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ListModelHistory(std::vector<QString> entries);
    ~ListModelHistory() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    QString hist_at(int row) const;
    void set_hist_at(int row, const QString &text);
    void swap(int a, int b);
    void delete_row(int row);
    void delete_all();
    // Tells the view the entries changed.
    void reset();
    const std::vector<QString> &entries() const { return list; }

private:
    bool inRange(int row) const { return row >= 0 && row < int(list.size()); }

    std::vector<QString> list;
};

} // namespace orvFinder
