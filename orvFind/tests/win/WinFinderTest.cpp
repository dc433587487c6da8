// The main window offscreen: set-up, the search flow with its pages, cancel, navigation, renaming
// and deleting in a temporary tree, the entries of the context menus.
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/win/SearchNoteLabel.h"
#include "gui/win/WinFinder.h"
#include "gui/win/WinTray.h"

#include <orv/KernelGUI.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XPathLabel.h>
#include <orv/XStatusBar.h>
#include <orv/XTableViewClassic.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using orvFinder::WinFinder;

// The tree holds three files. Two match *.txt, and the same two contain "apple"; the expected
// counts in the tests rest on this.
class WinFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two of the lines contain "apple", yet the result list shows this file as one row.
        tree.createFile(QStringLiteral("alpha.txt"), "apple pie\nno fruit\napple again\n");
        tree.createFile(QStringLiteral("sub/beta.txt"), "an apple\n");
        tree.createFile(QStringLiteral("sub/gamma.log"), "pears only\n");
        // The configuration is global to the program, so a value left by an earlier test would
        // carry over. With the quit question off, the close in TearDown opens no box.
        winFinderConfig.flag_ov_read_only = false;
        winFinderConfig.flagConfirmQuit = false;
        orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
        node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                   ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
        // Cleared before init_window gets the node, so that no filter bits stored earlier are
        // there to be taken up.
        node->setUInt(QStringLiteral("filterFlags"), 0);
        win = new WinFinder();
        win->init_window(node);
        win->setUp(tree.path());
        win->resize(1000, 600);
        win->show();
        select(tree.path());
    }

    // The order matters: left-over answers go first, then a running search is cancelled and waited
    // for, and only then is the window closed. A test that quits the program may already have
    // deleted the window, hence the check.
    void TearDown() override
    {
        // QuitAsksOnce leaves an answer in the queue on purpose; without this it would answer the
        // first box of a later test.
        orv::XBox::clearAnswers();
        if (win) {
            win->on_escape_key();
            orvtest::waitFor([&] { return !win->is_search_busy(); });
            win->close();
        }
        EXPECT_TRUE(orvtest::waitDeleted(win)) << "a closed main window is deleted";
    }

    // selectFile is asked once, then the event loop runs until the tree reports the path. The
    // streamed path tells which selection failed.
    void select(const QString &path)
    {
        win->tree()->selectFile(path, true);
        ASSERT_TRUE(orvtest::waitFor([&] {
            return win->tree()->selectedFile().absoluteFilePath()
                == QFileInfo(path).absoluteFilePath();
        })) << path.toStdString();
    }

    // Runs on_find and waits until the flow has come to rest.
    void find(unsigned flags, const QString &content)
    {
        win->filter_flags.set_flags(flags, false);
        win->apply_filter_bits(flags);
        win->combo_filter_content->setCurrentText(content);
        // The pattern is typed for every search but takes part only when bit 2 is among the flags.
        // With 128 alone, gamma.log is searched too.
        win->combo_pattern->setCurrentText(QStringLiteral("*.txt"));
        win->on_find();
        ASSERT_TRUE(orvtest::waitFor([&] { return !win->is_search_busy(); }));
        // Lets events still queued behind the end of the search run, so that callers read the
        // final page, labels and rows.
        orvtest::spin(50);
    }

    // Counts files, not hits: a search for "apple" gives 2 although three lines contain it.
    int rows() const { return win->results()->table()->model()->rowCount(); }

    orvtest::TestDir tree;
    orv::XNode *node = nullptr;
    // Turns null when the window is deleted, which is how TearDown and the quit tests can tell
    // that it is gone.
    QPointer<WinFinder> win;
};

// SetUp has already called setUp once, so this is the second call. Getting the same tree object
// back shows that the widgets were not built again.
TEST_F(WinFinderTest, SetUpTwiceBuildsNothing)
{
    orv::XTreeViewFiles *first = win->tree();
    win->setUp(tree.path());
    EXPECT_EQ(win->tree(), first);
    EXPECT_EQ(win->stack_right()->currentWidget(), static_cast<QWidget *>(win->containerPreviews));
}

