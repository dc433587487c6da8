// The windows on a 1024 x 768 screen under a window manager (IceWM, whose task bar takes the
// screen's bottom): the main window at the first start, as a new window and with a size kept from
// a larger screen, and the details and properties windows with bounds kept from a wider screen,
// each with its frame inside the screen's free area and its buttons on the screen as painted; a
// short main window keeps every search row as high as its text. The first start's screen goes to
// build/artifacts/window-1024x768.png.
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "SearchWindowXvfb.h"
#include "TestDir.h"
#include "WindowOnScreen.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/details/WinDetails.h"
#include "gui/properties/WinProperties.h"
#include "gui/win/WinFinder.h"

#include <orv/KernelGUI.h>
#include <orv/QtToString.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XDateEdit.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Sizes read in failures and test names.
void PrintTo(const QSize &size, std::ostream *os)
{
    *os << size.width() << "x" << size.height();
}

namespace {

using orvFinder::WinFinder;

using orvtest::screen;
using orvtest::screenPicture;
using orvtest::shownWholeSoon;

std::string text(const QRect &r)
{
    return orvtest::rectText(r);
}

// The height a field gives its text: an editable box's edit line, a closed box's text field, a
// line edit's or a date's contents inside the frame.
int textRoom(QWidget *field)
{
    if (auto *combo = qobject_cast<QComboBox *>(field)) {
        if (combo->isEditable())
            return combo->lineEdit()->height();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.frame = combo->hasFrame();
        return combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .height();
    }
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit)
        edit = field->findChild<QLineEdit *>();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).height();
}

class WindowFitXvfb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        ASSERT_EQ(screen()->geometry().size(), QSize(1024, 768));
        // The task bar's room is known once the manager has set it up.
        ASSERT_TRUE(
            orvtest::waitFor([] { return screen()->availableGeometry().height() < 768; }, 10000))
            << "no window manager with a task bar: the free area is the whole screen";
        winFinderConfig.flagConfirmQuit = false;
        winFinderConfig.flagStatusBar = true;
        // What a closed window kept is not this case's.
        orv::XNode *node = orvtest::mainWindowNode();
        node->setUInt(QStringLiteral("filterFlags"), 0);
        node->removeAttrib(QStringLiteral("bounds"));
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (dynamic_cast<orv::AbstractWindow *>(w))
                w->close();
        }
        for (QPointer<QWidget> &w : windows)
            orvtest::waitDeleted(w);
    }

    // Waits until the window manager has framed the window and the frame has come to lie inside
    // the free area; false, with the frame said, when it does not in time.
    ::testing::AssertionResult fitted(QWidget *window)
    {
        windows.push_back(window);
        return orvtest::framedInside(window);
    }

    // A window's button by its tool tip.
    static orv::XButton *button(QWidget *window, const QString &tip)
    {
        return orvtest::buttonByTip(window, tip);
    }

    std::vector<QPointer<QWidget>> windows;
    orvtest::TestDir tree;
};

// How a main window comes to be opened.
struct Opening
{
    const char *what;
    const char *keptBounds; // null: none kept
    bool newWindow; // through the "New Window" button's call, else as the first start
};

void PrintTo(const Opening &opening, std::ostream *os)
{
    *os << opening.what;
}

class MainWindowFits : public WindowFitXvfb, public ::testing::WithParamInterface<Opening>
{
};

// The bottom row (filter funnel, search, bookmarks, configuration, help) on the screen whole,
// and the whole frame inside the free area.
TEST_P(MainWindowFits, FrameAndBottomRowOnTheScreen)
{
    orv::XNode *node = orvtest::mainWindowNode();
    if (GetParam().keptBounds)
        node->setString(QStringLiteral("bounds"), QString::fromLatin1(GetParam().keptBounds));
    QWidget *win = nullptr;
    if (GetParam().newWindow) {
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        WinFinder::new_win(tree.path());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!before.contains(w) && qobject_cast<WinFinder *>(w))
                win = w;
    } else {
        win = WinFinder::create_window(node, tree.path());
        win->show();
    }
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(fitted(win));
    for (const char *tip : {"Filter [ Alt+F ]", "Search for Files and Contents",
                            "Bookmarks [ Alt + b]", "Orvane Vireve Configuration", "Help"}) {
        SCOPED_TRACE(tip);
        orv::XButton *b = button(win, QString::fromLatin1(tip));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(shownWholeSoon(b)) << text(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
    }
    if (!GetParam().newWindow && !GetParam().keptBounds) {
        const QString artifacts = QStringLiteral(ORV_ARTIFACTS_DIR);
        QDir().mkpath(artifacts);
        EXPECT_TRUE(screenPicture().save(artifacts + QStringLiteral("/window-1024x768.png")));
    }
}

