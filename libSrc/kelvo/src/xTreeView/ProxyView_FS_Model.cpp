#include <orv/ProxyView_FS_Model.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QFileSystemModel>

namespace orv {

ProxyView_FS_Model::ProxyView_FS_Model()
    : QSortFilterProxyModel(nullptr)
{
    exclusions.max_load_factor(1.0f);
}

ProxyView_FS_Model::~ProxyView_FS_Model() = default;

void ProxyView_FS_Model::setSourceModel(QAbstractItemModel *model)
{
    if (model_fs)
        disconnect(model_fs, nullptr, this, nullptr);
    forgetAll();
    QSortFilterProxyModel::setSourceModel(model);
    model_fs = qobject_cast<QFileSystemModel *>(model);
    if (model_fs == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("model_fs == NULL"));
    // A cached key belongs to a node of the source model: drop it when the node may go or change.
    connect(model_fs, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &ProxyView_FS_Model::forgetRows);
    connect(model_fs, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                forgetRows(topLeft.parent(), topLeft.row(), bottomRight.row());
            });
    connect(model_fs, &QAbstractItemModel::modelAboutToBeReset, this,
            &ProxyView_FS_Model::forgetAll);
    connect(model_fs, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &ProxyView_FS_Model::forgetAll);
    connect(model_fs, &QFileSystemModel::fileRenamed, this, &ProxyView_FS_Model::forgetAll);
}

QFileInfo ProxyView_FS_Model::fileInfo(const QModelIndex &index) const
{
    return model_fs ? model_fs->fileInfo(mapToSource(index)) : QFileInfo();
}

QModelIndex ProxyView_FS_Model::index(const QString &path, int column) const
{
    if (!model_fs)
        return QModelIndex();
    const QModelIndex source = model_fs->index(path, column);
    // Qt maps an entry of a left-out folder all the same, as a row without a parent: a path has a
    // row only when every folder on its way is shown.
    for (QModelIndex s = source; s.isValid(); s = s.parent()) {
        if (!filterAcceptsRow(s.row(), s.parent()))
            return QModelIndex();
    }
    return mapFromSource(source);
}

QModelIndex ProxyView_FS_Model::indexFromDir(const QString &path) const
{
    return index(path, 0);
}

QString ProxyView_FS_Model::rootPath() const
{
    return model_fs ? model_fs->rootPath() : QString();
}

QModelIndex ProxyView_FS_Model::setRootPath(const QString &path)
{
    if (model_fs == nullptr) {
        Logger::logFormatted<ERROR>("ProxyView_FS_Model::setRootPath, no source model, path '$'",
                                    path);
        return QModelIndex();
    }
    return mapFromSource(model_fs->setRootPath(path));
}

void ProxyView_FS_Model::set_filter(const FileInfoSet &set)
{
    exclusions = set;
    exclusions.max_load_factor(1.0f);
}

void ProxyView_FS_Model::set_black_list(const QStringList &names)
{
    for (const QString &name : names)
        blackList.insert(name.toLower());
}

bool ProxyView_FS_Model::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    if (row < 0 || model_fs == nullptr)
        return QSortFilterProxyModel::filterAcceptsRow(row, parent);
    const QModelIndex child = model_fs->index(row, 0, parent);
    if (!child.isValid())
        return QSortFilterProxyModel::filterAcceptsRow(row, parent);
    const QFileInfo fi = model_fs->fileInfo(child);
    if (flagDirsOnly && !fi.isDir())
        return false;
    if (!exclusions.empty() && exclusions.count(fi) != 0)
        return false;
    // Qt shows an entry asked for by its path before its folder was read, hidden or not.
    if (!model_fs->filter().testFlag(QDir::Hidden) && fi.isHidden())
        return false;
    return QSortFilterProxyModel::filterAcceptsRow(row, parent);
}

const ProxyView_FS_Model::SortKey &ProxyView_FS_Model::sortKey(const QModelIndex &source) const
{
    const void *node = source.internalPointer();
    auto it = sortKeys.find(node);
    if (it == sortKeys.end()) {
        const QFileInfo fi = model_fs->fileInfo(source);
        it = sortKeys.emplace(node, SortKey {fi.fileName().toLower(), fi.isDir()}).first;
    }
    return it->second;
}

void ProxyView_FS_Model::forgetRows(const QModelIndex &parent, int first, int last)
{
    if (sortKeys.empty() || model_fs == nullptr)
        return;
    for (int row = first; row <= last; ++row)
        sortKeys.erase(model_fs->index(row, 0, parent).internalPointer());
}

void ProxyView_FS_Model::forgetAll()
{
    sortKeys.clear();
}

bool ProxyView_FS_Model::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() != 0 || right.column() != 0 || model_fs == nullptr) {
        Logger::logFormatted<ERROR>("ProxyView_FS_Model::lessThan - WHAT ? - should not be here !");
        return QSortFilterProxyModel::lessThan(left, right);
    }
    // The operands are exchanged: a descending sort lists folders first, names ascending.
    // References stay valid while the table grows: its entries are nodes of their own.
    const SortKey &l = sortKey(left);
    const SortKey &r = sortKey(right);
    if (r.dir && !l.dir)
        return true;
    if (l.dir && !r.dir)
        return false;
    return r.lowerName < l.lowerName;
}

} // namespace orv
