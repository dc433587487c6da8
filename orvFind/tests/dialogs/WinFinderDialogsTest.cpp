#include "EventLoopWait.h"
#include "TestDir.h"

#include "gui/config/Bookmarks.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

TEST(WinFinderDialogs, ContextMenuOffersAddForNewAndEditForKnownBookmarks)
{
    orvtest::TestDir tree;
    const QFileInfo file(tree.createFile(QStringLiteral("alpha.txt"), "a\n"));
    winFinderConfig.flagConfirmQuit = false;
    orv::XNode *node = orv::KernelGUI::kernelGui()
                           .getCreateNodeApplication()
                           ->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
    QPointer<orvFinder::WinFinder> win = new orvFinder::WinFinder();
    win->init_window(node);
    win->setUp(tree.path());

    auto texts = [&] {
        orv::XMenu menu(win);
        win->build_menu_treeView(menu, file);
        QStringList out;
        for (QAction *a : menu.actions())
            out << a->text();
        return out;
    };
    const QString add = orv::xt(QStringLiteral("Add Bookmark"));
    const QString edit = orv::xt(QStringLiteral("Edit Bookmark"));
    const QString remove = orv::xt(QStringLiteral("Remove Bookmark"));
    Bookmarks::to_tree(Bookmarks::instance(), {});
    QStringList entries = texts();
    EXPECT_TRUE(entries.contains(add));
    EXPECT_FALSE(entries.contains(edit));

    Bookmarks::add_bookmark(Bookmarks::instance(), {"alpha", file.absoluteFilePath()});
    entries = texts();
    EXPECT_FALSE(entries.contains(add));
    EXPECT_TRUE(entries.contains(edit));
    EXPECT_TRUE(entries.contains(remove));
    Bookmarks::to_tree(Bookmarks::instance(), {});

    win->close();
    orvtest::waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return win.isNull();
        },
        3000);
    EXPECT_TRUE(win.isNull());
}
