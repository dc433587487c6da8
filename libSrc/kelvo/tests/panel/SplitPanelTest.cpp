// The split panel: geometry, dragging the bar within its limits, turning and swapping through
// the bar's menu, splitting and removing components in place.
#include <orv/XPanelOldSplit.h>

#include <orv/SplitLayout.h>
#include <orv/XStringStream.h>

#include "QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using orv::XPanelOldSplit;
using orv::XSplitPanelEvent;

namespace {

// Running the event loop once lets the show and resize events arrive, so that the panel has placed
// its parts before a test reads them.
void layOut(QWidget &w, QSize size)
{
    w.resize(size);
    w.show();
    QCoreApplication::processEvents();
}

// Each test starts with labels a and b side by side at 50 percent and an empty event list. The
// mouse helpers send events straight to the bar, and what the panel reports about a drag is
// collected in events.
class SplitPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.setWidgets(a, b, 50.0f);
        // 408 is two halves of 200 plus the bar's 8 pixels, which keeps the expected numbers
        // whole.
        layOut(panel, QSize(408, 100));
        // The listener is added last, so nothing from the setup ends up in events.
        panel.listenerSplit += [this](XSplitPanelEvent e) {
            events.push_back(e);
        };
    }

    void mouse(QEvent::Type type, int x, Qt::MouseButtons held)
    {
        QWidget *bar = panel.splitter();
        const QPoint at(4, 50);
        // Only the global position moves with x while the local one stays at (4, 50), so a drag
        // must be followed by global coordinates. The point is computed anew from where the bar is
        // at each event.
        const QPoint global = bar->mapToGlobal(at) + QPoint(x, 0);
        // Qt reports no button as the cause of a move; the buttons still held are passed
        // separately.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, global, button, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    // Plays one whole drag: press, a move that goes nowhere, the move by dx and the release with
    // no button held. The tests expect one reported event for the sequence.
    void dragBy(int dx)
    {
        mouse(QEvent::MouseButtonPress, 0, Qt::LeftButton);
        mouse(QEvent::MouseMove, 0, Qt::LeftButton);
        mouse(QEvent::MouseMove, dx, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, dx, Qt::NoButton);
    }

    XPanelOldSplit panel;
    // The labels are plain pointers that SetUp hands to the panel; the fixture does not delete
    // them, and one test deletes b itself.
    QLabel *a = new QLabel("a");
    QLabel *b = new QLabel("b");
    std::vector<XSplitPanelEvent> events;
};

} // namespace

TEST_F(SplitPanel, DefaultsDivideTheWidth)
{
    // The bar counts as a component beside the two widgets.
    EXPECT_EQ(panel.countComponents(), 3);
    EXPECT_EQ(panel.getDimDevider(), 8);
    EXPECT_EQ(a->geometry(), QRect(0, 0, 200, 100));
    EXPECT_EQ(panel.splitter()->geometry().x(), 200);
    EXPECT_EQ(b->geometry(), QRect(208, 0, 200, 100));
    EXPECT_TRUE(panel.isWidget1(a));
    EXPECT_TRUE(panel.isWidget2(b));
    EXPECT_EQ(panel.getWidgetOpposite(a), b);
    EXPECT_EQ(panel.getWidgetOpposite(b), a);
    EXPECT_EQ(panel.toString(), QStringLiteral("XPanelSplit"));
}

TEST_F(SplitPanel, DragMovesTheBarWithinItsLimits)
{
    dragBy(100);
    ASSERT_EQ(events.size(), 1u);
    // The bar has 408 - 8 = 400 pixels to move in. From 200 a drag by 100 ends at 300, and 300 /
    // 400 is 75 percent.
    EXPECT_FLOAT_EQ(events[0].percent(), 75.0f);
    EXPECT_EQ(events[0].limits(), XSplitPanelEvent::AREA_NEUTRAL);
    // The text has a blank after the underscore, unlike the name of the constant, so code that
    // compares it must keep the blank.
    EXPECT_EQ(events[0].toString(), orv::xprintF("[$ %, type:$]", 75.0f, "AREA_ NEUTRAL"));
    EXPECT_FLOAT_EQ(panel.getPercentDevider(), 75.0f);

    panel.setPercentDevider(50.0f);
    dragBy(-250);
    ASSERT_EQ(events.size(), 2u);
    // The drag would end at 200 - 250 = -50, so the event reports the lower limit of 5 percent,
    // while the panel keeps the 50 it had.
    EXPECT_FLOAT_EQ(events[1].percent(), 5.0f);
    EXPECT_EQ(events[1].limits(), XSplitPanelEvent::MIN_REACHED);
    EXPECT_EQ(events[1].toString(), orv::xprintF("[$ %, type:$]", 5.0f, "MIN_REACHED"));
    EXPECT_FLOAT_EQ(panel.getPercentDevider(), 50.0f) << "left at its last percent";

    panel.setPercentDevider(200.0f);
    EXPECT_FLOAT_EQ(panel.getPercentDevider(), 95.0f) << "the setter clamps";
}

