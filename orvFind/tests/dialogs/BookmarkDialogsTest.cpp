/*
 * Drives the bookmark editor, its list model and the dialog for a single bookmark from code, with
 * no user at the screen. A test fills the process-wide bookmark tree, the editor copies it into
 * its model, and edits change the model alone until OK writes the file and the tree. Message boxes
 * take their answers from a queue, so an answer has to be queued before the call that asks. Tree,
 * file and queue are shared by all tests of a process, which is why the fixture clears them around
 * each one.
 */
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include "gui/bookmarks/DiaBookmark.h"
#include "gui/bookmarks/DiaEditBookmarks.h"
#include "gui/bookmarks/ListModelBookmarks.h"
#include "gui/config/Bookmarks.h"

#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XLineEdit.h>
#include <orv/XListView.h>
#include <orv/XTools.h>
#include <orv/XTree.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>

using orvFinder::DiaEditBookmarks;
using orvFinder::ListModelBookmarks;

namespace {

// One logger of its own per case, also when one process runs them all.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

QStringList titlesOf(const std::vector<Bookmark> &list)
{
    QStringList out;
    for (const Bookmark &b : list)
        out << b.title;
    return out;
}

// The committed state: what the rest of the program sees. modelTitles gives the pending state
// inside an open editor, and the tests compare the two to tell an edit from a saved edit.
QStringList treeTitles()
{
    return titlesOf(Bookmarks::from_tree(Bookmarks::instance()));
}

QStringList modelTitles(const DiaEditBookmarks &dialog)
{
    return titlesOf(dialog.model()->list());
}

// The process-wide bookmark tree with the given titles ("/t/<title>" paths), and no file.
struct BookmarkDialogsTest : ::testing::Test
{
    // Call this before the dialog's setup, so that the editor starts from these titles. The file
    // is removed before the file state is reset, so nothing remembered about an earlier test's
    // file carries over.
    void use(const QStringList &titles)
    {
        std::vector<Bookmark> list;
        for (const QString &t : titles)
            list.push_back({t, "/t/" + t});
        Bookmarks::to_tree(Bookmarks::instance(), list);
        QFile::remove(Bookmarks::file_path());
        Bookmarks::reset_file_state();
    }
    // An answer left over from an earlier test would be given to the wrong box.
    void SetUp() override { orv::XBox::clearAnswers(); }
    void TearDown() override
    {
        orv::XBox::clearAnswers();
        use({});
    }
};

} // namespace

TEST_F(BookmarkDialogsTest, EmptyListAndNoSelectionChangeNothing)
{
    // Records the log from here until stop(), so the counts at the end cover the dialogs and the
    // bare model alike.
    orvtest::LogCapture log;
    for (const QStringList &titles : {QStringList(), QStringList {"A", "B", "C"}}) {
        SCOPED_TRACE(titles.join(',').toStdString());
        use(titles);
        DiaEditBookmarks dialog(nullptr);
        dialog.setup();
        // With -1 as the selected row, each of the four actions below must do nothing, both for
        // the empty list and for the list of three.
        EXPECT_EQ(dialog.view()->get_selected_row(), -1);
        dialog.on_up();
        dialog.on_down();
        dialog.on_edit_bookmark();
        dialog.delete_row();
        EXPECT_EQ(modelTitles(dialog), titles);
    }
    // Now the model without a dialog: reading a missing row gives an empty bookmark, and writing
    // to row -1 adds nothing.
    ListModelBookmarks empty({});
    EXPECT_TRUE(empty.bmark_at(0).path.isEmpty());
    empty.set_bmark_at(-1, {"x", "/x"});
    empty.swap(0, 0);
    EXPECT_EQ(empty.rowCount(), 0);
    const auto lines = log.stop();
    // rfind with position 0 can match at the start of the line alone, so this counts lines that
    // begin with the text.
    auto count = [&](const std::string &start) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string &l) { return l.rfind(start, 0) == 0; });
    };
    // The loop calls on_up twice without a selection. The empty list stays silent and the list of
    // three logs it, hence one line.
    EXPECT_EQ(count("DiaEditBookmarks::setup, up, row:-1"), 1) << "only a list of two or more";
    EXPECT_EQ(count("ListModelBookmarks::bmark_at, row:0, range problems 0...0"), 1);
    EXPECT_EQ(count("ListModelBookmarks::set_bmark_at, row:-1, range problems 0...0"), 1);
    // Swapping a row with itself is no range problem, not even in an empty list.
    EXPECT_EQ(count("ListModelBookmarks::swap"), 0);
}

TEST_F(BookmarkDialogsTest, MovesStopAtTheEnds)
{
    use({"A", "B", "C"});
    DiaEditBookmarks dialog(nullptr);
    dialog.setup();
    dialog.view()->select_row(0);
    // Row 0 cannot move up: order and selection stay as they are.
    dialog.on_up();
    EXPECT_EQ(modelTitles(dialog), QStringList({"A", "B", "C"}));
    EXPECT_EQ(dialog.view()->get_selected_row(), 0);
    // The selection follows the moved entry: A goes from row 0 to row 1 and stays selected, so
    // repeated moves carry the same bookmark along.
    dialog.on_down();
    EXPECT_EQ(modelTitles(dialog), QStringList({"B", "A", "C"}));
    EXPECT_EQ(dialog.view()->get_selected_row(), 1);
    dialog.view()->select_row(2);
    dialog.on_down();
    EXPECT_EQ(modelTitles(dialog), QStringList({"B", "A", "C"}));
    EXPECT_EQ(dialog.view()->get_selected_row(), 2);
    // Moving the last row up turns B, A, C into B, C, A.
    dialog.on_up();
    EXPECT_EQ(modelTitles(dialog), QStringList({"B", "C", "A"}));
    EXPECT_EQ(treeTitles(), QStringList({"A", "B", "C"})) << "the tree waits for OK";
}

