// The application's main window on a real (virtual) display, driven with key and mouse events as
// a user drives it: content filter on, a query typed, the search button clicked, the result table
// compared with a sequential search of the same tree; the window's picture is kept. Without a
// system tray, hiding a window says why it stays.
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "OnModal.h"
#include "QtPrinters.h"
#include "ShownWindow.h"
#include "TestDir.h"

#include "find/OrvFind.h"
#include "gui/details/WinDetails.h"
#include "gui/results/PanelResults.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XDirInfo.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XTableViewClassic.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Row = std::pair<QString, QString>;

std::vector<Row> expected_rows(const QString &folder, const QString &query)
{
    orv::XDirInfo dir;
    dir.scan_dir(folder);
    dir.setup_filtered_files(orv::XFileFilter(), false);
    orv::find::XContentFilter filter;
    EXPECT_TRUE(filter.createSymbols(query, false));
    std::vector<Row> rows;
    for (const orvFinder::FileResult &r :
         orvFinder::OrvFind::find_sequential(dir.get_view_filtered_files(), filter))
        rows.emplace_back(r.file_info.fileName(), r.hits_as_string());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

TEST(AppWindow, ContentSearchFromThePanel)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("alpha.txt"), "apple pie\nno fruit\napple again\n");
    tree.createFile(QStringLiteral("sub/beta.txt"), "an apple\n");
    tree.createFile(QStringLiteral("sub/gamma.txt"), "pears only\n");

    orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    orv::XNode *node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
    node->setUInt(QStringLiteral("filterFlags"), 0);
    auto *win = new orvFinder::WinFinder();
    win->init_window(node);
    orvFinder::WindowBase::setupTray(win);
    win->setUp(tree.path());
    win->resize(1200, 600);
    ASSERT_TRUE(orvtest::showActive(win));
    ASSERT_TRUE(orvtest::waitFor([&] { return win->tree()->selectedFile().exists(); }));

    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : win, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_filter_content->isVisible(); }));
    win->combo_filter_content->setFocus();
    QTest::keyClicks(win->combo_filter_content->lineEdit(), QStringLiteral("apple"));
    QTest::mouseClick(win->buttonFind, Qt::LeftButton);

    ASSERT_TRUE(orvtest::waitFor([&] {
        return win->search_state == 4 && win->stack_top()->isCurrentWidget(win->pageContentResult);
    })) << "state "
        << win->search_state;

    QAbstractItemModel *model = win->results()->table()->model();
    std::vector<Row> rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows.emplace_back(model->index(r, 0).data().toString(),
                          model->index(r, 3).data().toString());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, expected_rows(tree.path(), QStringLiteral("apple")));
    EXPECT_EQ(rows.size(), 2u);

    const QString artifacts = QStringLiteral(ORV_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    const QPixmap shot = win->screen()->grabWindow(win->winId());
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(artifacts + QStringLiteral("/main-window.png")));

    // Gone before the program ends: no worker of a window outlives the application.
    const QPointer<orvFinder::WinFinder> alive(win);
    win->close();
    EXPECT_TRUE(orvtest::waitDeleted(alive));
}

// No window manager runs a tray on the virtual display: Alt+H, the search page's hide button and
// the details window's each say in a box that the window stays, and it stays shown.
TEST(AppWindow, HidingWithoutATraySaysWhyTheWindowStays)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    orvtest::TestDir tree;
    const QString file = tree.createFile(QStringLiteral("notes.txt"), "a line\n");
    QPointer<orvFinder::WinFinder> win(
        orvFinder::WinFinder::create_window(orvtest::mainWindowNode(), tree.path()));
    ASSERT_TRUE(orvtest::showActive(win));
    QPointer<orvFinder::WinDetails> details(orvFinder::WinDetails::open_stand_alone(
        QFileInfo(file), orv::find::XRamLayer(), orv::find::XContentFilter()));
    ASSERT_TRUE(details && QTest::qWaitForWindowExposed(details));
    orv::XButton *detailsHide = nullptr;
    for (orv::XButton *b : details->findChildren<orv::XButton *>())
        if (b->toolTip() == QStringLiteral("Hide to Tray Menu"))
            detailsHide = b;
    ASSERT_NE(detailsHide, nullptr);
    struct Way
    {
        const char *what;
        QWidget *window;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"Alt+H", win.data(),
         [&] {
             QWidget *focus = QApplication::focusWidget();
             QTest::keyClick(focus && focus->window() == win ? focus : win.data(), Qt::Key_H,
                             Qt::AltModifier);
         }},
        {"the search page's button", win.data(),
         [&] {
             QTest::mouseClick(win->buttonsHide.front(), Qt::LeftButton);
         }},
        {"the details window's button", details.data(),
         [&] {
             QTest::mouseClick(detailsHide, Qt::LeftButton);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(orvtest::showActive(way.window));
        QString title;
        QString text;
        orvtest::OnModal<QMessageBox> box([&](QMessageBox &b) {
            title = b.windowTitle();
            text = b.text();
            QTest::keyClick(&b, Qt::Key_Return);
        });
        way.act();
        ASSERT_TRUE(orvtest::waitFor([&] { return box.shown; }, 5000));
        EXPECT_EQ(title, orv::xt(QStringLiteral("Hide to Tray Menu")));
        EXPECT_EQ(text,
                  QStringLiteral("No system tray: a hidden window could not be brought "
                                 "back, so it stays open."));
        orvtest::spin(50);
        EXPECT_TRUE(way.window->isVisible());
    }
    details->close();
    win->close();
    EXPECT_TRUE(orvtest::waitDeleted(win));
}
