// The windows at the program's own scale under a window manager (IceWM, whose task bar takes the
// screen's bottom): the main window with every search row and the status line, as it opens and
// maximised, the configuration dialog opened by its button and the first-start page. Each frame
// lies inside the free area, and the fields and buttons a user needs there are on the screen as
// they paint themselves. One executable per row of scale and screen (see CMakeLists.txt): Qt takes
// the scale before the application object exists, as the program's start gives it.
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "OnModal.h"
#include "TestDir.h"
#include "WindowOnScreen.h"

#include "gui/config/DiaWinFinderConfig.h"
#include "gui/start/DiaFirstMessage.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/QtToString.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Before main, so before the application object: the scale of the program's "Scaling".
const bool scaleGiven = qputenv("QT_SCALE_FACTOR", ORV_TEST_SCALE);

using orvFinder::WinFinder;
using orvtest::framedInside;
using orvtest::frameOf;
using orvtest::onScreen;
using orvtest::rectText;
using orvtest::screen;
using orvtest::screenPicture;
using orvtest::shownWholeSoon;

double scale()
{
    return screen()->devicePixelRatio();
}

// What a user needs of the main window: the search fields and the whole bottom row.
std::vector<QWidget *> mainWindowControls(WinFinder *win)
{
    std::vector<QWidget *> controls = {win->combo_filter_content, win->combo_scope,
                                       win->combo_pattern};
    for (const char *tip :
         {"Filter [ Alt+F ]", "Search for Files and Contents", "Bookmarks [ Alt + b]",
          "Collapse Tree", "Tree Views (Normal, Details, No Tree)", "Custom Applications",
          "Orvane Vireve Configuration", "Help", "New Window", "Toggle Full Screen",
          "Hide to Tray Menu [ Alt + h ]"})
        controls.push_back(orvtest::buttonByTip(win, QString::fromLatin1(tip)));
    return controls;
}

// Keys through the X server, as the user's own: the window manager hears them too.
bool xdoKey(const char *key)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    return !tool.isEmpty()
        && QProcess::execute(tool, {QStringLiteral("key"), QString::fromLatin1(key)}) == 0;
}

enum class Opening { MainWindow, MainWindowMaximised, ConfigurationDialog, FirstStartPage };

struct Case
{
    const char *name;
    Opening opening;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class WindowScaleXvfb : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        ASSERT_TRUE(scaleGiven);
        ASSERT_DOUBLE_EQ(scale(), std::stod(ORV_TEST_SCALE)) << "the scale in force";
        ASSERT_EQ(onScreen(screen()->geometry()).size(), QSize(ORV_TEST_SCREEN));
        ASSERT_TRUE(orvtest::taskBarUp());
        orvtest::everyRowWindowNode();
    }

    void TearDown() override
    {
        if (win)
            win->close();
        orvtest::waitDeleted(win);
    }

    // The main window as the program opens it at its start, framed inside the free area.
    void open()
    {
        win = WinFinder::create_window(orvtest::mainWindowNode(), tree.path());
        win->show();
        ASSERT_TRUE(orvtest::waitFor([&] { return win->combo_filter_content->isVisible(); }));
        ASSERT_TRUE(framedInside(win));
    }

    QPointer<WinFinder> win;
    orvtest::TestDir tree;
};