TEST_F(WinFinderTest, ScanOnlyShowsTheFileList)
{
    find(2, QString());
    EXPECT_EQ(win->search_state, 1u) << "a scan without content query stays in state 1";
    EXPECT_FALSE(win->is_search_busy()) << "and the next search may start";
    EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageScanResult));
    EXPECT_EQ(win->labelScanFiles->text(), QStringLiteral("files: total:3, files match:2"));
    EXPECT_EQ(rows(), 2);
}

TEST_F(WinFinderTest, ContentSearchAndNothingFound)
{
    // State 4 is a content search that ran to its end. It is reached with hits and, further down,
    // without any.
    find(128, QStringLiteral("apple"));
    EXPECT_EQ(win->search_state, 4u);
    EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageContentResult));
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(win->buttonContentResults->isEnabled());
    // The sum covers gamma.log as well, because the pattern bit is off: 31 + 9 + 11 = 51 bytes for
    // the three texts written in SetUp.
    quint64 bytes = 0;
    for (const char *name : {"alpha.txt", "sub/beta.txt", "sub/gamma.log"})
        bytes += quint64(QFileInfo(tree.file(name)).size());
    EXPECT_EQ(win->orvFind.bytes_to_read(), bytes) << "the scan's sizes of the files searched";

    // After a finished search the escape key leads back to the search page and state 0, from which
    // the next find starts.
    win->on_escape_key();
    EXPECT_EQ(win->search_state, 0u);
    EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));

    // No file contains this word. The search still counts as complete, but the button to the
    // results is disabled as there is nothing to show.
    find(128, QStringLiteral("zebra"));
    EXPECT_EQ(win->search_state, 4u);
    EXPECT_EQ(win->labelContentStatus->text(), orv::xt(QStringLiteral("Nothing found")));
    EXPECT_FALSE(win->buttonContentResults->isEnabled());
}

