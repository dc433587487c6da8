// The main window's folder listing: a selected folder shows it, the view modes and thumbnail
// sizes reach it, hidden entries follow the window's switch, and folders get "Deep Info".
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "dir/PreviewDir.h"
#include "dir/impl/PreviewDirImpl.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelThumbs.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/XAction.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XTableWidget.h>
#include <orv/XTreeViewFiles.h>

#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvFinder::PreviewDir;
using orvFinder::WinFinder;

// Each test begins with the window shown, the temporary folder selected in the tree and its
// listing complete, so the bodies can read rows at once.
class WinFinderDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.createFile(QStringLiteral("alpha.txt"), "a");
        tree.createFile(QStringLiteral(".hidden"), "h");
        tree.createDir(QStringLiteral("sub"));
        winFinderConfig.flagConfirmQuit = false;
        orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
        node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                   ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
        // The node hangs under the kernel's application node, which outlives a single test, so the
        // switch is put back to off before init_window receives the node.
        node->setBool(QStringLiteral("flagHiddenFiles"), false);
        win = new WinFinder();
        win->init_window(node);
        win->setUp(tree.path());
        win->resize(1000, 600);
        win->show();
        win->tree()->selectFile(tree.path(), true);
        // The selection is awaited through the event loop; absolute paths are compared so that two
        // spellings of one folder count as equal.
        ASSERT_TRUE(orvtest::waitFor([&] {
            return win->tree()->selectedFile().absoluteFilePath()
                == QFileInfo(tree.path()).absoluteFilePath();
        }));
        dir = win->current_preview_dir();
        ASSERT_NE(dir, nullptr);
        waitListed();
    }

    // Closing starts the deletion and waitDeleted waits for it. The QPointer turns null when the
    // window goes, so a window that is already gone skips the close.
    void TearDown() override
    {
        if (win)
            win->close();
        EXPECT_TRUE(orvtest::waitDeleted(win));
    }

    // Both conditions are needed: the path rules out a listing of some other folder, and
    // is_listing() rules out rows read before the current one is complete.
    void waitListed()
    {
        ASSERT_TRUE(orvtest::waitFor([&] {
            return dir->file_info().absoluteFilePath() == QFileInfo(tree.path()).absoluteFilePath()
                && !dir->impl()->is_listing();
        }));
    }

    // Reads column 0 from top to bottom, so comparing the result checks the sort order as well as
    // the entries.
    QStringList names() const
    {
        QStringList out;
        orv::XTableWidget *t = dir->impl()->table;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, 0)->text();
        return out;
    }

    orvtest::TestDir tree;
    orv::XNode *node = nullptr;
    QPointer<WinFinder> win;
    // Borrowed from the window in SetUp and never deleted here; it must not be used once the
    // window is gone.
    PreviewDir *dir = nullptr;
};

TEST_F(WinFinderDirTest, SelectedFolderShowsItsListing)
{
    EXPECT_EQ(win->containerPreviews->currentWidget(), dir->widget_preview());
    // The folder comes before the file although "alpha.txt" sorts ahead of "sub" by name, and
    // ".hidden" is absent because the switch is off.
    EXPECT_EQ(names(), (QStringList {"sub", "alpha.txt"}));
    // The listing's own chooser is one of the window's.
    EXPECT_NE(std::find(win->contexts.begin(), win->contexts.end(), dir->context_previews()),
              win->contexts.end());
}

TEST_F(WinFinderDirTest, ViewModesAndThumbnailSizes)
{
    win->set_view_mode(2);
    EXPECT_TRUE(win->view_mode.isFlag(2));
    EXPECT_TRUE(dir->impl()->is_thumb_view());
    // The two cells are the visible entries, sub and alpha.txt. Filling the grid gets a longer
    // limit than the other waits.
    ASSERT_TRUE(orvtest::waitFor([&] { return dir->impl()->grid->count() == 2; }, 10000));

    // Each row: the button pressed and the size that follows.
    struct Step
    {
        bool bigger;
        int size;
    };
    // The steps build on each other: up to 160, up to 200, then down again to 160. Reordering them
    // changes the expected sizes.
    for (const Step &s : {Step {true, 160}, Step {true, 200}, Step {false, 160}}) {
        SCOPED_TRACE(s.size);
        win->on_thumb_size(s.bigger);
        EXPECT_EQ(dir->thumb_size(), s.size);
    }
    win->set_view_mode(0);
    EXPECT_FALSE(dir->impl()->is_thumb_view());
    waitListed();
    EXPECT_EQ(names(), (QStringList {"sub", "alpha.txt"}));
}

TEST_F(WinFinderDirTest, HiddenEntriesFollowTheWindowSwitch)
{
    win->on_hidden_files(true);
    // The path stays the same here, so only the is_listing() half of the wait holds back the check
    // until the new rows are in.
    waitListed();
    EXPECT_EQ(names(), (QStringList {"sub", ".hidden", "alpha.txt"}));
    win->on_hidden_files(false);
    waitListed();
    EXPECT_EQ(names(), (QStringList {"sub", "alpha.txt"}));
}

TEST_F(WinFinderDirTest, FoldersGetDeepInfoAndFilesDoNot)
{
    auto texts = [](const orv::XMenu &menu) {
        QStringList out;
        for (QAction *a : menu.actions())
            out << a->text();
        return out;
    };
    const QString deep = orv::xt(QStringLiteral("Deep Info"));
    // Both menu builders get the same folder and file: false takes the tree's menu, true the one
    // of the right side.
    for (bool rightSide : {false, true}) {
        SCOPED_TRACE(rightSide);
        orv::XMenu folderMenu(win);
        orv::XMenu fileMenu(win);
        const QFileInfo folder(tree.file(QStringLiteral("sub")));
        const QFileInfo file(tree.file(QStringLiteral("alpha.txt")));
        if (rightSide) {
            win->build_menu_rightSide(folderMenu, folder);
            win->build_menu_rightSide(fileMenu, file);
        } else {
            win->build_menu_treeView(folderMenu, folder);
            win->build_menu_treeView(fileMenu, file);
        }
        EXPECT_TRUE(texts(folderMenu).contains(deep));
        EXPECT_FALSE(texts(fileMenu).contains(deep));
    }
}

} // namespace
