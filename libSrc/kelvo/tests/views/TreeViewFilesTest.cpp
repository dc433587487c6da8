// The folder tree over a temporary folder: sort order, root, filters, hidden files, header
// details and their saved state, paths that do not resolve, folders deeper than the view.
#include "GuiTestSupport.h"
#include "LogRecorder.h"
#include "TestDir.h"

#include <orv/XNode.h>
#include <orv/XTreeViewFiles.h>

#include <QFile>
#include <QHeaderView>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

// Gives each test a fresh temporary folder and a shown view that has not opened it yet, so a test
// can set filters first and then call load(). The view is declared after dir and is therefore
// destroyed before it, while the folder object is still alive.
class TreeFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
        ASSERT_TRUE(dir.isValid());
        // Files and folders are made in the reverse of their sorted order, b before A and z before
        // Y, so a listing in creation order cannot pass for a sorted one.
        dir.createFile(QStringLiteral("b.txt"), "b");
        dir.createFile(QStringLiteral("A.txt"), "aa");
        dir.createDir(QStringLiteral("z"));
        dir.createDir(QStringLiteral("Y"));
        dir.createFile(QStringLiteral(".hidden"), "h");
        // The canonical path has links resolved. Tests compare it as text with paths and log lines
        // from the view, so a temporary folder reached through a link must not bring in a second
        // spelling.
        root = QFileInfo(dir.path()).canonicalFilePath();
        view = std::make_unique<orv::XTreeViewFiles>();
        view->resize(400, 600);
        view->show();
    }

    // Opens the folder and waits until the tree lists the given names under it, in any order:
    // the model reads a folder on a thread of its own, and the proxy may map its rows again
    // whenever the model sorts them. Nothing runs between the last look and the return, so the
    // test reads the very listing that was waited for.
    void load(QStringList shown)
    {
        view->openDir(root);
        shown.sort();
        // The lists must match exactly, so a missing name and a surplus one both keep the wait
        // going. Hidden files and filters therefore have to be set to fit the expected names,
        // ".hidden" included. A timeout leaves this function but not the test that called it.
        ASSERT_TRUE(orvtest::processUntil(
            [&] {
                QStringList now = names();
                now.sort();
                return now == shown;
            },
            30000))
            << names().join(',').toStdString();
    }

    // The names under the folder, in the proxy's order.
    QStringList names()
    {
        // The rows are read from the proxy again on each call, so the result reflects the sorting
        // and filtering in force at that moment.
        auto &proxy = view->get_proxy();
        const QModelIndex parent = proxy.index(root, 0);
        QStringList out;
        for (int r = 0; r < proxy.rowCount(parent); ++r)
            out << proxy.index(r, 0, parent).data().toString();
        return out;
    }

    orvtest::TestDir dir;
    QString root;
    std::unique_ptr<orv::XTreeViewFiles> view;
};

} // namespace

TEST_F(TreeFiles, DescendingSortListsFoldersFirstThenNamesAscending)
{
    view->set_hidden_files(false);
    load({"A.txt", "b.txt", "Y", "z"});
    // Enabling sorting sorts at once by the header's current column and order, which is why the
    // descending result can be checked without a call to sortByColumn().
    view->setSortingEnabled(true);
    EXPECT_EQ(view->header()->sortIndicatorOrder(), Qt::DescendingOrder)
        << "the header's initial order";
    EXPECT_EQ(names(), (QStringList {"Y", "z", "A.txt", "b.txt"}));
    view->sortByColumn(0, Qt::AscendingOrder);
    // Ascending is the exact mirror of the descending list, folders included: they move to the end
    // and z comes before Y.
    EXPECT_EQ(names(), (QStringList {"b.txt", "A.txt", "z", "Y"}));
}

TEST_F(TreeFiles, SortFollowsAFileThatComesAndAFileThatGoes)
{
    // The sort keys are cached per row; a row that goes and one that comes must not keep a
    // stale key.
    view->set_hidden_files(false);
    load({"A.txt", "b.txt", "Y", "z"});
    view->setSortingEnabled(true);
    // Both changes happen behind the view's back, with no reload, so the model has to notice them
    // itself. Before them the rows are Y, z, A.txt, b.txt; afterwards row 2 is 0.txt and A.txt has
    // moved to row 3, so a key kept by position would sort wrongly.
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("b.txt"))));
    dir.createFile(QStringLiteral("0.txt"), "0");
    ASSERT_TRUE(orvtest::processUntil([&] {
        return names() == QStringList({"Y", "z", "0.txt", "A.txt"});
    })) << names().join(',').toStdString();
}

