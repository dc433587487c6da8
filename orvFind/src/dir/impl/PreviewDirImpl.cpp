#include "dir/impl/PreviewDirImpl.h"

#include "dir/PreviewDirSimple.h"
#include "gui/previews/LimitedPreviewContainer.h"
#include "gui/results/PanThumb.h"
#include "gui/results/PanelThumbs.h"
#include "gui/win/WinFinder.h"

#include <orv/BlockingCalls.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/XLabel.h>
#include <orv/XPanel.h>
#include <orv/XPanelStacked.h>
#include <orv/XSplitter.h>
#include <orv/XStringStream.h>
#include <orv/XTableWidget.h>
#include <orv/XThumb.h>
#include <orv/XTools.h>
#include <orv/XVScrollPanel.h>

#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QTimer>

#include <cstdlib>
#include <utility>

namespace orvFinder {

namespace {

QFileIconProvider &icon_provider()
{
    // Made on first use and kept: icons must not outlive the application object.
    static QFileIconProvider *provider = new QFileIconProvider();
    return *provider;
}

QTableWidgetItem *item_in(orv::XTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table->setItem(row, column, item);
    }
    return item;
}

void set_headers(orv::XTableWidget *table)
{
    table->setHeader(0, orv::xt(QStringLiteral("Name")));
    table->setHeader(1, orv::xt(QStringLiteral("Size")));
    table->setHeader(2, orv::xt(QStringLiteral("Date")));
}

// The whole folder is read: work for the pool, never for the GUI thread.
PreviewDir::Impl::FolderRead read_folder(const QString &path, QDir::Filters filters,
                                         QDir::SortFlags sort)
{
    orv::BlockingCalls::note();
    PreviewDir::Impl::FolderRead read;
    read.entries = QDir(path).entryInfoList(filters, sort);
    // Qt lists a folder it cannot read as empty.
    if (read.entries.isEmpty()) {
        read.refusal = orv::folderRefusal(path);
        read.gone = !read.refusal.isEmpty() && !QFileInfo::exists(path);
    }
    return read;
}

// A block of this size makes the C library merge the small blocks freed so far now, within the
// slice, rather than all of a large table's at once at some later request.
void settle_freed_blocks()
{
    static void *volatile block;
    block = std::malloc(4096);
    std::free(block);
}

} // namespace

PreviewDir::Impl::Impl() = default;

PreviewDir::Impl::~Impl()
{
    reader.drop();
    // A grid that stays (its widget outlives the preview) must not reach this loader.
    if (gridAlive)
        grid->set_loader(nullptr);
    thumbLoader.stop();
}

