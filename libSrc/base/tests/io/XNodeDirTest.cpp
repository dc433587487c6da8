/*
 * Checks how a folder tree is scanned into nodes and what can then be done with it: path mapping,
 * name search, collapsing, rereading and logging. Most tests build the same small folder tree on
 * disk, scan it with XNodeDir::scanDir and compare a text outline of the result, the counts left
 * in the scan parameter, and the log lines caught during the scan. The order of nodes is part of
 * what is checked, so tests reach nodes by index and rely on folders coming before files. Adding
 * an entry to the shared tree changes counts and indexes in many tests.
 */
#include <orv/Platform.h>
#include <orv/XNodeDir.h>

#include "LogRecorder.h"
#include "TestDir.h"
#include "Unprivileged.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using orv::AbstractFile;
using orv::SearchFileName;
using orv::XDirScanParameter;
using orv::XNodeDir;
using orv::XNodeFile;

namespace {

// top/
//   .hidden  A.TXT  b.dat  one.txt  same.txt
//   Sub/ a.txt same.txt  deep/ x.txt
//   zeta/ (empty)
//   only/ (folder; no file has this name)
struct Tree
{
    // Sub and deep are never created by themselves; they come into being with the files whose
    // paths run through them. Counted with top, that makes 5 folders and 8 files, the numbers most
    // tests expect.
    Tree()
    {
        top = dir.createDir(QStringLiteral("top"));
        dir.createFile(QStringLiteral("top/.hidden"), "h");
        dir.createFile(QStringLiteral("top/A.TXT"), "12345");
        dir.createFile(QStringLiteral("top/b.dat"), "123");
        dir.createFile(QStringLiteral("top/one.txt"), "1");
        dir.createFile(QStringLiteral("top/same.txt"), "top");
        dir.createFile(QStringLiteral("top/Sub/a.txt"), "1234567");
        dir.createFile(QStringLiteral("top/Sub/same.txt"), "sub");
        dir.createFile(QStringLiteral("top/Sub/deep/x.txt"), "");
        dir.createDir(QStringLiteral("top/zeta"));
        dir.createDir(QStringLiteral("top/only"));
    }
    // Holds the folders on disk, so the Tree object has to live as long as a test reads them.
    orvtest::TestDir dir;
    // Full path of top without a slash at the end; tests append "/name" to it to build expected
    // paths.
    QString top;
};

// Pre-order outline below root: files by relative path, read folders with "/", unread ones
// with "/?".
std::vector<std::string> outline(const XNodeDir *root)
{
    // Each line is a node's full path with the root's path and one slash cut off the front, so the
    // result does not depend on where the test folder lies. A path of root + "/Sub/a.txt" becomes
    // "Sub/a.txt".
    std::vector<std::string> out;
    const QString base = root->path(QString()) + QLatin1Char('/');
    // The lambda calls itself through its own name, which needs a std::function captured by
    // reference. A node's line is added before its children are walked, which gives the pre-order.
    std::function<void(const orv::XNode *)> walk = [&](const orv::XNode *node) {
        for (const orv::XNode *child : node->children()) {
            const auto *file = dynamic_cast<const AbstractFile *>(child);
            // The cast result is used unchecked, so outline() may only be given trees whose nodes
            // below root are AbstractFile objects.
            std::string line = file->path(QString()).mid(base.size()).toStdString();
            if (file->isDir())
                line += file->isDirRead() ? "/" : "/?";
            out.push_back(line);
            walk(child);
        }
    };
    walk(root);
    return out;
}

// Keeps the order of the input and drops the paths, so two files of the same name in different
// folders look alike in the result.
std::vector<std::string> names(const std::vector<AbstractFile *> &files)
{
    std::vector<std::string> out;
    for (const AbstractFile *f : files)
        out.push_back(f->getName().toStdString());
    return out;
}

using Lines = std::vector<std::string>;

} // namespace