INSTANTIATE_TEST_SUITE_P(Openings, MainWindowFits,
                         ::testing::Values(Opening {"FirstStart", nullptr, false},
                                           Opening {"NewWindow", nullptr, true},
                                           // A size kept from a larger screen.
                                           Opening {"KeptLarger", "0,0,1600,1000", false}),
                         [](const ::testing::TestParamInfo<Opening> &info) {
                             return std::string(info.param.what);
                         });

// The file's own windows with bounds kept from a 1366 pixel wide screen: their frame inside the
// free area, their last buttons on the screen.
TEST_F(WindowFitXvfb, FileWindowsFitWithTheirButtons)
{
    const QString file = tree.createFile(QStringLiteral("notes.txt"), "a line of text\n");
    orv::XNode *gui = orv::KernelGUI::kernelGui().getCreateNodeApplication()->getCreateNode(
        QStringLiteral("GUI"), QString(), nullptr);
    for (const char *name : {"View", "Properties"})
        gui->getCreateNode(QString::fromLatin1(name), QString(), nullptr)
            ->setString(QStringLiteral("bounds"), QStringLiteral("233,100,1155,500"));
    QPointer<WinFinder> main(WinFinder::create_window(orvtest::mainWindowNode(), tree.path()));
    windows.push_back(main.data());
    struct Case
    {
        const char *what;
        std::vector<const char *> buttons; // the row's last ones, by tool tip
    };
    const Case cases[] = {
        {"details", {"Toggle Full Screen\nRight click close Window", "Hide to Tray Menu"}},
        {"properties", {"Copy all to Clipboard", "Copy to Clipboard"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        if (std::string(c.what) == "details")
            main->open_stand_alone_preview(QFileInfo(file));
        else
            main->on_open_stand_alone_preview(QFileInfo(file));
        QWidget *win = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!before.contains(w) && dynamic_cast<orv::AbstractWindow *>(w))
                win = w;
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(fitted(win));
        for (const char *tip : c.buttons) {
            SCOPED_TRACE(tip);
            orv::XButton *b = button(win, QString::fromLatin1(tip));
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(shownWholeSoon(b))
                << text(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
        }
        win->close();
    }
}

class ShortWindow : public WindowFitXvfb, public ::testing::WithParamInterface<QSize>
{
};

// Every filter row, the range operators' second fields and the status line shown, the window
// made short: each search field keeps the room of its text's height, and lies in the window.
TEST_P(ShortWindow, SearchRowsKeepTheirTextHeight)
{
    QPointer<WinFinder> win(WinFinder::create_window(orvtest::mainWindowNode(), tree.path()));
    win->show();
    ASSERT_TRUE(fitted(win));
    for (int k : {Qt::Key_P, Qt::Key_N, Qt::Key_T, Qt::Key_S, Qt::Key_C}) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : win.data(), Qt::Key(k), Qt::AltModifier);
    }
    win->combo_time->select(3);
    win->combo_size->select(3);
    ASSERT_TRUE(orvtest::waitFor([&] { return win->editSize2->isVisible(); }, 5000));
    win->resize(GetParam());
    // The window keeps its least size when asked for less.
    const QSize expected = GetParam().expandedTo(win->minimumSize());
    ASSERT_TRUE(orvtest::waitFor([&] { return win->size() == expected; }, 5000))
        << win->width() << " x " << win->height() << ", least " << win->minimumWidth() << " x "
        << win->minimumHeight();
    const QMargins frame = orvtest::frameOf(win);
    EXPECT_TRUE(screen()->availableGeometry().size().expandedTo(win->minimumSize().grownBy(frame))
                == screen()->availableGeometry().size())
        << "the least size fits the free area with the frame: " << win->minimumWidth() << " x "
        << win->minimumHeight();
    for (QWidget *field : orvtest::searchFields(win)) {
        SCOPED_TRACE(field->metaObject()->className());
        ASSERT_TRUE(field->isVisible());
        EXPECT_GE(textRoom(field), QFontMetrics(field->font()).height());
        EXPECT_TRUE(win->rect().contains(QRect(field->mapTo(win, QPoint(0, 0)), field->size())));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortWindow, ::testing::Values(QSize(900, 560), QSize(1050, 600)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x"
                                 + std::to_string(info.param.height());
                         });

} // namespace
