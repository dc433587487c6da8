#pragma once

#include "find/OrvFind.h"

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QStandardItemModel>

#include <vector>

namespace orvFinder {

// The rows of the result table, computed from the model's own lists: the results of a content
// search (full mode) or the plain files of a scan (basic mode). The base holds no items; its row
// count is set by the results panel to the length of the list it hands over.
class FileResultModel : public QStandardItemModel
{
    Q_OBJECT

public:
    FileResultModel();
    ~FileResultModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant data_full(const QModelIndex &index, int role) const;
    QVariant data_simple(const QModelIndex &index, int role) const;

    // Full mode; no model signal.
    void setResults(std::vector<FileResult> &&results);
    // Basic mode; no model signal.
    void setResultsSimple(std::vector<QFileInfo> &&files);
    // Out of range or in basic mode: an ERROR line and a shared empty record.
    const FileResult &fileResultFromRow(int row) const;
    QFileInfo fromRow(int row) const;
    // The hits of all rows; basic mode: an ERROR line and 0.
    quint64 hits() const;
    bool isBasic() const { return flagBasic; }
    // The shown text of the row with the column's largest value (1 size, 3 hits), of the first
    // row for the date (2, one length for all); empty without rows and for other columns: what
    // the column's width must hold.
    QString widestText(int column) const;
    void refreshAll();
    // Sorts the current list by a column (0 name, 1 size, 2 date, 3 hits, 4 path); equal keys
    // in no set order. No model signal: the caller refreshes.
    void sortColumn(int column, bool ascending);

private:
    QVariant cell(const QFileInfo &fi, const FileResult *result, int row, int column,
                  int role) const;
    // Icons by kind (folder, suffix, executable): asking the provider per cell is slow.
    QIcon iconOf(const QFileInfo &fi) const;

    bool flagBasic = false;
    std::vector<QFileInfo> arFiles;
    std::vector<FileResult> arFileResults;
    mutable QHash<QString, QIcon> icons;
};

} // namespace orvFinder