// The start path ends in a slash here, yet the root's name has to be "top" and its path has to
// come back without the slash. The expected outline also fixes the sort order: folders first, then
// files, each group without regard to case, so "only" stands before "Sub" and ".hidden" before
// "A.TXT".
TEST(XNodeDirTest, ScanMakesATreeOfFoldersFirstThenFiles)
{
    Tree tree;
    orvtest::LogCapture capture;
    XDirScanParameter param;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top + QLatin1Char('/'), param));
    // The text given to stop() narrows the captured log to the messages of scanDir, so other
    // output does not disturb the comparison.
    const Lines logged = capture.stop(QStringLiteral("XDir::scanDir"));

    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), QStringLiteral("top"));
    EXPECT_EQ(root->path(QString()), tree.top);
    EXPECT_EQ(root->getType(), QStringLiteral("XNodeDir"));
    EXPECT_TRUE(root->isDir() && root->isDirRead());
    EXPECT_EQ(outline(root.get()),
              (Lines {"only/", "Sub/", "Sub/deep/", "Sub/deep/x.txt", "Sub/a.txt", "Sub/same.txt",
                      "zeta/", ".hidden", "A.TXT", "b.dat", "one.txt", "same.txt"}));
    // The start folder counts as well: top, only, Sub, Sub/deep and zeta make 5.
    EXPECT_EQ(param.dirs, 5u);
    EXPECT_EQ(param.files, 8u);
    EXPECT_EQ(logged, (Lines {"XDir::scanDir, directories:5, files:8"}));

    // The root has 8 children, three folders and then five files. Index 8 - 4 = 4 is therefore the
    // second file, A.TXT, whose five bytes give the size checked below.
    const auto *file = dynamic_cast<const XNodeFile *>(root->nodeAt(root->size() - 4));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getType(), QStringLiteral("XNodeFile"));
    EXPECT_EQ(file->getName(), QStringLiteral("A.TXT"));
    EXPECT_EQ(file->getSize(), 5u);
    EXPECT_FALSE(file->isDir());
    EXPECT_EQ(file->fileName(), QStringLiteral("A.TXT"));
    EXPECT_EQ(file->toString(), QStringLiteral("A.TXT, 5"));
}

// Runs one scan per row over the same tree. Each row sets the filter, the depth and the
// folders-only switch, and gives the counts and outline that must follow. The depth 1000000 lies
// far beyond the three levels of this tree and so limits nothing.
TEST(XNodeDirTest, ScanParametersChooseWhatEntersTheTree)
{
    struct Row
    {
        // Shown through SCOPED_TRACE when a row fails, since all rows share the same check lines.
        const char *what;
        QSet<QString> extensions;
        int depth;
        bool dirsOnly;
        // Folders that were seen but not read are counted too. At depth 1 this gives top, only,
        // Sub and zeta, so 4, while deep is never seen.
        unsigned dirs;
        unsigned files;
        Lines outline;
    };
    const Row rows[] = {
        {"suffix filter ignores case; folders always enter",
         {QStringLiteral("txt")},
         1000000,
         false,
         5,
         6,
         {"only/", "Sub/", "Sub/deep/", "Sub/deep/x.txt", "Sub/a.txt", "Sub/same.txt", "zeta/",
          "A.TXT", "one.txt", "same.txt"}},
        {"folders only", {}, 1000000, true, 5, 0, {"only/", "Sub/", "Sub/deep/", "zeta/"}},
        {"depth 1 lists the start folder only",
         {QStringLiteral("dat")},
         1,
         false,
         4,
         1,
         {"only/?", "Sub/?", "zeta/?", "b.dat"}},
        {"a negative depth as well", {}, -1, true, 4, 0, {"only/?", "Sub/?", "zeta/?"}},
        {"depth 2", {}, 2, true, 5, 0, {"only/", "Sub/", "Sub/deep/?", "zeta/"}},
        {"depth 0 lists nothing", {}, 0, false, 1, 0, {}},
    };
    Tree tree;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Made anew for each row, because scanDir leaves its counts in the parameter and the next
        // row must start from zero.
        XDirScanParameter param;
        param.extensions = r.extensions;
        param.depth = r.depth;
        param.dirsOnly = r.dirsOnly;
        std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
        EXPECT_EQ(outline(root.get()), r.outline);
        EXPECT_EQ(param.dirs, r.dirs);
        EXPECT_EQ(param.files, r.files);
        // Depth 0 is the one case where even the start folder stays unread; a negative depth still
        // lists it, just as depth 1 does.
        EXPECT_EQ(root->isDirRead(), r.depth != 0);
    }
}

