#include "EventLoopWait.h"
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "MarksText.h"
#include "QtPrinters.h"
#include "TestDir.h"
#include "UnprivilegedHome.h"

#include "find/OrvFind.h"
#include "gui/win/ThreadScanDir.h"

#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>
#include <orv/XFilter.h>
#include <orv/XThreadPool.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using orv::find::XContentFilter;
using orvFinder::FileResult;
using orvFinder::OrvFind;
using orvtest::spin;
using orvtest::waitFor;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

// A small tree with every kind of entry the scan can hand over: text files, a binary file, an
// empty file, a folder, and a file deleted after the scan read its entry.
struct Tree
{
    Tree()
    {
        dir.createFile("a.txt", "alpha beta\ngamma alpha\n");
        dir.createFile("b.txt", "Beta only\n");
        dir.createFile("c.md", "alpha. beta gamma. delta\n\nalpha delta\n");
        dir.createFile("sub/d.txt", "delta\nalpha beta gamma delta\n");
        static const char binary[] = "alpha\0beta\x01\x02 gamma";
        dir.createFile("sub/e.bin", QByteArray(binary, sizeof binary - 1));
        dir.createFile("empty.txt");
        for (int i = 0; i < 40; ++i)
            dir.createFile(QStringLiteral("many/f%1.txt").arg(i),
                           QByteArray(i % 3 == 0 ? "alpha " : "beta ").repeated(i + 1) + "\n");
        const QString gone = dir.createFile("gone.txt", "alpha gone\n");
        for (const char *name :
             {"a.txt", "b.txt", "c.md", "sub", "sub/d.txt", "sub/e.bin", "empty.txt", "gone.txt"})
            files.emplace_back(dir.file(name));
        for (int i = 0; i < 40; ++i)
            files.emplace_back(dir.file(QStringLiteral("many/f%1.txt").arg(i)));
        // The entries hold what the scan saw; the file then goes.
        for (QFileInfo &fi : files)
            (void)fi.size();
        QFile::remove(gone);
    }
    // Per file what a scan finds: a regular file's size, -1 for the folder.
    std::vector<qint64> scanSizes() const
    {
        std::vector<qint64> sizes;
        for (const QFileInfo &fi : files)
            sizes.push_back(fi.isDir() ? -1 : fi.size());
        return sizes;
    }
    std::vector<const QFileInfo *> pointers() const
    {
        std::vector<const QFileInfo *> p;
        for (const QFileInfo &fi : files)
            p.push_back(&fi);
        return p;
    }
    orv::ArrayView<const QFileInfo *> view()
    {
        list = pointers();
        return orv::ArrayView<const QFileInfo *>(list.data(), list.size());
    }

    orvtest::TestDir dir;
    std::vector<QFileInfo> files;
    std::vector<const QFileInfo *> list;
};

XContentFilter filterOf(const char *query, XContentFilter::Scope scope, bool regEx)
{
    XContentFilter f;
    EXPECT_TRUE(f.createSymbols(QString::fromUtf8(query), regEx)) << query;
    f.scope = scope;
    return f;
}

// "name: marks" per result, in the results' order.
std::vector<std::string> texts(const std::vector<FileResult> &results)
{
    std::vector<std::string> out;
    for (const FileResult &r : results)
        out.push_back((r.file_info.fileName() + ": " + orvtest::marksOf(r.layer)).toStdString());
    return out;
}

std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// A driver whose end notifications are counted.
struct Driver
{
    Driver()
    {
        find.listener_finished += [this]() {
            ++ends;
        };
    }
    // Starts a search over the files and waits for its end.
    bool search(const std::vector<const QFileInfo *> &files, const XContentFilter &filter,
                unsigned threads, const std::vector<qint64> &sizes = {}, bool sizesOfNow = true)
    {
        const int before = ends;
        find.count_threads = threads;
        find.content_filter = filter;
        if (sizes.empty())
            find.prepareFiles(std::vector<const QFileInfo *>(files));
        else
            find.prepareFiles(std::vector<const QFileInfo *>(files), std::vector<qint64>(sizes),
                              sizesOfNow);
        find.start_search();
        return waitFor([&] { return ends > before; });
    }
    OrvFind find;
    int ends = 0;
};

} // namespace

