// The thumbnail grid and its loader: at most five jobs, one run at a time, each tile worked once,
// refills that never delete a tile a job can still reach, and a rendered grid over a folder.
#include "EventLoopWait.h"
#include "TestDir.h"

#include "gui/results/PanThumb.h"
#include "gui/results/PanelThumbs.h"
#include "gui/results/ThumbLoader.h"

#include <orv/XElidedLabel.h>
#include <orv/XPainter.h>
#include <orv/XScrollArea.h>
#include <orv/XThumb.h>
#include <orv/XThumbObject.h>
#include <orv/XVScrollPanel.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using orvFinder::PanelThumbs;
using orvFinder::PanThumb;
using orvFinder::ThumbLoader;
using orvtest::TestDir;

namespace {

// A thumbnail object whose load takes a while and counts how many load at once.
struct SlowLoads
{
    std::atomic<int> active {0};
    std::atomic<int> most {0};
    std::atomic<int> loads {0};
    // While set, loads wait (up to 10 s): a test can keep a run going however slow the machine is.
    std::atomic<bool> hold {false};
};

class SlowObject : public orv::XThumbObject
{
public:
    SlowObject(const QString &file, SlowLoads &counts)
        : XThumbObject(file, QSize(32, 32))
        , counts(counts)
    { }
    bool load_thumb() override
    {
        state.store(STATE_LOADING);
        const int now = ++counts.active;
        int most = counts.most.load();
        while (now > most && !counts.most.compare_exchange_weak(most, now)) { }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int i = 0; i < 10000 && counts.hold.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --counts.active;
        ++counts.loads;
        state.store(STATE_READY);
        return true;
    }

private:
    SlowLoads &counts;
};

std::vector<QFileInfo> textFiles(const TestDir &dir, int n)
{
    std::vector<QFileInfo> files;
    for (int i = 0; i < n; ++i)
        files.emplace_back(dir.createFile(QStringLiteral("f%1.txt").arg(i), "x"));
    return files;
}

// The tile of every cell, made where missing (small grids only).
std::vector<PanThumb *> allTiles(PanelThumbs &grid)
{
    std::vector<PanThumb *> tiles;
    for (size_t i = 0; i < grid.count(); ++i)
        tiles.push_back(grid.tile_at(i));
    return tiles;
}

// Gives every tile of the grid a slow object in its initial state.
void slowTiles(PanelThumbs &grid, SlowLoads &counts)
{
    for (PanThumb *tile : allTiles(grid))
        tile->thumb->set_thumb_object(new SlowObject(tile->file().absoluteFilePath(), counts));
}

// The grid shown at 700 x 500 with 64-pixel tiles of files, once it has made the tiles near the
// view.
bool showFilled(PanelThumbs &grid, const std::vector<QFileInfo> &files)
{
    grid.resize(700, 500);
    grid.show();
    grid.set_dirs_and_files(nullptr, files, 64);
    const auto filled = [&grid] {
        return !grid.is_filling();
    };
    if (!orvtest::waitFor(filled))
        return false;
    orvtest::spin(50);
    return orvtest::waitFor(filled);
}

bool allLoaded(PanelThumbs &grid)
{
    for (const PanThumb *tile : allTiles(grid)) {
        if (!tile->thumb->is_ready() && !tile->thumb->is_error())
            return false;
    }
    return true;
}

} // namespace

TEST(ThumbLoader, TwelveTilesFiveAtATimeEachOnce)
{
    TestDir dir;
    PanelThumbs grid;
    grid.set_dirs_and_files(nullptr, textFiles(dir, 12), 64);
    ASSERT_EQ(grid.count(), 12u);
    SlowLoads counts;
    slowTiles(grid, counts);

    ThumbLoader loader;
    for (PanThumb *tile : allTiles(grid)) {
        loader.add(tile);
        loader.add(tile);
    }
    EXPECT_EQ(loader.size(), 12u) << "a tile is listed once";
    loader.start();
    loader.start();
    ASSERT_TRUE(orvtest::waitFor([&] { return allLoaded(grid) && !loader.isRunning(); }));
    EXPECT_EQ(counts.loads.load(), 12) << "each tile worked once, by one run";
    EXPECT_LE(counts.most.load(), ThumbLoader::maxJobs);
    EXPECT_GE(counts.most.load(), 2) << "the jobs do run side by side";

    loader.add(grid.tile_at(0));
    EXPECT_EQ(loader.size(), 12u) << "a loaded tile is not listed again";
}