TEST_F(WinFinderTest, SelectedResultShowsInTheResultPreviews)
{
    find(128, QStringLiteral("apple"));
    orvFinder::PanelResults *panel = win->results();
    // Row 0 may be selected already, and selecting it again would signal no change. Clearing first
    // makes sure that the previews are told.
    panel->table()->clearSelection();
    panel->table()->selectRow(0);
    const QFileInfo file = panel->resultModel().fromRow(0);
    // The chooser hands out the preview registered for "txt"; the cast checks that it is the text
    // preview before its file is compared.
    auto *text = dynamic_cast<orv::PreviewAscii *>(
        panel->previews()->preview_by_extension(QStringLiteral("txt")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->file_info().absoluteFilePath(), file.absoluteFilePath());
    EXPECT_EQ(panel->previews()->currentWidget(), text->widget_preview());
    EXPECT_EQ(win->status_label->text(), WinFinder::file_info_text(file));

    // The panel's chooser is one of the window's: a preview chosen on the table goes there.
    find(2, QString());
    panel->table()->clearSelection();
    panel->table()->selectRow(0);
    orv::PreviewHex *hex = panel->previews()->preview_hex();
    win->select_preview(panel->table(), hex->type());
    EXPECT_EQ(panel->previews()->currentWidget(), hex->widget_preview());
}

TEST_F(WinFinderTest, BadExpressionStartsNothing)
{
    // on_find is called directly, as the find helper would type its own pattern and wait for a
    // search. The refusal has to be visible when on_find returns, without a turn of the event
    // loop.
    win->filter_flags.set_flags(128, false);
    win->combo_filter_content->setCurrentText(QStringLiteral("\"never closed"));
    win->on_find();
    EXPECT_EQ(win->search_state, 0u);
    EXPECT_FALSE(win->is_search_busy());
    EXPECT_TRUE(win->labelSearchNote->isVisibleTo(win));
    EXPECT_EQ(win->labelSearchNote->text(), QStringLiteral("a double quote is not closed"));
    EXPECT_EQ(win->labelSearchNote->toolTip(), win->labelSearchNote->text());

    // The next search clears it.
    find(128, QStringLiteral("apple"));
    EXPECT_FALSE(win->labelSearchNote->isVisibleTo(win));
}

TEST_F(WinFinderTest, FindWhileBusyIsIgnored)
{
    // Enough files to keep the search at work. Busy is read directly after on_find, with no event
    // loop in between that could deliver the end.
    for (int i = 0; i < 200; ++i)
        tree.createFile(QStringLiteral("many/f%1.txt").arg(i), "apple\n");
    win->filter_flags.set_flags(128, false);
    win->combo_filter_content->setCurrentText(QStringLiteral("apple"));
    win->on_find();
    ASSERT_TRUE(win->is_search_busy());
    const unsigned state = win->search_state;
    win->on_find();
    EXPECT_EQ(win->search_state, state) << "a second start changes nothing";
    ASSERT_TRUE(orvtest::waitFor([&] { return !win->is_search_busy(); }));
    orvtest::spin(50);
    EXPECT_EQ(win->search_state, 4u);
    // The 200 new files plus alpha.txt and sub/beta.txt, each listed once.
    EXPECT_EQ(rows(), 202);
}

TEST_F(WinFinderTest, CancelDuringTheScan)
{
    win->filter_flags.set_flags(128, false);
    win->combo_filter_content->setCurrentText(QStringLiteral("apple"));
    win->on_find();
    // Comes in the same turn as on_find. The state and the page go back at once, while the worker
    // may need longer to stop; that is why the busy flag is waited for separately.
    win->on_escape_key();
    EXPECT_EQ(win->search_state, 0u);
    EXPECT_TRUE(win->stack_top()->isCurrentWidget(win->pageSearch));
    ASSERT_TRUE(orvtest::waitFor([&] { return !win->is_search_busy(); }));
    orvtest::spin(50);
    EXPECT_TRUE(win->search_state == 0u || win->search_state == 4u)
        << "a scan that ended before the flag was seen may still search";
}

TEST_F(WinFinderTest, NavigationUpAndBack)
{
    // The history then holds beta.txt followed by sub. Going back once returns to beta.txt and
    // leaves sub ahead, so is_next() is true.
    select(tree.file(QStringLiteral("sub/beta.txt")));
    win->on_navi_up();
    ASSERT_TRUE(orvtest::waitFor([&] {
        return win->tree()->selectedFile().absoluteFilePath()
            == QFileInfo(tree.file(QStringLiteral("sub"))).absoluteFilePath();
    }));
    win->on_navi_back();
    ASSERT_TRUE(orvtest::waitFor(
        [&] { return win->tree()->selectedFile().fileName() == QStringLiteral("beta.txt"); }));
    EXPECT_TRUE(win->history.is_next());
}

TEST_F(WinFinderTest, RenameStaysInItsFolder)
{
    const QString file = tree.file(QStringLiteral("sub/beta.txt"));
    // Two boxes open, and the answers are used in the order queued: this one is the new name, the
    // next one closes the message that refuses it.
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok(QStringLiteral("../moved.txt")));
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    win->rename_file(QFileInfo(file));
    EXPECT_TRUE(QFileInfo::exists(file)) << "a name with a separator is refused";
    EXPECT_FALSE(QFileInfo::exists(tree.file(QStringLiteral("moved.txt"))));
    ASSERT_FALSE(orv::XBox::scriptedBoxes().isEmpty());
    EXPECT_TRUE(orv::XBox::scriptedBoxes().last().contains(QStringLiteral("Cannot rename file")));

    // A plain name is accepted without a message, so one answer is enough. The file keeps its
    // folder and ends up as sub/renamed.txt.
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok(QStringLiteral("renamed.txt")));
    win->rename_file(QFileInfo(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(tree.file(QStringLiteral("sub/renamed.txt"))));
}

TEST_F(WinFinderTest, DeleteAFolderWithItsContents)
{
    const QString sub = tree.file(QStringLiteral("sub"));
    // Each call asks once. "No" must leave the folder untouched; "yes" removes it although
    // beta.txt and gamma.log are still inside.
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    win->on_delete(QFileInfo(sub));
    EXPECT_TRUE(QFileInfo::exists(sub));
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    win->on_delete(QFileInfo(sub));
    EXPECT_FALSE(QFileInfo::exists(sub));
}

