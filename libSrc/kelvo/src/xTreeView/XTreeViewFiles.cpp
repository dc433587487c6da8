/*
 * Shows the file system as a tree and turns row events into QFileInfo events. modelFs reads the
 * disk and proxy sits between it and the view, so an index from the view is a proxy index and must
 * pass mapToSource before modelFs can use it. Mouse, hover and selection events go through
 * forward, which passes on existing files only. Choices made by code go through openDir_sel_File,
 * which opens the ancestors and scrolls later. Folders load in the background, so keptInSight
 * holds the chosen path and keepInSight scrolls back to it until the user takes over.
 */
#include <orv/XTreeViewFiles.h>

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <vector>

namespace orv {

namespace {
// All folders and files without the dot entries; hidden entries (dot files) add QDir::Hidden.
constexpr int kFilterVisible = 0x6402;
} // namespace

XTreeViewFiles::XTreeViewFiles()
    : XTreeView(nullptr)
{
    modelFs.setFilter(QDir::Filters(kFilterVisible | QDir::Hidden));
    proxy.setDynamicSortFilter(true);
    proxy.setSourceModel(&modelFs);
    // Must come before the connections to selectionModel() below: the view gets its selection
    // model here, and a later setModel would give it another one without them.
    setModel(&proxy);
    // The view's root index stays invalid: the tree starts at the file-system root.
    modelFs.setRootPath(QStringLiteral("/"));

    listenerClicked += [this](const QModelIndex &index) {
        forward(index, listenerClickedFile, "XTreeViewFiles::XTreeViewFiles, click");
    };
    listenerPressed += [this](const QModelIndex &index) {
        Logger::logFormatted<DEBUG>("XTreeViewFiles::XTreeViewFiles - mouse press");
        forward(index, listenerPressedFile, "XTreeViewFiles::XTreeViewFiles, pressed");
        if (XTools::is_modifier_control()) {
            // A Control-press drags the row's file out of the tree.
            if (index.isValid())
                XTools::drop_file(this, fileFromModelIndex(index));
            // Cleared after the drag, so that a later press is not taken for a Control-press on
            // the strength of this one.
            XTools::set_modifier(0);
        }
    };
    listenerDoubleClicked += [this](const QModelIndex &index) {
        forward(index, listenerDoubleClickedFile, "XTreeViewFiles::XTreeViewFiles, doubleClick");
    };
    listenerEntered += [this](const QModelIndex &index) {
        hoveredIndex = index;
        // hoveredFile changes only when the row's file exists and may lag behind hoveredIndex;
        // drawRow uses the index, current_hoover the file.
        if (forward(index, listenerEnteredFile, "XTreeViewFiles::XTreeViewFiles, entered"))
            hoveredFile = fileFromModelIndex(index);
    };
    listenerContextMenu += [this](const QModelIndex &index) {
        forward(index, listenerContextMenuFile, "XTreeViewFiles::XTreeViewFiles, context menu");
    };
    listenerExpanded += [this](const QModelIndex &index) {
        forward(index, listenerExpandedFile, "XTreeViewFiles::XTreeViewFiles, expanded");
    };
    listenerEnterLeave += [this](bool entered) {
        if (!entered) {
            hoveredIndex = QModelIndex();
            viewport()->update();
        }
    };

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &) {
                // Holds only what this change added, so a pure deselection ends here. A selected
                // row brings one index per column, all for the same file, and the first stands for
                // them.
                const QModelIndexList list = selected.indexes();
                if (list.isEmpty() || !list.first().isValid())
                    return;
                forward(list.first(), listenerSelectedFile,
                        "XTreeViewFiles::XTreeViewFiles, SELECTION EVENT");
            });
    setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(&modelFs, &QFileSystemModel::rootPathChanged, this,
            [this](const QString &path) { listenerRootPathChanged.fire(path); });
    connect(&modelFs, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        keepInSight(path);
        listenerDirectoryLoaded.fire(path);
    });
    // The folders are read after the choice: rows come in above the chosen one and push it out of
    // sight, until the user takes over.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int) { keptInSight.clear(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // openDir_sel_File stores the new path before it moves the cursor, so its own move
                // is compared with the new path, not the previous one.
                if (fileFromModelIndex(current).absoluteFilePath() != keptInSight)
                    keptInSight.clear();
            });
}

