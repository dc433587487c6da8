// The statistics window: open and close, its node's settings, shares of the sum, header sorting.
#include "LogWindowFixture.h"

#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/XNode.h>
#include <orv/XStatsWindow.h>
#include <orv/XTableWidget.h>
#include <orv/XTimeSlot.h>
#include <orv/XTimer.h>

#include <QPointer>

namespace {

using orv::XStatsWindow;
using orvtest::LogWindowTest;
using orvtest::settle;

using StatsWindowTest = LogWindowTest;

// Finds the window's settings node or creates it, so a test can fill in settings before the window
// is first opened. The window then uses the same node.
orv::XNode *statsNode(orv::XNode *tools)
{
    return tools->getCreateNode(QStringLiteral("XStatsWindow"), QString(), nullptr);
}

// Covers both ways to close, a second toggle and hideWin(), and checks that a fresh window can be
// opened after the first was deleted.
TEST_F(StatsWindowTest, OpenCloseOpen)
{
    XStatsWindow::toggle_show_stats();
    QPointer<XStatsWindow> first = XStatsWindow::getWindow();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(XStatsWindow::isShown());
    EXPECT_TRUE(first->isToolWindow());
    // The argument is the opposite of the expected result, here and in the last check, so a call
    // that merely handed it back would fail.
    EXPECT_TRUE(statsNode(toolsNode())->isVisible(false));
    XStatsWindow::toggle_show_stats();
    // Closing may leave the deletion to the event loop, so the pointer is checked after settle().
    settle();
    EXPECT_TRUE(first.isNull()); // deleted when closed
    EXPECT_EQ(XStatsWindow::getWindow(), nullptr);
    XStatsWindow::toggle_show_stats();
    ASSERT_NE(XStatsWindow::getWindow(), nullptr);
    EXPECT_TRUE(XStatsWindow::isShown());
    XStatsWindow::hideWin();
    settle();
    EXPECT_EQ(XStatsWindow::getWindow(), nullptr);
    // Called with no window open: the visible flag lives in the node and can be cleared without
    // one.
    XStatsWindow::setNodeVisibleFalse();
    EXPECT_FALSE(statsNode(toolsNode())->isVisible(true));
}

TEST_F(StatsWindowTest, ForeignNodeValuesFallBack)
{
    struct Case
    {
        const char *mode;
        unsigned interval;
        const char *modeAfter;
        int timerMs;
        bool timerActive;
    };
    // An unknown mode becomes "0", where the timer runs. Interval 7 is not accepted and falls back
    // to 1 second, while 5 and 2 are kept. Mode "1" is manual: the timer gets its 2000 ms but
    // stays stopped.
    const Case cases[] = {
        {"x", 7, "0", 1000, true}, {"", 5, "0", 5000, true}, {"1", 2, "1", 2000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        orv::XNode *node = statsNode(toolsNode());
        // The values must be in the node before the toggle, since the window takes them over when
        // it opens and writes the corrected mode back.
        node->setString(QStringLiteral("modeRefresh"), QString::fromLatin1(c.mode));
        node->setUInt(QStringLiteral("interValSec"), c.interval);
        XStatsWindow::toggle_show_stats();
        XStatsWindow *w = XStatsWindow::getWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->getNode(), node);
        EXPECT_EQ(node->getString(QStringLiteral("modeRefresh"), QString()),
                  QString::fromLatin1(c.modeAfter));
        EXPECT_EQ(w->getTimer()->interval(), c.timerMs);
        EXPECT_EQ(w->getTimer()->isActive(), c.timerActive);
        // An open window would make the next row's toggle close it instead of opening one with the
        // new values.
        XStatsWindow::hideWin();
        settle();
    }
}

TEST_F(StatsWindowTest, SharesAndSumOfTwoSlots)
{
    orv::XTimeStats::atomicFlagEnabled.store(true);
    // Slots left from earlier would add rows and change the sum, so the test starts from none.
    orv::XTimeStats::getInstance().clear();
    {
        // The slot measures until it is destroyed, so the braces end it right after the sleep.
        orv::XTimeSlot a = orv::XTimeStats::start_slot(QStringLiteral("one"));
        orv::xSleep(40);
    }
    {
        orv::XTimeSlot b = orv::XTimeStats::start_slot(QStringLiteral("three"));
        orv::xSleep(120);
    }
    XStatsWindow::toggle_show_stats();
    XStatsWindow *w = XStatsWindow::getWindow();
    ASSERT_NE(w, nullptr);
    w->refresh();
    settle();
    // The copies are taken in the order the table is expected to show, by number and ascending, so
    // row i of the table belongs to copies[i].
    const auto copies =
        orv::XTimeStats::getInstance().getSortedSlotsCopy(orv::XTimeStats::SORT::NUMBER, true);
    ASSERT_EQ(copies.size(), 2u);
    const unsigned long long sum = orv::XTimeStats::getSumOfDeltas(copies);
    orv::XTableWidget *t = w->getTable();
    ASSERT_EQ(t->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // The sleeps give about 40 / 160 = 25 % and 120 / 160 = 75 %, but they are never exact, so
        // the expected text is computed from the measured times.
        EXPECT_EQ(t->item(row, 5)->text(),
                  orv::formatPercent(double(copies[size_t(row)].delta()) / double(sum) * 100.0, 3));
        EXPECT_EQ(t->item(row, 6)->text(),
                  row == 0 ? QStringLiteral("one") : QStringLiteral("three"));
    }
    EXPECT_EQ(w->sumText(), orv::formatMicrosecond_as_Sec(sum) + QStringLiteral(" sec"));
    // The statistics are one shared instance, so slots and switch are reset for whatever runs
    // next.
    orv::XTimeStats::getInstance().clear();
    orv::XTimeStats::atomicFlagEnabled.store(false);
}

TEST_F(StatsWindowTest, HeaderSorting)
{
    XStatsWindow::toggle_show_stats();
    XStatsWindow *w = XStatsWindow::getWindow();
    ASSERT_NE(w, nullptr);
    // Column 3 cannot be sorted by: the click is logged, and the sort column stays at 0.
    w->getTable()->listenerSectionClicked.fire(3);
    orv::Logger::quit(); // everything logged so far has reached the recorder
    EXPECT_FALSE(recorder->withPrefix(QStringLiteral("SORTING TIME not implemented")).empty());
    EXPECT_EQ(w->getSortColumn(), 0);
    // The first click on a new column sorts ascending, and a second one on the same column turns
    // the order round.
    w->getTable()->listenerSectionClicked.fire(1);
    EXPECT_EQ(w->getSortColumn(), 1);
    EXPECT_TRUE(w->isSortAscending());
    w->getTable()->listenerSectionClicked.fire(1);
    EXPECT_FALSE(w->isSortAscending());
    // A column number without a name still yields a readable text.
    EXPECT_EQ(XStatsWindow::columnType_toString(9), QStringLiteral("COLUMN:9"));
    EXPECT_EQ(XStatsWindow::refreshToString(1), QStringLiteral("MANUAL"));
    EXPECT_EQ(XStatsWindow::columnType_to_sortType(4), 2u);
    XStatsWindow::hideWin();
    settle();
}

} // namespace
