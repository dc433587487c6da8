/*
 * Tests the stacked panel in its two forms: the plain one, which shows one page at a time, and the
 * overlay, where widgets lie over each other and stay visible together. Page changes and removals
 * are followed through two callbacks that record indexes. Overlay positions follow from alignment
 * plus offset inside the panel's area, and the glass label is an overlay that fills the area and
 * has to remain topmost.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "SizedWidget.h"

#include <orv/XLabel.h>
#include <orv/XPanelStacked.h>
#include <orv/specialStackLayout.h>

#include <QCoreApplication>
#include <QStackedLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::XPanelStacked;

namespace {

// Offers the overlay add.
class Overlay : public XPanelStacked
{
public:
    // True selects the overlay form; a stack built without an argument shows single pages.
    Overlay()
        : XPanelStacked(true)
    { }
    using XPanelStacked::addWidget;
};

// The panel must have a layout. Showing it and running the event loop come before activate(), so
// that the layout works with the new size.
void layOut(QWidget &panel, QSize size)
{
    panel.resize(size);
    panel.show();
    QCoreApplication::processEvents();
    panel.layout()->activate();
}

} // namespace

TEST(XPanelStacked, PlainFormShowsTheCurrentPage)
{
    XPanelStacked stack;
    EXPECT_NE(qobject_cast<QStackedLayout *>(stack.layout()), nullptr);
    EXPECT_EQ(qobject_cast<orv::specialStackLayout *>(stack.layout()), nullptr);
    EXPECT_EQ(stack.toString(), QStringLiteral("XPanelStacked"));
    EXPECT_EQ(stack.layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    std::vector<int> current;
    std::vector<int> removed;
    // The callback is assigned with =, so there is one receiver and a later assignment replaces
    // it.
    stack.listenerCurrentChanged = [&](int i) {
        current.push_back(i);
    };
    stack.listenerWidgetRemoved = [&](int i) {
        removed.push_back(i);
    };

    QWidget *pages[3];
    for (QWidget *&p : pages)
        p = stack.add(new QWidget);
    layOut(stack, QSize(200, 100));
    // Adding and showing pages may already have reported a current index; clearing leaves only the
    // change made next.
    current.clear();

    stack.setCurrentIndex(2);
    EXPECT_EQ(current, std::vector<int> {2});
    EXPECT_EQ(stack.currentWidget(), pages[2]);
    EXPECT_TRUE(stack.isCurrentWidget(pages[2]));
    EXPECT_FALSE(stack.isCurrentWidget(pages[0]));
    EXPECT_TRUE(pages[2]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());

    // A widget that is no page changes nothing.
    QWidget stranger;
    stack.setCurrentWidget(&stranger);
    EXPECT_EQ(stack.currentWidget(), pages[2]);
    stack.setCurrentWidget(pages[1]);
    EXPECT_EQ(stack.currentWidget(), pages[1]);

    // Removing the current page fires the removal and the move of the current index.
    current.clear();
    // Page 1 is the current one, so its removal also moves the current index. The test asks for at
    // least one such report and leaves their number open.
    stack.removeAt(1, true);
    EXPECT_EQ(removed, std::vector<int> {1});
    EXPECT_FALSE(current.empty());
    EXPECT_EQ(stack.countChildren(), 2);
}

TEST(XPanelStacked, ErrorsOfTheQueries)
{
    orvtest::LogCapture capture;
    {
        XPanelStacked stack;
        EXPECT_EQ(stack.currentWidget(), nullptr);
        // With no page the current widget is null as well, yet a null argument must not count as a
        // match.
        EXPECT_FALSE(stack.isCurrentWidget(nullptr));
    }
    EXPECT_EQ(capture.stop(QStringLiteral("XPanelStacked::")),
              (std::vector<std::string> {"XPanelStacked::currentWidget, no widget ???",
                                         "XPanelStacked::isCurrentWidget, widget == nullptr"}));
}

TEST(XPanelStacked, OverlayPlacesByAlignmentAndOffset)
{
    Overlay stack;
    auto *content = stack.add(new QWidget);
    auto *mark = new orvtest::Sized(QSize(80, 20));
    // The fixed policy keeps the mark at its hint of 80 by 20 and stops the layout from stretching
    // it.
    mark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    stack.addWidget(mark, Qt::AlignRight | Qt::AlignBottom, QPoint(-10, -5));
    // The expected corner is x = 400 - 80 - 10 = 310 and y = 300 - 20 - 5 = 275.
    layOut(stack, QSize(400, 300));
    // Right and bottom edges on the area's, then 10 left and 5 up.
    EXPECT_EQ(mark->geometry(), QRect(310, 275, 80, 20));
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(mark->isVisible());

    // The setters place the widget again at once, so the checks need no event loop. Without the
    // offset the mark sits at 400 - 80 = 320 and 300 - 20 = 280; centred it is at 320 / 2 = 160
    // and 280 / 2 = 140.
    stack.set_offset(mark, QPoint(0, 0));
    EXPECT_EQ(mark->geometry(), QRect(320, 280, 80, 20));
    stack.set_alignment(mark, Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(mark->geometry(), QRect(160, 140, 80, 20));
    // With no alignment flags the mark goes to the top left corner but keeps its own size.
    stack.set_alignment(mark, Qt::Alignment());
    EXPECT_EQ(mark->geometry(), QRect(0, 0, 80, 20));
}

TEST(XPanelStacked, GlassLabelCoversAndStaysOnTop)
{
    orv::XPanelStackedGlas glass;
    EXPECT_NE(qobject_cast<orv::specialStackLayout *>(glass.layout()), nullptr);
    auto *content = glass.add(new QWidget);
    orv::XLabel *label = glass.create_glass_label();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().isEmpty());
    layOut(glass, QSize(400, 300));
    EXPECT_EQ(label->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(glass.children().last(), label);

    // raise() moves a widget to the end of its parent's child list, which is the top of the
    // stacking order, so the label is now covered.
    content->raise();
    EXPECT_EQ(glass.children().last(), content);
    // The new size forces another layout pass, and that pass both stretches the label and lifts it
    // above the content again.
    glass.resize(500, 320);
    QCoreApplication::processEvents();
    glass.layout()->activate();
    EXPECT_EQ(label->geometry(), QRect(0, 0, 500, 320));
    EXPECT_EQ(glass.children().last(), label);
}
