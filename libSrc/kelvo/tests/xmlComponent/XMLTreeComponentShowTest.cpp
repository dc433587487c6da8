// Shows a small document, expands it, drives it with clicks, Control-clicks and a drag, and
// grabs the painted widget. Runs offscreen and once more on a virtual X display.
#include "TreeView.h"

#include "FreshLogger.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

using orvtest::TreeView;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

} // namespace

TEST(XMLTreeComponentShow, ClicksDragsAndPaint)
{
    TreeView view;
    ASSERT_TRUE(view.windowShown);
    EXPECT_EQ(view.lines(), "doc+ a b c");

    std::vector<std::string> events;
    view.tree->listenersSelection += [&events](const orv::XSelectionEvent<orv::XNode *> &e) {
        events.push_back(TreeView::types(e.items));
    };
    std::vector<std::pair<std::string, std::string>> drops;
    view.tree->setDragDropCallback([&drops](orv::XNode *target, orv::XNode *dragged) {
        drops.emplace_back(target->getType().toStdString(), dragged->getType().toStdString());
    });

    view.click(2);
    EXPECT_EQ(TreeView::types(view.tree->getSelection()), "b");
    // Control adds in click order; the event lists the selected lines in line order.
    view.click(3, Qt::ControlModifier);
    view.click(1, Qt::ControlModifier);
    EXPECT_EQ(TreeView::types(view.tree->getSelection()), "b c a");
    EXPECT_EQ(events, (std::vector<std::string> {"b", "b c", "a b c"}));
    view.click(3, Qt::ControlModifier);
    EXPECT_EQ(TreeView::types(view.tree->getSelection()), "b a");
    EXPECT_EQ(events.back(), "a b");
    EXPECT_EQ(drops.size(), 0u); // a release with two selected drops nothing

    // Press on a, release over c: the target first, the dragged node second.
    view.drag(1, 3);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], std::make_pair(std::string("c"), std::string("a")));
    view.click(3);
    EXPECT_EQ(drops.size(), 1u); // a plain click never drops

    const QImage image = view.image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(view.rowColour(image, 3), view.cfg().bgSelect);
    EXPECT_EQ(view.rowColour(image, 2), view.cfg().bg);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 3u);
}
