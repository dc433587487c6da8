/*
 * Checks the texts and small calculations behind the main window, and the worker that scans a
 * folder, without opening a window. The helper tests call plain functions and compare exact
 * results, using a temporary folder where a real file is needed. The worker tests run a scan on
 * the thread pool through CountedScan, which counts how often the scan reports its end. For these
 * the order is fixed: path and filter are set first, then the scan is started, its end awaited,
 * and only then are the filtered files read. The pool is drained last, while the folder, the
 * filter and the worker still exist.
 */
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/win/FilterFromGui.h"
#include "gui/win/ThreadScanDir.h"
#include "gui/win/WinFinderTexts.h"

#include <orv/XThreadPool.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(WinFinderTexts, StatusLineAndToolTip)
{
    orvtest::TestDir dir;
    // 1500 bytes read as "1.50 KB", so a KB is 1000 bytes here and not 1024.
    const QString file = dir.createFile(QStringLiteral("a.txt"), QByteArray(1500, 'x'));
    EXPECT_EQ(orvFinder::file_info_text(QFileInfo(dir.path())),
              QStringLiteral("[") + QFileInfo(dir.path()).absoluteFilePath() + "]");
    EXPECT_EQ(orvFinder::file_info_text(QFileInfo(file)), file + QStringLiteral("  ( 1.50 KB )"));
    const QStringList lines = orvFinder::tooltip_file_info(QFileInfo(file)).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], file);
    EXPECT_EQ(lines[1], QStringLiteral("1.50 KB"));
    // The time depends on when the test runs, so only the length of the format is compared, 18
    // characters.
    EXPECT_EQ(lines[2].size(), int(QStringLiteral("yyyy/MM/dd - hh:mm").size()));
}

TEST(WinFinderTexts, ThumbSizeSteps)
{
    struct Case
    {
        unsigned from;
        bool bigger;
        unsigned to;
    };
    // Sizes move along fixed steps. A size between two steps goes to the nearest one in the
    // direction asked, so 100 becomes 128 or 90; 64 and 256 are the ends and stay as they are.
    const Case cases[] = {{256, true, 256}, {64, false, 64}, {100, true, 128},
                          {100, false, 90}, {64, true, 90},  {256, false, 200}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.bigger ? " bigger" : " smaller"));
        EXPECT_EQ(orvFinder::next_thumb_size(c.from, c.bigger), c.to);
    }
}

TEST(WinFinderTexts, ProgressFromSixtyFourBitCounts)
{
    // Too large for 32 bits, so a count cut down to an int would give a wrong percentage. A total
    // of 0 gives 0 and is not divided by, and 1 of 3 gives the whole number 33.
    const quint64 big = 6000000000ull;
    EXPECT_EQ(orvFinder::progress_percent(0, 0), 0);
    EXPECT_EQ(orvFinder::progress_percent(big / 2, big), 50);
    EXPECT_EQ(orvFinder::progress_percent(big + 5, big), 100) << "never above 100";
    EXPECT_EQ(orvFinder::progress_percent(1, 3), 33);
}

TEST(WinFinderTexts, NotesOfASearchLessThanComplete)
{
    // Thousands are grouped with a dot, whatever the size of the number: 102888 becomes 102.888.
    EXPECT_EQ(orvFinder::stopped_text(1234, 102888),
              QStringLiteral("stopped: 1.234 of 102.888 files searched"));
    EXPECT_EQ(orvFinder::stopped_scan_text(), QStringLiteral("stopped while listing the files"));
    EXPECT_EQ(orvFinder::not_searched_text(2), QStringLiteral("2 not searched (see log: Ctrl+L)"));
    EXPECT_EQ(orvFinder::left_out_text(13263),
              QStringLiteral("13.263 left out by 'Text Files only'"));
    EXPECT_EQ(orvFinder::capped_text(2), QStringLiteral("Files capped at 100.000 hits:2"));
    EXPECT_EQ(orvFinder::folders_left_out_text(4),
              QStringLiteral("4 folders left out by the tree's filter"));
    EXPECT_EQ(orvFinder::folders_left_out_text(1),
              QStringLiteral("1 folder left out by the tree's filter"));
    EXPECT_EQ(orvFinder::size_refused_text(QStringLiteral("1M")),
              QStringLiteral("size '1M' does not read: a number of bytes, or a number with kb, mb "
                             "or gb"));
    // Without notes the text comes back unchanged; otherwise each note is added after a comma.
    EXPECT_EQ(orvFinder::with_notes(QStringLiteral("Nothing found"), {}),
              QStringLiteral("Nothing found"));
    EXPECT_EQ(orvFinder::with_notes(QStringLiteral("text"), {"a", "b"}),
              QStringLiteral("text, a, b"));
}