TEST_F(WinFinderTest, ContextMenuEntries)
{
    auto texts = [](const orv::XMenu &menu) {
        QStringList out;
        for (QAction *a : menu.actions())
            out << a->text();
        return out;
    };
    orv::XMenu fileMenu(win);
    win->build_menu_treeView(fileMenu, QFileInfo(tree.file(QStringLiteral("alpha.txt"))));
    const QStringList f = texts(fileMenu);
    EXPECT_TRUE(f.contains(orv::xt(QStringLiteral("Properties"))));
    EXPECT_TRUE(f.contains(orv::xt(QStringLiteral("Rename"))));
    EXPECT_TRUE(f.contains(orv::xt(QStringLiteral("Copy Path to Clipboard"))));

    // Set before the second menu is built, as the entries are chosen while building. Read-only
    // mode must leave out Properties, Rename and Delete.
    winFinderConfig.flag_ov_read_only = true;
    orv::XMenu folderMenu(win);
    win->build_menu_treeView(folderMenu, QFileInfo(tree.path()));
    const QStringList d = texts(folderMenu);
    EXPECT_FALSE(d.contains(orv::xt(QStringLiteral("Properties"))));
    EXPECT_FALSE(d.contains(orv::xt(QStringLiteral("Rename"))));
    EXPECT_FALSE(d.contains(orv::xt(QStringLiteral("Delete"))));
    // The flag is global, so it is switched back for the code that runs after this test.
    winFinderConfig.flag_ov_read_only = false;
}

// Paths of any depth are elided where they are shown and never widen the window; a folder the
// system refuses is said where it was typed.
TEST_F(WinFinderTest, LongPathsElideAndNeverWidenTheWindow)
{
    // Each round adds 201 characters: a name of 200, below the 255 bytes Linux allows for one
    // name, and a slash. With a base path of 20 characters, 20 rounds give 4040, and the file name
    // brings the whole to just over 4000, still under the usual limit of 4096.
    QString folder;
    while (tree.path().size() + folder.size() < 3900)
        folder += QString(200, QLatin1Char('d')) + QLatin1Char('/');
    const QString deep = tree.createFile(folder + QStringLiteral("deep.txt"), "apple\n");
    ASSERT_FALSE(deep.isEmpty());
    // Measured after encoding, because the system counts the bytes of a path and not its QChars.
    ASSERT_GT(QFile::encodeName(deep).size(), 4000);
    const int width = win->width();
    // Pending layout work is done first, since a wide label would widen the window only then. The
    // minimum size hint is checked too: if it exceeded the width, the window could not stay this
    // narrow.
    auto narrow = [&] {
        QCoreApplication::processEvents();
        EXPECT_EQ(win->width(), width);
        EXPECT_LT(win->minimumSizeHint().width(), width);
    };
    // The status line on, as the settings menu turns it on.
    win->statusBar->setVisible(true);
    // The cast gives access to shownText(), the shortened text on display, while text() keeps the
    // full path.
    auto *status = qobject_cast<orv::XPathLabel *>(win->status_label);
    ASSERT_NE(status, nullptr);

    // The result list's row of the deep file, then the tree's.
    find(2, QString());
    orvFinder::PanelResults *panel = win->results();
    // The deep file is looked up by path, so the test does not depend on the order of the result
    // list.
    int row = -1;
    for (int r = 0; r < rows(); ++r) {
        if (panel->resultModel().fromRow(r) == QFileInfo(deep))
            row = r;
    }
    ASSERT_GE(row, 0);
    panel->table()->clearSelection();
    panel->table()->selectRow(row);
    ASSERT_TRUE(orvtest::waitFor(
        [&] { return status->text() == WinFinder::file_info_text(QFileInfo(deep)); }));
    narrow();
    // The character is the ellipsis. Together with the next two checks it shows that the cut is in
    // the middle: the first five and the last five characters stay readable.
    EXPECT_TRUE(status->shownText().contains(QChar(0x2026))) << "elided";
    EXPECT_TRUE(status->shownText().startsWith(tree.path().left(5)));
    EXPECT_TRUE(status->shownText().endsWith(WinFinder::file_info_text(QFileInfo(deep)).right(5)));
    select(deep);
    narrow();

    struct Typed
    {
        QString path;
        QString said; // empty: the folder is selected
    };
    // The first name is 5000 characters long and over the system's limit for one name, the second
    // does not exist, the third is a real folder. The expected texts are the system's own messages
    // for these errors.
    const Typed typed[] = {
        {tree.path() + QLatin1Char('/') + QString(5000, QLatin1Char('x')),
         QStringLiteral("File name too long")},
        {tree.file(QStringLiteral("nowhere")), QStringLiteral("No such file or directory")},
        {tree.file(QStringLiteral("sub")), QString()},
    };
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.said.toStdString());
        win->navigationBar->editPath->setText(t.path);
        win->on_key_return();
        // The good folder comes last, so its empty tool tip also shows that the message of the
        // failed entry before it was cleared.
        EXPECT_EQ(win->navigationBar->editPath->toolTip(), t.said);
        if (t.said.isEmpty()) {
            select(t.path);
        } else {
            EXPECT_EQ(status->text(), "'" + t.path + "': " + t.said);
            // A refused path must not become the tree's selection.
            EXPECT_NE(win->tree()->selectedFile().absoluteFilePath(), t.path);
        }
        narrow();
    }
}