TEST(ThumbLoader, RefillDuringARunDeletesOldTilesOnlyAfterIt)
{
    TestDir dir;
    PanelThumbs grid;
    ThumbLoader loader;
    grid.set_loader(&loader);
    grid.set_dirs_and_files(nullptr, textFiles(dir, 12), 64);
    SlowLoads counts;
    counts.hold.store(true);
    slowTiles(grid, counts);
    const std::vector<PanThumb *> made = allTiles(grid);
    std::vector<QPointer<PanThumb>> old(made.begin(), made.end());
    for (PanThumb *tile : made)
        loader.add(tile);
    loader.start();
    ASSERT_TRUE(orvtest::waitFor([&] { return counts.active.load() > 0; }));

    grid.set_dirs_and_files(nullptr, textFiles(dir, 3), 64);
    EXPECT_EQ(grid.count(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(std::count(old.begin(), old.end(), grid.tile_at(i))) << "a new tile";
    EXPECT_EQ(loader.size(), 0u) << "the refill clears the list";
    ASSERT_TRUE(loader.isRunning());
    for (const QPointer<PanThumb> &tile : old)
        EXPECT_TRUE(tile) << "no tile goes while the run can reach it";
    counts.hold.store(false);

    ASSERT_TRUE(orvtest::waitFor([&] {
        for (const QPointer<PanThumb> &tile : old)
            if (tile)
                return false;
        return true;
    }));
    EXPECT_LT(counts.loads.load(), 12) << "the stopped run handed out no more tiles";
    EXPECT_FALSE(loader.isRunning());
}

TEST(PanelThumbs, RenderedGridOverAFolder)
{
    TestDir dir;
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    dir.createFile("wide.png", png);
    dir.createDir("sub");
    dir.createFile("notes.txt", "words");
    // A picture cut short: its header is there, its pixels are not.
    QImage noise(120, 120, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
    QByteArray noisy;
    QBuffer noisyBuffer(&noisy);
    noisyBuffer.open(QIODevice::WriteOnly);
    noise.save(&noisyBuffer, "png");
    ASSERT_GT(noisy.size(), 3000);
    dir.createFile("cut.png", noisy.left(3000));

    PanelThumbs grid;
    ThumbLoader loader;
    grid.set_loader(&loader);
    grid.resize(700, 500);
    grid.show();
    grid.set_dir(nullptr, dir.path(), 128);
    ASSERT_TRUE(orvtest::waitFor([&] { return !grid.is_filling(); }));
    ASSERT_EQ(grid.count(), 4u);
    EXPECT_EQ(grid.made_count(), 4u) << "all four cells are in view";
    orvtest::spin(50);
    const std::vector<PanThumb *> visible = grid.visible_tiles();
    EXPECT_EQ(visible.size(), 4u) << "all four are in view";
    for (PanThumb *tile : visible)
        loader.add(tile);
    loader.start();
    ASSERT_TRUE(orvtest::waitFor([&] { return allLoaded(grid) && !loader.isRunning(); }));

    PanThumb *image = nullptr;
    PanThumb *folder = nullptr;
    PanThumb *text = nullptr;
    PanThumb *cut = nullptr;
    for (PanThumb *tile : allTiles(grid)) {
        const QString name = tile->file().fileName();
        (name == "wide.png"      ? image
             : name == "sub"     ? folder
             : name == "cut.png" ? cut
                                 : text) = tile;
    }
    ASSERT_TRUE(image && folder && text && cut);
    ASSERT_TRUE(orvtest::waitFor(
        [&] { return image->labelName->text() == QStringLiteral("1920x1080\nwide.png"); }));
    EXPECT_EQ(folder->labelName->text(), QStringLiteral("sub")) << "a folder keeps its name";
    EXPECT_EQ(text->labelName->text(), QStringLiteral("notes.txt"));
    // The cut picture tells no size and shows no picture.
    ASSERT_TRUE(cut->thumb->is_error());
    EXPECT_EQ(cut->labelName->text(), QStringLiteral("cut.png"));
    const QImage cutTile = cut->thumb->grab().toImage();
    // The tile paints all but its last row and column.
    for (int y = 0; y < cutTile.height() - 1; ++y)
        for (int x = 0; x < cutTile.width() - 1; ++x)
            ASSERT_EQ(cutTile.pixelColor(x, y), cut->thumb->background()) << x << "," << y;

    const QImage shown = grid.grab().toImage();
    const QPoint inPicture = image->thumb->mapTo(&grid, QPoint(64, 30));
    const QColor c = shown.pixelColor(inPicture);
    EXPECT_NEAR(c.red(), 200, 40);
    EXPECT_NEAR(c.green(), 30, 40);
    for (PanThumb *symbol : {folder, text}) {
        const QImage tile = symbol->thumb->grab().toImage();
        int marks = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                marks += tile.pixelColor(x, y) != symbol->thumb->background() ? 1 : 0;
        EXPECT_GT(marks, 200) << symbol->file().fileName().toStdString() << " shows its symbol";
    }
}

TEST(PanelThumbs, EmptyListAndSecondFill)
{
    TestDir dir;
    PanelThumbs grid;
    grid.set_dirs_and_files(nullptr, {}, 64);
    EXPECT_EQ(grid.count(), 0u);
    EXPECT_EQ(grid.made_count(), 0u);
    EXPECT_EQ(grid.tile_at(0), nullptr);
    grid.set_dirs_and_files(nullptr, textFiles(dir, 2), 64);
    QPointer<PanThumb> first = grid.tile_at(0);
    grid.set_dirs_and_files(nullptr, textFiles(dir, 1), 64);
    EXPECT_EQ(grid.count(), 1u) << "only the second set remains";
    EXPECT_EQ(grid.made_count(), 1u);
    EXPECT_NE(grid.tile_at(0), first.data());
    EXPECT_EQ(grid.tile_at(1), nullptr);
    // Deleted later, as the event loop runs (the test's own loop level needs the nudge).
    EXPECT_TRUE(first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// A big list keeps widgets only for the rows near the view; cells sit at fixed places; a tile that
// leaves the view is deleted only once the loader can no longer reach it.
TEST(PanelThumbs, BigListKeepsTilesNearTheViewOnly)
{
    TestDir dir;
    const std::vector<QFileInfo> files = textFiles(dir, 1000);
    PanelThumbs grid;
    ThumbLoader loader;
    grid.set_loader(&loader);
    ASSERT_TRUE(showFilled(grid, files));

    const int cols = grid.columns();
    const QSize cell = grid.cell_size();
    ASSERT_GE(cols, 2);
    EXPECT_EQ(
        cell,
        QSize(64 + PanelThumbs::cellGap, 64 + PanelThumbs::labelHeight + PanelThumbs::cellGap));
    const int rows = int((files.size() + size_t(cols) - 1) / size_t(cols));
    EXPECT_EQ(grid.panelFlow->height(), rows * cell.height()) << "the content holds every row";
    std::vector<PanThumb *> visible = grid.visible_tiles();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), grid.tile_at(0));
    const size_t near = visible.size() * 3 + size_t(cols) * 3;
    EXPECT_GT(grid.made_count(), visible.size()) << "a margin below the view is made";
    EXPECT_LE(grid.made_count(), near) << "only rows near the view have widgets";
    PanThumb *tile = grid.tile_at(size_t(cols) + 1);
    EXPECT_EQ(tile->geometry().topLeft(), QPoint(cell.width(), cell.height()));
    EXPECT_EQ(tile->file().fileName(), files[size_t(cols) + 1].fileName());

    // A run holds the first tiles while the view goes to the end.
    SlowLoads counts;
    counts.hold.store(true);
    std::vector<QPointer<PanThumb>> first;
    for (PanThumb *t : visible) {
        t->thumb->set_thumb_object(new SlowObject(t->file().absoluteFilePath(), counts));
        loader.add(t);
        first.emplace_back(t);
    }
    loader.start();
    ASSERT_TRUE(orvtest::waitFor([&] { return counts.active.load() > 0; }));
    QScrollBar *bar = grid.scrollPanel->scroll_area()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(orvtest::waitFor([&] { return !grid.is_filling(); }));
    EXPECT_LE(grid.made_count(), near) << "the first rows' widgets were let go";
    visible = grid.visible_tiles();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back()->file().fileName(), files.back().fileName());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<PanThumb> &t : first)
        EXPECT_TRUE(t) << "no tile goes while the run can reach it";
    EXPECT_LE(loader.size(), first.size());

    counts.hold.store(false);
    ASSERT_TRUE(orvtest::waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<PanThumb> &t : first)
            if (t)
                return false;
        return true;
    }));
    EXPECT_LT(counts.loads.load(), int(first.size()) + 1);

    // Back at the top the cells get new tiles for the same files.
    bar->setValue(0);
    ASSERT_TRUE(orvtest::waitFor([&] { return !grid.is_filling(); }));
    EXPECT_EQ(grid.tile_at(0)->file().fileName(), files.front().fileName());
}