// Covers the scanDir form that takes pointers instead of a parameter object. Its fifth argument
// asks for files, so true here is the opposite sense of dirsOnly. With depth 1 the subfolders stay
// unread, and scanDirSpecial then reads one of them in place.
TEST(XNodeDirTest, ShortFormAndReadingAFolderLater)
{
    Tree tree;
    unsigned long dirs = 0;
    unsigned long files = 0;
    int depth = 1;
    std::unique_ptr<XNodeDir> root(
        XNodeDir::scanDir(tree.top, &dirs, &files, &depth, true, QSet<QString>()));
    EXPECT_EQ(dirs, 4u);
    EXPECT_EQ(files, 5u);
    // Null pointers: depth 1000, no counts written.
    std::unique_ptr<XNodeDir> full(
        XNodeDir::scanDir(tree.top, nullptr, nullptr, nullptr, false, QSet<QString>()));
    EXPECT_EQ(outline(full.get()), (Lines {"only/", "Sub/", "Sub/deep/", "zeta/"}));

    // Index 1 is Sub, as the folders sort as only, Sub, zeta.
    auto *sub = dynamic_cast<XNodeDir *>(root->nodeAt(1));
    ASSERT_TRUE(sub);
    ASSERT_FALSE(sub->isDirRead());
    // The sign in the bracket tells the folder's state: a blank for unread, "-" for read and
    // expanded, "+" for collapsed. A read folder also gets its number of children after the
    // bracket.
    EXPECT_EQ(sub->toString(), QStringLiteral("[ Sub]"));

    orvtest::LogCapture capture;
    XNodeDir::scanDirSpecial(sub);
    const Lines logged = capture.stop(QStringLiteral("XDir::"));
    // The folder being read counts itself: Sub and deep are the 2 dirs, a.txt and same.txt the 2
    // files. That is one more than the 3 children Sub holds afterwards.
    EXPECT_EQ(logged,
              (Lines {"XDir::scanDirSpecial, read '" + (tree.top + "/Sub").toStdString()
                      + "', dirs:2, files:2, total:4"}));
    EXPECT_TRUE(sub->isDirRead());
    // Only one level is read: deep appears below Sub but is itself still unread, and the siblings
    // only and zeta are left as they were.
    EXPECT_EQ(outline(root.get()),
              (Lines {"only/?", "Sub/", "Sub/deep/?", "Sub/a.txt", "Sub/same.txt", "zeta/?",
                      ".hidden", "A.TXT", "b.dat", "one.txt", "same.txt"}));
    EXPECT_EQ(sub->nodeAt(0)->parent(), sub);
    EXPECT_EQ(sub->toString(), QStringLiteral("[-Sub]:3"));
    sub->setCollapsed(true, false);
    EXPECT_EQ(sub->toString(), QStringLiteral("[+Sub]:3"));
}