// Runs after each folder load and acts only if the loaded path is a prefix of the kept one: with
// /home/ann/x.txt kept, loading /home or /home/ann scrolls, loading /var does not. The index is
// looked up afresh, as the load may have moved the row.
void XTreeViewFiles::keepInSight(const QString &loaded)
{
    if (keptInSight.isEmpty() || !keptInSight.startsWith(loaded))
        return;
    const QModelIndex index = proxy.index(keptInSight, 0);
    if (index.isValid())
        scrollTo(index, QAbstractItemView::EnsureVisible);
}

void XTreeViewFiles::focusInEvent(QFocusEvent *event)
{
    XTreeView::focusInEvent(event);
    // Reached by the keyboard, the tree shows where its cursor is; a click goes to its own row.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason) {
        const QModelIndex current = currentIndex();
        // A row that is only partly inside the viewport counts as out of sight too.
        if (current.isValid() && !viewport()->rect().contains(visualRect(current)))
            scrollTo(current, QAbstractItemView::EnsureVisible);
    }
}

XTreeViewFiles::~XTreeViewFiles()
{
    // The view lets go of the proxy before the members die.
    QTreeView::setModel(nullptr);
}

void XTreeViewFiles::setModel(QAbstractItemModel *model)
{
    Logger::logFormatted<DEBUG>("XTreeViewFiles::setModel");
    QTreeView::setModel(model);
}

// Takes a proxy index and returns true only if the listeners were fired. A row whose file is gone
// from the disk may still be in the model, hence the test for existence.
bool XTreeViewFiles::forward(const QModelIndex &index, FileListener &list, const char *text)
{
    if (!index.isValid())
        return false;
    const QFileInfo fi = modelFs.fileInfo(proxy.mapToSource(index));
    if (!fi.exists())
        return false;
    list.fire(fi);
    if (flagDebug.load())
        Logger::logFormatted<DEBUG>("$, $", QString::fromLatin1(text), fi.absoluteFilePath());
    return true;
}

// The walk goes up from the cursor, so it also finds a cursor deep below the removed rows: if rows
// 2 to 4 go and the cursor is two levels under row 3, the second step up matches.
void XTreeViewFiles::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // A folder removed under the cursor leaves the cursor on the folder above it, chosen by
    // nobody: the view would select the next row, and the window would show that one unasked.
    for (QModelIndex i = currentIndex(); i.isValid(); i = i.parent())
        if (i.parent() == parent && i.row() >= start && i.row() <= end) {
            // NoUpdate moves the cursor alone and selects nothing, so listenerSelectedFile does
            // not hear of the parent.
            selectionModel()->setCurrentIndex(parent, QItemSelectionModel::NoUpdate);
            break;
        }
    XTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void XTreeViewFiles::openDir(const QString &path)
{
    openDir_sel_File(path, false, true);
}

void XTreeViewFiles::selectFile(const QString &path, bool expand)
{
    openDir_sel_File(path, true, expand);
}

void XTreeViewFiles::selectFile(const QFileInfo &file, bool expand)
{
    openDir_sel_File(file.absoluteFilePath(), true, expand);
}

