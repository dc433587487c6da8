/*
 * Checks that an XScrollPane keeps one position in step with its child: row and column counts set
 * the ranges of the two bars, and a move reaches the child as a repaint request. Rows is a child
 * whose extent a test picks and whose counter shows how many requests came. A test that changes
 * the extent calls updateScrollDimension before it reads the bars again.
 */
#include <orv/BasicScrollChild.h>
#include <orv/XLabel.h>
#include <orv/XScrollPane.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Wanted for its effect: as an initialiser at namespace scope it has run before the first test
// starts.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// A child of a given extent that counts its repaint requests.
class Rows : public orv::BasicScrollChild
{
public:
    Rows(int rows, unsigned lines)
        : rows(rows)
        , lines(lines)
    { }
    int getRows() const override { return rows; }
    int getColumns() const override { return 10; }
    unsigned getLinesPerClientRect() const override { return lines; }
    void updateWidget2D() override
    {
        // Counts the request and still passes it on, so the child repaints as it would without the
        // counter.
        ++updates;
        BasicScrollChild::updateWidget2D();
    }

    int rows;
    unsigned lines;
    int updates = 0;
};

} // namespace

TEST(XScrollPane, WidgetTreeAndRanges)
{
    auto *child = new Rows(100, 10);
    orv::XScrollPane pane(child);
    EXPECT_EQ(child->getScrollPane(), &pane);
    EXPECT_EQ(pane.toString(), QStringLiteral("XScrollPane"));
    auto *upper = pane.findChild<orv::XPanel *>("pan1_of_XScrollPane");
    auto *lower = pane.findChild<orv::XPanel *>("pan2_of_XScrollPane");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->widgetAt(0), child);
    auto *barV = qobject_cast<QScrollBar *>(upper->widgetAt(1));
    ASSERT_NE(barV, nullptr);
    EXPECT_EQ(barV->objectName(), QStringLiteral("scrollBarV_of_pan1"));
    auto *barH = qobject_cast<QScrollBar *>(lower->widgetAt(0));
    ASSERT_NE(barH, nullptr);
    EXPECT_EQ(barH->orientation(), Qt::Horizontal);
    EXPECT_EQ(lower->widgetAt(1)->width(), 15);
    // A maximum is the last index, not the count: 100 rows give 99, 10 columns give 9.
    EXPECT_EQ(barV->maximum(), 99);
    EXPECT_EQ(barH->maximum(), 9);

    // Without rows the maximum must stop at 0 and not become -1.
    child->rows = 0;
    pane.updateScrollDimension();
    EXPECT_EQ(barV->maximum(), 0);

    pane.showScrollBarHorizontal(false);
    EXPECT_FALSE(pane.isScrollBarHorizontalVisible());
    EXPECT_TRUE(lower->widgetAt(1)->isHidden());
    EXPECT_TRUE(pane.isScrollBarVerticalVisible());
}

TEST(XScrollPane, ScrollToPosition)
{
    struct Case
    {
        int rows;
        orv::SCROLL_POS pos;
        // Counted back from the last row, 99: half a page of 5 gives 94, and 8 rows back gives 91,
        // from where 10 lines reach the end. The value 7 is expected to land where the bottom
        // does.
        int expected;
    };
    // 100 rows with 10 lines per page; one row with 10 lines puts pos 3 at -8, so 0.
    const Case cases[] = {
        {100, orv::SCROLL_POS_BOTTOM, 99},    {100, orv::SCROLL_POS_HALF_PAGE, 94},
        {100, orv::SCROLL_POS_LAST_PAGE, 91}, {100, orv::SCROLL_POS_TOP, 0},
        {1, orv::SCROLL_POS_LAST_PAGE, 0},    {100, orv::SCROLL_POS(7), 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, pos " + std::to_string(int(c.pos)));
        auto *child = new Rows(c.rows, 10);
        orv::XScrollPane pane(child);
        pane.scrollToPosV(c.rows > 50 ? 50 : 0);
        // Taken after the first scroll, so that one repaint is counted. In the one-row case the
        // position is 0 before and after, and the repaint is expected all the same.
        const int before = child->updates;
        pane.scrollToPos(c.pos);
        EXPECT_EQ(pane.getPosV(), c.expected);
        EXPECT_EQ(child->updates, before + 1);
    }
}

TEST(XScrollPane, MovesInsideTheRangesOnly)
{
    auto *child = new Rows(100, 10);
    orv::XScrollPane pane(child);
    // An absolute position outside 0 to 99 is refused, not clamped, and asks for no repaint.
    pane.scrollToPosV(5000);
    EXPECT_EQ(pane.getPosV(), 0);
    EXPECT_EQ(child->updates, 0);
    pane.scrollToPos(3, 7);
    EXPECT_EQ(pane.getPosH(), 3);
    EXPECT_EQ(pane.getPosV(), 7);
    EXPECT_EQ(child->getPosV(), 7);
    pane.scrollToPos(10, 8); // column out of range: nothing moves
    EXPECT_EQ(pane.getPosH(), 3);
    EXPECT_EQ(pane.getPosV(), 7);
    // A relative move is clamped instead: 7 - 20 = -13 becomes 0.
    pane.scrollRelative(-20); // the bar keeps its range
    EXPECT_EQ(pane.getPosV(), 0);
    pane.scrollToPosH(-1);
    EXPECT_EQ(pane.getPosH(), 3);
}

TEST(XScrollPane, ChildWithoutPane)
{
    Rows child(5, 1);
    orvtest::LogCapture log;
    EXPECT_EQ(child.getPosV(), 0);
    EXPECT_EQ(child.getPosH(), 0);
    EXPECT_EQ(child.getScrollPane(), nullptr);
    // Two lines for three calls: the position getters log and answer 0, while getScrollPane
    // returns null silently.
    EXPECT_EQ(log.stop("BasicScrollChild::"),
              (std::vector<std::string> {"BasicScrollChild::getPosV(), scroll == nullptr",
                                         "BasicScrollChild::getPosH(), scroll == nullptr"}));
}
