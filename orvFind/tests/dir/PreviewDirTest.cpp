// The folder listing: its sort orders and hidden entries, a folder of 100,000 entries read on
// the pool and shown in slices, newer folders superseding older ones, the thumbnail view and the
// entry under the mouse.
#include "BlockingWatch.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "dir/PreviewDir.h"
#include "dir/PreviewDirSimple.h"
#include "dir/impl/PreviewDirImpl.h"
#include "gui/previews/LimitedPreviewContainer.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanThumb.h"
#include "gui/results/PanelThumbs.h"

#include <orv/XBrowser.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XTableWidget.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using orvFinder::PreviewDir;
using orvtest::TestDir;

namespace {

// Test fixture around one shown preview. Tests act through preview and read the outcome through d,
// whose table holds the rows. A listing that open_file starts ends only later, so names()
// describes the folder reliably only once is_listing() has turned false.
struct Listing
{
    std::unique_ptr<PreviewDir> preview = std::make_unique<PreviewDir>();
    PreviewDir::Impl *d = nullptr;

    Listing()
    {
        preview->ini();
        d = preview->impl();
        preview->widget_preview()->resize(800, 600);
        preview->widget_preview()->show();
    }
    // The widget is reached through preview, so it has to be deleted before reset() releases the
    // preview. d must not be used after that.
    ~Listing()
    {
        delete preview->widget_preview();
        preview.reset();
    }
    // ASSERT_TRUE returns only from this helper. After a timeout the failure is recorded, but the
    // calling test goes on with whatever rows are there.
    void listAndWait(const QString &path)
    {
        preview->open_file(QFileInfo(path));
        ASSERT_TRUE(orvtest::waitFor([&] { return !d->is_listing(); }));
    }
    void waitListed()
    {
        ASSERT_TRUE(orvtest::waitFor([&] { return !d->is_listing(); }));
    }
    // Emits the header's signal directly, so no mouse event or window position matters. A sort may
    // run as a listing of its own, hence the wait, which has nothing to wait for when none is
    // running.
    void clickHeader(int column)
    {
        Q_EMIT d->table->horizontalHeader()->sectionClicked(column);
        waitListed();
    }
    // Reads column 0 from top to bottom. A row without an item becomes "?", so a half-filled table
    // fails the comparison instead of dereferencing null.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < d->table->rowCount(); ++r)
            out << (d->table->item(r, 0) ? d->table->item(r, 0)->text() : QStringLiteral("?"));
        return out;
    }
    // Copies of one QIcon share their cache key, so equal keys mean the same sort indicator
    // without the test knowing the picture.
    qint64 headerIcon(int column) const
    {
        return d->table->horizontalHeaderItem(column)->icon().cacheKey();
    }
};

// Two folders and three files of known sizes, names in mixed case.
void sortTree(const TestDir &dir)
{
    dir.createDir(QStringLiteral("Beta"));
    dir.createDir(QStringLiteral("alpha"));
    // The sizes differ and do not follow the names: by name the files run A, b, c, by falling size
    // A (300), c (20), b (10). A sort by the wrong column therefore shows.
    dir.createFile(QStringLiteral("b.txt"), QByteArray(10, 'b'));
    dir.createFile(QStringLiteral("A.txt"), QByteArray(300, 'a'));
    dir.createFile(QStringLiteral("c.txt"), QByteArray(20, 'c'));
}

} // namespace

TEST(PreviewDir, NamesSortWithoutCaseFoldersFirst)
{
    TestDir dir;
    sortTree(dir);
    Listing l;
    l.listAndWait(dir.path());
    // The two folders prove that case is ignored: comparing character codes would put "Beta"
    // before "alpha", as 'B' is 66 and 'a' is 97.
    EXPECT_EQ(l.names(), (QStringList {"alpha", "Beta", "A.txt", "b.txt", "c.txt"}));
    // Rows 0 and 1 are the folders, so row 2 is A.txt with its 300 bytes.
    EXPECT_EQ(l.d->table->item(2, 1)->text(), QStringLiteral("300"));
    // 10 characters of date, 3 of separator and 5 of time make 18. Only the length is checked,
    // because the time itself changes with each run.
    EXPECT_EQ(l.d->table->item(2, 2)->text().size(), 18); // "yyyy/MM/dd - hh:mm"
}

