/*
 * Checks the rectangles that two custom layouts compute. The flow layout puts items side by side
 * and wraps them, while the split layout divides its parent's area between two components with a
 * bar between them. Both are tested with tables of sizes and expected positions, calling
 * setGeometry directly so that no window has to be shown. The last test covers other item counts
 * and shows that the split layout deletes the widgets it holds.
 */
#include "QtPrinters.h"
#include "SizedWidget.h"

#include <orv/FlowLayout.h>
#include <orv/SplitLayout.h>

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using orv::FlowLayout;
using orv::SplitLayout;

using orvtest::Sized;

TEST(FlowLayout, ItemsWrapLikeWords)
{
    const struct
    {
        const char *what;
        int width;
        std::vector<QSize> sizes;
        std::vector<QPoint> at;
        int height;
    } cases[] = {
        {"three in a row of 100",
         100,
         {{40, 20}, {40, 20}, {40, 20}},
         {{0, 0}, {46, 0}, {0, 24}},
         44},
        // A row is never left empty.
        {"wider than the area", 30, {{40, 20}, {10, 30}}, {{0, 0}, {0, 24}}, 54},
        {"all in one row", 200, {{40, 20}, {10, 30}}, {{0, 0}, {46, 0}}, 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        // The arguments are margin, horizontal gap and vertical gap. The layout must be set on the
        // parent before items are added, so that the new widgets get a parent that deletes them.
        auto *flow = new FlowLayout(0, 6, 4);
        parent.setLayout(flow);
        std::vector<Sized *> items;
        for (const QSize &s : c.sizes) {
            items.push_back(new Sized(s));
            flow->addWidget(items.back());
        }
        EXPECT_EQ(flow->heightForWidth(c.width), c.height);
        flow->setGeometry(QRect(0, 0, c.width, 100));
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->geometry(), QRect(c.at[i], c.sizes[i])) << i;
        // The largest of the items' minimum sizes.
        QSize largest;
        // expandedTo takes the larger value in each direction separately: 40 x 20 and 10 x 30 give
        // 40 x 30, a size that no single item has.
        for (const QSize &s : c.sizes)
            largest = largest.expandedTo(s);
        EXPECT_EQ(flow->minimumSize(), largest);
    }
    // Margins count round the area and in the size.
    QWidget parent;
    auto *flow = new FlowLayout(5, 6, 4);
    parent.setLayout(flow);
    flow->addWidget(new Sized({40, 20}));
    // The margin of 5 counts on both sides: 40 + 10 by 20 + 10.
    EXPECT_EQ(flow->sizeHint(), QSize(50, 30));
    EXPECT_EQ(flow->heightForWidth(100), 30);
    // Qt's usual loops over a layout stop at a null item, so an index out of range must give null
    // and not fail.
    EXPECT_EQ(flow->itemAt(1), nullptr);
    EXPECT_EQ(flow->takeAt(-1), nullptr);
}

TEST(SplitLayout, OneOrTwoComponentsWithABar)
{
    const struct
    {
        const char *what;
        QSize parent;
        bool sideBySide;
        float percent;
        QRect first, bar, second;
    } cases[] = {
        {"side by side",
         {408, 300},
         true,
         50,
         {0, 0, 200, 300},
         {200, 0, 8, 300},
         {208, 0, 200, 300}},
        {"one above the other",
         {300, 408},
         false,
         50,
         {0, 0, 300, 200},
         {0, 200, 300, 8},
         {0, 208, 300, 200}},
        // 33.3 % of 92 pixels is 30.636, cut to 30.
        {"a third", {100, 50}, true, 33.3f, {0, 0, 30, 50}, {30, 0, 8, 50}, {38, 0, 62, 50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget parent;
        parent.resize(c.parent);
        auto *split = new SplitLayout;
        parent.setLayout(split);
        // The flag describes the bar: a vertical bar has the components side by side.
        split->setVertical(c.sideBySide);
        split->setPercent(c.percent);
        // The order of adding gives the roles: first component, bar, second component.
        QWidget *w[3] = {new QWidget, new QWidget, new QWidget};
        for (QWidget *x : w)
            split->addWidget(x);
        // Whatever rectangle arrives, the parent's whole area is divided.
        split->setGeometry(QRect(5, 5, 10, 10));
        EXPECT_EQ(w[0]->geometry(), c.first);
        EXPECT_EQ(w[1]->geometry(), c.bar);
        EXPECT_EQ(w[2]->geometry(), c.second);
        EXPECT_EQ(split->heightForWidth(10), -1);
        // Swapping exchanges the outer two, and the bar keeps its place in the middle. The test
        // calls setGeometry again before it reads the new positions.
        split->swap();
        split->setGeometry(parent.rect());
        EXPECT_EQ(w[2]->geometry(), c.first) << "swapped";
        EXPECT_EQ(w[0]->geometry(), c.second);
    }
}

TEST(SplitLayout, OtherCountsAndOwnership)
{
    QWidget parent;
    parent.resize(200, 100);
    auto *split = new SplitLayout;
    parent.setLayout(split);
    // A QPointer becomes null when its widget is deleted, which lets the checks below observe the
    // deletion without touching freed memory.
    QPointer<QWidget> a = new QWidget;
    split->addWidget(a);
    split->swap(); // one item: nothing
    split->setGeometry(parent.rect());
    EXPECT_EQ(a->geometry(), QRect(0, 0, 200, 100));
    QPointer<QWidget> b = new QWidget;
    // An unusual rectangle, so that any placement by the layout would be noticed.
    b->setGeometry(1, 2, 3, 4);
    split->addWidget(b);
    split->setGeometry(parent.rect());
    EXPECT_EQ(b->geometry(), QRect(1, 2, 3, 4)) << "two items are not placed";
    split->clear();
    EXPECT_EQ(split->count(), 0);
    EXPECT_TRUE(a.isNull()) << "the layout deletes its widgets";
    EXPECT_TRUE(b.isNull());
    QPointer<QWidget> c = new QWidget;
    split->addWidget(c);
    // Deletes the layout while its parent lives on, so the widget's end must come from the layout
    // and not from the parent.
    delete split;
    EXPECT_TRUE(c.isNull());
}
