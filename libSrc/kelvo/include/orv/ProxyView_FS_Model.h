#pragma once

#include <orv/FileTools.h>
#include <orv/kelvo_export.h>

#include <QFileInfo>
#include <QHash>
#include <QModelIndex>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <unordered_set>

class QFileSystemModel;

namespace orv {

// Sort and filter model between a QFileSystemModel and the file tree: folders first, names
// without regard to case, optionally folders only, and an exclusion set; hidden entries only where
// the model lists them.
class ORV_KELVO_EXPORT ProxyView_FS_Model : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    ProxyView_FS_Model();
    ~ProxyView_FS_Model() override;

    // The model must be a QFileSystemModel; any other stops the program.
    void setSourceModel(QAbstractItemModel *model) override;

    QFileInfo fileInfo(const QModelIndex &index) const;
    QModelIndex index(const QString &path, int column) const;
    using QSortFilterProxyModel::index;
    QModelIndex indexFromDir(const QString &path) const;
    QString rootPath() const;
    // The source model's root path; the proxy index of the folder.
    QModelIndex setRootPath(const QString &path);
    // Takes effect at the next invalidate.
    void set_filter(const FileInfoSet &exclusions);
    // The entries the tree leaves out.
    const FileInfoSet &get_filter() const { return exclusions; }
    void set_black_list(const QStringList &names);

    bool flagDirsOnly = false;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // What the sort compares, kept per source row: building a QFileInfo and a lower-cased copy on
    // every comparison makes a large folder sort for seconds.
    struct SortKey
    {
        QString lowerName;
        bool dir = false;
    };
    const SortKey &sortKey(const QModelIndex &source) const;
    void forgetRows(const QModelIndex &parent, int first, int last);
    void forgetAll();

    QFileSystemModel *model_fs = nullptr;
    QSet<QString> blackList;
    FileInfoSet exclusions;
    mutable std::unordered_map<const void *, SortKey> sortKeys;
};

} // namespace orv