TEST(OrvFind, TheWorkersFindWhatTheSequentialSearchFinds)
{
    Tree tree;
    const struct
    {
        const char *query;
        XContentFilter::Scope scope;
        bool regEx;
    } queries[] = {
        {"alpha", XContentFilter::Paragraph, false},
        {"alpha & beta", XContentFilter::Paragraph, false},
        // In File scope a file is a hit only as a whole: the negation must hold over all of it.
        {"alpha & ~beta", XContentFilter::File, false},
        {"beta{i} | delta", XContentFilter::Sentence, false},
        {"alp.a\\s", XContentFilter::Paragraph, true},
        {"nowhere", XContentFilter::Paragraph, false},
    };
    for (const auto &q : queries) {
        SCOPED_TRACE(q.query);
        XContentFilter sequential = filterOf(q.query, q.scope, q.regEx);
        const std::vector<std::string> expected =
            texts(OrvFind::find_sequential(tree.view(), sequential));
        // Without sizes, and with the sizes a scan gives (none for the folder).
        for (int known = 0; known < 2 * 3; ++known) {
            const unsigned threads = std::vector<unsigned> {1u, 4u, 8u}[size_t(known / 2)];
            SCOPED_TRACE(testing::Message() << threads << " threads, sizes " << known % 2);
            Driver d;
            ASSERT_TRUE(d.search(tree.pointers(), filterOf(q.query, q.scope, q.regEx), threads,
                                 known % 2 ? tree.scanSizes() : std::vector<qint64>()));
            EXPECT_EQ(d.ends, 1);
            EXPECT_FALSE(d.find.is_busy());
            const std::vector<std::string> got = texts(d.find.results());
            if (threads == 1)
                EXPECT_EQ(got, expected) << "one worker keeps the order of the list";
            else
                EXPECT_EQ(sorted(got), sorted(expected));
            EXPECT_EQ(d.find.count_results(), expected.size());
            EXPECT_EQ(d.find.has_results(), !expected.empty());
            EXPECT_EQ(d.find.count_files(), tree.files.size());
            // Neither the empty nor the deleted file is ever a result.
            for (const std::string &t : got) {
                EXPECT_NE(t.rfind("empty.txt", 0), 0u);
                EXPECT_NE(t.rfind("gone.txt", 0), 0u);
            }
            quint64 hits = 0;
            for (const FileResult &r : d.find.results())
                hits += r.layer.size();
            EXPECT_EQ(d.find.count_hits(), hits);
        }
    }
}

TEST(OrvFind, CountsWhatItRead)
{
    Tree tree;
    orvtest::LogCapture capture;
    Driver d;
    ASSERT_TRUE(d.search(tree.pointers(), filterOf("alpha", XContentFilter::Paragraph, false), 4));
    const orv::XFindStats stats = d.find.stats();
    // Every regular file counts, the empty one too; the folder does not.
    EXPECT_EQ(stats.filesTotal.load(), quint64(tree.files.size() - 1));
    EXPECT_EQ(stats.notSearchedCount(orv::NotSearched::Vanished), 1u);
    EXPECT_EQ(stats.notSearchedTotal(), 1u);
    // The sizes the scan saw, every entry's (the folder's too), and after the end those the files
    // had when searched: the gone one none; read: what the files held.
    quint64 sizes = 0;
    quint64 bytes = 0;
    for (const QFileInfo &fi : tree.files) {
        sizes += quint64(qMax<qint64>(0, fi.size()));
        if (fi.isFile() && fi.fileName() != "gone.txt")
            bytes += quint64(fi.size());
    }
    const quint64 gone = quint64(tree.files[7].size());
    EXPECT_EQ(d.find.bytes_planned(), sizes);
    EXPECT_EQ(d.find.bytes_to_read(), sizes - gone);
    EXPECT_EQ(d.find.bytes_done(), sizes) << "the progress at its end";
    EXPECT_EQ(d.find.bytes_read(), bytes);
    EXPECT_EQ(stats.filesMatched.load(), d.find.count_results());
    // A search that ran to its end: every file of the list read but the folder and the gone one.
    EXPECT_EQ(d.find.files_searched(), quint64(tree.files.size()) - 2);
    EXPECT_FALSE(d.find.was_stopped());
    EXPECT_FALSE(d.find.has_capped_hits());
    const std::vector<std::string> logged = capture.stop(QStringLiteral("FindThread::runCustom"));
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "FindThread::runCustom, problems with <<<"
                            + tree.dir.file("gone.txt").toStdString() + ">>>"),
              logged.end());
}

