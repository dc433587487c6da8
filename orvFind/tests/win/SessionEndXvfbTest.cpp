// What the next start opens with after a run with two or three main windows, on a virtual display
// with key and mouse events: every query searched in any window, once and in the order searched,
// with the History Editor's changes, and the place, size, splitter and filter switches of the
// window the run was ended from, by Ctrl+Q or by the configuration dialog's restart.
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "MenuPath.h"
#include "OnModal.h"
#include "QtPrinters.h"
#include "ShownWindow.h"
#include "TestDir.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/history/DiaHistory.h"
#include "gui/win/WinFinder.h"

#include <orv/KelvoTesting.h>
#include <orv/Kernel.h>
#include <orv/OrvaneEngine.h>
#include <orv/QtToString.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XListView.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XSplitter.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using orvFinder::WinFinder;

enum class End { CtrlQ, Restart };

struct Session
{
    const char *name;
    int windows;
    // The window the run is ended from: 0 is the first.
    int from;
    End end;
};

void PrintTo(const Session &s, std::ostream *os)
{
    *os << s.name;
}

// What the user gives window k: its place and size, its divider and one filter switch of its own
// (Alt with the key) besides the content field.
QRect boundsOf(int k)
{
    return QRect(60 + 90 * k, 40 + 50 * k, 900 + 40 * k, 620 + 30 * k);
}
int dividerOf(int k)
{
    return 180 + 60 * k;
}
const Qt::Key switchKeys[] = {Qt::Key_P, Qt::Key_N, Qt::Key_S};
const unsigned switchBits[] = {2, 4, 16};
const unsigned contentBit = 128;

// The queries in the order they are searched, by window; -1 is the last window.
struct Query
{
    int window;
    const char *text;
};
const Query queries[] = {
    {0, "alpha"}, {1, "beta"}, {0, "gamma"}, {-1, "delta"}, {1, "alpha"},
};
// Then the first window's History Editor deletes "beta", which the second searched, and the last
// window searches once more.
const Query lastQuery = {-1, "epsilon"};
const std::vector<QString> kept = {"alpha", "gamma", "delta", "epsilon"};

class SessionEndXvfb : public ::testing::TestWithParam<Session>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        winFinderConfig.flagConfirmQuit = false;
        tree.createFile(QStringLiteral("words.txt"), "alpha beta gamma delta epsilon\n");
        orvtest::mainWindowNode()->setUInt(QStringLiteral("filterFlags"), 0);
    }

    void TearDown() override
    {
        orv::XBox::clearAnswers();
        for (const QPointer<WinFinder> &w : windows) {
            if (w)
                w->close();
            orvtest::waitDeleted(w);
        }
        orvFinder::WindowBase::quitting = false;
        orv::Kernel::setRebootProgram(false);
    }

    // The window active, as a click on it makes it.
    static void activate(WinFinder *w) { ASSERT_TRUE(orvtest::showActive(w)); }

    static void key(WinFinder *w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = w->focusWidget();
        QTest::keyClick(focus ? focus : w, k, modifiers);
    }

    // The first window as the program opens it, the others with Ctrl+N in the one before.
    void openWindows(int count)
    {
        WinFinder *first = orvtest::openMainWindow(tree.path());
        orv::XTools::centerOnScreen(first, QSize(1200, 600));
        windows.push_back(first);
        activate(first);
        while (int(windows.size()) < count) {
            WinFinder *before = windows.back();
            activate(before);
            key(before, Qt::Key_N, Qt::ControlModifier);
            WinFinder *opened = nullptr;
            ASSERT_TRUE(orvtest::waitFor([&] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *win = qobject_cast<WinFinder *>(w);
                    if (win && win->isVisible()
                        && std::find(windows.begin(), windows.end(), win) == windows.end())
                        opened = win;
                }
                return opened != nullptr;
            }));
            windows.push_back(opened);
        }
        for (int k = 0; k < count; ++k) {
            WinFinder *w = windows[k];
            activate(w);
            ASSERT_TRUE(orvtest::waitFor(
                [&] { return w->tree()->selectedFile().absoluteFilePath() == tree.path(); }));
            w->move(boundsOf(k).topLeft());
            w->resize(boundsOf(k).size());
            ASSERT_TRUE(orvtest::waitFor([&] { return w->getBounds() == boundsOf(k); }, 3000))
                << orv::qt::toString(w->getBounds()).toStdString();
            orv::XSplitter *splitter = w->findChild<orv::XSplitter *>();
            splitter->setSizes({dividerOf(k), splitter->width() - dividerOf(k)});
            key(w, Qt::Key_C, Qt::AltModifier);
            key(w, switchKeys[k], Qt::AltModifier);
            ASSERT_TRUE(orvtest::waitFor([&] {
                return w->filter_flags.flags() == (contentBit | switchBits[k])
                    && w->combo_filter_content->isVisible();
            }));
        }
    }

    WinFinder *window(int k) const { return windows[k < 0 ? windows.size() - 1 : k]; }

    // The query typed into the window's content field and searched with Return; back to the
    // search page once it has ended.
    void search(const Query &q)
    {
        WinFinder *w = window(q.window);
        activate(w);
        QLineEdit *field = w->combo_filter_content->lineEdit();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromLatin1(q.text));
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(orvtest::waitFor([&] {
            return !w->is_search_busy()
                && (w->stack_top()->isCurrentWidget(w->pageScanResult)
                    || w->stack_top()->isCurrentWidget(w->pageContentResult));
        }));
        key(w, Qt::Key_Escape);
        ASSERT_TRUE(
            orvtest::waitFor([&] { return w->stack_top()->isCurrentWidget(w->pageSearch); }));
    }

    // "Edit History" of the window's content field: the entry's row selected with a click,
    // "Delete History Item", OK.
    void deleteFromHistory(int k, const QString &entry)
    {
        WinFinder *w = window(k);
        activate(w);
        orvtest::OnModal<orvFinder::DiaHistory> editor(
            [&entry](orvFinder::DiaHistory &d) {
                orv::XListView *list = d.list_view();
                const QModelIndexList rows =
                    list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, entry);
                ASSERT_EQ(rows.size(), 1);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(rows.front()).center());
                for (const char *button : {"Delete History Item", "OK"}) {
                    for (orv::XButton *b : d.findChildren<orv::XButton *>())
                        if (b->toolTip() == orv::xt(QLatin1String(button))
                            || b->text() == orv::xt(QLatin1String(button)))
                            QTest::mouseClick(b, Qt::LeftButton);
                }
            },
            true);
        orvtest::MenuPath walk({orv::xt(QStringLiteral("Edit History"))});
        // A right click on the field's text, through the window system.
        QLineEdit *field = w->combo_filter_content->lineEdit();
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          field->mapTo(w, field->rect().center()));
        ASSERT_TRUE(
            orvtest::waitFor([&] { return editor.shown && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(walk.chosen);
    }

    // Ctrl+Q in the window, or the configuration dialog's OK and "Yes" to the restart question.
    void endFrom(int k, End end)
    {
        WinFinder *w = window(k);
        activate(w);
        if (end == End::CtrlQ) {
            key(w, Qt::Key_Q, Qt::ControlModifier);
        } else {
            orv::XBox::clearAnswers();
            orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
            orvtest::OnModal<orvFinder::DiaOrvFinderConfig> dialog(
                [](orvFinder::DiaOrvFinderConfig &d) { d.accept(); }, true);
            orv::XButton *wheel = nullptr;
            for (orv::XButton *b : w->findChildren<orv::XButton *>())
                if (b->toolTip() == orv::xt(QStringLiteral("Orvane Vireve Configuration")))
                    wheel = b;
            ASSERT_NE(wheel, nullptr);
            QTest::mouseClick(wheel, Qt::LeftButton);
            ASSERT_TRUE(orvtest::waitFor([&] { return dialog.shown; }));
            EXPECT_EQ(orv::XBox::scriptedBoxes().size(), 1) << "the restart question";
        }
        ASSERT_TRUE(orvtest::waitFor([&] {
            for (const QPointer<WinFinder> &win : windows) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (win)
                    return false;
            }
            return true;
        })) << "every window closes";
        EXPECT_EQ(orv::Kernel::isRebootProgram(), end == End::Restart);
    }

    orvtest::TestDir tree;
    // What the next start read; its window closes before it goes.
    std::unique_ptr<orv::OrvaneEngine> next;
    std::vector<QPointer<WinFinder>> windows;
};