// A scroll returns without making tiles: those of the new view come in the next turns of the event
// loop, at most a batch each; the tiles that left are handed to deleteLater a few per turn.
TEST(PanelThumbs, ScrollSpreadsMakingAndDeletingOverTurns)
{
    TestDir dir;
    const std::vector<QFileInfo> files = textFiles(dir, 2000);
    PanelThumbs grid;
    ASSERT_TRUE(showFilled(grid, files));
    std::vector<QPointer<PanThumb>> old;
    for (PanThumb *tile :
         grid.panelFlow->findChildren<PanThumb *>(QString(), Qt::FindDirectChildrenOnly))
        if (tile->isVisible())
            old.emplace_back(tile);
    ASSERT_GT(old.size(), size_t(2 * PanelThumbs::deletesPerTurn));
    auto alive = [&old] {
        return size_t(std::count_if(old.begin(), old.end(),
                                    [](const QPointer<PanThumb> &t) { return !t.isNull(); }));
    };

    QScrollBar *bar = grid.scrollPanel->scroll_area()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EQ(grid.made_count(), 0u) << "the scroll itself makes no tile";
    EXPECT_TRUE(grid.is_filling());
    EXPECT_EQ(alive(), old.size()) << "and deletes none at once";

    int turns = 0;
    while ((grid.is_filling() || alive() > 0) && turns < 1000) {
        const size_t madeBefore = grid.made_count();
        const size_t aliveBefore = alive();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_LE(aliveBefore - alive(), size_t(PanelThumbs::deletesPerTurn)) << "turn " << turns;
        // One turn: the grid's queued calls there were when it began.
        QCoreApplication::sendPostedEvents(&grid, QEvent::MetaCall);
        EXPECT_LE(grid.made_count() - madeBefore, size_t(PanelThumbs::batchSize))
            << "turn " << turns;
        ++turns;
    }
    EXPECT_FALSE(grid.is_filling());
    EXPECT_EQ(alive(), 0u) << "every tile that left was deleted";
    EXPECT_GE(turns, int(old.size()) / PanelThumbs::deletesPerTurn) << "the deletions were spread";
    const std::vector<PanThumb *> visible = grid.visible_tiles();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back()->file().fileName(), files.back().fileName());
}