void PreviewDir::Impl::ini(AbstractPreviewDir *owner)
{
    Q_UNUSED(owner)
    if (panel) {
        orv::Logger::logFormatted<orv::ERROR>("PreviewDir::Impl::ini - already initialized");
        return;
    }
    sortDirections.assign(4, true);
    panel = new orv::XPanel(true);
    panel->setMargins(0, 0, 0, 0);

    viewStack = new orv::XPanelStacked(false);
    table = new orv::XTableWidget();
    table->setObjectName(QStringLiteral("previewDir"));
    viewStack->add(table, true);
    grid = new PanelThumbs();
    viewStack->add(grid, true);
    grid->set_loader(&thumbLoader);
    gridAlive = grid;
    grid->scrollPanel->listenerViewChanged += [this, alive = QPointer<QObject>(&guard)] {
        if (alive)
            on_visible_tiles();
    };

    container = new LimitedPreviewContainer();
    chooser.setName(QStringLiteral("CONTEXT-RIGHT-DIR"));
    container->addStandardPreviews();
    chooser.ini(table, container);
    container->setMargins(0, 0, 0, 0);
    container->setSpacing(0);
    const QPointer<orv::XTableWidget> tableAlive(table);
    container->set_stand_alone_listener([tableAlive](const orv::Preview *preview) {
        if (!tableAlive || !preview)
            return;
        if (auto *win = qobject_cast<WinFinder *>(tableAlive->window()))
            win->open_stand_alone_preview(preview);
    });

    splitter = panel->createSplitter(false, viewStack, container, true);

    table->set_rows_columns(0, 3);
    set_headers(table);
    table->set_row_height_fixed(20);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(22);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves the focus on; the arrows move between the cells.
    table->setTabKeyNavigation(false);

    QObject::connect(table, &QTableWidget::itemSelectionChanged, &guard,
                     [this] { on_selection_changed(); });
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &guard, [this](int row, int) {
        if (const QFileInfo *e = entry(row))
            listenerDoubleClick.fire(*e);
    });
    QObject::connect(table, &QTableWidget::cellEntered, &guard, [this](int row, int) {
        if (const QFileInfo *e = entry(row)) {
            hovered = *e;
            listenerHover.fire(*e);
        }
    });
    table->listenerContextMenuRow += [this, alive = QPointer<QObject>(&guard)](int row) {
        if (!alive)
            return;
        if (const QFileInfo *e = entry(row))
            listenerContextMenu.fire(*e);
    };
    table->listenerSectionClicked += [this, alive = QPointer<QObject>(&guard)](int column) {
        if (alive)
            on_header_clicked(column);
    };

    const bool dark = orv::KernelGUI::isOrvStyleDark();
    table->setStyleSheet(orv::xprintF("QTableView::item:hover {color:$; background-color:$; }",
                                      QColor(dark ? Qt::white : Qt::black).name(),
                                      QColor(dark ? "#005986" : "#D3F1FC").name()));
}

const QFileInfo *PreviewDir::Impl::entry(int row) const
{
    if (row < 0 || row >= entries.size())
        return nullptr;
    return &entries[row];
}

QDir::Filters PreviewDir::Impl::filters() const
{
    QDir::Filters f = QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot;
    if (hiddenFiles)
        f |= QDir::Hidden;
    return f;
}

QDir::SortFlags PreviewDir::Impl::sort_flags() const
{
    QDir::SortFlags s = QDir::SortFlags(sortField) | QDir::DirsFirst | QDir::IgnoreCase;
    if (!sortDirections[size_t(sortColumn)])
        s |= QDir::Reversed;
    return s;
}

bool PreviewDir::Impl::is_thumb_view() const
{
    return viewStack && grid && viewStack->isCurrentWidget(grid);
}

void PreviewDir::Impl::show_view(int view)
{
    if (view == 0)
        viewStack->setCurrentWidget(table);
    else if (view == 1)
        viewStack->setCurrentWidget(grid);
}

void PreviewDir::Impl::setFilepath(WinFinder *win, const QString &path)
{
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDir::Impl::setFilepath, '$'", path);
    directory = path;
    if (!table)
        return;
    // Whatever an earlier folder still delivers is no longer wanted.
    reader.drop();
    reading = false;
    ++fillGeneration;
    fillNext = 0;
    watch(path);

    if (is_thumb_view()) {
        thumbLoader.clear();
        const QPointer<QObject> alive(&guard);
        const QPointer<WinFinder> window(win);
        const unsigned generation = fillGeneration;
        // Only the newest request fills the grid: a later one, or a switch back to the table,
        // has its own reading, which this one's would drop.
        orv::XTools::run_in_gui_thread(
            [this, alive, window, path, generation] {
                if (alive && generation == fillGeneration && is_thumb_view())
                    fill_thumbs(window, path);
            },
            500);
        return;
    }

    // The old entries go on the pool and the old rows in slices: a listing of 100,000 rows
    // takes longer to free than the GUI thread may pause.
    if (!entries.isEmpty()) {
        // Only the pool holds them then, so their last reference goes there.
        auto *old = new QList<QFileInfo>(std::move(entries));
        orv::XThreadPool::start_function_global([old] { delete old; });
    }
    entries.clear();
    pendingSet = false;
    shrink_slice(fillGeneration);
    // A folder that is not there is read all the same: the listing says so.
    const QFileInfo at(path);
    if (path.isEmpty() || (at.exists() && !at.isDir()))
        return;
    show_summary(path);
    reading = true;
    const QDir::Filters f = filters();
    const QDir::SortFlags s = sort_flags();
    reader.run<FolderRead>(
        &guard, [path, f, s] { return read_folder(path, f, s); },
        [this, path](FolderRead read) { on_entries(path, read); });
}

