/*
 * Shows a long list of files as a scrolling grid in which a cell's place follows from its index,
 * so tile widgets can come and go freely. A fill, a scroll or a resize runs relayout, which
 * retires tiles far from the view and starts make turns that fill the empty slots near it.
 * slotTiles runs parallel to fileList and holds nullptr where no tile exists. Retired tiles wait
 * until the loader is idle, then are deleted a few per event loop turn. fillGeneration tells a
 * queued make turn that a newer fill has replaced its own.
 */
#include "gui/results/PanelThumbs.h"

#include "dir/PreviewDir.h"
#include "gui/results/PanThumb.h"
#include "gui/results/ThumbLoader.h"
#include "gui/win/WinFinder.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XDirInfo.h>
#include <orv/XElidedLabel.h>
#include <orv/XLabel.h>
#include <orv/XScrollArea.h>
#include <orv/XStringStream.h>
#include <orv/XThumb.h>
#include <orv/XTools.h>
#include <orv/XVScrollPanel.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace orvFinder {

PanelThumbs::PanelThumbs()
    : XPanel(Qt::Vertical)
{
    scrollPanel = new orv::XVScrollPanel;
    scrollPanel->setBetweenEvents(500);
    add(scrollPanel, true);
    // Tiles are children placed by the grid itself, never by a layout.
    panelFlow = scrollPanel->panelChildren();
    connect(scrollPanel->scroll_area()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { relayout(); });
    scrollPanel->listenerWidgetResize += [this](const orv::XResizeEvent &) {
        relayout();
    };
}

PanelThumbs::~PanelThumbs() = default;

void PanelThumbs::set_dir(WinFinder *win, const QString &folder, unsigned width)
{
    set_dirs_and_files(win, orv::XDirInfo::get_flat_directory_info(folder), width);
}

// The order matters: the loader is emptied and stopped, the old tiles retire, then the new list
// goes in and its first batch is made before the call returns.
void PanelThumbs::set_dirs_and_files(WinFinder *win, const std::vector<QFileInfo> &files,
                                     unsigned width)
{
    // The old tiles leave the grid now and are deleted once no job can reach them.
    if (thumbLoader) {
        thumbLoader->clear();
        thumbLoader->stop();
    }
    for (PanThumb *tile : slotTiles) {
        if (tile)
            retire(tile);
    }
    slotTiles.clear();

    orv::Logger::logFormatted<orv::DEBUG>("PanelThumbs::set_dirs_and_files, ar:$, width/thumb:$",
                                          files.size(), width);
    if (!win)
        orv::Logger::logFormatted<orv::DEBUG>("NO WINFINDER");
    // List and slots must match in size before the scroll bar is reset, because its valueChanged
    // signal runs relayout at once.
    fileList = files;
    slotTiles.assign(fileList.size(), nullptr);
    fillWidth = width;
    fillWin = win;
    placedColumns = 0;
    scrollPanel->scroll_area()->verticalScrollBar()->setValue(0);
    // A turn the scroll may have queued belongs to no fill any more.
    ++fillGeneration;
    turnPending = false;
    relayout(true);
}

// The caller clears the tile's slot. Without a loader the tile goes to the deletion turns at once;
// otherwise it waits for whenIdle, as a running job may still hold its pointer.
void PanelThumbs::retire(PanThumb *tile)
{
    tile->hide();
    retiredWaiting.emplace_back(tile);
    if (!thumbLoader) {
        releaseRetired();
        return;
    }
    thumbLoader->remove(tile);
    if (idleAsked)
        return;
    // Set before whenIdle, which calls back immediately when no run is under way; releaseRetired
    // then clears the flag again. One request serves the tiles that retire until it fires.
    idleAsked = true;
    const QPointer<PanelThumbs> self(this);
    thumbLoader->whenIdle([self] {
        if (self)
            self->releaseRetired();
    });
}

void PanelThumbs::releaseRetired()
{
    idleAsked = false;
    retiredDeletable.insert(retiredDeletable.end(), retiredWaiting.begin(), retiredWaiting.end());
    retiredWaiting.clear();
    deleteSome();
}

// deletedThisTurn is reset only by the queued turn, so several calls within one turn share the
// limit. With 25 tiles the turns take 10, 10 and 5, and a fourth finds none and ends the chain.
void PanelThumbs::deleteSome()
{
    // A page of tiles deleted at once would hold the GUI thread: a few per turn.
    while (!retiredDeletable.empty() && deletedThisTurn < deletesPerTurn) {
        const QPointer<PanThumb> tile = retiredDeletable.front();
        retiredDeletable.pop_front();
        if (tile) {
            tile->deleteLater();
            ++deletedThisTurn;
        }
    }
    if (deleteTurnQueued || deletedThisTurn == 0)
        return;
    deleteTurnQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            deleteTurnQueued = false;
            deletedThisTurn = 0;
            deleteSome();
        },
        Qt::QueuedConnection);
}