TEST(PreviewDir, HeaderClicksSortBySizeAndKeepEachDirection)
{
    TestDir dir;
    sortTree(dir);
    Listing l;
    l.listAndWait(dir.path());
    // Taken before any click, while the names run upwards, as the reference for the ascending
    // indicator.
    const qint64 ascendingIcon = l.headerIcon(0);

    // Each step: the column clicked and the rows that follow.
    struct Step
    {
        const char *what;
        int column;
        QStringList rows;
    };
    // The steps build on each other, as one listing goes through them all. A click on the current
    // column reverses it, while a click on another column only switches to it: size goes 300, 20,
    // 10, then 10, 20, 300, and after the detour to the name it is still 10, 20, 300. Folders stay
    // ahead of files both ways, but their own order turns with the size direction.
    const std::vector<Step> steps = {
        {"size once: largest first", 1, {"alpha", "Beta", "A.txt", "c.txt", "b.txt"}},
        {"size again: reversed", 1, {"Beta", "alpha", "b.txt", "c.txt", "A.txt"}},
        {"name after size: the name direction", 0, {"alpha", "Beta", "A.txt", "b.txt", "c.txt"}},
        {"size after name: its direction kept", 1, {"Beta", "alpha", "b.txt", "c.txt", "A.txt"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        l.clickHeader(s.column);
        EXPECT_EQ(l.names(), s.rows);
    }
    // The last size order is the reversed one: the indicator then says ascending.
    EXPECT_EQ(l.headerIcon(1), ascendingIcon);
    // Size is already the current column, so this click reverses it back to largest first.
    l.clickHeader(1);
    EXPECT_NE(l.headerIcon(1), ascendingIcon);
    EXPECT_EQ(l.names(), (QStringList {"alpha", "Beta", "A.txt", "c.txt", "b.txt"}));
}

TEST(PreviewDir, HiddenEntriesOnlyWithTheFlagAtTheNextListing)
{
    TestDir dir;
    dir.createFile(QStringLiteral(".secret"), "s");
    dir.createDir(QStringLiteral(".cfg"));
    dir.createFile(QStringLiteral("plain"), "p");
    Listing l;
    l.listAndWait(dir.path());
    EXPECT_EQ(l.names(), (QStringList {"plain"}));
    // Setting the flag leaves the rows on screen alone. The unchanged names just below show that,
    // and only refresh() brings the dot entries in.
    l.preview->set_hidden_files(true);
    EXPECT_TRUE(l.preview->is_hidden_files());
    EXPECT_EQ(l.names(), (QStringList {"plain"}));
    l.preview->refresh();
    l.waitListed();
    EXPECT_EQ(l.names(), (QStringList {".cfg", ".secret", "plain"}));
}

// The folder's summary beside the listing counts the entries the listing shows: with the dot
// entries or without them.
TEST(PreviewDir, TheSummaryCountsWhatTheListingShows)
{
    TestDir dir;
    for (const char *folder : {"a", "b", "c", "d", ".cfg"})
        dir.createDir(QString::fromLatin1(folder));
    dir.createFile(QStringLiteral("plain"), "p");
    dir.createFile(QStringLiteral(".secret"), "s");
    // The rows are the sum of both counts: 4 + 1 = 5 without the dot entries, 5 + 2 = 7 with .cfg
    // and .secret.
    const struct
    {
        bool hidden;
        int rows;
        const char *subdirs;
        const char *files;
    } cases[] = {
        {false, 5, "4", "1"},
        {true, 7, "5", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hidden ? "dot entries shown" : "dot entries hidden");
        Listing l;
        // Set before the folder is opened, since the flag counts only from the next listing on.
        l.preview->set_hidden_files(c.hidden);
        auto *summary =
            dynamic_cast<orvFinder::PreviewDirSimple *>(l.d->container->previewDirectory());
        ASSERT_NE(summary, nullptr);
        // Emptied first, so that the "Files" waited for below can only come from this folder's
        // summary.
        summary->page_view()->clear();
        l.listAndWait(dir.path());
        EXPECT_EQ(l.names().size(), c.rows);
        QString page;
        // The end of the listing does not mean that the summary is written, so its text is awaited
        // separately.
        ASSERT_TRUE(orvtest::waitFor([&] {
            page = summary->page_view()->toPlainText();
            return page.contains(QStringLiteral("Files"));
        }));
        const QStringList lines = page.split(QLatin1Char('\n'));
        const int subdirs = int(lines.indexOf(QStringLiteral("Subdirs")));
        const int files = int(lines.indexOf(QStringLiteral("Files")));
        ASSERT_GE(subdirs, 0) << qPrintable(page);
        ASSERT_GE(files, 0) << qPrintable(page);
        EXPECT_EQ(lines.value(subdirs + 1), QString::fromLatin1(c.subdirs)) << qPrintable(page);
        EXPECT_EQ(lines.value(files + 1), QString::fromLatin1(c.files)) << qPrintable(page);
    }
}

namespace {

// The largest change of the table's row count from one turn of the event loop to the next: a
// timer of no interval samples it once per turn.
class RowsPerTurn
{
public:
    explicit RowsPerTurn(const QTableWidget *table)
        : table(table)
        , last(table->rowCount())
    {
        // The lambda holds this, and the connection ends with the timer. The timer is the last
        // member and so is destroyed first, while the fields that sample() uses still exist.
        QObject::connect(&timer, &QTimer::timeout, [this] { sample(); });
        timer.start(0);
    }
    // Also called around the test's own calls, which run a slice in the same turn.
    void sample()
    {
        const int now = table->rowCount();
        // The absolute value makes rows taken away count like rows added, so clearing a table is
        // held to the same limit as filling it.
        largest = std::max(largest, std::abs(now - last));
        last = now;
    }

    int largest = 0;

private:
    // Not owned: the table has to outlive this object, so the sampler is declared after the
    // Listing it watches.
    const QTableWidget *table;
    int last;
    QTimer timer;
};

} // namespace

// The GUI thread never reads the folder (the pool does) and takes or frees the rows in slices of
// at most sliceRows per turn, so no folder size pauses it for long.
TEST(PreviewDir, HundredThousandEntriesAreReadOnThePoolAndShownInSlices)
{
    TestDir dir;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        // Padding to six digits makes name order equal number order, so the last row must be
        // f099999.
        const QByteArray name =
            dir.file(QStringLiteral("f%1").arg(i, 6, 10, QLatin1Char('0'))).toLocal8Bit();
        // Each descriptor is closed at once, so the number of files never runs into the limit on
        // open descriptors.
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    Listing l;
    orvtest::BlockingWatch gui;
    RowsPerTurn turns(l.d->table);
    // Twice: the second listing also clears the first one's rows.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        turns.sample();
        l.preview->open_file(QFileInfo(dir.path()));
        turns.sample();
        EXPECT_TRUE(l.d->is_listing());
        ASSERT_TRUE(orvtest::waitFor([&] { return !l.d->is_listing(); }, 120000));
        EXPECT_EQ(l.d->table->rowCount(), count);
        ASSERT_NE(l.d->table->item(count - 1, 0), nullptr);
        EXPECT_EQ(l.d->table->item(count - 1, 0)->text(), QStringLiteral("f099999"));
    }
    // Shows that the sampler saw the rows change. Without it, a sampler that never ran would leave
    // 0 and pass the upper limit below.
    EXPECT_GT(turns.largest, 0);
    EXPECT_LE(turns.largest, PreviewDir::Impl::sliceRows);
    EXPECT_EQ(gui.here(), 0u) << "the GUI thread read the folder";
    EXPECT_GE(gui.everywhere(), 2u) << "each listing reads the folder once";
}

TEST(PreviewDir, NewerFolderSupersedesAnOlderOne)
{
    TestDir a;
    TestDir b;
    // Enough entries to make it likely that the first listing is still under way when the second
    // folder is opened.
    for (int i = 0; i < 3000; ++i)
        a.createFile(QStringLiteral("a%1").arg(i), "");
    b.createFile(QStringLiteral("only-b"), "b");
    Listing l;
    l.preview->open_file(QFileInfo(a.path()));
    l.preview->open_file(QFileInfo(b.path()));
    l.waitListed();
    // Gives a late result of the first folder time to arrive. If it were still accepted, its rows
    // would show up in the check that follows.
    orvtest::spin(100);
    EXPECT_EQ(l.names(), (QStringList {"only-b"}));
    EXPECT_EQ(l.preview->file_info().absoluteFilePath(), QFileInfo(b.path()).absoluteFilePath());
}

TEST(PreviewDir, NoFolderListsNothingYetOpens)
{
    TestDir dir;
    const QString file = dir.createFile(QStringLiteral("x.txt"), "x");
    Listing l;
    // A regular file is accepted with true but yields no rows, and so does the path that does not
    // exist further down.
    EXPECT_TRUE(l.preview->open_file(QFileInfo(file)));
    l.waitListed();
    EXPECT_EQ(l.d->table->rowCount(), 0);
    EXPECT_TRUE(l.preview->open_file(QFileInfo(dir.file(QStringLiteral("missing")))));
    EXPECT_EQ(l.d->table->rowCount(), 0);
}

TEST(PreviewDir, SelectionShowsTheEntryBesideAndTheFolderSummary)
{
    TestDir dir;
    dir.createFile(QStringLiteral("note.txt"), "hello");
    Listing l;
    std::vector<QFileInfo> selected;
    l.preview->listenerSelect += [&](const QFileInfo &f) {
        selected.push_back(f);
    };
    l.listAndWait(dir.path());
    // The folder itself goes to the summary of the limited container.
    orvFinder::AbstractPreviewDir *summary = l.d->container->previewDirectory();
    ASSERT_NE(dynamic_cast<orvFinder::PreviewDirSimple *>(summary), nullptr);
    EXPECT_EQ(l.d->container->currentWidget(), summary->widget_preview());
    l.d->table->selectRow(0);
    // Checked without waiting, so the listener has to run within selectRow(). Exactly one call
    // also means that filling the table selected nothing by itself.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].fileName(), QStringLiteral("note.txt"));
    EXPECT_NE(l.d->container->currentWidget(), summary->widget_preview());
    EXPECT_EQ(l.preview->context_previews()->file().fileName(), QStringLiteral("note.txt"));
}

TEST(PreviewDir, ThumbnailViewFillsHalfASecondLater)
{
    TestDir dir;
    for (int i = 0; i < 5; ++i)
        dir.createFile(QStringLiteral("p%1.txt").arg(i), "x");
    Listing l;
    // The view is switched before the folder is opened, so this listing goes to the grid and not
    // to the table.
    l.d->show_view(1);
    orvtest::BlockingWatch gui;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(l.preview->open_file(QFileInfo(dir.path())));
    EXPECT_EQ(l.d->grid->count(), 0u);
    ASSERT_TRUE(orvtest::waitFor([&] { return l.d->grid->count() == 5; }, 10000));
    // The clock started before open_file, so it covers the whole delay. The limit lies below 500
    // ms because Qt's coarse timers may fire up to 5% early, here at 475 ms.
    EXPECT_GE(clock.elapsed(), 450);
    // The folder is read on the pool, never by open_file or later on the GUI thread.
    EXPECT_EQ(gui.here(), 0u);
    EXPECT_GE(gui.everywhere(), 1u);
    // Only the first letter is compared, so the test does not depend on the order of the tiles.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(l.d->grid->tile_at(i)->file().fileName().startsWith('p'));
    orvFinder::AbstractPreviewDir *summary = l.d->container->previewDirectory();
    EXPECT_EQ(l.d->container->currentWidget(), summary->widget_preview());
}

TEST(PreviewDir, ThumbnailFillAfterThePreviewWentDoesNothing)
{
    TestDir dir;
    dir.createFile(QStringLiteral("p.txt"), "x");
    {
        // The inner scope destroys the preview right after opening, while the delayed fill is
        // still due.
        Listing l;
        l.d->show_view(1);
        l.preview->open_file(QFileInfo(dir.path()));
    }
    // 700 ms goes past the half second, so a fill left pending would run now. Getting through it
    // without a crash is the whole check.
    orvtest::spin(700);
    SUCCEED();
}

TEST(PreviewDir, EntryUnderCursorOnlyInsideTheTable)
{
    TestDir dir;
    dir.createFile(QStringLiteral("h.txt"), "x");
    Listing l;
    std::vector<QFileInfo> hovered;
    l.preview->listenerHover += [&](const QFileInfo &f) {
        hovered.push_back(f);
    };
    l.listAndWait(dir.path());
    Q_EMIT l.d->table->cellEntered(0, 0);
    ASSERT_EQ(hovered.size(), 1u);
    // Moves the widget, resized to 800 by 600, 3000 pixels right of and below the mouse, so the
    // cursor cannot be over the table. An empty path stands for no entry.
    l.preview->widget_preview()->move(QCursor::pos() + QPoint(3000, 3000));
    EXPECT_TRUE(l.preview->file_under_cursor().filePath().isEmpty());
    // Rows outside the entries are ignored.
    Q_EMIT l.d->table->cellEntered(7, 0);
    EXPECT_EQ(hovered.size(), 1u);
}

TEST(PreviewDir, NamesAndText)
{
    // These values are available without ini() and without any folder opened.
    PreviewDir p;
    EXPECT_EQ(p.name(), QStringLiteral("dirViewer"));
    EXPECT_EQ(p.type(), QStringLiteral("PreviewDir"));
    EXPECT_TRUE(p.toString().endsWith(QLatin1Char(' ')));
    EXPECT_EQ(p.get_category(), 32u);
    EXPECT_EQ(p.thumb_size(), 128);
    p.set_thumb_size(200);
    EXPECT_EQ(p.thumb_size(), 200);
}

TEST(PreviewDir, ContainerStateMakesTheDirectoryPreviewAndKeepsItsSplitter)
{
    auto *container = new orvFinder::XContainerPreviews();
    container->addStandardPreviews();
    std::unique_ptr<orv::XNode> node(
        orv::XNode::createRoot(QStringLiteral("Previews"), QString(), nullptr));
    // Restoring a state makes the directory preview, adds its widget and gives it its element.
    container->from_node(node.get());
    orvFinder::AbstractPreviewDir *dir = container->previewDirectory();
    ASSERT_NE(dynamic_cast<PreviewDir *>(dir), nullptr);
    EXPECT_TRUE(container->containsWidget(dir->widget_preview()));
    bool element = false;
    for (const orv::XNode *child : node->children())
        element = element || child->isType(QStringLiteral("PreviewDir"));
    EXPECT_TRUE(element);
    // A second request returns the same pointer, so the directory preview is not made anew per
    // call.
    EXPECT_EQ(container->previewDirectory(), dir) << "made once";
    container->to_node();
    // It is not one of the registered previews, yet goes with the container.
    EXPECT_EQ(container->previews().count(dir), 0u);
    // QPointer turns null when its widget is destroyed, which shows that deleting the container
    // takes the widget along. It is filled beforehand, as dir must not be used once the container
    // is gone.
    QPointer<QWidget> widget(dir->widget_preview());
    delete container;
    EXPECT_TRUE(widget.isNull());
}