TEST_P(SessionEndXvfb, TheNextStartHasEveryQueryAndTheLayoutOfTheWindowEndedFrom)
{
    const Session s = GetParam();
    ASSERT_NO_FATAL_FAILURE(openWindows(s.windows));
    for (const Query &q : queries)
        ASSERT_NO_FATAL_FAILURE(search(q)) << q.text;
    ASSERT_NO_FATAL_FAILURE(deleteFromHistory(0, QStringLiteral("beta")));
    ASSERT_NO_FATAL_FAILURE(search(lastQuery));
    for (const QPointer<WinFinder> &w : windows)
        EXPECT_EQ(w->combo_filter_content->get_string_items(), kept) << "every window offers all";
    ASSERT_NO_FATAL_FAILURE(endFrom(s.from, s.end));

    // The end of the run writes the configuration; the next start reads the file anew.
    ASSERT_TRUE(orv::KelvoTesting::saveRunningConfig());
    next.reset(orv::KelvoTesting::getCreateNodeConfig(orvtest::mainWindowNode()->root()->getFile(),
                                                      QString()));
    ASSERT_NE(next, nullptr);
    orv::XNode *node = next->query(orv::application_name())
                           ->getCreateNode(QStringLiteral("Application"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
    QPointer<WinFinder> reopened(new WinFinder());
    reopened->init_window(node);
    reopened->setUp(tree.path());
    orv::XTools::centerOnScreen(reopened, QSize(1200, 600));
    windows.push_back(reopened);
    activate(reopened);
    EXPECT_EQ(reopened->combo_filter_content->get_string_items(), kept);
    EXPECT_EQ(reopened->getBounds(), boundsOf(s.from))
        << orv::qt::toString(reopened->getBounds()).toStdString();
    ASSERT_TRUE(orvtest::waitFor([&] {
        return reopened->filter_flags.flags() == (contentBit | switchBits[s.from]);
    })) << reopened->filter_flags.flags();
    // The divider is given back in proportion to the splitter's width: a pixel may go to rounding.
    EXPECT_NEAR(reopened->findChild<orv::XSplitter *>()->sizes().value(0), dividerOf(s.from), 2);
}

const Session sessions[] = {
    {"TwoQuitFromTheFirst", 2, 0, End::CtrlQ},
    {"TwoQuitFromTheSecond", 2, 1, End::CtrlQ},
    {"ThreeQuitFromTheFirst", 3, 0, End::CtrlQ},
    {"ThreeQuitFromTheThird", 3, 2, End::CtrlQ},
    {"TwoRestartFromTheFirst", 2, 0, End::Restart},
    {"ThreeRestartFromTheSecond", 3, 1, End::Restart},
};

INSTANTIATE_TEST_SUITE_P(Windows, SessionEndXvfb, ::testing::ValuesIn(sessions),
                         [](const ::testing::TestParamInfo<Session> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