// A width of 100 gives cells of 104 by 154 pixels, gap and name included.
QSize PanelThumbs::cell_size() const
{
    const int side = int(std::max(1u, fillWidth));
    return {side + cellGap, side + labelHeight + cellGap};
}

// A viewport 800 wide holds 800 / 104 = 7 such cells; one narrower than a cell still gets one
// column, so callers can divide by the result.
int PanelThumbs::columns() const
{
    const int width = scrollPanel->scroll_area()->viewport()->width();
    return std::max(1, width / cell_size().width());
}

// Returns false for an empty list and leaves first and last untouched. With 20 files in 7 columns
// there are (20 + 6) / 7 = 3 rows; scrolled to 200 in a view 400 high with cells 154 high, first
// is 200 / 154 = 1 and last is 599 / 154 = 3, capped to row 2.
bool PanelThumbs::viewRows(int &first, int &last) const
{
    if (fileList.empty())
        return false;
    const QSize cell = cell_size();
    const int cols = columns();
    const int rows = int((fileList.size() + size_t(cols) - 1) / size_t(cols));
    const int top = scrollPanel->scroll_area()->verticalScrollBar()->value();
    const int height = std::max(1, scrollPanel->scroll_area()->viewport()->height());
    first = std::min(rows - 1, top / cell.height());
    last = std::min(rows - 1, (top + height - 1) / cell.height());
    return true;
}

PanThumb *PanelThumbs::makeTile(size_t index)
{
    const QFileInfo &file = fileList[index];
    auto *tile = new PanThumb;
    if (!tile)
        ::nullPointerHandling("orvFind/src/gui/results/PanelThumbs", __LINE__,
                              QStringLiteral("component == NULL"));
    tile->setParent(panelFlow);
    const int side = int(fillWidth);
    tile->set_file(file, QSize(side, side));
    const QPointer<PanThumb> guarded(tile);
    // The callback can outlive the tile, hence the guarded pointer. A 640 by 480 picture a.png is
    // labelled 640x480 with the name below; directories keep the label they have.
    tile->thumb->listenerLoaded = [guarded] {
        if (!guarded)
            return;
        guarded->thumb->update();
        if (guarded->is_directory())
            return;
        const QSize real = guarded->thumb->get_real_size();
        // A picture that could not be read has no size to tell.
        if (real.isEmpty()) {
            guarded->labelName->setString(guarded->file().fileName());
            return;
        }
        guarded->labelName->setString(
            orv::xprintF("$x$\n$", real.width(), real.height(), guarded->file().fileName()));
    };
    if (fillWin) {
        const QPointer<WinFinder> win(fillWin);
        // A copy, because file refers into fileList, which the next fill replaces.
        const QFileInfo info = file;
        tile->labelGlass->listenerContextPress = [win, info](const orv::XMouseEvent &) {
            orv::Logger::logFormatted<orv::DEBUG>(
                "PanelThumbs::set_dirs_and_files - context, ......");
            // The grid is the folder listing's: its chooser shows what the menu's programs print.
            if (win)
                win->on_contextMenu_rightSide(info, win->current_preview_dir());
        };
    }
    slotTiles[index] = tile;
    return tile;
}

// An existing tile is only placed again, which relayout uses when the column count changes. With
// 104 by 154 cells in 7 columns, index 10 lands in column 3 of row 1, at x 312 and y 154. A tile
// made far from the view is retired by the next relayout.
PanThumb *PanelThumbs::tile_at(size_t index)
{
    if (index >= slotTiles.size())
        return nullptr;
    PanThumb *tile = slotTiles[index];
    const bool made = !tile;
    if (made)
        tile = makeTile(index);
    const QSize cell = cell_size();
    const int cols = columns();
    const int side = int(fillWidth);
    tile->setGeometry(int(index % size_t(cols)) * cell.width(),
                      int(index / size_t(cols)) * cell.height(), side, side + labelHeight);
    if (made || tile->isHidden())
        tile->show();
    return tile;
}

size_t PanelThumbs::made_count() const
{
    return size_t(std::count_if(slotTiles.begin(), slotTiles.end(),
                                [](const PanThumb *t) { return t != nullptr; }));
}

