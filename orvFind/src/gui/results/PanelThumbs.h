#pragma once

#include <orv/XPanel.h>

#include <QFileInfo>
#include <QPointer>
#include <QString>

#include <deque>
#include <vector>

namespace orv {
class XVScrollPanel;
}

namespace orvFinder {

class PanThumb;
class ThumbLoader;
class WinFinder;

// The thumbnail grid: a vertically scrolling grid of cells of one size, one per file. Tile widgets
// exist only for the rows near the view; they are made in small steps on the GUI thread as the
// view moves. The grid starts no loading itself.
class PanelThumbs : public orv::XPanel
{
    Q_OBJECT

public:
    // Tiles made in one turn of the event loop at most, and the time a turn may spend on them.
    static constexpr int batchSize = 50;
    static constexpr int makeBudgetMs = 4;
    // Retired tiles handed to deleteLater in one turn at most.
    static constexpr int deletesPerTurn = 10;
    // Space between cells, in pixels.
    static constexpr int cellGap = 4;
    // Height of the name under the thumbnail.
    static constexpr int labelHeight = 50;

    PanelThumbs();
    ~PanelThumbs() override;

    void set_dir(WinFinder *win, const QString &folder, unsigned width);
    void set_dirs_and_files(WinFinder *win, const std::vector<QFileInfo> &files, unsigned width);
    void trigger_thumbs_appear_event();

    // A loader that works on these tiles: a refill stops it and deletes the old tiles only once
    // it is idle; tiles that leave the rows near the view go the same way.
    void set_loader(ThumbLoader *loader) { thumbLoader = loader; }
    // The files of the last fill, in order: one cell each.
    const std::vector<QFileInfo> &files() const { return fileList; }
    size_t count() const { return fileList.size(); }
    // The tile of a cell, made and placed now if it does not exist (nullptr past the end).
    PanThumb *tile_at(size_t index);
    // The tile widgets that exist now.
    size_t made_count() const;
    // The tiles in view, made now where missing.
    std::vector<PanThumb *> visible_tiles();
    // True while tiles for the rows near the view are still being made.
    bool is_filling() const { return turnPending; }
    // Tiles out of the grid that are not yet handed to deleteLater.
    size_t retired_count() const { return retiredWaiting.size() + retiredDeletable.size(); }

    int columns() const;
    QSize cell_size() const;

    orv::XVScrollPanel *scrollPanel = nullptr;
    orv::XPanel *panelFlow = nullptr;

private:
    PanThumb *makeTile(size_t index);
    // The rows in [first, last] of the view, in panelFlow's coordinates.
    bool viewRows(int &first, int &last) const;
    // Places the content and retires far tiles; the missing near ones are made in batches, the
    // first now when a fill asks for it (now), else from the next turn on.
    void relayout(bool now = false);
    void queueMakeTurn();
    void makeTurn(unsigned generation);
    void retire(PanThumb *tile);
    // The retired tiles no run can reach any more go to the deletion turns.
    void releaseRetired();
    void deleteSome();

    ThumbLoader *thumbLoader = nullptr;
    std::vector<QFileInfo> fileList;
    std::vector<PanThumb *> slotTiles;
    unsigned fillWidth = 0;
    WinFinder *fillWin = nullptr;
    unsigned fillGeneration = 0;
    bool turnPending = false;
    int placedColumns = 0;
    // Retired while a run may still reach them, and retired with no run able to.
    std::vector<QPointer<PanThumb>> retiredWaiting;
    std::deque<QPointer<PanThumb>> retiredDeletable;
    bool idleAsked = false;
    bool deleteTurnQueued = false;
    int deletedThisTurn = 0;
};

} // namespace orvFinder