// Common path of openDir and selectFile. An empty, missing or unmapped path is logged and leaves
// the tree as it was. Without select, cursor, selection and keptInSight stay untouched and only
// the delayed scroll follows.
void XTreeViewFiles::openDir_sel_File(const QString &path, bool select, bool expand)
{
    Logger::logFormatted<DEBUG>("XTreeViewFiles::openDir_sel_File, <<<$>> ", path);
    if (path.isEmpty()) {
        Logger::logFormatted<ERROR>("XTreeViewFiles::openDir_sel_File, strFile <> empty");
        return;
    }
    const QFileInfo fi(path);
    if (!fi.exists()) {
        Logger::logFormatted<ERROR>("XTreeViewFiles::openDir_sel_File, <<<$>>> does not exist!",
                                    path);
        return;
    }
    QString target = path;
    if (isDirOnly() && !fi.isDir()) {
        target = getDirPath(path);
        Logger::logFormatted<DEBUG>("XTreeViewFiles::openDir_sel_File, open dir <<<$>>> !", path);
    }
    QModelIndex index = proxy.index(target, 0);
    if (!index.isValid()) {
        Logger::logFormatted<ERROR>("XTreeViewFiles::openDir_sel_File, <<<$>> not valid", target);
        return;
    }
    // Collected from the target upwards and expanded in reverse, so that each parent is open
    // before its child. For /home/ann/x.txt the order is /, home, ann, then x.txt. With expand
    // false the target itself is skipped, which does not collapse it if it is already open.
    std::vector<QModelIndex> chain;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        chain.push_back(i);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (*it == index && !expand)
            continue;
        QTreeView::expand(*it);
    }
    // Expanding can make the model load and re-sort rows, so the index from before the loop is not
    // reused.
    index = proxy.index(target, 0);
    if (index.isValid() && selectionModel()) {
        // The keyboard's cursor goes with the selection: the next arrow key moves from there.
        if (select) {
            keptInSight = QFileInfo(target).absoluteFilePath();
            selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        async_scrollToPath(target, 50);
    }
}

void XTreeViewFiles::async_scrollToPath(const QString &path, uint64_t ms)
{
    if (path.isEmpty()) {
        Logger::logFormatted<ERROR>("XTreeViewFiles::async_scrollToPath, dir == ''");
        return;
    }
    // Path and guarded pointer are captured instead of an index and this: rows can move during the
    // delay, and the view can be destroyed before the call runs.
    QPointer<XTreeViewFiles> self(this);
    XTools::run_in_gui_thread(
        [self, path]() {
            if (!self)
                return;
            const QModelIndex index = self->proxy.index(path, 0);
            if (index.isValid())
                self->scrollTo(index, QAbstractItemView::EnsureVisible);
            else
                Logger::logFormatted<DEBUG>(
                    "XTreeViewFiles::async_scrollToPath, <<<$>>>, mi not valid", path);
        },
        unsigned(ms));
}

QModelIndex XTreeViewFiles::selected_ModelIndex() const
{
    const QItemSelectionModel *sel = selectionModel();
    if (sel == nullptr)
        return QModelIndex();
    const QModelIndexList list = sel->selectedIndexes();
    return list.isEmpty() ? QModelIndex() : list.first();
}

QFileInfo XTreeViewFiles::selectedFile() const
{
    Logger::logFormatted<DEBUG>("XTreeViewFiles::selectedFile");
    const QModelIndex index = selected_ModelIndex();
    if (!index.isValid()) {
        Logger::logFormatted<DEBUG>("XTreeViewFiles::selectedFile, 1");
        return QFileInfo();
    }
    const QFileInfo fi = fileFromModelIndex(index);
    Logger::logFormatted<DEBUG>("XTreeViewFiles::selectedFile, <<<$>>>", fi.absoluteFilePath());
    Logger::logFormatted<DEBUG>("XTreeViewFiles::selectedFile, rp<<<$>>>", rootPath());
    return fi;
}