// Marks stop at the per-file cap (a memory guard); the count then reads as "at least", and the
// log says which file.
TEST(OrvFind, AFileAtTheMarkCapSaysSo)
{
    orvtest::TestDir dir;
    std::vector<QFileInfo> files {
        QFileInfo(dir.createFile("many.txt", QByteArray("x\n").repeated(120000))),
        QFileInfo(dir.createFile("one.txt", "x\n"))};
    orvtest::LogCapture capture;
    Driver d;
    ASSERT_TRUE(
        d.search({&files[0], &files[1]}, filterOf("x", XContentFilter::Paragraph, false), 2));
    EXPECT_TRUE(d.find.has_capped_hits());
    EXPECT_EQ(d.find.stats().filesCapped.load(), 1u);
    std::vector<std::string> shown;
    for (const FileResult &r : d.find.results())
        shown.push_back(
            (r.file_info.fileName() + " " + orvFinder::hits_text(r.layer)).toStdString());
    EXPECT_EQ(sorted(shown), (std::vector<std::string> {"many.txt 100.000+", "one.txt 1"}));
    EXPECT_EQ(capture.stop(QStringLiteral("XContentFilter::find")),
              (std::vector<std::string> {
                  "XContentFilter::find, <<<" + files[0].absoluteFilePath().toStdString()
                  + ">>> has more than 100000 marks, the rest is not kept"}));
}