// A second scanDirSpecial on a folder must not duplicate or replace nodes, so pointers to its
// children stay valid. New entries are appended without sorting again.
TEST(XNodeDirTest, ReadingAFolderAgainKeepsWhatItHolds)
{
    Tree tree;
    XDirScanParameter param;
    param.depth = 1;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
    auto *sub = dynamic_cast<XNodeDir *>(root->nodeAt(1));
    ASSERT_TRUE(sub);
    XNodeDir::scanDirSpecial(sub);
    ASSERT_EQ(sub->size(), 3u);
    // Kept to compare the address after the second read; an equal name alone would not show that
    // the node is the same object.
    const orv::XNode *first = sub->nodeAt(0);

    // The entries it holds are refused one by one; only the new file comes in, at the end.
    tree.dir.createFile(QStringLiteral("top/Sub/b.txt"), "b");
    orvtest::LogCapture capture;
    XNodeDir::scanDirSpecial(sub);
    const Lines refused = capture.stop(QStringLiteral("XNode::addNode"));
    // One refusal is logged for each entry already held: deep, a.txt and same.txt.
    EXPECT_EQ(refused.size(), 3u);
    ASSERT_EQ(sub->size(), 4u);
    EXPECT_EQ(sub->nodeAt(0), first);
    Lines held;
    for (const orv::XNode *child : sub->children())
        held.push_back(child->getName().toStdString());
    // A fresh scan would sort b.txt between a.txt and same.txt; here it stands last because it
    // came in later.
    EXPECT_EQ(held, (Lines {"deep", "a.txt", "same.txt", "b.txt"}));
    EXPECT_EQ(sub->nodeAt(3)->parent(), sub);
}