TEST_F(TreeFiles, DotFilesShowOnlyWithHiddenFiles)
{
    EXPECT_TRUE(view->is_hidden_files()) << "the tree starts with hidden entries";
    load({".hidden", "A.txt", "b.txt", "Y", "z"});
    view->set_hidden_files(false);
    EXPECT_FALSE(view->is_hidden_files());
    // Polled rather than checked at once, as the row may go only after further events. No
    // invalidateModel() is needed for this switch, unlike the filters in the next test.
    ASSERT_TRUE(orvtest::processUntil([&] { return !names().contains(".hidden"); }));
}

TEST_F(TreeFiles, ExclusionsAndFoldersOnlyApplyAfterInvalidate)
{
    view->set_hidden_files(false);
    load({"A.txt", "b.txt", "Y", "z"});
    // The set names the entries to leave out, by their full path.
    orv::FileInfoSet set;
    set.insert(QFileInfo(root + QStringLiteral("/A.txt")));
    view->set_filter(set);
    EXPECT_TRUE(names().contains(QStringLiteral("A.txt"))) << "no re-filter by itself";
    view->invalidateModel();
    EXPECT_FALSE(names().contains(QStringLiteral("A.txt")));
    view->remove_filter();
    // Taking the filter away needs the same explicit step as setting it before A.txt is listed
    // again.
    view->invalidateModel();
    EXPECT_TRUE(names().contains(QStringLiteral("A.txt")));

    view->setDirOnly(true);
    EXPECT_TRUE(view->isDirOnly());
    view->invalidateModel();
    // Sorting is not enabled in this test, so the names are put in order before the comparison.
    QStringList dirs = names();
    dirs.sort();
    EXPECT_EQ(dirs, (QStringList {"Y", "z"}));
}

TEST_F(TreeFiles, SelectingAFileInFoldersOnlyModeSelectsItsFolder)
{
    dir.createFile(QStringLiteral("z/inner.txt"), "i");
    view->setDirOnly(true);
    view->invalidateModel();
    // Waits for the folders alone: .hidden is missing here although hidden files are on, because
    // it is a file.
    load({"Y", "z"});
    const QString inner = root + QStringLiteral("/z/inner.txt");
    std::vector<QString> selected;
    view->listenerSelectedFile += [&](const QFileInfo &fi) {
        selected.push_back(fi.absoluteFilePath());
    };
    // inner.txt has no row in this mode, so the selection goes to the folder that holds it. The
    // listener hears z once and does not hear the file's own path.
    view->selectFile(inner, false);
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), root + QStringLiteral("/z"));
    EXPECT_EQ(selected, std::vector<QString> {root + QStringLiteral("/z")});
}

TEST_F(TreeFiles, SelectWithoutExpandAndOpenWithoutSelect)
{
    load({".hidden", "A.txt", "b.txt", "Y", "z"});
    const QString z = root + QStringLiteral("/z");
    // The second argument decides whether the chosen folder is expanded as well; with false, z is
    // selected but stays closed.
    view->selectFile(z, false);
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), z);
    EXPECT_FALSE(view->isExpanded(view->indexFromDir(z)));
    const QString y = root + QStringLiteral("/Y");
    // The reverse case: openDir() expands Y, yet the selection made above stays on z.
    view->openDir(y);
    EXPECT_TRUE(view->isExpanded(view->indexFromDir(y)));
    EXPECT_EQ(view->selectedFile().absoluteFilePath(), z) << "openDir keeps the selection";
}

TEST_F(TreeFiles, PathsThatDoNotResolveChangeNothing)
{
    load({".hidden", "A.txt", "b.txt", "Y", "z"});
    // Capturing starts after load(), whose own openDir() call would otherwise add lines to the
    // list.
    orvtest::LogCapture capture;
    view->openDir(QString());
    view->selectFile(QString(), true);
    view->selectFile(root + QStringLiteral("/missing"), true);
    EXPECT_FALSE(view->selectedFile().exists()) << "nothing selected";
    EXPECT_FALSE(view->isValidPath(QString()));
    EXPECT_TRUE(view->isValidPath(root));
    // Three calls leave two lines each: the path as received, then why it was refused. An empty
    // path shows as <<<>>, a missing one is quoted in full. The texts are compared exactly, so
    // rewording a message in the view means changing them here.
    EXPECT_EQ(capture.stop(QStringLiteral("XTreeViewFiles::openDir_sel_File, ")),
              (std::vector<std::string> {
                  "XTreeViewFiles::openDir_sel_File, <<<>> ",
                  "XTreeViewFiles::openDir_sel_File, strFile <> empty",
                  "XTreeViewFiles::openDir_sel_File, <<<>> ",
                  "XTreeViewFiles::openDir_sel_File, strFile <> empty",
                  "XTreeViewFiles::openDir_sel_File, <<<" + root.toStdString() + "/missing>> ",
                  "XTreeViewFiles::openDir_sel_File, <<<" + root.toStdString()
                      + "/missing>>> does not exist!"}));
}