void PreviewDir::Impl::shrink_slice(unsigned generation)
{
    if (generation != fillGeneration || !table)
        return;
    QElapsedTimer clock;
    clock.start();
    const QSignalBlocker block(table);
    int removed = 0;
    while (table->rowCount() > 0 && removed < sliceRows && clock.elapsed() < sliceMs) {
        const int take = std::min(table->rowCount(), 1000);
        table->model()->removeRows(table->rowCount() - take, take);
        removed += take;
        settle_freed_blocks();
    }
    if (table->rowCount() > 0) {
        QTimer::singleShot(1, &guard, [this, generation] { shrink_slice(generation); });
        return;
    }
    if (pendingSet) {
        pendingSet = false;
        on_entries(pendingPath, pendingRead);
        pendingRead = FolderRead();
    }
}

void PreviewDir::Impl::show_summary(const QString &path)
{
    // Straight into the container, not through its chooser: a listing that is refreshed or
    // filled later never takes the place of the preview the user has moved on to.
    if (AbstractPreviewDir *summary = container->previewDirectory()) {
        // It counts the entries the listing shows.
        summary->set_hidden_files(hiddenFiles);
        summary->open_file(QFileInfo(path));
        container->setCurrentWidget(summary->widget_preview());
    }
}

void PreviewDir::Impl::on_entries(const QString &path, const FolderRead &read)
{
    reading = false;
    if (table->rowCount() > 0) {
        // The rows of the folder before are still being freed.
        pendingSet = true;
        pendingPath = path;
        pendingRead = read;
        return;
    }
    entries = read.entries;
    {
        // Rows are added slice by slice with their items.
        const QSignalBlocker block(table);
        table->set_rows_columns(0, 3);
    }
    set_headers(table);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    table->setColumnWidth(1, 140);
    table->setColumnWidth(2, 160);
    fillNext = 0;
    const unsigned generation = ++fillGeneration;
    if (read.refusal.isEmpty())
        QTimer::singleShot(0, &guard, [this, generation] { fill_slice(generation); });
    else
        show_unreadable(path, read);
    const bool direction = sortDirections[size_t(sortColumn)];
    table->set_sort_column(sortColumn, sortColumn == 0 ? direction : !direction);
}

void PreviewDir::Impl::watch(const QString &path)
{
    if (!watcher) {
        watcher = new QFileSystemWatcher(&guard);
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, &guard,
                         [this](const QString &changed) {
                             // Entries that come and go are left to F5: only a folder that has
                             // gone is listed again, to say so.
                             if (changed == directory && !QFileInfo(changed).isDir())
                                 setFilepath(nullptr, directory);
                         });
    }
    const QStringList watched = watcher->directories();
    if (watched.size() == 1 && watched.first() == path)
        return;
    if (!watched.isEmpty())
        watcher->removePaths(watched);
    if (!path.isEmpty() && QFileInfo(path).isDir())
        watcher->addPath(path);
}

