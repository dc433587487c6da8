// The folder summary: its page of the folder's own entries, the recursive count with its text
// extensions, link loops, stops, and paths that look like HTML.
#include "EventLoopWait.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"
#include "UnprivilegedHome.h"

#include "dir/PDirInfo.h"
#include "dir/PreviewDirSimple.h"

#include <orv/NumberFormat.h>
#include <orv/XBrowser.h>

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using orvFinder::PreviewDirSimple;
using orvtest::TestDir;

namespace {

QString pageText(const PreviewDirSimple &p)
{
    return p.page_view()->toPlainText();
}

// The value that follows a row's label on the page's plain text: each cell is a line of its own.
QString rowValue(const QString &text, const QString &label)
{
    // The label has to match the whole trimmed line, so "Files" does not hit "Text Files". The
    // loop ends one line early, because a label on the last line has no value after it. A missing
    // row gives a text that names the label, which then appears in the failure message.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].trimmed() == label)
            return lines[i + 1].trimmed();
    }
    return QStringLiteral("<no row %1>").arg(label);
}

struct Summary
{
    PreviewDirSimple preview;
    // The widget does not exist before ini(), and the helpers below use the page view at once.
    Summary() { preview.ini(); }

    void openAndWait(const QString &path)
    {
        // The page arrives later through the event loop. Clearing first means that any text seen
        // afterwards is new and not left from an earlier folder.
        preview.page_view()->clear();
        preview.open_file(QFileInfo(path));
        ASSERT_TRUE(orvtest::waitFor([&] { return !pageText(preview).isEmpty(); }));
    }
    void deepAndWait()
    {
        preview.onDeepInfo();
        // The wait cannot end too soon, because the request marks the preview as counting before
        // it returns.
        ASSERT_TRUE(orvtest::waitFor([&] { return !preview.is_counting(); }));
    }
};

} // namespace

TEST(PreviewDirSimple, FolderPageCountsOwnEntriesHiddenIncluded)
{
    TestDir dir;
    dir.createDir(QStringLiteral("a/deep"));
    dir.createDir(QStringLiteral(".b"));
    dir.createFile(QStringLiteral("one.txt"), "1");
    dir.createFile(QStringLiteral(".two"), "22");
    dir.createFile(QStringLiteral("three.bin"), "333");
    Summary s;
    s.openAndWait(dir.path());
    const QString text = pageText(s.preview);
    // The two folders are "a" and ".b". "a/deep" lies one level down and does not count here,
    // unlike in the recursive count.
    EXPECT_EQ(rowValue(text, QStringLiteral("Subdirs")), QStringLiteral("2")) << qPrintable(text);
    EXPECT_EQ(rowValue(text, QStringLiteral("Files")), QStringLiteral("3")) << qPrintable(text);
    EXPECT_EQ(s.preview.file_info().absoluteFilePath(), QFileInfo(dir.path()).absoluteFilePath());
}

TEST(PreviewDirSimple, FolderNamedLikeMarkupShowsAsText)
{
    TestDir dir;
    const QString odd = dir.createDir(QStringLiteral("<b>&"));
    Summary s;
    s.openAndWait(odd);
    EXPECT_TRUE(pageText(s.preview).contains(QStringLiteral("\"") + odd + QStringLiteral("\"")))
        << qPrintable(pageText(s.preview));
    // The view shows the name as plain text only if the page source has it escaped, so both are
    // checked: the rendered text above, the markup here.
    const QString html = PreviewDirSimple::folder_page(odd, 0, 0);
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&"))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;")));
}