TEST(WinFinderTexts, RenameStaysInTheFolder)
{
    const QString folder = QStringLiteral("/tmp/some/dir");
    EXPECT_EQ(orvFinder::rename_target(folder, QStringLiteral("new.txt")),
              QStringLiteral("/tmp/some/dir/new.txt"));
    // An empty result means refused. That covers the empty name, the two dot names and whatever
    // contains a slash, even when it would lead to a folder below.
    for (const char *bad : {"", ".", "..", "../x", "sub/new.txt", "/etc/passwd"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(orvFinder::rename_target(folder, QString::fromUtf8(bad)).isEmpty());
    }
    EXPECT_EQ(orvFinder::rename_target(folder, QStringLiteral("back\\slash")),
              QStringLiteral("/tmp/some/dir/back\\slash"))
        << "a backslash is an ordinary character of a Linux name";
}

TEST(WinFinderTexts, HeadTailView)
{
    std::vector<QFileInfo> files(12);
    std::vector<const QFileInfo *> ptrs;
    // Taken by reference, so the pointers refer to the elements of the vector. It must not grow
    // afterwards, or they would dangle.
    for (const QFileInfo &f : files)
        ptrs.push_back(&f);
    const orv::ArrayView<const QFileInfo *> view(ptrs.data(), ptrs.size());
    // Of 12 pointers the first 5 and the last 5 are printed, 10 addresses with one gap mark
    // between them. The 3 of the small view fit completely and need no mark.
    const QString text = orv::to_string_head_tail(view, 5, 5);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[12] {0x")));
    EXPECT_EQ(text.count(QStringLiteral("0x")), 10);
    EXPECT_EQ(text.count(QStringLiteral(" ... ")), 1);
    const orv::ArrayView<const QFileInfo *> small(ptrs.data(), 3);
    EXPECT_EQ(orv::to_string_head_tail(small, 5, 5).count(QStringLiteral("0x")), 3);
    EXPECT_FALSE(orv::to_string_head_tail(small, 5, 5).contains(QStringLiteral("...")));
}

namespace {

// A scan worker that the test keeps (the pool does not delete it) and that counts its ends.
struct CountedScan
{
    CountedScan()
    {
        scan.finishedListeners += [this] {
            ++finished;
        };
        scan.prepareListener(true);
        scan.enableListener(true);
        // The scan is a member and not a separate heap object, so the pool must not delete it
        // after the run.
        scan.setAutoDelete(false);
    }
    orvFinder::ThreadScanDir scan;
    // Atomic, so the test can read it whichever thread the listener runs on.
    std::atomic<int> finished {0};
};

} // namespace

TEST(ThreadScanDir, ListsAndFiltersOnThePool)
{
    orvtest::TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "alpha");
    dir.createFile(QStringLiteral("sub/b.txt"), "beta");
    dir.createFile(QStringLiteral("sub/c.log"), "gamma");

    orvFinder::FilterInput in;
    in.flags = 2;
    in.pattern = QStringLiteral("*.txt");
    // The scan keeps only a pointer to this filter, so it has to live until the last run is over.
    const orv::find::XFilter filter = orvFinder::build_filter(in).filter;

    CountedScan counted;
    orvFinder::ThreadScanDir &scan = counted.scan;
    std::atomic<int> &finished = counted.finished;
    // The same worker runs twice, with reuse() before each start. The count of ends adds up over
    // the rounds, while the files must not: 2 again, not 4.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        scan.reuse();
        scan.dirInfo.path = dir.path();
        scan.pFilterCurrent = &filter;
        orv::XThreadPool::start_global(&scan, false);
        ASSERT_TRUE(orvtest::waitFor([&] { return finished.load() == round; }));
        EXPECT_EQ(scan.dirInfo.get_view_filtered_files().size(), 2u) << "the worker is reusable";
    }
    // The reported end does not mean that the pool has let go of the worker, so it is drained
    // before the locals are destroyed.
    orv::XThreadPool::wait_for_all(-1);
}

TEST(ThreadScanDir, CancelledBeforeItStartsListsNothing)
{
    orvtest::TestDir dir;
    dir.createFile(QStringLiteral("a.txt"), "alpha");
    const orv::find::XFilter filter;
    CountedScan counted;
    orvFinder::ThreadScanDir &scan = counted.scan;
    std::atomic<int> &finished = counted.finished;
    scan.dirInfo.path = dir.path();
    scan.pFilterCurrent = &filter;
    // Comes before the start. The worker still runs and reports its end once, which is what the
    // wait below relies on, but it lists nothing.
    scan.cancel();
    orv::XThreadPool::start_global(&scan, false);
    ASSERT_TRUE(orvtest::waitFor([&] { return finished.load() == 1; }));
    EXPECT_TRUE(scan.is_cancelled());
    EXPECT_EQ(scan.dirInfo.get_view_filtered_files().size(), 0u)
        << "the listing's own stop flag is cleared when it starts; the cancel still holds";
    orv::XThreadPool::wait_for_all(-1);
}
