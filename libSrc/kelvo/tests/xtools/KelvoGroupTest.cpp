/*
 * Takes one group of three widgets through adding, a duplicate, removal and switching, then checks
 * the log lines left behind.
 */
#include <orv/KelvoGroup.h>

#include "LogRecorder.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(KelvoGroup, KeepsWidgetsOnceInOrderAndSwitchesThemTogether)
{
    orvtest::LogCapture log;
    // Declared before the group, so they are destroyed after it.
    QWidget a, b, c;
    orv::KelvoGroup group;
    group.setEnabled(false); // an empty group: nothing to do
    EXPECT_EQ(group += &a, &a);
    group.append(&b);
    group.append(&c);
    EXPECT_EQ(group.append(&b), &b); // already there: one entry, one error line
    EXPECT_EQ(group.toString(), QStringLiteral("3 widgets"));

    EXPECT_TRUE(group -= &b);
    EXPECT_FALSE(group.remove(&b));
    // Stops the test on a wrong size, as the indexing below would run past the end.
    ASSERT_EQ(group.widgets.size(), 2u);
    EXPECT_EQ(group.widgets[0], &a);
    EXPECT_EQ(group.widgets[1], &c);

    group.setEnabled(false);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(c.isEnabled());
    // Removed before the switch, so it keeps Qt's enabled default.
    EXPECT_TRUE(b.isEnabled());
    group.setEnabled(true);
    EXPECT_TRUE(a.isEnabled());

    auto lines = log.stop("KelvoGroup::");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "KelvoGroup::append, Widget already in group");
}