void PreviewDir::Impl::show_unreadable(const QString &path, const FolderRead &read)
{
    // A row of no entry: the table's events pass it over, and it cannot be selected.
    const QSignalBlocker block(table);
    table->setRowCount(1);
    QTableWidgetItem *note = item_in(table, 0, 0);
    note->setFlags(Qt::ItemIsEnabled);
    note->setText(read.gone ? orv::Preview::failure_line(path, read.refusal)
                            : orv::Preview::unreadable_text(read.refusal));
    note->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void PreviewDir::Impl::fill_slice(unsigned generation)
{
    if (generation != fillGeneration || !table)
        return;
    // A slice at a time, so that a folder of any size leaves the event loop its turn.
    QElapsedTimer clock;
    clock.start();
    const int end = std::min<int>(entries.size(), fillNext + sliceRows);
    const QSignalBlocker block(table);
    if (table->rowCount() < end)
        table->setRowCount(end);
    for (; fillNext < end; ++fillNext) {
        if ((fillNext & 63) == 0 && clock.elapsed() >= sliceMs)
            break;
        const QFileInfo &e = entries[fillNext];
        QTableWidgetItem *name = item_in(table, fillNext, 0);
        name->setText(e.fileName());
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setIcon(icon_provider().icon(e));
        QTableWidgetItem *size = item_in(table, fillNext, 1);
        size->setText(orv::format1000(e.size()));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QTableWidgetItem *date = item_in(table, fillNext, 2);
        date->setText(e.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm")));
        date->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (table->rowCount() > fillNext)
        table->setRowCount(fillNext);
    table->viewport()->update();
    if (fillNext < entries.size())
        QTimer::singleShot(1, &guard, [this, generation] { fill_slice(generation); });
}

void PreviewDir::Impl::on_selection_changed()
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    const QFileInfo *e = entry(rows.first().row());
    if (!e)
        return;
    const QFileInfo selected = *e;
    chooser.select_file(selected);
    listenerSelect.fire(selected);
}

void PreviewDir::Impl::on_header_clicked(int column)
{
    if (column == sortColumn && column >= 0 && size_t(column) < sortDirections.size())
        sortDirections[size_t(column)] = !sortDirections[size_t(column)];
    if (column < 0 || size_t(column) >= sortDirections.size())
        return;
    sortColumn = column;
    if (column == 0)
        sortField = QDir::Name;
    else if (column == 1)
        sortField = QDir::Size;
    else if (column == 2)
        sortField = QDir::Time;
    setFilepath(nullptr, directory);
    table->viewport()->update();
}

void PreviewDir::Impl::fill_thumbs(WinFinder *win, const QString &path)
{
    // The grid takes its tiles in batches; the folder is read on the pool first.
    const QPointer<WinFinder> window(win);
    const QDir::Filters f = filters();
    reader.run<FolderRead>(
        &guard,
        [path, f] { return read_folder(path, f, QDir::Name | QDir::DirsFirst | QDir::IgnoreCase); },
        [this, window, path](FolderRead read) {
            if (!grid)
                return;
            const QList<QFileInfo> &list = read.entries;
            grid->set_dirs_and_files(window, std::vector<QFileInfo>(list.begin(), list.end()),
                                     unsigned(thumbSize));
            grid->trigger_thumbs_appear_event();
            show_summary(path);
        });
}

void PreviewDir::Impl::on_visible_tiles()
{
    if (!grid)
        return;
    const std::vector<PanThumb *> tiles = grid->visible_tiles();
    orv::Logger::logFormatted<orv::DEBUG>("scroll contents, ar:$", tiles.size());
    const QPointer<QObject> alive(&guard);
    for (PanThumb *tile : tiles) {
        thumbLoader.add(tile);
        const QFileInfo file(tile->thumb->get_file());
        tile->labelGlass->listenerMousePress = [this, alive, file](const orv::XMouseEvent &) {
            if (!alive)
                return;
            chooser.select_file(file);
            listenerSelect.fire(file);
        };
        tile->labelGlass->listenerMouseDoubleClick = [this, alive, file](const orv::XMouseEvent &) {
            if (alive)
                listenerDoubleClick.fire(file);
        };
    }
    thumbLoader.start();
}

} // namespace orvFinder