TEST_F(TreeFiles, RootSlashShowsTheWholeFileSystem)
{
    std::vector<QString> heard;
    view->listenerRootPathChanged += [&](const QString &p) {
        heard.push_back(p);
    };
    view->set_root_path(root);
    EXPECT_FALSE(view->is_root_path());
    EXPECT_EQ(view->rootPath(), root);
    EXPECT_EQ(view->rootIndex(), view->indexFromDir(root));
    // Drops whatever the first root change may have reported, so the checks below concern the
    // change to "/".
    heard.clear();
    view->set_root_path(QStringLiteral("/"));
    EXPECT_TRUE(view->is_root_path());
    EXPECT_FALSE(view->rootIndex().isValid()) << "the tree starts at the file-system root";
    EXPECT_TRUE(heard.empty()) << "the notice comes about 500 ms later";
    ASSERT_TRUE(orvtest::processUntil([&] { return !heard.empty(); }));
    // The list must hold "/" alone, so a late notice for the earlier root must not arrive ahead of
    // it.
    EXPECT_EQ(heard, std::vector<QString> {QStringLiteral("/")});
    view->set_root_path(QString());
    EXPECT_TRUE(view->is_root_path());
}

TEST_F(TreeFiles, ProxySetRootPathForwardsToTheFileSystemModel)
{
    const QModelIndex index = view->get_proxy().setRootPath(root);
    EXPECT_EQ(view->get_model_FS().rootPath(), root);
    // Indexes are equal only if they belong to the same model, so this also shows that
    // setRootPath() returns an index of the proxy and not one of the file system model beneath it.
    EXPECT_EQ(index, view->indexFromDir(root));
}

TEST_F(TreeFiles, HeaderDetailsShowNameSizeAndDate)
{
    QHeaderView *h = view->header();
    EXPECT_FALSE(view->isShowHeaderDetails());
    view->showHeaderDetails(true);
    EXPECT_TRUE(view->isShowHeaderDetails());
    std::vector<int> shown;
    for (int s = 0; s < h->count(); ++s)
        if (!h->isSectionHidden(s))
            shown.push_back(s);
    // The file system model's columns are name, size, type and date, numbered from 0; the details
    // leave out the type, column 2.
    EXPECT_EQ(shown, (std::vector<int> {0, 1, 3}));
    view->showHeaderDetails(false);
    EXPECT_FALSE(view->isShowHeaderDetails());
}

TEST_F(TreeFiles, HeaderStateComesBackFromTheNode)
{
    orv::XNode node;
    // The node has nothing saved yet, so this covers restoring from an empty one.
    view->restoreStates(&node);
    ASSERT_NE(node.getCreateNode(QStringLiteral("Header"), QString(), nullptr), nullptr);
    view->showHeaderDetails(true);
    // 77 is just a width to recognise again in the second view.
    view->header()->resizeSection(1, 77);
    view->saveStates(&node);
    orv::XNode *child = node.getCreateNode(QStringLiteral("Header"), QString(), nullptr);
    EXPECT_TRUE(child->hasAttribute(QStringLiteral("headerState")));

    orv::XTreeViewFiles other;
    // Checked before restoring, so that the effects seen afterwards can be told from the new
    // view's starting state.
    EXPECT_TRUE(other.header()->isSectionHidden(1) == false);
    other.restoreStates(&node);
    // A hidden section reports size 0, so 77 also proves that the column is shown.
    EXPECT_EQ(other.header()->sectionSize(1), 77);
    EXPECT_TRUE(other.header()->isSectionHidden(2));
}

TEST_F(TreeFiles, NothingSelectedGivesAnEmptyFile)
{
    EXPECT_TRUE(view->selectedFile().filePath().isEmpty());
    EXPECT_FALSE(view->fileFromModelIndex(QModelIndex()).exists());
}

TEST_F(TreeFiles, AnEntryOfALeftOutFolderHasNoRow)
{
    // Qt's proxy maps such an entry as a row without a parent, which is the tree's first row.
    dir.createDir(QStringLiteral("z/inner"));
    orv::FileInfoSet set;
    set.insert(QFileInfo(root + QStringLiteral("/z")));
    // The exclusion is in force before load(), which then waits for a listing without z.
    view->set_filter(set);
    view->invalidateModel();
    load({".hidden", "A.txt", "b.txt", "Y"});
    const QString inner = root + QStringLiteral("/z/inner");
    EXPECT_FALSE(view->indexFromDir(inner).isValid());
    std::vector<QString> selected;
    view->listenerSelectedFile += [&](const QFileInfo &fi) {
        selected.push_back(fi.absoluteFilePath());
    };
    view->selectFile(inner, true);
    // The streamed text is evaluated only when the check fails, that is when the list has an
    // element, so front() is not called on an empty list.
    EXPECT_TRUE(selected.empty()) << selected.front().toStdString();
    EXPECT_FALSE(view->selectedFile().exists());
    // A sibling that is not left out still has its row, so the lookup does not simply fail for
    // everything here.
    EXPECT_TRUE(view->indexFromDir(root + QStringLiteral("/Y")).isValid());
}

