// The split tool's splits and collapses, and the tool-window base.
#include "LogRecorder.h"

#include <orv/XPanel.h>
#include <orv/XSplitTool.h>
#include <orv/XSplitter.h>
#include <orv/XToolWindow.h>

#include <QLabel>
#include <QPointer>

#include <optional>

#include <gtest/gtest.h>

#include <memory>

namespace {

using orv::XPanel;
using orv::XSplitter;
using orv::XSplitTool;

// Supplies tools with a widget creator and keeps track of its product: `calls` counts the
// requests, and `made` turns null by itself when the widget is deleted. The creator lambda holds
// `this`, so a Creator has to outlive its tools and stay at the same address.
struct Creator
{
    int calls = 0;
    QPointer<QWidget> made;
    XSplitTool tool()
    {
        XSplitTool t;
        t.setWidgetCreator([this](XSplitTool &) {
            ++calls;
            made = new QLabel(QStringLiteral("new"));
            return made.data();
        });
        return t;
    }
};

bool logged(const std::vector<std::string> &lines, const std::string &part)
{
    return orvtest::anyLineContains(lines, part);
}

TEST(SplitToolTest, SplitCases)
{
    // `split` tells whether a new widget is expected, and `log` is a part of the message the row
    // must produce.
    struct Case
    {
        const char *name;
        int parentKind; // 0 none, 1 panel, 2 splitter, 3 other widget
        bool vertical;
        bool split;
        const char *log;
    };
    const Case cases[] = {
        {"no parent", 0, true, false, "parent == nullptr"},
        {"panel, side by side", 1, true, true, ""},
        {"panel, one over the other", 1, false, true, ""},
        {"splitter, one over the other", 2, false, true, ""},
        {"splitter, side by side", 2, true, true, ""},
        {"foreign parent", 3, true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A capture only for the rows that expect a log line.
        std::optional<orvtest::LogCapture> capture;
        if (*c.log)
            capture.emplace();
        Creator creator;
        XSplitTool tool = creator.tool();
        // `holder` owns the panel or splitter built below, and through it the labels, so each row
        // cleans up when it ends.
        auto holder = std::make_unique<QWidget>();
        QPointer<QWidget> w = new QLabel(QStringLiteral("w"));
        XPanel *panel = nullptr;
        XSplitter *outer = nullptr;
        QWidget *before = nullptr, *after = nullptr;
        std::unique_ptr<QWidget> lone;
        switch (c.parentKind) {
        case 0:
            // Without a parent nothing else would delete the label, so `lone` takes ownership.
            lone.reset(w.data());
            break;
        case 1:
            panel = new XPanel(true);
            panel->setParent(holder.get());
            panel->add(w.data());
            break;
        case 2:
            // The widget goes between two neighbours, so that a replacement put at the wrong index
            // shows up.
            outer = new XSplitter(true);
            outer->setParent(holder.get());
            before = new QLabel(QStringLiteral("before"));
            after = new QLabel(QStringLiteral("after"));
            outer->addWidget(before);
            outer->addWidget(w.data());
            outer->addWidget(after);
            break;
        default:
            // A plain QWidget as parent is neither panel nor splitter, so the tool has no way to
            // put a splitter in the widget's place.
            w->setParent(holder.get());
            break;
        }
        QWidget *result = tool.splitWidget(w.data(), c.vertical);
        if (capture) {
            EXPECT_TRUE(logged(capture->stop(), c.log));
        }
        ASSERT_EQ(result != nullptr, c.split);
        if (!c.split) {
            // A missing parent is noticed before the creator is asked, so there are 0 calls. A
            // foreign parent is noticed after it, so there is 1 call and the new widget must be
            // deleted again.
            EXPECT_EQ(creator.calls, c.parentKind == 0 ? 0 : 1);
            EXPECT_TRUE(creator.made.isNull()); // not left lying around
            continue;
        }
        EXPECT_EQ(result, creator.made.data());
        // The old widget now sits in a new splitter, at index 0, with the created one behind it at
        // index 1.
        auto *inner = qobject_cast<XSplitter *>(w->parentWidget());
        ASSERT_NE(inner, nullptr);
        // `vertical` describes the dividing line: true puts the widgets side by side, which Qt
        // calls Qt::Horizontal.
        EXPECT_EQ(inner->orientation(), c.vertical ? Qt::Horizontal : Qt::Vertical);
        ASSERT_EQ(inner->count(), 2);
        EXPECT_EQ(inner->widget(0), w.data());
        EXPECT_EQ(inner->widget(1), result);
        // The inner splitter must take over exactly the old widget's place: the sole child of the
        // panel, or index 1 of the outer splitter between the two untouched neighbours.
        if (panel) {
            EXPECT_EQ(inner->parentWidget(), panel);
            EXPECT_EQ(panel->countChildren(), 1);
        } else {
            ASSERT_EQ(outer->count(), 3);
            EXPECT_EQ(outer->widget(0), before);
            EXPECT_EQ(outer->widget(1), inner);
            EXPECT_EQ(outer->widget(2), after);
        }
    }
}

// Removing one widget of a pair also deletes the splitter, and the survivor moves up to the
// splitter's former parent. The QPointers show the deletions, since they become null with their
// objects.
TEST(SplitToolTest, RemoveCollapsesThePair)
{
    Creator creator;
    XSplitTool tool = creator.tool();
    auto panel = std::make_unique<XPanel>(true);
    QPointer<QWidget> w = panel->add(new QLabel(QStringLiteral("w")));
    QPointer<QWidget> made = tool.splitWidget(w.data(), true);
    ASSERT_FALSE(made.isNull());
    QPointer<QWidget> splitter = w->parentWidget();
    tool.removeWidget(made.data());
    EXPECT_TRUE(made.isNull());
    EXPECT_TRUE(splitter.isNull());
    EXPECT_EQ(w->parentWidget(), panel.get());
    EXPECT_EQ(panel->countChildren(), 1);

    // Nested: the inner pair collapses into the outer splitter.
    auto outer = std::make_unique<XSplitter>(true);
    auto *a = new QLabel(QStringLiteral("a"));
    QPointer<QWidget> b = new QLabel(QStringLiteral("b"));
    outer->addWidget(a);
    outer->addWidget(b.data());
    QPointer<QWidget> c = tool.splitWidget(b.data(), false);
    ASSERT_FALSE(c.isNull());
    // This time the original widget goes and the created one survives, so either side of a pair
    // can be removed. The survivor must land at index 1, where the inner splitter was.
    tool.removeWidget(b.data());
    EXPECT_TRUE(b.isNull());
    ASSERT_EQ(outer->count(), 2);
    EXPECT_EQ(outer->widget(1), c.data());

    // A widget directly in a panel is deleted.
    QPointer<QWidget> d = panel->add(new QLabel(QStringLiteral("d")));
    // There is no splitter to collapse here, and the panel keeps the label `w` from the first
    // part, hence the count of 1.
    tool.removeWidget(d.data());
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(panel->countChildren(), 1);
}

TEST(SplitToolTest, RemoveFromThreeWidgetsChangesNothing)
{
    // No creator is set, as removing does not ask for a widget.
    XSplitTool tool;
    XSplitter splitter(true);
    QPointer<QWidget> w = new QLabel(QStringLiteral("w"));
    splitter.addWidget(new QLabel(QStringLiteral("x")));
    splitter.addWidget(w.data());
    splitter.addWidget(new QLabel(QStringLiteral("y")));
    orvtest::LogCapture capture;
    // Collapsing is meant for pairs; with three widgets no single survivor could take the
    // splitter's place, so the tool just logs the count and leaves them alone.
    tool.removeWidget(w.data());
    EXPECT_TRUE(logged(capture.stop(),
                       "XSplitTool::removeWidget, strange, size_range widgets in splitter:3"));
    EXPECT_FALSE(w.isNull());
    EXPECT_EQ(splitter.count(), 3);
}

TEST(SplitToolTest, MissingCreatorEndsTheProgram)
{
    // EXPECT_EXIT runs the block in a child process, so the exit with code 1 does not end the test
    // program itself.
    EXPECT_EXIT(
        {
            XSplitTool tool;
            tool.createWidget();
        },
        ::testing::ExitedWithCode(1), "");
}

// Closing calls the listeners in the order they were added, but does not delete the window, which
// is why the test may still query it and has to delete it at the end.
TEST(ToolWindowTest, ClosesWithItsListenersOnly)
{
    auto *window = new orv::XToolWindow;
    EXPECT_TRUE(window->isToolWindow());
    EXPECT_EQ(window->orvType(), QStringLiteral("XToolWindow"));
    std::vector<int> order;
    window->listenerClose.add([&order] { order.push_back(1); });
    window->listenerClose.add([&order] { order.push_back(2); });
    window->show();
    window->close();
    EXPECT_EQ(order, (std::vector<int> {1, 2}));
    EXPECT_FALSE(window->isGoingToBeDeleted());
    delete window;
}

} // namespace