TEST(OrvFind, FilesOfKnownSizeAreOpenedWithoutAskingAgain)
{
    orvtest::TestDir dir;
    dir.createFile("a.txt", "alpha\n");
    dir.createFile("empty.txt");
    const QString gone = dir.createFile("gone.txt", "alpha gone\n");
    const char *names[] = {"a.txt", "empty.txt", "gone.txt"};
    std::vector<qint64> sizes;
    for (const char *name : names)
        sizes.push_back(QFileInfo(dir.file(name)).size());
    ASSERT_TRUE(QFile::remove(gone));
    const struct
    {
        const char *what;
        bool known;
        quint64 total;
        quint64 vanished;
    } rows[] = {
        // The scan saw the file: gone since, it was not searched, and says so.
        {"with the scan's sizes", true, 3, 1},
        // Asked only now, the gone file is no file, but still one the search did not read.
        {"asked of the entries", false, 2, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Entries as the scan makes them from names: nothing asked of the file system yet.
        std::vector<QFileInfo> entries;
        for (const char *name : names)
            entries.emplace_back(dir.file(name));
        Driver d;
        ASSERT_TRUE(d.search({&entries[0], &entries[1], &entries[2]},
                             filterOf("alpha", XContentFilter::Paragraph, false), 2,
                             row.known ? sizes : std::vector<qint64>()));
        EXPECT_EQ(texts(d.find.results()), (std::vector<std::string> {"a.txt: 0-5"}));
        EXPECT_EQ(d.find.stats().filesTotal.load(), row.total);
        EXPECT_EQ(d.find.stats().notSearchedCount(orv::NotSearched::Vanished), row.vanished);
        EXPECT_EQ(d.find.bytes_planned(), row.known ? quint64(6 + 11) : quint64(6));
        EXPECT_EQ(d.find.bytes_to_read(), 6u) << "the sizes as searched";
        // The row of a result shows the size the entry holds.
        EXPECT_EQ(d.find.results().front().file_info.size(), 6);
    }
}

// The sizes a list comes with: asked now, found by a scan now, or kept from an earlier listing
// of the folder, since which one file was written to from empty, one cut short and one removed.
// The files searched are those read (the empty one too), never one that could not be; the
// progress comes to its end with the last file, and the sizes said at the end are the files'.
TEST(OrvFind, TheFilesSearchedAreTheFilesReadAndTheProgressEndsWithTheLast)
{
    orvtest::TestDir dir;
    const char *names[] = {"a.txt", "empty.txt", "grown.txt", "cut.txt", "gone.txt"};
    dir.createFile("a.txt", "alpha\n");
    dir.createFile("empty.txt");
    dir.createFile("grown.txt");
    dir.createFile("cut.txt", QByteArray(100, 'x'));
    dir.createFile("gone.txt", "alpha gone\n");
    const std::vector<qint64> listed {6, 0, 0, 100, 11};
    dir.createFile("grown.txt", "alpha grown\n");
    dir.createFile("cut.txt", "alpha");
    ASSERT_TRUE(QFile::remove(dir.file("gone.txt")));
    const std::vector<qint64> now {6, 0, 12, 5, -1};
    const struct
    {
        const char *what;
        std::vector<qint64> sizes;
        bool ofNow;
        quint64 planned;
        std::vector<std::string> found;
    } rows[] = {
        {"sizes asked of the entries",
         {},
         true,
         6 + 12 + 5,
         {"a.txt: 0-5", "cut.txt: 0-5", "grown.txt: 0-5"}},
        {"the scan's sizes",
         now,
         true,
         6 + 12 + 5,
         {"a.txt: 0-5", "cut.txt: 0-5", "grown.txt: 0-5"}},
        {"an earlier listing's sizes",
         listed,
         false,
         6 + 100 + 11,
         {"a.txt: 0-5", "cut.txt: 0-5", "grown.txt: 0-5"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<QFileInfo> entries;
        for (const char *name : names)
            entries.emplace_back(dir.file(name));
        std::vector<const QFileInfo *> list;
        for (const QFileInfo &fi : entries)
            list.push_back(&fi);
        Driver d;
        ASSERT_TRUE(d.search(list, filterOf("alpha", XContentFilter::Paragraph, false), 2,
                             row.sizes, row.ofNow));
        EXPECT_EQ(sorted(texts(d.find.results())), row.found);
        EXPECT_EQ(d.find.files_searched(), 4u) << "all but the gone one";
        EXPECT_EQ(d.find.stats().notSearchedCount(orv::NotSearched::Vanished), 1u);
        EXPECT_EQ(d.find.stats().notSearchedTotal(), 1u);
        EXPECT_FALSE(d.find.was_stopped());
        EXPECT_EQ(d.find.bytes_planned(), row.planned);
        EXPECT_EQ(d.find.bytes_done(), d.find.bytes_planned()) << "the progress at its end";
        EXPECT_EQ(d.find.bytes_to_read(), quint64(6 + 12 + 5));
    }
}

TEST(OrvFind, EdgesOfTheFileList)
{
    Tree tree;
    const XContentFilter alpha = filterOf("alpha", XContentFilter::Paragraph, false);
    {
        SCOPED_TRACE("no files");
        Driver d;
        ASSERT_TRUE(d.search({}, alpha, 8));
        EXPECT_EQ(d.ends, 1);
        EXPECT_FALSE(d.find.has_results());
        EXPECT_EQ(d.find.count_files(), 0u);
    }
    {
        SCOPED_TRACE("more workers than files");
        std::vector<const QFileInfo *> two {&tree.files[0], &tree.files[2]};
        Driver d;
        ASSERT_TRUE(d.search(two, alpha, 8));
        EXPECT_EQ(sorted(texts(d.find.results())),
                  (std::vector<std::string> {"a.txt: 0-5 17-22", "c.md: 0-5 26-31"}));
    }
    {
        SCOPED_TRACE("no workers");
        Driver d;
        ASSERT_TRUE(d.search(tree.pointers(), alpha, 0));
        EXPECT_FALSE(d.find.has_results());
    }
}

TEST(OrvFind, SizesBeyond4GiB)
{
    // Sparse files: their sizes count, their bytes are never read here.
    orvtest::TestDir dir;
    std::vector<QFileInfo> files;
    for (int i = 0; i < 3; ++i) {
        QFile f(dir.file(QStringLiteral("big%1").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1800) << 20));
        files.emplace_back(f.fileName());
    }
    OrvFind find;
    find.prepareFiles({&files[0], &files[1], &files[2]});
    EXPECT_EQ(find.bytes_to_read(), quint64(5400) << 20);
    // Sizes the scan found are taken as they are; an unknown one is asked of the entry.
    find.prepareFiles({&files[0], &files[1], &files[2]}, {qint64(100) << 30, -1, 0});
    EXPECT_EQ(find.bytes_to_read(), (quint64(100) << 30) + (quint64(1800) << 20));
    EXPECT_EQ(find.count_files(), 3u);
    // Sizes that do not fit the list are not taken.
    find.prepareFiles({&files[0], &files[1]}, {1});
    EXPECT_EQ(find.bytes_to_read(), quint64(3600) << 20);
}

TEST(OrvFind, AStopEndsTheSearchOnceAndKeepsWhatWasFound)
{
    // Many files, so that the stop comes while the workers are still busy.
    orvtest::TestDir dir;
    std::vector<QFileInfo> files;
    for (int i = 0; i < 3000; ++i)
        files.emplace_back(dir.createFile(QStringLiteral("f%1.txt").arg(i),
                                          QByteArray("word ").repeated(200) + "needle\n"));
    std::vector<const QFileInfo *> list;
    for (const QFileInfo &fi : files)
        list.push_back(&fi);
    Driver d;
    d.find.count_threads = 4;
    d.find.content_filter = filterOf("needle", XContentFilter::Paragraph, false);
    d.find.prepareFiles(std::vector<const QFileInfo *>(list));
    d.find.start_search();
    EXPECT_TRUE(d.find.is_busy());
    // A second start while it runs only asks for the stop.
    d.find.start_search();
    d.find.stop_search();
    EXPECT_TRUE(d.find.is_busy()) << "busy until the end callbacks ran";
    ASSERT_TRUE(waitFor([&] { return d.ends > 0; }));
    spin(100);
    EXPECT_EQ(d.ends, 1) << "one end notification";
    EXPECT_FALSE(d.find.is_busy());
    EXPECT_LT(d.find.count_results(), files.size());
    for (const std::string &t : texts(d.find.results()))
        EXPECT_EQ(t.substr(t.find(':')), ": 1000-1006") << "each result is whole";
    d.find.stop_search(); // idle: nothing to stop

    // The next search runs to its end.
    ASSERT_TRUE(d.search(list, filterOf("needle", XContentFilter::Paragraph, false), 4));
    EXPECT_EQ(d.find.count_results(), files.size());
}

TEST(OrvFind, ANewSearchFromTheEndCallback)
{
    Tree tree;
    Driver d;
    int restarted = 0;
    d.find.listener_finished += [&]() {
        if (restarted++ == 0) {
            d.find.content_filter = filterOf("delta", XContentFilter::Paragraph, false);
            d.find.start_search();
        }
    };
    ASSERT_TRUE(d.search(tree.pointers(), filterOf("alpha", XContentFilter::Paragraph, false), 4));
    ASSERT_TRUE(waitFor([&] { return d.ends == 2; }));
    EXPECT_EQ(sorted(texts(d.find.results())),
              (std::vector<std::string> {"c.md: 19-24 32-37", "d.txt: 0-5 23-28"}));
}

TEST(OrvFind, AStopLandsInsideALargeFile)
{
    // One small file, then 64 MiB whose only hit is on the last line, for an expression that
    // backtracks on every other line. With one worker, bytes_read rises once the small file is
    // done, while the worker is in the large one. Each line holds a digit and the expression a
    // back reference, so that no line is passed over before the matcher sees it.
    orvtest::TestDir dir;
    QByteArray big;
    const QByteArray line = QByteArray(200, 'x') + "#1\n";
    big.reserve((64 << 20) + 256);
    while (big.size() < (64 << 20))
        big += line;
    big += QByteArray(200, 'x') + "7\n";
    std::vector<QFileInfo> files {QFileInfo(dir.createFile("small.txt", "nothing here\n")),
                                  QFileInfo(dir.createFile("big.txt", big))};
    const XContentFilter slow = filterOf("(x)\\1*\\d", XContentFilter::Paragraph, true);
    {
        // The expression does find the last line.
        XContentFilter f = slow;
        orvtest::TestDir small;
        const QFileInfo tail(
            small.createFile("tail.txt", line + line + QByteArray(200, 'x') + "7\n"));
        EXPECT_EQ(orvtest::marksOf(OrvFind::find(tail, f).layer), "406-607");
    }
    Driver d;
    d.find.count_threads = 1;
    d.find.content_filter = slow;
    d.find.prepareFiles({&files[0], &files[1]});
    d.find.start_search();
    ASSERT_TRUE(waitFor([&] { return d.find.bytes_read() > 0; }));
    EXPECT_GT(d.find.count_running.load(), 0u) << "the worker is inside the large file";
    d.find.stop_search();
    // The stop waits for nothing: the end can only come through the event loop.
    EXPECT_EQ(d.ends, 0);
    EXPECT_TRUE(d.find.is_busy());
    ASSERT_TRUE(waitFor([&] { return d.ends == 1; }));
    EXPECT_FALSE(d.find.has_results()) << "a file cut by the stop is no result";
    EXPECT_EQ(d.find.stats().notSearchedTotal(), 0u);
    EXPECT_TRUE(d.find.was_stopped());
    EXPECT_EQ(d.find.files_searched(), 1u) << "the small file; the cut one is not searched";
}

// Two windows searching one folder at once: both take its listing from the cache, filter it by
// name and date on their scan threads and search it with their workers, which read the results'
// sizes and dates. Each finds what one search alone finds, with the right size and date.
TEST(OrvFind, TwoSearchesOverOneCachedListingAtOnce)
{
    orvtest::TestDir dir;
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1500000000);
    for (int i = 0; i < 300; ++i) {
        const QString path = dir.createFile(
            QStringLiteral("d%1/f%2.%3").arg(i % 7).arg(i).arg(i % 5 == 0 ? "log" : "txt"),
            QByteArray(i % 3 == 0 ? "alpha " : "beta ").repeated(i + 1) + "\n");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Every fourth file is too old for the filter.
        ASSERT_TRUE(f.setFileTime(i % 4 == 0 ? old : old.addDays(400 + i),
                                  QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(dir.ageFolders());
    orv::find::XFilter filter;
    filter.fileFilter.setPattern(QStringLiteral("*.txt"), false);
    filter.fileFilter.timeArea = orv::XFileFilter::AFTER;
    filter.fileFilter.time1 = quint64(old.addDays(1).toMSecsSinceEpoch());
    filter.contentFilter = filterOf("alpha", XContentFilter::Paragraph, false);

    // What one search finds, from entries of the test's own.
    std::vector<std::string> expected;
    std::vector<QFileInfo> all;
    for (const QFileInfo &fi : QDir(dir.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo &file : QDir(fi.filePath()).entryInfoList(QDir::Files))
            all.push_back(file);
    const auto row = [&](const QFileInfo &fi, const orv::find::XRamLayer &layer) {
        return (QDir(dir.path()).relativeFilePath(fi.filePath()) + ": " + orvtest::marksOf(layer)
                + " " + QString::number(fi.size()) + " "
                + QString::number(fi.lastModified().toSecsSinceEpoch()))
            .toStdString();
    };
    for (const QFileInfo &fi : all) {
        if (!filter.fileFilter.match(fi))
            continue;
        XContentFilter query = filter.contentFilter;
        const FileResult r = OrvFind::find(fi, query);
        if (r.layer.isValid())
            expected.push_back(row(fi, r.layer));
    }
    ASSERT_EQ(expected.size(), 60u) << "every third file, but neither a .log nor an old one";

    // The first search of the folder lists it from disk and keeps the listing.
    orv::XDirInfo warm;
    warm.atomicRefresh = true;
    warm.scan_dir(dir.path());
    ASSERT_TRUE(orv::XDirInfo::cacheDir.containsKey(dir.path()));

    struct Window
    {
        Window()
        {
            scan.finishedListeners += [this] {
                ++scanned;
            };
            scan.prepareListener(true);
            scan.enableListener(true);
            scan.setAutoDelete(false);
        }
        orvFinder::ThreadScanDir scan;
        std::atomic<int> scanned {0};
        Driver driver;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Window windows[2];
        for (Window &w : windows) {
            w.scan.dirInfo.path = dir.path();
            w.scan.pFilterCurrent = &filter;
        }
        for (Window &w : windows)
            orv::XThreadPool::start_global(&w.scan, false);
        ASSERT_TRUE(waitFor([&] { return windows[0].scanned && windows[1].scanned; }));
        for (Window &w : windows) {
            w.driver.find.count_threads = 4;
            w.driver.find.content_filter = filter.contentFilter;
            w.driver.find.prepareFiles(std::move(w.scan.searchFiles),
                                       std::move(w.scan.searchSizes));
        }
        for (Window &w : windows)
            w.driver.find.start_search();
        ASSERT_TRUE(waitFor([&] { return windows[0].driver.ends && windows[1].driver.ends; }));
        for (Window &w : windows) {
            std::vector<std::string> got;
            for (const FileResult &r : w.driver.find.results())
                got.push_back(row(r.file_info, r.layer));
            EXPECT_EQ(sorted(got), sorted(expected));
        }
        orv::XThreadPool::wait_for_all(-1);
    }
}

// What the window's scan lists but the search does not read: links to devices. A pipe itself is
// not listed.
TEST(OrvFind, ListedEntriesThatAreNoRegularFilesCountAsNotSearched)
{
    orvtest::TestDir dir;
    dir.createFile("a.txt", "alpha\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.file("zero")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.file("null")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe")).constData(), 0600), 0);
    // Two links that point at each other; a link to nothing is not listed.
    ASSERT_EQ(::symlink("b.lnk", QFile::encodeName(dir.file("a.lnk")).constData()), 0);
    ASSERT_EQ(::symlink("a.lnk", QFile::encodeName(dir.file("b.lnk")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dir.file("gone.lnk")).constData()), 0);
    orv::find::XFilter filter;
    filter.contentFilter = filterOf("alpha", XContentFilter::Paragraph, false);
    orvtest::LogCapture capture;
    orvFinder::ThreadScanDir scan;
    std::atomic<int> scanned {0};
    scan.finishedListeners += [&scanned] {
        ++scanned;
    };
    scan.prepareListener(true);
    scan.enableListener(true);
    scan.setAutoDelete(false);
    scan.dirInfo.atomicRefresh = true;
    scan.dirInfo.path = dir.path();
    scan.pFilterCurrent = &filter;
    orv::XThreadPool::start_global(&scan, false);
    ASSERT_TRUE(waitFor([&] { return scanned > 0; }));
    Driver d;
    ASSERT_TRUE(d.search(scan.searchFiles, filter.contentFilter, 2, scan.searchSizes));
    EXPECT_EQ(texts(d.find.results()), std::vector<std::string> {"a.txt: 0-5"});
    EXPECT_EQ(d.find.count_files(), 5u);
    EXPECT_EQ(d.find.stats().notSearchedCount(orv::NotSearched::NotRegularFile), 2u);
    EXPECT_EQ(d.find.stats().notSearchedCount(orv::NotSearched::LinkLoop), 2u);
    EXPECT_EQ(d.find.stats().notSearchedTotal(), 4u);
    std::vector<std::string> logged = capture.stop(QStringLiteral("FindThread::runCustom"));
    std::sort(logged.begin(), logged.end());
    const auto line = [&](const char *name, const char *why) {
        return "FindThread::runCustom, <<<" + dir.file(name).toStdString()
            + ">>> not searched: " + why;
    };
    const char *loop = "link loop (Too many levels of symbolic links)";
    EXPECT_EQ(logged,
              (std::vector<std::string> {line("a.lnk", loop), line("b.lnk", loop),
                                         line("null", "not a regular file"),
                                         line("zero", "not a regular file")}));
    orv::XThreadPool::wait_for_all(-1);
}

// Last in the file: it gives up root for the rest of its process.
TEST(OrvFind, AFileThatCannotBeReadIsCountedAndPassedOver)
{
    ASSERT_TRUE(orvtest::dropRootRightsKeepingHome());
    orvtest::TestDir dir;
    const QString locked = dir.createFile("locked.txt", "alpha locked\n");
    const QString open = dir.createFile("open.txt", "alpha open\n");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    std::vector<QFileInfo> files {QFileInfo(locked), QFileInfo(open)};
    for (QFileInfo &fi : files)
        (void)fi.size();
    Driver d;
    ASSERT_TRUE(
        d.search({&files[0], &files[1]}, filterOf("alpha", XContentFilter::Paragraph, false), 2));
    EXPECT_EQ(texts(d.find.results()), std::vector<std::string> {"open.txt: 0-5"});
    EXPECT_EQ(d.find.stats().notSearchedCount(orv::NotSearched::Unreadable), 1u);
}
