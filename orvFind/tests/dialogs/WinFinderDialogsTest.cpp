#include "EventLoopWait.h"
#include "MainWindow.h"
#include "OnModal.h"
#include "TestDir.h"
#include "TmpfsMount.h"
#include "Unprivileged.h"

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

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

TEST(WinFinderDialogs, ContextMenuOffersAddForNewAndEditForKnownBookmarks)
{
    orvtest::TestDir tree;
    const QFileInfo file(tree.createFile(QStringLiteral("alpha.txt"), "a\n"));
    winFinderConfig.flagConfirmQuit = false;
    QPointer<orvFinder::WinFinder> win = orvtest::openMainWindow(tree.path());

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
    EXPECT_TRUE(orvtest::waitDeleted(win));
}

namespace {

// The main window on a temporary tree, whose configuration dialog is confirmed with OK.
struct ConfiguredWindow
{
    ConfiguredWindow()
        : win(orvtest::openMainWindow(tree.path()))
    {
    }
    ~ConfiguredWindow()
    {
        orv::XBox::clearAnswers();
        winFinderConfig.flagConfirmQuit = false;
        if (win)
            win->close();
        orvtest::waitDeleted(win);
    }
    // The setting as the dialog shows it, confirmed with OK.
    bool changeWithOk(bool confirmQuit)
    {
        winFinderConfig.flagConfirmQuit = confirmQuit;
        orvtest::OnModal<orvFinder::DiaOrvFinderConfig> steps(
            [](orvFinder::DiaOrvFinderConfig &d) { d.accept(); });
        win->on_config();
        return steps.shown;
    }

    orvtest::TestDir tree;
    QPointer<orvFinder::WinFinder> win;
};

orv::XNode *configurationRoot()
{
    return orv::KernelGUI::kernelGui().getCreateNodeApplication()->root();
}

// The first box the save gave: it names the file and the system's error.
void expectFailureBox(const QString &file, const QString &error)
{
    const QStringList boxes = orv::XBox::scriptedBoxes();
    ASSERT_GE(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().startsWith("Files not saved: ")) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains(file)) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains(error)) << boxes.front().toStdString();
}

// OK with a settings file that cannot be written: one box names the file and the system's
// error, the file keeps its bytes and no temporary file stays beside it.
void expectFailedSaveTold(const QString &file, const QString &error)
{
    const QByteArray before = orvtest::TestDir::readAll(file);
    ASSERT_FALSE(before.isEmpty());
    ConfiguredWindow w;
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok()); // the box of the failed save
    orv::XBox::queueAnswer(orv::XBoxAnswer::no()); // the restart question
    ASSERT_TRUE(w.changeWithOk(!winFinderConfig.flagConfirmQuit));
    expectFailureBox(file, error);
    EXPECT_EQ(orvtest::TestDir::readAll(file), before) << "the old file byte for byte";
    const QFileInfo fi(file);
    EXPECT_EQ(fi.absoluteDir().entryList({fi.fileName() + ".orvtmp-*"}, QDir::Files).size(), 0);
}

// The running configuration's file moved to a copy in folder, as if its data folder were there;
// the path it had.
QString moveConfigurationTo(const QString &folder)
{
    orv::XNode *root = configurationRoot();
    const QString running = root->getFile();
    const QString copy = folder + QStringLiteral("/orvFind-config.xml");
    if (!QFile::copy(running, copy))
        ADD_FAILURE() << "no copy of the settings file in " << folder.toStdString();
    root->setFile(copy);
    return running;
}

// Without root (which writes anywhere), in a child process of its own: a data folder the user
// may read but not write.
void readOnlyFolderCase()
{
    {
        orvtest::TestDir dir;
        const QString folder = dir.createDir(QStringLiteral("data"));
        moveConfigurationTo(folder);
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly | QFile::WriteOwner));
        ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
        if (!orvtest::dropRootRights())
            std::exit(2);
        ASSERT_FALSE(QFileInfo(folder).isWritable());
        expectFailedSaveTold(configurationRoot()->getFile(), QStringLiteral("Permission denied"));
        QFile::setPermissions(folder, readOnly | QFile::WriteOwner);
    }
    std::exit(testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

// OK in the configuration dialog writes the settings file at once; a file that cannot be
// written is said in a box naming it and the error, and the old one stays.
TEST(WinFinderDialogs, ConfigurationOkSavesAtOnceAndAFailedSaveIsTold)
{
    const QString file = configurationRoot()->getFile();
    ASSERT_FALSE(file.isEmpty());
    ConfiguredWindow w;
    // The restart question is answered No.
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    ASSERT_TRUE(w.changeWithOk(true));
    EXPECT_TRUE(winFinderConfig.flagConfirmQuit);
    EXPECT_TRUE(orvtest::TestDir::readAll(file).contains("flagConfirmQuit=\"true\""));

    // The settings file's place taken by a folder: the save fails, a box says so.
    const QString moved = file + ".moved";
    ASSERT_TRUE(QFile::rename(file, moved));
    ASSERT_TRUE(QDir().mkpath(file));
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    ASSERT_TRUE(w.changeWithOk(false));
    expectFailureBox(file, QStringLiteral("Is a directory"));
    ASSERT_TRUE(QDir(file).removeRecursively());
    ASSERT_TRUE(QFile::rename(moved, file));
}

using WinFinderDialogsDeathTest = ::testing::Test;

TEST(WinFinderDialogsDeathTest, AReadOnlyDataFolderKeepsTheOldFileAndSaysWhy)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readOnlyFolderCase(), testing::ExitedWithCode(0), "");
}

TEST(WinFinderDialogs, AFullFileSystemKeepsTheOldFileAndSaysWhy)
{
    orvtest::TestDir dir;
    const QString place = dir.createDir(QStringLiteral("small"));
    const orvtest::TmpfsMount fs(place);
    if (!fs.mounted)
        GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(fs.error)
                     << "): needs the right to mount";
    const QString running = moveConfigurationTo(place);
    EXPECT_TRUE(fs.fill());
    expectFailedSaveTold(configurationRoot()->getFile(), QStringLiteral("No space left on device"));
    configurationRoot()->setFile(running);
}