// mapToFile looks up a bare file name in the scanned tree and returns the full path, or an empty
// string when no file matches. It walks in tree order, so for a name found twice the copy in a
// subfolder wins over the one directly in top.
TEST(XNodeDirTest, MapToFile)
{
    Tree tree;
    // bone.txt ends in "ne.txt", as one.txt does. The row that looks for "ne.txt" thus has two
    // files a plain ends-with comparison would take by mistake.
    tree.dir.createFile(QStringLiteral("top/zeta/bone.txt"), "");
    XDirScanParameter param;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
    struct Row
    {
        const char *what;
        QString name;
        QString expected;
    };
    // For "x/y/a.txt" only "a.txt" is looked up, which finds Sub/a.txt and not A.TXT, since case
    // counts. An absolute name is returned as given, without needing a node in the tree.
    const Row rows[] = {
        {"a subfolder's copy comes first", QStringLiteral("same.txt"),
         tree.top + QStringLiteral("/Sub/same.txt")},
        {"the file part of a relative name counts", QStringLiteral("x/y/a.txt"),
         tree.top + QStringLiteral("/Sub/a.txt")},
        {"exact case", QStringLiteral("a.TXT"), QString()},
        {"only a folder has the name", QStringLiteral("only"), QString()},
        {"no such file", QStringLiteral("nothing.txt"), QString()},
        {"a longer name ending alike is another file", QStringLiteral("ne.txt"), QString()},
        {"absolute names stay", QStringLiteral("/some/where.txt"),
         QStringLiteral("/some/where.txt")},
        {"empty", QString(), QString()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(root->mapToFile(r.name), r.expected);
    }
    EXPECT_EQ(root->mapToFile(QStringLiteral("bone.txt")),
              tree.top + QStringLiteral("/zeta/bone.txt"));

    orvtest::LogCapture capture;
    // A name with a drive letter also comes back unchanged, but a log line reports it.
    EXPECT_EQ(root->mapToFile(QStringLiteral("C:/a.txt")), QStringLiteral("C:/a.txt"));
    EXPECT_EQ(capture.stop(QStringLiteral("XDir::")),
              (Lines {"XDir::mapToFile, strFile contains drive Letter:, strFile 'C:/a.txt'"}));
}

// Each row fills a SearchFileName filter, lets the tree search with it and compares the names of
// the hits in tree order. Hits gather in the filter itself.
TEST(XNodeDirTest, SearchByName)
{
    Tree tree;
    XDirScanParameter param;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
    struct Row
    {
        const char *what;
        QString name;
        bool ignoreCase;
        bool contains;
        bool firstHitOnly;
        Lines hits;
    };
    // The contains rows show that the path is compared and not just the name. "sub" hits Sub and
    // also deep, x.txt, a.txt and same.txt, which merely lie below it. "/s" hits the two same.txt
    // files but not Sub, whose S is a capital.
    const Row rows[] = {
        {"ends with, exact case", QStringLiteral("a.txt"), false, false, false, {"a.txt"}},
        {"ends with, any case", QStringLiteral("a.txt"), true, false, false, {"a.txt", "A.TXT"}},
        {"first hit only", QStringLiteral(".txt"), false, false, true, {"x.txt"}},
        {"folders are hits",
         QStringLiteral("sub"),
         true,
         true,
         false,
         {"Sub", "deep", "x.txt", "a.txt", "same.txt"}},
        {"contains, exact case",
         QStringLiteral("/s"),
         false,
         true,
         false,
         {"same.txt", "same.txt"}},
        {"no hit", QStringLiteral("zzz"), true, true, false, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // A new filter for each row, since old hits would otherwise count towards the next row
        // and, with firstHitOnly, stop its search at once.
        SearchFileName filter;
        filter.name = r.name;
        filter.ignoreCase = r.ignoreCase;
        filter.contains = r.contains;
        filter.firstHitOnly = r.firstHitOnly;
        root->search(filter);
        // For ".txt" with firstHitOnly the one hit is x.txt, because deep is a folder and so is
        // walked before the files next to it.
        EXPECT_EQ(names(filter.results), r.hits);
        EXPECT_EQ(filter.hasResult(), !r.hits.empty());
        // A filter that already has its one hit searches no further.
        if (r.firstHitOnly) {
            root->search(filter);
            EXPECT_EQ(filter.results.size(), 1u);
        }
    }
    SearchFileName filter;
    // A null node is a plain mismatch for match().
    EXPECT_FALSE(filter.match(nullptr));
}

// fillVector lists the nodes a view would show: a collapsed folder is listed itself, but nothing
// below it. The root is never part of the list, so a collapsed root gives an empty one.
TEST(XNodeDirTest, FillVectorLeavesOutWhatIsCollapsed)
{
    Tree tree;
    XDirScanParameter param;
    param.dirsOnly = false;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
    auto *sub = dynamic_cast<AbstractFile *>(root->nodeAt(1));
    ASSERT_TRUE(sub && sub->isDir());

    QList<AbstractFile *> visible;
    root->fillVector(visible);
    // Four folders and eight files, without the root.
    EXPECT_EQ(visible.size(), 12);

    // The second argument chooses whether the folders below are changed too; false touches Sub
    // alone. Its four descendants deep, x.txt, a.txt and same.txt drop out, which leaves 12 - 4 =
    // 8 entries.
    sub->setCollapsed(true, false);
    visible.clear();
    root->fillVector(visible);
    EXPECT_EQ(names(std::vector<AbstractFile *>(visible.begin(), visible.end())),
              (Lines {"only", "Sub", "zeta", ".hidden", "A.TXT", "b.dat", "one.txt", "same.txt"}));

    // Recursive collapsing reaches every folder below, and expanding clears them again.
    root->setCollapsed(true, true);
    auto *deep = dynamic_cast<AbstractFile *>(sub->nodeAt(0));
    EXPECT_TRUE(root->isCollapsed() && sub->isCollapsed() && deep->isCollapsed());
    visible.clear();
    root->fillVector(visible);
    EXPECT_TRUE(visible.isEmpty());
    root->setCollapsed(false, true);
    EXPECT_FALSE(root->isCollapsed() || sub->isCollapsed() || deep->isCollapsed());
    EXPECT_FALSE(sub->isMouseHoover());
    sub->setMouseHoover(true);
    EXPECT_TRUE(sub->isMouseHoover());
    // An exact comparison of all flags: it also proves that expanding left no collapsed bit
    // behind.
    EXPECT_EQ(sub->state().flags(),
              unsigned(AbstractFile::DIR | AbstractFile::DIR_READ | AbstractFile::MOUSE_HOOVER));
}

// Works on a single XNodeFile without any scan or file on disk: first the size as number and text,
// then how path() resolves names against the file's own location.
TEST(XNodeDirTest, FileSizesAndPaths)
{
    XNodeFile file;
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_EQ(file.getString(QStringLiteral("size"), QString()), QStringLiteral("0"));
    // Text that is not wholly a number counts as size 0; the leading 12 is not used.
    file.setString(QStringLiteral("size"), QStringLiteral("12x"));
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_EQ(file.getString(QStringLiteral("size"), QString()), QStringLiteral("0"));
    // Sizes of 4 GiB and more stay whole.
    file.setULong(QStringLiteral("size"), 5368709120ULL);
    // 5368709120 is 5 GiB. Cut to 32 bits it would come out as 1073741824, so this value shows
    // that the full width is kept.
    EXPECT_EQ(file.getSize(), 5368709120ULL);
    file.setName(QStringLiteral("big.bin"));
    EXPECT_EQ(file.toString(), QStringLiteral("big.bin, 5.368.709.120"));

    file.setPath(QStringLiteral("/data/docs/big.bin"));
    struct Row
    {
        QString rel;
        QString expected;
    };
    // An empty name gives the file's own path. Resource names starting with ":/" stay as they are,
    // and absolute names are only tidied. Relative names start from the file's folder, /data/docs,
    // so "../up.txt" leads to /data/up.txt.
    const Row rows[] = {
        {QString(), QStringLiteral("/data/docs/big.bin")},
        {QStringLiteral(":/res/icon.png"), QStringLiteral(":/res/icon.png")},
        {QStringLiteral("/other/../x.txt"), QStringLiteral("/x.txt")},
        {QStringLiteral("near.txt"), QStringLiteral("/data/docs/near.txt")},
        {QStringLiteral("../up.txt"), QStringLiteral("/data/up.txt")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.rel.toStdString());
        EXPECT_EQ(file.path(r.rel), r.expected);
    }
    EXPECT_EQ(file.fileName(), QStringLiteral("big.bin"));
}

// Three links are laid: back points up to top and would make an endless loop, toSub points to a
// sibling already read, and far points to a folder outside the tree. Only far may be read.
TEST(XNodeDirTest, LinkCyclesAreNotFollowedTwice)
{
    Tree tree;
    // A second test folder of its own, so that the target of far has not been listed by the scan
    // of top.
    orvtest::TestDir outside;
    outside.createFile(QStringLiteral("far/f.txt"), "far");
    ASSERT_TRUE(QFile::link(tree.top, tree.top + QStringLiteral("/Sub/deep/back")));
    ASSERT_TRUE(
        QFile::link(tree.top + QStringLiteral("/Sub"), tree.top + QStringLiteral("/zeta/toSub")));
    ASSERT_TRUE(
        QFile::link(outside.file(QStringLiteral("far")), tree.top + QStringLiteral("/zeta/far")));

    orvtest::LogCapture capture;
    XDirScanParameter param;
    param.dirsOnly = true;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
    const Lines logged = capture.stop(QStringLiteral("XDir::scanDir, link"));

    // A link to a folder outside is followed like the folder; links back into what was listed
    // stay unread.
    EXPECT_EQ(outline(root.get()),
              (Lines {"only/", "Sub/", "Sub/deep/", "Sub/deep/back/?", "zeta/", "zeta/far/",
                      "zeta/toSub/?"}));
    // Links that are not followed still count as folders: the seven lines of the outline and top
    // make 8.
    EXPECT_EQ(param.dirs, 8u);
    EXPECT_EQ(logged.size(), 2u);
    // The links are met in tree order, so the one below Sub is reported before the one below zeta.
    EXPECT_EQ(logged.at(0),
              "XDir::scanDir, link to a folder listed before, not followed <<<"
                  + (tree.top + "/Sub/deep/back").toStdString() + ">>>");
}

// The bytes ff and fe never occur in valid UTF-8, so this file name has no ordinary QString form.
// The test scans the same tree twice: once with such names carried through, once with them
// skipped.
TEST(XNodeDirTest, UndecodableNamesAreListedWhileCarried)
{
    Tree tree;
    const QByteArray bad = QFile::encodeName(tree.top) + "/Sub/bad\xff\xfe.txt";
    // The file is made with fopen and raw bytes, so creating it does not depend on the name
    // conversion under test.
    std::FILE *f = std::fopen(bad.constData(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);

    // The name keeps its bytes: the listed path names the same file.
    ASSERT_TRUE(orv::isCarryingRawFileNames());
    XDirScanParameter carried;
    std::unique_ptr<XNodeDir> listed(XNodeDir::scanDir(tree.top, carried));
    EXPECT_EQ(carried.files, 9u);
    QStringList paths;
    std::function<void(const orv::XNode *)> walk = [&](const orv::XNode *node) {
        for (const orv::XNode *child : node->children()) {
            paths << dynamic_cast<const AbstractFile *>(child)->path(QString());
            walk(child);
        }
    };
    walk(listed.get());
    // The paths are compared as encoded bytes, since the round trip from disk to QString and back
    // is what has to hold.
    QList<QByteArray> encoded;
    for (const QString &path : paths)
        encoded << QFile::encodeName(path);
    EXPECT_TRUE(encoded.contains(bad));

    // Where names are not carried, they are reported and skipped.
    orvtest::LogCapture capture;
    // The switch applies beyond this scan, so it is turned on again right afterwards, before any
    // check that could leave the test. Both calls are expected to return the value just set.
    EXPECT_FALSE(orv::setCarryingRawFileNames(false));
    XDirScanParameter param;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
    EXPECT_TRUE(orv::setCarryingRawFileNames(true));
    const Lines logged = capture.stop(QStringLiteral("XDir::scanDir, name"));
    EXPECT_EQ(param.files, 8u);
    EXPECT_EQ(logged,
              (Lines {"XDir::scanDir, name is not valid UTF-8, skipped 'bad\\xff\\xfe.txt' in <<<"
                      + (tree.top + "/Sub").toStdString() + ">>>"}));
}

// A folder that cannot be read does not make the scan fail: scanDir still returns a node, the
// reason is logged and the rest of the tree is read.
TEST(XNodeDirTest, MissingOrUnreadableFoldersAreReported)
{
    // Root may read folders whatever their permissions say, so its rights have to go before the
    // locked folder can have an effect.
    ASSERT_TRUE(orvtest::dropRootRights());
    Tree tree;
    const QString locked = tree.dir.createDir(QStringLiteral("top/locked"));
    tree.dir.createFile(QStringLiteral("top/locked/secret.txt"), "s");
    QFile::setPermissions(locked, QFileDevice::Permissions());

    orvtest::LogCapture capture;
    XDirScanParameter param;
    std::unique_ptr<XNodeDir> missing(XNodeDir::scanDir(tree.top + QStringLiteral("/none"), param));
    // Even a path that does not exist yields a root node without children, and it counts as one
    // folder.
    EXPECT_EQ(missing->size(), 0u);
    EXPECT_EQ(param.dirs, 1u);
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
    const Lines logged = capture.stop(QStringLiteral("XDir::scanDir, cannot"));
    // The permissions come back before the first assertion after the scans, so an early return
    // cannot leave the locked folder behind.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ASSERT_GE(logged.size(), 1u);
    // rfind with position 0 tests only whether the message starts with the given text. The reason
    // after the comma comes from the system and is left open.
    EXPECT_EQ(logged[0].rfind("XDir::scanDir, cannot read folder <<<"
                                  + (tree.top + "/none").toStdString() + ">>>, ",
                              0),
              0u);
    // With a single message the locked folder was readable after all. Its file would then be
    // counted, so the checks below make no sense for such a user.
    if (logged.size() == 1)
        GTEST_SKIP() << "this user reads folders without read permission";
    EXPECT_EQ(logged[1].rfind(
                  "XDir::scanDir, cannot read folder <<<" + locked.toStdString() + ">>>, ", 0),
              0u);
    EXPECT_EQ(param.files, 8u);
}

namespace {

// Overrides nothing: getType() is expected to give the name of the object's own class by itself.
class MyDir : public XNodeDir
{
};
class MyFile : public XNodeFile
{
};
// Shows what a creator has to do: make the node, then call prepare() with its flags and name. A
// folder starts with DIR alone, a file with no flags; DIR_READ is not set here because nothing has
// been read yet.
class MyCreator : public orv::XDirFileCreator
{
public:
    XNodeDir *createNodeDir(const QString &name) override
    {
        auto *node = new MyDir;
        prepare(node, AbstractFile::DIR, name);
        return node;
    }
    XNodeFile *createNodeFile(const QString &name) override
    {
        auto *node = new MyFile;
        prepare(node, 0, name);
        return node;
    }
};

} // namespace

// There are two ways to bring in a creator: through the scan parameter for one scan, or through
// the static pointer creatorDirFile, which the short form of scanDir uses.
TEST(XNodeDirTest, CreatorsMakeNodesOfTheirOwnClasses)
{
    Tree tree;
    MyCreator mine;
    XDirScanParameter param(&mine);
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));
    EXPECT_EQ(root->getType(), QStringLiteral("MyDir"));
    // Files come after folders, so the last child is a file.
    EXPECT_EQ(root->nodeAt(root->size() - 1)->getType(), QStringLiteral("MyFile"));

    // The library's creator is kept and put back after one scan. mine is a local object, and the
    // shared pointer must not refer to it once the test ends.
    orv::XDirFileCreator *library = XNodeDir::creatorDirFile;
    ASSERT_TRUE(library);
    XNodeDir::creatorDirFile = &mine;
    std::unique_ptr<XNodeDir> viaPointer(
        XNodeDir::scanDir(tree.top, nullptr, nullptr, nullptr, true, QSet<QString>()));
    XNodeDir::creatorDirFile = library;
    EXPECT_NE(dynamic_cast<MyDir *>(viaPointer.get()), nullptr);
    EXPECT_NE(dynamic_cast<MyFile *>(viaPointer->nodeAt(viaPointer->size() - 1)), nullptr);

    std::unique_ptr<XNodeDir> plain(library->createNodeDir(QString()));
    EXPECT_EQ(plain->getType(), QStringLiteral("XNodeDir"));
    EXPECT_FALSE(plain->hasName());
    // Without DIR_READ: a folder made by the creator counts as unread until a scan lists it.
    EXPECT_EQ(plain->state().flags(), unsigned(AbstractFile::DIR));
    std::unique_ptr<XNodeFile> file(library->createNodeFile(QStringLiteral("f")));
    EXPECT_EQ(file->state().flags(), 0u);
    EXPECT_EQ(file->getName(), QStringLiteral("f"));
}

// Compares the log text of show() for a read folder, an unread folder, a filter without hits and
// one with a hit. Depth 1 and the "dat" filter keep the output to three folders and b.dat.
TEST(XNodeDirTest, ShowLogsTheTree)
{
    Tree tree;
    XDirScanParameter param;
    param.depth = 1;
    param.extensions = {QStringLiteral("dat")};
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(tree.top, param));

    orvtest::LogCapture capture;
    // A marker in the log: whatever was logged before it is cut off, and the lines after it are
    // compared in full.
    orv::Logger::logFormatted<orv::DEBUG>("T:begin");
    root->show(0);
    // The folder only is unread, so its show() gives the single line "[ only]".
    dynamic_cast<XNodeDir *>(root->nodeAt(0))->show(2);
    SearchFileName filter;
    filter.show(0);
    filter.name = QStringLiteral("b.dat");
    root->search(filter);
    filter.show(0);
    const Lines logged = capture.stop();
    auto begin = std::find(logged.begin(), logged.end(), "T:begin");
    ASSERT_NE(begin, logged.end());
    const std::string top = tree.top.toStdString();
    EXPECT_EQ(Lines(begin + 1, logged.end()),
              (Lines {"[-top]", "<XNodeDir> [0] {name: 'only', path: '" + top + "/only'}",
                      "<XNodeDir> [0] {name: 'Sub', path: '" + top + "/Sub'}",
                      "<XNodeDir> [0] {name: 'zeta', path: '" + top + "/zeta'}",
                      "<XNodeFile> [0] {name: 'b.dat', path: '" + top + "/b.dat', size: 3 bytes}",
                      "[ only]", "NO RESULT", "results:1", top + "/b.dat", "b.dat", ""}));
}
