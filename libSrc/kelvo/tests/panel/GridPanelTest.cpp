// The grid panel's single-widget slot and its multi-widget form.
#include <orv/XPanelGrid.h>

#include "SizedWidget.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

using orv::XPanelGrid;

namespace {

// A layout places its widgets when the widget is shown and its events are handled. Without these
// steps the geometry read afterwards could be out of date.
void layOut(QWidget &w, QSize size)
{
    w.resize(size);
    w.show();
    QCoreApplication::processEvents();
}

} // namespace

TEST(XPanelGrid, OneWidgetCentredOrGrowing)
{
    XPanelGrid grid;
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_FALSE(grid.hasOneWidget());
    EXPECT_EQ(grid.toString(), QStringLiteral("XPanelGrid"));

    auto *a = new orvtest::Sized(QSize(50, 50));
    // The fixed size keeps the widget from growing, so in a panel of 200 it should cover pixels 75
    // to 124.
    a->setFixedSize(50, 50);
    EXPECT_EQ(grid.addWidget(a, 0, 0, false), a);
    layOut(grid, QSize(200, 200));
    EXPECT_TRUE(grid.hasOneWidget());
    EXPECT_EQ(grid.widgetOne(), a);
    EXPECT_EQ(a->geometry().center(), grid.rect().center()) << "centred";

    auto *b = new QLabel("b");
    EXPECT_EQ(grid.replaceWidgetOne(b), a);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.widgetOne(), b);
    EXPECT_EQ(a->parentWidget(), &grid) << "the old widget stays for the caller";
    EXPECT_GT(b->width(), 150) << "a replacement grows to fill the panel";

    // Removing only takes the widget out of the slot. It stays a child of the panel, which deletes
    // it at the end unless the caller does so earlier.
    EXPECT_EQ(grid.removeWidgetOne(), b);
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(b->parentWidget(), &grid);
}

TEST(XPanelGridDeathTest, OneWidgetFormTakesOnlyOne)
{
    // This style starts the test program anew for the fatal statement instead of just forking,
    // which matters when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            XPanelGrid grid;
            grid.addWidget(new QLabel("a"), 0, 0, false);
            grid.addWidget(new QLabel("b"), 0, 1, false);
        },
        "");
}

TEST(XPanelGrid, ManyWidgetsInTheirCells)
{
    XPanelGrid grid(false);
    // Counts through the cells row by row: i = 3 gives row 3 / 2 = 1 and column 3 % 2 = 1.
    for (int i = 0; i < 4; ++i)
        grid.addWidget(new QLabel(QString::number(i)), i / 2, i % 2, true);
    EXPECT_FALSE(grid.isEmpty());
    EXPECT_FALSE(grid.hasOneWidget());
    layOut(grid, QSize(200, 100));
    // Children are listed in the order they were added, so the last one is label 3.
    auto *last = qobject_cast<QLabel *>(grid.children().last());
    ASSERT_TRUE(last);
    EXPECT_GT(last->x(), 90) << "row 1, column 1";
    EXPECT_GT(last->y(), 40);
}
