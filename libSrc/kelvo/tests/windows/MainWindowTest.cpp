/*
 * Follows a main window from showing through resizing to closing, along with its bars, content
 * panel and drawing. Closing has the strictest order: the function set with setCloseDialog is
 * asked first, and only its consent lets the close listeners run, the bounds be saved and the
 * window be marked for deletion. Some tests touch state beyond their own window, namely the
 * scripted answers of XBox and the statistics node of the test kernel.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/XBox.h>
#include <orv/XColorMenu.h>
#include <orv/XLabel.h>
#include <orv/XMainPanel.h>
#include <orv/XMainWindow.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XStatusBar.h>
#include <orv/XTools.h>

#include <QImage>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using orv::XMainWindow;
using orvtest::WindowsTest;

using MainWindowTest = WindowsTest;

TEST_F(MainWindowTest, TheCloseVetoKeepsTheWindowAndItsState)
{
    XMainWindow window;
    orv::XNode *node = app->getCreateNode(QStringLiteral("Win"), QString(), nullptr);
    window.setNodeWin(node);
    window.setBounds(20, 30, 300, 200);
    // Cleared after setBounds, so that bounds found later can only come from closing.
    node->removeAttrib(QStringLiteral("bounds"));
    int closed = 0;
    window.listenerClose += [&] {
        ++closed;
    };
    int asked = 0;
    window.setCloseDialog([&](QWidget *w) {
        EXPECT_EQ(w, &window);
        ++asked;
        // Returning false refuses the close.
        return false;
    });
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(window.isGoingToBeDeleted());
    EXPECT_FALSE(node->hasAttribute(QStringLiteral("bounds"))) << "nothing saved";

    // An empty function takes the question away, so the next close goes through unasked.
    window.setCloseDialog({});
    EXPECT_TRUE(window.close());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(window.isGoingToBeDeleted());
    // The same four numbers as set at the top: x, y, width, height.
    EXPECT_EQ(node->getString(QStringLiteral("bounds"), QString()), "20,30,300,200");
}

TEST_F(MainWindowTest, TheUserAnswersTheCloseQuestion)
{
    XMainWindow window;
    window.setCloseDialog([](QWidget *w) {
        return orv::XBox::ask_yes_no(w, QStringLiteral("Quit"), QStringLiteral("Close it?"))
            == orv::XBox::YES;
    });
    window.show();
    // The queue of answers is static, so it is emptied before and after the test. Each answer has
    // to be queued before the close() that uses it up.
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isGoingToBeDeleted());
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.isGoingToBeDeleted());
    // Each box is recorded as "title: question". Two entries show that the refused close did not
    // stop the second from asking again.
    EXPECT_EQ(orv::XBox::scriptedBoxes(),
              (QStringList {QStringLiteral("Quit: Close it?"), QStringLiteral("Quit: Close it?")}));
    orv::XBox::clearAnswers();
}

TEST_F(MainWindowTest, EscapeClosesWhenAsked)
{
    XMainWindow window;
    window.setCloseOnKeyEscape();
    window.show();
    // Keyboard focus and shortcuts in Qt depend on the active window, so the key is sent only
    // after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, ShowResizeAndHideListeners)
{
    XMainWindow window;
    // Declared after its parent, so it is destroyed first and removes itself from the window,
    // which then does not delete it again.
    QWidget focus(&window);
    focus.setFocusPolicy(Qt::StrongFocus);
    window.setWidgetFirstFocus(&focus);
    std::vector<std::string> calls;
    window.listenerAfterShown += [&] {
        calls.push_back("shown");
    };
    window.listenerFirstShown += [&](unsigned long long) {
        calls.push_back("first");
    };
    window.listenerHide += [&] {
        calls.push_back("hide");
    };
    window.show();
    window.hide();
    window.show();
    // On the first show listenerAfterShown comes before listenerFirstShown; the second show calls
    // only the former.
    EXPECT_EQ(calls, (std::vector<std::string> {"shown", "first", "hide", "shown"}));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(orvtest::processUntil([&] { return focus.hasFocus(); }));

    // A consumed resize value keeps Qt's handling away; the plain lists have run before.
    int plain = 0;
    window.listenerResize += [&] {
        ++plain;
    };
    window.listenerResizeEvent += [](const orv::XResizeEvent &e) {
        e.setConsumed(true);
    };
    // Sent by hand instead of resizing the window, which gives exactly one event. sendEvent
    // returns after it has been handled, so the count can be checked at once.
    QResizeEvent resize(QSize(200, 100), window.size());
    QCoreApplication::sendEvent(&window, &resize);
    EXPECT_EQ(plain, 1);
}

TEST_F(MainWindowTest, BarsAreMadeOnce)
{
    XMainWindow window;
    orv::XMenuBar *bar = window.getCreateMenuBar();
    EXPECT_EQ(window.getCreateMenuBar(), bar);
    // Qt's own getter returns the same object, so code using either one works on a single bar.
    EXPECT_EQ(window.menuBar(), bar);
    orv::XStatusBar *status = window.get_status_bar();
    EXPECT_EQ(window.get_status_bar(), status);
    EXPECT_EQ(window.statusBar(), status);
    status->setString(QStringLiteral("ready"));
    EXPECT_EQ(status->getString(), "ready");
}

TEST_F(MainWindowTest, ToolWindowsGoWithTheLastOrdinaryWindow)
{
    // A statistics window recorded as open is recorded as closed only by the last ordinary window.
    orv::XNode *stats = orvtest::testKernel().getCreateNodeXTools(QString())->getCreateNode(
        QStringLiteral("XStatsWindow"), QString(), nullptr);
    // Only the record in the node is set; no statistics window is opened here.
    stats->setVisible(true);
    XMainWindow first;
    XMainWindow second;
    XMainWindow hidden;
    first.show();
    second.show();
    first.close(); // another ordinary window stays visible
    // In each of these checks the argument is the opposite of the expected result, so a call that
    // merely handed it back would fail.
    EXPECT_TRUE(stats->isVisible(false));
    second.close(); // the last one
    EXPECT_FALSE(stats->isVisible(true));
    stats->setVisible(true);
    // Both other windows are closed by now, so even closing a window that was never shown leaves
    // no ordinary one visible and clears the record.
    hidden.close(); // never shown: none visible any more
    EXPECT_TRUE(stats->isVisible(false));
}

TEST_F(MainWindowTest, RefreshReachesTheContentPanel)
{
    XMainWindow window;
    // Without a panel this call logs two lines, the second naming the missing panel. The refresh
    // of all windows below adds a third, and only that one reaches the panel.
    window.refreshGUI();
    window.createContentPanel(true);
    window.show();
    XMainWindow::refreshAllWindows();
    const std::vector<std::string> lines = logged();
    EXPECT_EQ(orvtest::withPrefix(lines, "XMainWindow::refreshGUI"),
              (std::vector<std::string> {"XMainWindow::refreshGUI",
                                         "XMainWindow::refreshGUI , panContent == nullptr",
                                         "XMainWindow::refreshGUI"}));
    EXPECT_EQ(orvtest::withPrefix(lines, "XContenPanel::refreshGUI").size(), 1u);
}

TEST_F(MainWindowTest, RendersMenuStatusBarAndContent)
{
    XMainWindow window;
    window.setTitle(QStringLiteral("render"));
    orv::XMenuBar *bar = window.getCreateMenuBar();
    orv::XMenu *file = bar->createMenu(QStringLiteral("&File"));
    file->createAction(QStringLiteral("&Open"));
    orv::XColorMenu *colors = orv::XColorMenu::createColorMenu(bar, QStringLiteral("Colour"));
    window.get_status_bar()->setString(QStringLiteral("status text"));
    orv::XMainPanel *content = window.createContentPanel(true);
    orv::XLabel *label = content->createLabel(QStringLiteral("Hello orvFind"), true);
    content->setBackground(Qt::white);
    window.setBounds(10, 10, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.size(), QSize(400, 300));
    EXPECT_EQ(label->text(), "Hello orvFind");
    EXPECT_EQ(colors->actions().size(), 17);
    // One entry for the File menu and one for the colour menu.
    EXPECT_EQ(bar->actions().size(), 2);

    const QImage image = window.grab().toImage();
    // The image is measured in device pixels, so this holds at a scale of 1. The loops below use
    // widget coordinates as pixel positions and rely on it.
    ASSERT_EQ(image.size(), QSize(400, 300));
    std::set<QRgb> colours;
    // Every third pixel both ways is enough to tell the areas apart: 100 rows of 134 samples.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 3u) << "menu bar, content, text and status bar differ";
    // The label's text is drawn: dark pixels inside the label on the white content.
    const QRect inLabel(label->mapTo(&window, QPoint(0, 0)), label->size());
    int dark = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = inLabel.top(); y <= inLabel.bottom(); ++y) {
        for (int x = inLabel.left(); x <= inLabel.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 10);
    // The status bar shows its message at the bottom.
    const QRect inStatus(window.statusBar()->mapTo(&window, QPoint(0, 0)),
                         window.statusBar()->size());
    // The status bar has to start below the label's last row.
    EXPECT_GT(inStatus.top(), inLabel.bottom());
    // Kept next to the test program for a look by eye; whether saving worked is not checked.
    image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/main-window.png"));
}