void PanelThumbs::relayout(bool now)
{
    const QSize cell = cell_size();
    const int cols = columns();
    const int rows = int((fileList.size() + size_t(cols) - 1) / size_t(cols));
    const int height = rows * cell.height();
    // Equal minimum and maximum pin the panel to the height of all rows, so the scroll bar spans
    // files that have no tile yet.
    if (panelFlow->minimumHeight() != height) {
        panelFlow->setMinimumHeight(height);
        panelFlow->setMaximumHeight(std::max(height, 1));
    }
    int first = 0;
    int last = 0;
    if (!viewRows(first, last))
        return;
    // One view's worth of rows on each side stays made, so a short scroll makes nothing.
    const int margin = last - first + 1;
    // Rows 10 to 12 in view give a margin of 3, so rows 7 to 15 stay; in 7 columns that is index
    // 49 up to, but not including, 112.
    const size_t keepFrom = size_t(std::max(0, first - margin)) * size_t(cols);
    const size_t keepTo = std::min(fileList.size(), size_t(last + margin + 1) * size_t(cols));
    const bool moved = cols != placedColumns;
    placedColumns = cols;
    for (size_t i = 0; i < slotTiles.size(); ++i) {
        PanThumb *tile = slotTiles[i];
        if (!tile)
            continue;
        if (i < keepFrom || i >= keepTo) {
            slotTiles[i] = nullptr;
            retire(tile);
        } else if (moved) {
            tile_at(i);
        }
    }
    if (now && !turnPending) {
        turnPending = true;
        makeTurn(fillGeneration);
        return;
    }
    queueMakeTurn();
}

// However many scroll events arrive, one turn is queued; it reads the view when it runs, so it
// fills the place scrolled to last.
void PanelThumbs::queueMakeTurn()
{
    if (turnPending)
        return;
    // Not now: a scroll or resize returns at once, the tiles come in the next turns.
    turnPending = true;
    const unsigned generation = fillGeneration;
    QMetaObject::invokeMethod(
        this, [this, generation] { makeTurn(generation); }, Qt::QueuedConnection);
}

void PanelThumbs::makeTurn(unsigned generation)
{
    // Checked before turnPending is cleared, since the flag now belongs to the newer fill's turn.
    if (generation != fillGeneration)
        return; // a newer fill took over
    turnPending = false;
    int first = 0;
    int last = 0;
    if (!viewRows(first, last))
        return;
    const int cols = columns();
    const int margin = last - first + 1;
    // The rows in view first, then the margin below and above.
    const size_t viewFrom = size_t(first) * size_t(cols);
    const size_t viewTo = std::min(fileList.size(), size_t(last + 1) * size_t(cols));
    const size_t keepFrom = size_t(std::max(0, first - margin)) * size_t(cols);
    const size_t keepTo = std::min(fileList.size(), size_t(last + margin + 1) * size_t(cols));
    QElapsedTimer clock;
    clock.start();
    int made = 0;
    bool more = false;
    auto walk = [&](size_t from, size_t to) {
        for (size_t i = from; i < to && !more; ++i) {
            if (slotTiles[i])
                continue;
            // The first missing tile is made whatever the clock says, so a turn makes progress
            // even when a single tile costs more than the budget.
            if (made >= batchSize || (made > 0 && clock.elapsed() >= makeBudgetMs)) {
                more = true;
                return;
            }
            tile_at(i);
            ++made;
        }
    };
    walk(viewFrom, viewTo);
    walk(viewTo, keepTo);
    walk(keepFrom, viewFrom);
    // The next step after the event loop has had its turn.
    if (more)
        queueMakeTurn();
}

std::vector<PanThumb *> PanelThumbs::visible_tiles()
{
    std::vector<PanThumb *> out;
    const QRect seen = panelFlow->visibleRegion().boundingRect();
    if (seen.isEmpty() || fileList.empty())
        return out;
    const QSize cell = cell_size();
    const int cols = columns();
    const int side = int(fillWidth);
    const int firstRow = std::max(0, seen.top() / cell.height());
    const int lastRow = seen.bottom() / cell.height();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = 0; col < cols; ++col) {
            const size_t index = size_t(row) * size_t(cols) + size_t(col);
            if (index >= fileList.size())
                return out;
            // The gap is left out of the place, so a cell showing nothing but its gap does not
            // count as in view.
            const QRect place(col * cell.width(), row * cell.height(), side, side + labelHeight);
            if (place.intersects(seen))
                out.push_back(tile_at(index));
        }
    }
    return out;
}

void PanelThumbs::trigger_thumbs_appear_event()
{
    orv::Logger::logFormatted<orv::DEBUG>("PanelThumbs::trigger_thumbs_appear_event");
    const QPointer<orv::XVScrollPanel> pane(scrollPanel);
    orv::XTools::run_in_gui_thread(
        [pane] {
            if (pane)
                pane->listenerViewChanged.fire();
        },
        100);
}

} // namespace orvFinder