TEST_F(WinFinderTest, SearchHistoryRoundTrip)
{
    win->combo_pattern->clear();
    win->combo_pattern->addItem(QStringLiteral("*.txt"));
    win->combo_pattern->addItem(QStringLiteral("*.log"));
    win->combo_pattern->setCurrentIndex(1);
    win->combo_scope->setCurrentIndex(2);
    win->saveSearchHistory();
    // The widgets are changed between saving and restoring; otherwise the checks below would pass
    // even if nothing were restored.
    win->combo_pattern->clear();
    win->combo_scope->setCurrentIndex(0);
    win->restoreSearchHistory();
    EXPECT_EQ(win->combo_pattern->count(), 2);
    EXPECT_EQ(win->combo_pattern->currentIndex(), 1);
    EXPECT_EQ(win->combo_scope->currentIndex(), 2);
}

TEST_F(WinFinderTest, FilterBitsShowTheirWidgets)
{
    struct Case
    {
        unsigned bits;
        bool pattern, notPattern, time, size, content;
    };
    // Bit 2 shows the pattern, 4 and 8 together the excluded pattern and the time, 16 and 128 the
    // size and the content row.
    const Case cases[] = {{0, false, false, false, false, false},
                          {2, true, false, false, false, false},
                          {4 | 8, false, true, true, false, false},
                          {16 | 128, false, false, false, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        // The cases run on one window, so each must also hide what the one before it showed: 4 | 8
        // has to take the pattern box away again.
        win->apply_filter_bits(c.bits);
        EXPECT_EQ(win->combo_pattern->isVisible(), c.pattern);
        EXPECT_EQ(win->combo_not_pattern->isVisible(), c.notPattern);
        EXPECT_EQ(win->panelTime->isVisible(), c.time);
        EXPECT_EQ(win->panelSize->isVisible(), c.size);
        EXPECT_EQ(win->rowContent->isVisible(), c.content);
    }
}

TEST_F(WinFinderTest, FilterFromTheWidgets)
{
    win->filter_flags.set_flags(16 | 128, false);
    win->combo_size->select(4);
    // Blanks around the value are accepted and units are decimal: 5 gb is 5 * 1000 * 1000 * 1000 =
    // 5000000000, which no longer fits into 32 bits.
    win->editSize1->setText(QStringLiteral(" 5 gb "));
    win->combo_filter_content->setCurrentText(QStringLiteral("apple"));
    // Starts as a non-null pointer, so the null afterwards shows that filter_from_GUI itself
    // reports "no error" by resetting it.
    QWidget *error = win;
    const orv::find::XFilter f = win->filter_from_GUI(&error);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(f.fileFilter.size1, 5000000000ull);
    EXPECT_TRUE(f.has_content_filter());

    win->combo_filter_content->setCurrentText(QStringLiteral("apple pie"));
    QString why;
    win->filter_from_GUI(&error, &why);
    EXPECT_EQ(error, win->combo_filter_content) << "two terms in a row do not compile";
    EXPECT_EQ(why, QStringLiteral("two terms in a row need &, | or ~ between them"));

    // The expression is made valid again first, which leaves the size as the one field that can be
    // reported. "gib" is not among the units understood.
    win->combo_filter_content->setCurrentText(QStringLiteral("apple"));
    win->editSize1->setText(QStringLiteral("5 gib"));
    win->filter_from_GUI(&error, &why);
    EXPECT_EQ(error, win->editSize1) << "a size that does not read";
    EXPECT_TRUE(why.startsWith(QStringLiteral("size '5 gib' does not read"))) << why.toStdString();
}

TEST_F(WinFinderTest, TreeViewModesCycleBack)
{
    // Three steps lead once round the modes, whichever one the window started in.
    const unsigned start = win->tree_view_mode;
    for (int i = 0; i < 3; ++i)
        win->cycle_tree_view();
    EXPECT_EQ(win->tree_view_mode, start);
    EXPECT_TRUE(win->tree()->isVisibleTo(win));
}

TEST_F(WinFinderTest, ComboHistoryIsCaseSensitive)
{
    // Four calls leave two entries: the two spellings differ in case and both stay, the repeated
    // one and the empty text add nothing.
    win->combo_pattern->clear();
    win->manage_combo_History(win->combo_pattern, QStringLiteral("*.TXT"));
    win->manage_combo_History(win->combo_pattern, QStringLiteral("*.txt"));
    win->manage_combo_History(win->combo_pattern, QStringLiteral("*.txt"));
    win->manage_combo_History(win->combo_pattern, QString());
    EXPECT_EQ(win->combo_pattern->count(), 2);
}

TEST_F(WinFinderTest, StatusLineOfTheWindowOnly)
{
    const QFileInfo file(tree.file(QStringLiteral("alpha.txt")));
    // The window is found from the widget handed in; the tree belongs to this one, so its status
    // line changes.
    orvFinder::WinFinder_status_bar::show_file_info(win->tree(), file);
    EXPECT_EQ(win->status_label->text(), WinFinder::file_info_text(file));
    QWidget stranger;
    // Neither a widget outside the window nor a null pointer may reach the status line. Both calls
    // pass the folder instead of the file, so a wrong update would show in the text.
    orvFinder::WinFinder_status_bar::show_file_info(&stranger, QFileInfo(tree.path()));
    orvFinder::WinFinder_status_bar::show_file_info(nullptr, QFileInfo(tree.path()));
    EXPECT_EQ(win->status_label->text(), WinFinder::file_info_text(file));
}

TEST_F(WinFinderTest, QuitQuestionAnsweredNoKeepsTheWindow)
{
    winFinderConfig.flagConfirmQuit = true;
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    WinFinder::quit_application();
    EXPECT_TRUE(win->isVisible());
    // An empty queue proves that the question was really asked and took the "no".
    EXPECT_EQ(orv::XBox::queuedAnswers(), 0);
    winFinderConfig.flagConfirmQuit = false;
}

TEST_F(WinFinderTest, QuitAsksOnce)
{
    winFinderConfig.flagConfirmQuit = true;
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    // This answer is meant to be left over. A second question would use it up, and the count of 1
    // below would become 0.
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    WinFinder::quit_application();
    EXPECT_EQ(orv::XBox::scriptedBoxes().size(), 1) << "closing the last window asks no more";
    EXPECT_EQ(orv::XBox::queuedAnswers(), 1);
    // The window may be deleted already or just closed; both are accepted.
    EXPECT_FALSE(win && win->isVisible());
    winFinderConfig.flagConfirmQuit = false;
    // The flag is static and stays set after a quit, so it must be cleared before another test
    // opens a window.
    orvFinder::WindowBase::quitting = false;
}

TEST_F(WinFinderTest, TrayEntryOnceAndHiddenWithoutATray)
{
    orvFinder::WindowBase::setupTray(win);
    orv::XAction *entry = win->actionShow;
    ASSERT_NE(entry, nullptr);
    orvFinder::WindowBase::setupTray(win);
    EXPECT_EQ(win->actionShow, entry) << "a second set-up adds no entry";
    // Without a tray the buttons still answer: they say why the window stays.
    for (orv::XButton *b : win->buttonsHide)
        EXPECT_TRUE(b->isEnabled());
    win->on_hide_window();
    // Holds on any desktop: the window disappears if there is a tray to hide in and stays visible
    // if there is none.
    EXPECT_EQ(win->isVisible(), !orvFinder::WindowBase::can_hide_to_tray());
    win->show();
}

// A quit while a search runs, in the program's own loop: the loop ends with 0, no worker of the
// pool is left when it ends, and the window is gone. The quit comes while the folder is scanned,
// while the content stage runs, beside a pool task that ends a moment after it was told to stop,
// and beside one that never looks at a stop: that one holds the quit for a while at most.
enum class QuitDuring { Scan, ContentSearch, SlowStop, DeafTask };

// Adds the moment of the quit as a test parameter and keeps the files, window and teardown of the
// base fixture.
class WinFinderQuitTest : public WinFinderTest, public ::testing::WithParamInterface<QuitDuring>
{
};

TEST_P(WinFinderQuitTest, EndsTheLoopWithZeroAndLeavesNoWorker)
{
    for (int i = 0; i < 300; ++i)
        tree.createFile(QStringLiteral("many/f%1.txt").arg(i), "apple\n");
    win->filter_flags.set_flags(128, false);
    win->combo_filter_content->setCurrentText(QStringLiteral("apple"));
    win->combo_pattern->setCurrentText(QStringLiteral("*.txt"));
    const QuitDuring during = GetParam();
    // Starts the search, notes whether it is busy and quits, all in one call. The busy value is
    // checked at the end, as a quit after the search would prove nothing.
    const auto findAndQuit = [this](bool *busy) {
        win->on_find();
        *busy = win->is_search_busy();
        WinFinder::quit_the_app();
    };
    bool searchBusy = false;
    // The way out for the deaf task, which watches nothing else. It is set once the loop has
    // ended.
    std::atomic<bool> release {false};
    if (during == QuitDuring::SlowStop || during == QuitDuring::DeafTask) {
        // Told to stop by the quit (or never, the deaf one), it takes a moment more to end.
        orv::XThreadPool::start_function_global([&release, during] {
            // The slow task leaves this loop when quitting is set and then sleeps 50 ms more, so
            // the quit has to wait for it. The deaf task ignores quitting and goes on until
            // release.
            while (!release.load()
                   && (during == QuitDuring::DeafTask || !orvFinder::WindowBase::quitting))
                QThread::msleep(1);
            QThread::msleep(during == QuitDuring::SlowStop ? 50 : 0);
        });
    }
    if (during == QuitDuring::ContentSearch) {
        // Right after the window's own handler of the scan's end: its content stage has started
        // and cannot have told its end yet.
        win->thScanDir.finishedListeners += [this, &searchBusy] {
            // State 3 is the content stage at work, before the 4 of a finished content search.
            // Quitting here hits the second stage and not the scan.
            if (win->search_state != 3)
                return;
            searchBusy = win->orvFind.is_busy();
            WinFinder::quit_the_app();
        };
        // Posted with a zero timer so that the search starts inside exec() below, as it would in
        // the running program.
        QTimer::singleShot(0, win, [this] { win->on_find(); });
    } else {
        // In one turn of the loop: the scan's end cannot have been told yet.
        QTimer::singleShot(0, win, [&] { findAndQuit(&searchBusy); });
    }
    // What the pool holds when the loop has ended, before the closed window is deleted.
    int workersAtEnd = -1;
    bool windowShownAtEnd = true;
    // Ends the connection when this function returns. The lambda refers to local variables and
    // must not be called by the quit of a later test.
    QObject context;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &context, [&] {
        workersAtEnd = QThreadPool::globalInstance()->activeThreadCount();
        windowShownAtEnd = win && win->isVisible();
    });
    const int code = QCoreApplication::exec();
    // Must come before the wait: the deaf task ends only on release, and waiting for it first
    // would never return.
    release = true;
    orv::XThreadPool::wait_for_all(-1);
    orvFinder::WindowBase::quitting = false;

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(searchBusy) << "the quit came while the search ran";
    // The single worker allowed is the deaf task itself; the search's own workers have to be gone
    // in that case too.
    EXPECT_EQ(workersAtEnd, during == QuitDuring::DeafTask ? 1 : 0);
    EXPECT_FALSE(windowShownAtEnd);
    EXPECT_TRUE(orvtest::waitDeleted(win)) << "the window closed at the quit";
}

// Gives each case a readable name in the test report. The array is indexed by the enum value, so
// its order must follow QuitDuring.
std::string quitCaseName(const ::testing::TestParamInfo<QuitDuring> &info)
{
    const char *names[] = {"Scan", "ContentSearch", "SlowStop", "DeafTask"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Quit, WinFinderQuitTest,
                         ::testing::Values(QuitDuring::Scan, QuitDuring::ContentSearch,
                                           QuitDuring::SlowStop, QuitDuring::DeafTask),
                         quitCaseName);

} // namespace