TEST_F(TreeFiles, ADotFolderAskedForByItsPathHasNoRowWhileHiddenFilesAreOff)
{
    // Qt's model makes a row for a path asked for before its folder was read, hidden or not.
    dir.createFile(QStringLiteral(".dot/inner.txt"), "i");
    view->set_hidden_files(false);
    const QString dot = root + QStringLiteral("/.dot");
    std::vector<QString> selected;
    view->listenerSelectedFile += [&](const QFileInfo &fi) {
        selected.push_back(fi.absoluteFilePath());
    };
    // Done before load(), so the path is asked for while the folder is still unread.
    view->selectFile(dot, true);
    EXPECT_TRUE(selected.empty()) << selected.front().toStdString();
    EXPECT_FALSE(view->indexFromDir(dot).isValid());
    // What lies inside a hidden folder has no row either, even though its own name has no dot.
    EXPECT_FALSE(view->indexFromDir(dot + QStringLiteral("/inner.txt")).isValid());
    load({"A.txt", "b.txt", "Y", "z"});
    view->set_hidden_files(true);
    // The row may come back only after further events, and selecting it earlier could find
    // nothing.
    ASSERT_TRUE(orvtest::processUntil([&] { return view->indexFromDir(dot).isValid(); }));
    view->selectFile(dot, true);
    EXPECT_EQ(selected, std::vector<QString> {dot}) << "with hidden files it is there";
}

namespace {

struct Depth
{
    const char *name;
    // Folders below the root, counting "deep" itself: 2 gives deep/level1 and 40 ends in level39.
    int levels;
    // Whether the tree scrolls sideways to show it.
    bool sideways;
};

// gtest finds this through the namespace of Depth and prints the name in failure messages; without
// it the struct would appear as raw bytes.
void PrintTo(const Depth &d, std::ostream *os)
{
    *os << d.name;
}

// TreeFiles is already a gtest Test, so the parameter comes from the bare interface; TestWithParam
// would bring in a second Test base.
class TreeDepths : public TreeFiles, public ::testing::WithParamInterface<Depth>
{
};

} // namespace

// A folder chosen at any depth shows its name in the view: the tree is as wide as its widest
// row and scrolls sideways to it, as deep rows would otherwise be empty ones.
TEST_P(TreeDepths, TheChosenFolderShowsItsNameAtAnyDepth)
{
    QString path = QStringLiteral("deep");
    for (int level = 1; level < GetParam().levels; ++level)
        path += QStringLiteral("/level%1").arg(level);
    dir.createDir(path);
    const QString chosen = root + QLatin1Char('/') + path;
    // Rows of the folder alone, whatever lies beside it, in the names' column alone as the
    // window's normal view shows them.
    view->set_root_path(root);
    view->showHeaderDetails(false);
    // With root as the tree's root, level39 stands 39 indents in. At more than 300 / 39, about 7.7
    // pixels an indent, its name begins beyond the right edge.
    view->resize(300, 400);
    load({".hidden", "A.txt", "b.txt", "deep", "Y", "z"});
    view->selectFile(chosen, true);
    // Kept outside the lambda so that the failure message can give the last position seen.
    QRect row;
    // Selection, row and scroll position must hold together in one look. The folders on the way
    // down are read one after another, so early looks may find the row missing or still out of
    // sight.
    ASSERT_TRUE(orvtest::processUntil([&] {
        row = view->visualRect(view->indexFromDir(chosen));
        const QRect shown = view->viewport()->rect();
        return view->selectedFile().absoluteFilePath() == chosen && row.isValid()
            && row.left() >= shown.left() && row.right() <= shown.right()
            && row.top() >= shown.top() && row.bottom() <= shown.bottom();
    })) << "row at "
        << row.x() << "," << row.y() << " in a view " << view->viewport()->width() << " wide";
    // A maximum above 0 means the content is wider than the viewport, so the shallow case also
    // checks that no needless scrolling appears.
    EXPECT_EQ(view->horizontalScrollBar()->maximum() > 0, GetParam().sideways);
}

const Depth depths[] = {
    {"Shallow", 2, false},
    {"DeeperThanTheView", 40, true},
};

INSTANTIATE_TEST_SUITE_P(Depths, TreeDepths, ::testing::ValuesIn(depths),
                         [](const ::testing::TestParamInfo<Depth> &info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // consist of letters, digits or underscores.
                             return std::string(info.param.name);
                         });