// Picks the first child of the first top-level row, not that row itself, and counts from the
// model's top whatever root index the view shows. If that row has no children loaded yet, nothing
// is selected. Unlike openDir_sel_File, select leaves the keyboard's cursor where it is.
void XTreeViewFiles::selectFirstFile()
{
    Logger::logFormatted<DEBUG>("XTreeViewFiles::selectFirstFile");
    const QAbstractItemModel *m = model();
    if (m == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("m == NULL"));
    Logger::logFormatted<DEBUG>("XTreeViewFiles::selectFirstFile, row count:$, column count:$",
                                m->rowCount(), m->columnCount());
    const QModelIndex first = m->index(0, 0, QModelIndex());
    if (!first.isValid()) {
        Logger::logFormatted<DEBUG>("XTreeViewFiles::selectFirstFile, a");
        return;
    }
    if (m->rowCount(first) < 1)
        return;
    const QModelIndex child = m->index(0, 0, first);
    if (child.isValid() && selectionModel()) {
        Logger::logFormatted<DEBUG>("XTreeViewFiles::selectFirstFile - sel");
        selectionModel()->select(child,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void XTreeViewFiles::set_root_path(const QString &path)
{
    Logger::logFormatted<DEBUG>("XTreeViewFiles::set_root_path, path '$'", path);
    // For a real folder, modelFs emits rootPathChanged when its root changes, and the
    // constructor's connection informs the listeners. For "/" or an empty path modelFs is not
    // called and emits nothing, so the listeners are fired by hand after 500 ms.
    if (!path.isEmpty() && path != QLatin1String("/")) {
        flagRoot.store(false);
        setRootIndex(proxy.mapFromSource(modelFs.setRootPath(path)));
        return;
    }
    flagRoot.store(true);
    setRootIndex(QModelIndex());
    QPointer<XTreeViewFiles> self(this);
    XTools::run_in_gui_thread(
        [self]() {
            if (self)
                self->listenerRootPathChanged.fire(QStringLiteral("/"));
        },
        500);
}

QString XTreeViewFiles::rootPath() const
{
    return modelFs.rootPath();
}

// Rebuilds the whole filter from kFilterVisible, so any other flag set on modelFs would be lost.
// Hidden entries are shown from construction until this is called with false.
void XTreeViewFiles::set_hidden_files(bool show)
{
    int filter = kFilterVisible;
    if (show)
        filter |= QDir::Hidden;
    modelFs.setFilter(QDir::Filters(filter));
}

bool XTreeViewFiles::is_hidden_files() const
{
    return modelFs.filter().testFlag(QDir::Hidden);
}

void XTreeViewFiles::set_read_only()
{
    modelFs.setReadOnly(true);
}

bool XTreeViewFiles::is_read_only() const
{
    return modelFs.isReadOnly();
}

void XTreeViewFiles::showHeaderDetails(bool show)
{
    // Hiding all three first gives both cases the same start: column 2 stays hidden even with
    // details on, and without them only column 0 remains.
    hideHeaderFields({1, 2, 3});
    if (!show) {
        header()->hide();
        return;
    }
    showHeaderFields({1, 3});
    header()->show();
}

bool XTreeViewFiles::isShowHeaderDetails() const
{
    // isHidden reports an explicit hide, so the answer is right even before the window is shown,
    // when isVisible would be false.
    return header() && !header()->isHidden();
}

void XTreeViewFiles::saveStates(XNode *node)
{
    if (node == nullptr)
        return;
    XNode *child = node->getCreateNode(QStringLiteral("Header"), QString(), nullptr);
    if (!child)
        return;
    // The width of the rows shown now is no setting.
    release_tree_width();
    child->setQByteArray(QStringLiteral("headerState"), header()->saveState());
    fit_tree_width();
}

void XTreeViewFiles::restoreStates(XNode *node)
{
    if (node == nullptr)
        return;
    XNode *child = node->getCreateNode(QStringLiteral("Header"), QString(), nullptr);
    // Without a saved state the header keeps its present layout. The state also carries which
    // columns are hidden, so it can override an earlier showHeaderDetails.
    if (child && child->hasAttribute(QStringLiteral("headerState")))
        header()->restoreState(child->getQByteArray(QStringLiteral("headerState")));
}

QFileInfo XTreeViewFiles::current_hoover() const
{
    // hoveredFile is not cleared when the mouse leaves, so the cursor's position decides whether
    // it still counts.
    return XTools::is_cursor_inside_widget(this) ? hoveredFile : QFileInfo();
}

QFileInfo XTreeViewFiles::fileFromModelIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return QFileInfo();
    return modelFs.fileInfo(proxy.mapToSource(index));
}

bool XTreeViewFiles::isValidPath(const QString &path) const
{
    return !path.isEmpty() && indexFromDir(path).isValid();
}

void XTreeViewFiles::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The row is painted first and the tint laid over it, so an opaque colorHover would cover the
    // text and icons.
    QTreeView::drawRow(painter, option, index);
    if (!XTools::isOrvStyleDark() && hoveredIndex.isValid() && index == hoveredIndex)
        painter->fillRect(option.rect, colorHover);
}

} // namespace orv
