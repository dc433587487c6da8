/*
 * Checks the two ways to construct a test window. Given the kernel, the window takes its title and
 * its nodes in the configuration tree from the program's name, stores its bounds there and notes
 * its appearance in the time statistics. Given a parent instead, it has no title and no node, and
 * leaves the tree untouched.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/XAction.h>
#include <orv/XTestWindow.h>
#include <orv/XTimeSlot.h>

#include <gtest/gtest.h>

using orv::XTestWindow;
using orvtest::WindowsTest;

using TestWindowTest = WindowsTest;

TEST_F(TestWindowTest, TheStandardSetUp)
{
    XTestWindow window(orvtest::testKernel());
    EXPECT_EQ(window.title(), "app");
    orv::XNode *node = app->query(QStringLiteral("Testing/app/Window"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(window.getNodeWin(), node);
    EXPECT_EQ(window.getNodeTest(), app->query(QStringLiteral("Testing/app")));
    EXPECT_NE(window.actionByName(QStringLiteral("orv.win.close")), nullptr) << "Esc closes it";
    EXPECT_EQ(window.actionByName(QStringLiteral("orv.tools.log.clear"))
                  ->shortcut()
                  .toString(QKeySequence::PortableText),
              "Ctrl+Alt+C")
        << "the global keys apply";
    EXPECT_EQ(window.orvType(), "XTestWindow");

    // Setting the bounds writes them to the window's node at once, as "x,y,width,height".
    window.setBounds(60, 70, 320, 240);
    EXPECT_EQ(node->getString(QStringLiteral("bounds"), QString()), "60,70,320,240");
    window.setTestTitleArgument(QStringLiteral("x"));
    EXPECT_EQ(window.title(), "app x");

    // The time statistics learn when it appeared.
    window.show();
    bool appeared = false;
    // Looks through a copy of the slots for the one that begins with this window's name; without
    // such a slot appeared stays false.
    for (const orv::XTimeSlot_Impl &slot :
         orv::XTimeStats::getInstance().getSortedSlotsCopy(orv::XTimeStats::SORT::NUMBER, true)) {
        if (slot.messageBegin() == "XMainWindow::XTestWindow")
            appeared = slot.messageEnd() == "appeared"
                && slot.getSlotType() == orv::XTimeSlot_Impl::SLOT::GUI;
    }
    EXPECT_TRUE(appeared);
}

TEST_F(TestWindowTest, TheParentFormStoresNothing)
{
    XTestWindow window(nullptr, Qt::WindowFlags());
    EXPECT_EQ(window.title(), "");
    EXPECT_EQ(window.getNodeTest(), nullptr);
    // Would write to a node if the window had one; the query below shows that not even "Testing"
    // was made.
    window.setBounds(10, 10, 200, 100);
    EXPECT_EQ(app->query(QStringLiteral("Testing")), nullptr);
}