TEST_F(SplitPanel, DoubleClickTurnsAndMenuSwaps)
{
    // Each double click flips the orientation, so the second one restores the state in which the
    // widgets lie side by side.
    mouse(QEvent::MouseButtonDblClick, 0, Qt::LeftButton);
    EXPECT_FALSE(panel.isFlagVert());
    mouse(QEvent::MouseButtonDblClick, 0, Qt::LeftButton);
    EXPECT_TRUE(panel.isFlagVert());

    // The menu is owned by the caller, here through the unique_ptr.
    std::unique_ptr<QMenu> menu(panel.createContextMenu());
    const QList<QAction *> actions = menu->actions();
    // The separator is an action too, so the two entries are at index 0 and 2.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("swap views"));
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("orv.swap"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("swap vert/horz"));
    EXPECT_EQ(actions[2]->objectName(), QStringLiteral("orv.split.orientation"));
    actions[0]->trigger();
    EXPECT_EQ(panel.getWidget1(), b);
    EXPECT_EQ(panel.getWidget2(), a);
    actions[2]->trigger();
    EXPECT_FALSE(panel.isFlagVert());
}

TEST_F(SplitPanel, DeletedComponentLeavesTheOtherAlone)
{
    panel.setWidget1(new QLabel("c"));
    EXPECT_EQ(panel.countComponents(), 3) << "setWidget1 on a filled panel only logs";
    delete b;
    // The panel notices the deletion by itself and counts a and the bar. The bar goes only when
    // checkSplitterLogic() finds a single widget left, which brings the count to 1.
    EXPECT_EQ(panel.countComponents(), 2);
    panel.checkSplitterLogic();
    EXPECT_EQ(panel.countComponents(), 1);
    EXPECT_EQ(panel.splitter(), nullptr);
    EXPECT_EQ(panel.getWidget1(), a);
    panel.removeAll();
    EXPECT_EQ(panel.countComponents(), 0);
}

TEST(SplitPanelInPlace, SplitAndRemoveComponent)
{
    QLabel orphan("orphan");
    // Without a parent there is no place where a split panel could go, so the call returns null
    // and leaves the widget as it is.
    EXPECT_EQ(XPanelOldSplit::split(&orphan, new QLabel("x"), true), nullptr);
    EXPECT_EQ(orphan.parentWidget(), nullptr);

    QWidget holder;
    auto *column = new QVBoxLayout(&holder);
    auto *top = new QLabel("top");
    auto *first = new QLabel("first");
    column->addWidget(top);
    column->addWidget(first);
    auto *second = new QLabel("second");
    // The split panel takes over the layout position of first, index 1 under top, and first moves
    // inside it.
    XPanelOldSplit *split = XPanelOldSplit::split(first, second, true);
    ASSERT_TRUE(split);
    EXPECT_EQ(column->indexOf(split), 1);
    EXPECT_EQ(split->getWidget1(), first);
    EXPECT_EQ(split->getWidget2(), second);

    // Removing one side dissolves the split: the remaining widget is returned and goes back into
    // the holder's layout. The false keeps second alive, so the test deletes it.
    EXPECT_EQ(XPanelOldSplit::removeComponent(second, false), first);
    EXPECT_EQ(column->indexOf(first), 1) << "where the split panel was";
    EXPECT_EQ(first->parentWidget(), &holder);
    EXPECT_EQ(second->parentWidget(), nullptr) << "kept for the caller";
    delete second;
}