TEST_F(BookmarkDialogsTest, DeletingARowSelectsTheEntryThatTakesItsPlace)
{
    struct Case
    {
        QStringList titles;
        int row;
        QStringList left;
        int selected;
    };
    // Deleting row 2 of three leaves rows 0 and 1, so the selection falls back to 1. Deleting row
    // 1 moves C up into it, and C is selected. Deleting the sole row leaves nothing to select,
    // hence -1.
    for (const Case &c : {Case {{"A", "B", "C"}, 2, {"A", "B"}, 1},
                          Case {{"A", "B", "C"}, 1, {"A", "C"}, 1}, Case {{"A"}, 0, {}, -1}}) {
        SCOPED_TRACE(c.row);
        use(c.titles);
        DiaEditBookmarks dialog(nullptr);
        dialog.setup();
        dialog.view()->select_row(c.row);
        dialog.delete_row();
        EXPECT_EQ(modelTitles(dialog), c.left);
        EXPECT_EQ(dialog.view()->get_selected_row(), c.selected);
    }
}

TEST_F(BookmarkDialogsTest, DeleteAllAsksAndOnlyOkWritesTheList)
{
    use({"A", "B"});
    {
        DiaEditBookmarks dialog(nullptr);
        dialog.setup();
        // Answering no must leave even the pending list alone.
        orv::XBox::queueAnswer(orv::XBoxAnswer::no());
        dialog.delete_all();
        EXPECT_EQ(modelTitles(dialog), QStringList({"A", "B"}));
        orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
        dialog.delete_all();
        EXPECT_TRUE(modelTitles(dialog).isEmpty());
        // Cancel drops the emptied model: the tree keeps both titles and no file is written.
        dialog.buttonCancel->click();
        EXPECT_EQ(treeTitles(), QStringList({"A", "B"}));
        EXPECT_FALSE(QFileInfo::exists(Bookmarks::file_path()));
    }
    // A new editor starts from the tree, which still holds A and B, so there is something to
    // delete again.
    DiaEditBookmarks dialog(nullptr);
    dialog.setup();
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    dialog.delete_all();
    dialog.buttonOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(treeTitles().isEmpty());
    // Loads the file into a separate tree, so the check sees what is on disk and not what is in
    // memory.
    orv::XTree reread;
    ASSERT_TRUE(Bookmarks::load(reread, Bookmarks::file_path()));
    EXPECT_TRUE(Bookmarks::from_tree(reread).empty());
}

TEST_F(BookmarkDialogsTest, FailedSaveWarnsKeepsTheTreeAndTheEditorOpen)
{
    use({"A", "B"});
    // A folder where the file belongs: no save can replace it, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(Bookmarks::file_path()));
    DiaEditBookmarks dialog(nullptr);
    dialog.setup();
    dialog.view()->select_row(0);
    dialog.delete_row();
    // The failed save shows a warning, and its answer must be waiting before the click.
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    dialog.buttonOk->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(orv::XBox::scriptedBoxes().size(), 1);
    EXPECT_TRUE(orv::XBox::scriptedBoxes()[0].startsWith("Bookmarks: The bookmarks could not"));
    // If the tree took the edits although the save failed, the program would show bookmarks that
    // are gone after a restart.
    EXPECT_EQ(treeTitles(), QStringList({"A", "B"}));
    EXPECT_EQ(modelTitles(dialog), QStringList({"B"})) << "the edits stay for another try";
    // With the folder out of the way, a second click in the same dialog saves the kept edits. No
    // answer is queued, as no warning is expected this time. The folder has to be removed here
    // because the fixture's QFile::remove does not delete folders.
    QDir(Bookmarks::file_path()).removeRecursively();
    dialog.buttonOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(treeTitles(), QStringList({"B"}));
}

TEST_F(BookmarkDialogsTest, BookmarkDialogTrimsTheTitleAndNeverChangesThePath)
{
    orvFinder::DiaBookmark dialog(nullptr);
    dialog.setup({"old", "/data/old"});
    EXPECT_TRUE(dialog.editPath->isReadOnly());
    // The outer spaces go and the one between the words stays.
    dialog.editName->setText(QStringLiteral("  new title  "));
    // Read-only stops typing but not setText, so the field's text really changes. The bookmark
    // must still return the path it was set up with.
    dialog.editPath->setText(QStringLiteral("/elsewhere"));
    dialog.buttonOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.bookmark().title, QStringLiteral("new title"));
    EXPECT_EQ(dialog.bookmark().path, QStringLiteral("/data/old"));
}

TEST_F(BookmarkDialogsTest, LightStyleRowsAlternateTheirBackground)
{
    if (orv::XTools::isOrvStyleDark())
        GTEST_SKIP() << "the dark style gives no background";
    ListModelBookmarks model({{"A", "/a"}, {"B", "/b"}});
    const QPalette palette = QApplication::palette();
    // Even rows take the alternate colour and odd rows the base colour, starting at row 0.
    EXPECT_EQ(model.data(model.index(0), Qt::BackgroundRole).value<QBrush>(),
              palette.brush(QPalette::AlternateBase));
    EXPECT_EQ(model.data(model.index(1), Qt::BackgroundRole).value<QBrush>(),
              palette.brush(QPalette::Base));
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("B"));
    // Row 2 lies past the two entries, so the model answers with an invalid value.
    EXPECT_FALSE(model.data(model.index(2), Qt::DisplayRole).isValid());
}
