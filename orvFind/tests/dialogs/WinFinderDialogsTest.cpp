#include "EventLoopWait.h"
#include "OnModal.h"
#include "TestDir.h"

#include "gui/config/Bookmarks.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/XBox.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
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

// OK in the configuration dialog writes the settings file at once; a file that cannot be
// written is said in a box naming it and the error, and the old one stays.
TEST(WinFinderDialogs, ConfigurationOkSavesAtOnceAndAFailedSaveIsTold)
{
    orvtest::TestDir tree;
    orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    const QString file = app->root()->getFile();
    ASSERT_FALSE(file.isEmpty());
    orv::XNode *node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
    QPointer<orvFinder::WinFinder> win = new orvFinder::WinFinder();
    win->init_window(node);
    win->setUp(tree.path());

    // The setting as the dialog shows it, confirmed with OK; the restart question is answered No.
    const auto changeThroughTheDialog = [&](bool confirm) {
        winFinderConfig.flagConfirmQuit = confirm;
        orvtest::OnModal<orvFinder::DiaOrvFinderConfig> steps(
            [](orvFinder::DiaOrvFinderConfig &d) { d.accept(); });
        win->on_config();
        return steps.shown;
    };
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    ASSERT_TRUE(changeThroughTheDialog(true));
    EXPECT_TRUE(winFinderConfig.flagConfirmQuit);
    EXPECT_TRUE(orvtest::TestDir::readAll(file).contains("flagConfirmQuit=\"true\""));

    // The settings file's place taken by a folder: the save fails, a box says so.
    const QString moved = file + ".moved";
    ASSERT_TRUE(QFile::rename(file, moved));
    ASSERT_TRUE(QDir().mkpath(file));
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    ASSERT_TRUE(changeThroughTheDialog(false));
    const QStringList boxes = orv::XBox::scriptedBoxes();
    ASSERT_GE(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith("Files not saved: ")) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains(file)) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains("Is a directory")) << boxes.front().toStdString();
    ASSERT_TRUE(QDir(file).removeRecursively());
    ASSERT_TRUE(QFile::rename(moved, file));
    orv::XBox::clearAnswers();
    winFinderConfig.flagConfirmQuit = false;

    win->close();
    orvtest::waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return win.isNull();
        },
        3000);
}