TEST(PreviewDirSimple, DeepCountTotalsAndTextExtensions)
{
    // Each row: a tree and what the recursive count gives for it.
    struct Case
    {
        const char *what;
        std::vector<const char *> dirs;
        std::vector<const char *> files;
        std::vector<const char *> extensions;
        // Folders below the start, all files, and the files whose extension is in the set.
        int subdirs, filesCount, textFiles;
    };
    // The file's extension is lowered before the lookup but the set is taken as given: "README.MD"
    // is found under "md", while "notes.TXT" becomes "txt" and misses "TXT". In the last row a,
    // a/b, a/b/c and .h make 4 folders, and "z", without an extension, leaves 2 text files out of
    // 3.
    const std::vector<Case> cases = {
        {"empty folder", {}, {}, {"txt"}, 0, 0, 0},
        {"a folder named like a text file is a folder",
         {"src.txt"},
         {"src.txt/a.txt"},
         {"txt"},
         1,
         1,
         1},
        {"extensions compare in lower case", {}, {"README.MD", "b.md"}, {"md"}, 0, 2, 2},
        {"an upper-case extension never matches", {}, {"notes.TXT", "x.TXT"}, {"TXT"}, 0, 2, 0},
        {"nested folders and hidden files",
         {"a/b/c", ".h"},
         {"a/b/c/x.txt", ".h/.y.txt", "z"},
         {"txt"},
         4,
         3,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        for (const char *d : c.dirs)
            dir.createDir(QString::fromUtf8(d));
        // Three bytes in each file make the expected text bytes 3 times the text files, so 6 bytes
        // for the last row.
        for (const char *f : c.files)
            dir.createFile(QString::fromUtf8(f), "abc");
        PreviewDirSimple::Extensions ext;
        for (const char *e : c.extensions)
            ext.insert(QString::fromUtf8(e));
        Summary s;
        // Set before the count starts, since the text files are sorted out while it runs.
        s.preview.set_text_extensions(ext);
        s.openAndWait(dir.path());
        s.deepAndWait();
        const QString text = pageText(s.preview);
        EXPECT_TRUE(text.contains(QStringLiteral("Total (recursive)"))) << qPrintable(text);
        // The recursive page labels this row "Subdirectories", the plain folder page "Subdirs", so
        // the label also tells which page is showing.
        EXPECT_EQ(rowValue(text, QStringLiteral("Subdirectories")), QString::number(c.subdirs))
            << qPrintable(text);
        EXPECT_EQ(rowValue(text, QStringLiteral("Files")), QString::number(c.filesCount))
            << qPrintable(text);
        EXPECT_EQ(rowValue(text, QStringLiteral("Text Files")), QString::number(c.textFiles))
            << qPrintable(text);
        EXPECT_EQ(rowValue(text, QStringLiteral("Text Bytes")), orv::formatBytes(3.0 * c.textFiles))
            << qPrintable(text);
    }
}

// A link to a folder adds to the folder count, but a target that was already visited is not
// entered again. That is why the files stay at 2, and the folder the scan starts from is not
// counted itself.
TEST(PreviewDirSimple, LinkLoopIsCountedOnce)
{
    TestDir dir;
    dir.createFile(QStringLiteral("top/a/one.txt"), "1");
    dir.createFile(QStringLiteral("top/a/b/two.txt"), "2");
    // A link from deep inside back to the top, and one to the folder itself.
    ASSERT_TRUE(
        QFile::link(dir.file(QStringLiteral("top")), dir.file(QStringLiteral("top/a/b/up"))));
    ASSERT_TRUE(
        QFile::link(dir.file(QStringLiteral("top/a")), dir.file(QStringLiteral("top/a/self"))));
    PDirInfo info;
    info.scan_dir(dir.file(QStringLiteral("top")));
    EXPECT_EQ(info.files.load(), 2);
    // a, a/b and the two links, each once.
    EXPECT_EQ(info.dirs.load(), 4);
    EXPECT_FALSE(info.running.load());
}

// The stop is polled before every entry: after it, the count takes at most the entry under way.
TEST(PreviewDirSimple, StopTakesEffectAtTheNextEntry)
{
    TestDir dir;
    // Enough folders that a count lasts well beyond the stop.
    const int leaves = 2000;
    for (int i = 0; i < leaves; ++i)
        dir.createFile(QStringLiteral("d%1/e/f/x.txt").arg(i), "x");
    PDirInfo info;
    std::thread t([&] { info.scan_dir(dir.path()); });
    QElapsedTimer wait;
    wait.start();
    // Twenty files prove that the scan is well under way before the stop. The 10 seconds keep the
    // loop from spinning forever if the count never gets that far.
    while (info.files.load() < 20 && wait.elapsed() < 10000)
        std::this_thread::yield();
    info.cancel();
    // Read after cancel(), not before: entries counted between an earlier reading and the stop
    // would break the limit of one more.
    const int filesAtStop = info.files.load();
    const int dirsAtStop = info.dirs.load();
    // The counters are final only after the join.
    t.join();
    EXPECT_LE(info.files.load(), filesAtStop + 1);
    EXPECT_LE(info.dirs.load(), dirsAtStop + 1);
    // Shows that the count really ended early and did not just run through all 2000 folders.
    EXPECT_LT(info.files.load(), leaves);
    EXPECT_FALSE(info.running.load());
}

TEST(PreviewDirSimple, SecondRequestBeforeTheCountBeginsStopsIt)
{
    TestDir dir;
    dir.createFile(QStringLiteral("a/b.txt"), "b");
    Summary s;
    s.openAndWait(dir.path());
    // The start request marks the worker busy: the second request at once cancels it rather
    // than handing the same worker to the pool again.
    s.preview.onDeepInfo();
    // True at once, before any event is handled, so the next call is taken as a stop and not as a
    // new start.
    EXPECT_TRUE(s.preview.is_counting());
    s.preview.onDeepInfo();
    ASSERT_TRUE(orvtest::waitFor([&] { return !s.preview.is_counting(); }));
    // Gives a wrongly restarted count time to show itself before the state is checked again.
    orvtest::spin(50);
    EXPECT_FALSE(s.preview.is_counting());
    // A later request counts the whole tree again.
    s.deepAndWait();
    EXPECT_EQ(rowValue(pageText(s.preview), QStringLiteral("Files")), QStringLiteral("1"));
}

// A count keeps the folder it was started for, and opening another folder does not stop it. When
// it ends, its page for "first" takes the place of the page for "second".
TEST(PreviewDirSimple, CountOfAnEarlierFolderReplacesTheNewerPage)
{
    TestDir dir;
    dir.createFile(QStringLiteral("first/x.txt"), "x");
    dir.createDir(QStringLiteral("second"));
    Summary s;
    s.openAndWait(dir.file(QStringLiteral("first")));
    s.preview.onDeepInfo();
    s.preview.open_file(QFileInfo(dir.file(QStringLiteral("second"))));
    ASSERT_TRUE(orvtest::waitFor([&] { return !s.preview.is_counting(); }));
    // Lets page updates that are still queued arrive, so the text checked is the last one.
    orvtest::spin(50);
    EXPECT_TRUE(pageText(s.preview).contains(QStringLiteral("Total (recursive)")));
    EXPECT_TRUE(pageText(s.preview).contains(dir.file(QStringLiteral("first"))));
}

TEST(PreviewDirSimple, NamesAndText)
{
    PreviewDirSimple p;
    EXPECT_EQ(p.name(), QStringLiteral("simpleDirViewer"));
    EXPECT_EQ(p.type(), QStringLiteral("PreviewDirSimple"));
    EXPECT_EQ(p.toString(), QStringLiteral("simpleDirViewer: can handle directories"));
    EXPECT_EQ(p.get_category(), 32u);
    EXPECT_EQ(p.widget_preview(), nullptr);
    p.ini();
    EXPECT_NE(p.widget_preview(), nullptr);
    // No layout or parent has taken the widget here, so the test has to delete it itself.
    delete p.widget_preview();
}

TEST(PreviewDirSimple, PreviewGoneWhileCounting)
{
    TestDir dir;
    for (int i = 0; i < 200; ++i)
        dir.createFile(QStringLiteral("d%1/x").arg(i), "x");
    auto *p = new PreviewDirSimple();
    p->ini();
    p->open_file(QFileInfo(dir.path()));
    // Asked for without waiting for the folder page, so that the count over 200 folders is likely
    // still running when the widget and then the preview are deleted.
    p->onDeepInfo();
    QWidget *w = p->widget_preview();
    delete w;
    delete p;
    // The run ends by itself and reports to no one.
    orvtest::spin(200);
    SUCCEED();
}

TEST(PreviewDirSimple, NoFolderCountsNothingRatherThanTheWorkingFolder)
{
    PDirInfo info;
    // QDir reads an empty path as the current folder, so an empty path has to end the scan before
    // any entry is counted.
    info.scan_dir(QString());
    EXPECT_EQ(info.files.load(), 0);
    EXPECT_EQ(info.dirs.load(), 0);
    Summary s;
    // The same through the preview, with no folder opened before: the request still ends and gives
    // a page with zeros.
    s.deepAndWait();
    EXPECT_EQ(rowValue(pageText(s.preview), QStringLiteral("Files")), QStringLiteral("0"));
}

// It gives up root, so that folders can be closed to it.
TEST(PreviewDirSimple, DeepCountSaysHowManyFoldersItCouldNotRead)
{
    // Comes before the folder is made, so that the tree belongs to the reduced user, who may then
    // change its permissions.
    ASSERT_TRUE(orvtest::dropRootRightsKeepingHome());
    TestDir dir;
    dir.createFile(QStringLiteral("open/a.txt"), "abc");
    dir.createFile(QStringLiteral("one/hidden.txt"), "x");
    dir.createFile(QStringLiteral("open/two/deeper.txt"), "x");
    const QStringList closed = {dir.file(QStringLiteral("one")),
                                dir.file(QStringLiteral("open/two"))};
    for (const QString &c : closed)
        ASSERT_TRUE(QFile::setPermissions(c, QFileDevice::Permissions()));
    // Has to be asked while the folders are closed. The answer is used only after they are open
    // again.
    const bool readable = QFileInfo(closed[0]).isReadable();
    orvtest::LogCapture log;
    PDirInfo info;
    info.scan_dir(dir.path());
    const auto lines = log.stop(QStringLiteral("PDirInfo::scan_dir, <<<"));
    // Opened again before any check or skip can leave the test, because the cleanup of the folder
    // has to get into them.
    for (const QString &c : closed)
        QFile::setPermissions(
            c, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (readable)
        GTEST_SKIP() << "folders stay readable for this user";
    EXPECT_EQ(info.unreadable.load(), 2);
    // "open", "one" and "open/two" are counted as folders even when their contents cannot be read.
    // The files inside the closed two are missing, which leaves "open/a.txt" alone.
    EXPECT_EQ(info.dirs.load(), 3);
    EXPECT_EQ(info.files.load(), 1);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string &line : lines)
        EXPECT_NE(line.find(">>> cannot be read, Permission denied"), std::string::npos) << line;
    // The page is built straight from the finished count, so no widget or event loop is needed.
    const QString page =
        PreviewDirSimple::deep_page(dir.path(), QFileInfo(dir.path()).lastModified(), info);
    EXPECT_TRUE(page.contains(QStringLiteral("2 folders cannot be read: Permission denied")))
        << qPrintable(page);
}