TEST_P(WindowScaleXvfb, FrameInsideTheFreeAreaAndItsControlsOnTheScreen)
{
    // A start shows the first-start page before the main window.
    if (GetParam().opening != Opening::FirstStartPage) {
        ASSERT_NO_FATAL_FAILURE(open());
    }
    switch (GetParam().opening) {
    case Opening::MainWindow:
        break;
    case Opening::MainWindowMaximised: {
        // IceWM's key for maximising the window that has the focus.
        win->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(win));
        ASSERT_TRUE(xdoKey("alt+F10"));
        // The manager lays a maximised window's borders beyond the screen's edges: its inside
        // fills the free area.
        const bool maximised = orvtest::waitFor(
            [&] {
                return win->isMaximized() && screen()->availableGeometry().contains(win->geometry())
                    && win->geometry().height() * 2 > screen()->availableGeometry().height();
            },
            5000);
        ASSERT_TRUE(maximised) << "maximised " << win->isMaximized() << ", inside "
                               << rectText(win->geometry()) << ", least " << win->minimumWidth()
                               << " x " << win->minimumHeight() << ", free area "
                               << rectText(screen()->availableGeometry());
        break;
    }
    case Opening::FirstStartPage: {
        // The page a start shows until a choice is saved, with its buttons.
        std::vector<std::string> notShown;
        orvtest::OnModal<orvFinder::DiaFirstMessage> page(
            [&](orvFinder::DiaFirstMessage &d) {
                const ::testing::AssertionResult inside = framedInside(&d);
                if (!inside)
                    notShown.push_back(inside.message());
                orv::XButton *ok = nullptr;
                for (orv::XButton *b : d.findChildren<orv::XButton *>()) {
                    const ::testing::AssertionResult whole = shownWholeSoon(b);
                    if (!whole)
                        notShown.push_back(b->text().toStdString() + ": " + whole.message());
                    if (b->text() == QLatin1String("OK"))
                        ok = b;
                }
                if (ok) {
                    QTest::mouseClick(ok, Qt::LeftButton);
                } else {
                    notShown.push_back("no OK button");
                    d.reject();
                }
            },
            true);
        orvFinder::DiaFirstMessage::run();
        EXPECT_TRUE(page.shown);
        EXPECT_TRUE(notShown.empty()) << ::testing::PrintToString(notShown);
        return;
    }
    case Opening::ConfigurationDialog: {
        QRect frame;
        std::vector<std::string> notShown;
        bool framed = false;
        orvtest::OnModal<orvFinder::DiaOrvFinderConfig> dialog(
            [&](orvFinder::DiaOrvFinderConfig &d) {
                const ::testing::AssertionResult inside = framedInside(&d);
                framed = inside;
                frame = d.frameGeometry();
                if (!inside)
                    notShown.push_back(inside.message());
                for (QWidget *b :
                     {static_cast<QWidget *>(d.buttonOk), static_cast<QWidget *>(d.buttonCancel)}) {
                    const ::testing::AssertionResult whole = shownWholeSoon(b);
                    if (!whole)
                        notShown.push_back(whole.message());
                }
                QTest::mouseClick(d.buttonCancel, Qt::LeftButton);
            },
            true);
        orv::XButton *wheel =
            orvtest::buttonByTip(win, QStringLiteral("Orvane Vireve Configuration"));
        ASSERT_NE(wheel, nullptr);
        QTest::mouseClick(wheel, Qt::LeftButton);
        ASSERT_TRUE(
            orvtest::waitFor([&] { return dialog.shown && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(framed) << rectText(frame);
        EXPECT_TRUE(notShown.empty()) << ::testing::PrintToString(notShown);
        return;
    }
    }
    for (QWidget *control : mainWindowControls(win)) {
        ASSERT_NE(control, nullptr);
        SCOPED_TRACE(control->toolTip().toStdString());
        EXPECT_TRUE(shownWholeSoon(control));
    }
    const QSize room = screen()->availableGeometry().size();
    EXPECT_EQ(room.expandedTo(win->minimumSize().grownBy(frameOf(win))), room)
        << "the least size fits the free area with the frame: " << win->minimumWidth() << " x "
        << win->minimumHeight();
}

const Case cases[] = {
    {"MainWindow", Opening::MainWindow},
    {"MainWindowMaximised", Opening::MainWindowMaximised},
    {"ConfigurationDialog", Opening::ConfigurationDialog},
    {"FirstStartPage", Opening::FirstStartPage},
};

INSTANTIATE_TEST_SUITE_P(ORV_TEST_ROW, WindowScaleXvfb, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
