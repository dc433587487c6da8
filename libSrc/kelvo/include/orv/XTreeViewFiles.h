#pragma once

#include <orv/ProxyView_FS_Model.h>
#include <orv/XTreeView.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QModelIndex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace orv {

class XNode;

// The folder tree: a tree over the local file system, folders first and names without regard to
// case, whose events hand over the QFileInfo of the row (only while that file exists).
class ORV_KELVO_EXPORT XTreeViewFiles : public XTreeView
{
    Q_OBJECT

public:
    using FileListener = XEventListener<std::function<void(const QFileInfo &)>>;
    using PathListener = XEventListener<std::function<void(const QString &)>>;

    XTreeViewFiles();
    ~XTreeViewFiles() override;

    FileListener listenerSelectedFile;
    FileListener listenerClickedFile;
    FileListener listenerPressedFile;
    FileListener listenerDoubleClickedFile;
    FileListener listenerEnteredFile;
    FileListener listenerContextMenuFile;
    FileListener listenerExpandedFile;
    PathListener listenerRootPathChanged;
    PathListener listenerDirectoryLoaded;

    // Expands the folder and its ancestors and scrolls to it; the selection stays.
    void openDir(const QString &path);
    void selectFile(const QString &path, bool expand);
    void selectFile(const QFileInfo &file, bool expand);
    // Scrolls the path's row into view on the GUI thread after ms; callable from any thread.
    void async_scrollToPath(const QString &path, uint64_t ms);
    QFileInfo selectedFile() const;
    QModelIndex selected_ModelIndex() const;
    void selectFirstFile();
    // "/" or an empty path shows the whole file system; any other folder shows only its contents.
    void set_root_path(const QString &path);
    QString rootPath() const;
    bool is_root_path() const { return flagRoot.load(); }
    // Takes effect at the next invalidateModel.
    void setDirOnly(bool on) { proxy.flagDirsOnly = on; }
    bool isDirOnly() const { return proxy.flagDirsOnly; }
    void set_filter(const FileInfoSet &exclusions) { proxy.set_filter(exclusions); }
    void remove_filter() { proxy.set_filter(FileInfoSet()); }
    // The folders it leaves out: for a search, which leaves them out too.
    const FileInfoSet &get_filter() const { return proxy.get_filter(); }
    // Filters and sort run again.
    void invalidateModel() { proxy.invalidate(); }
    // Hidden entries are the dot files.
    void set_hidden_files(bool show);
    bool is_hidden_files() const;
    void set_read_only();
    bool is_read_only() const;
    // The header with the size and date columns, or no header.
    void showHeaderDetails(bool show);
    bool isShowHeaderDetails() const;
    // The header layout in the node's child "Header".
    void saveStates(XNode *node);
    void restoreStates(XNode *node);
    // The hovered file while the cursor is inside the view.
    QFileInfo current_hoover() const;
    QFileInfo fileFromModelIndex(const QModelIndex &index) const;
    QModelIndex indexFromDir(const QString &path) const { return proxy.index(path, 0); }
    bool isValidPath(const QString &path) const;
    QFileSystemModel &get_model_FS() { return modelFs; }
    ProxyView_FS_Model &get_proxy() { return proxy; }
    void setDebug(bool on) { flagDebug.store(on); }
    bool isDebug() const { return flagDebug.load(); }

protected:
    void openDir_sel_File(const QString &path, bool select, bool expand);
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void setModel(QAbstractItemModel *model) override;
    // Fires the list with the row's file when the index is valid and the file exists.
    bool forward(const QModelIndex &index, FileListener &list, const char *text);
    // Scrolls the chosen folder's row back into sight when a folder above it was read.
    void keepInSight(const QString &loaded);

    std::atomic<bool> flagDebug {false};
    std::atomic<bool> flagRoot {true};
    QFileSystemModel modelFs;
    ProxyView_FS_Model proxy;
    QColor colorHover {120, 120, 120, 50};
    QModelIndex hoveredIndex;
    QFileInfo hoveredFile;
    // The folder chosen by a program's call, kept in sight until the user moves or scrolls.
    QString keptInSight;
};

} // namespace orv
