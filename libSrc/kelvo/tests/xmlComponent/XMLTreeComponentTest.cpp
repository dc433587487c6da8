/*
 * Drives the tree widget with mouse, wheel and leave events and with direct calls, then checks
 * selection, fired events, log lines, scroll position and painted pixels. With the small document
 * the rows start as doc 0, a 1, b 2, c 3, and any expansion above a row shifts its number.
 * Listeners append to local variables, so both the number and the order of events can be compared.
 * A LogCapture is set up just before the calls whose messages matter, and stop() hands back what
 * was logged since.
 */
#include "TreeView.h"

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <orv/Logger.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::XNode;
using orvtest::TreeView;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

void wheel(QWidget *w, bool forward, Qt::KeyboardModifiers mods)
{
    // An angle delta of 120 is one notch of an ordinary wheel, positive for forward. The pixel
    // delta stays empty, as with a plain mouse.
    QWheelEvent e(QPointF(50, 50), QPointF(w->mapToGlobal(QPoint(50, 50))), QPoint(),
                  QPoint(0, forward ? 120 : -120), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// "<r><n0/>…<n{count-1}/></r>"
std::string siblings(int count)
{
    std::string text = "<r>";
    for (int i = 0; i < count; ++i)
        text += "<n" + std::to_string(i) + "/>";
    return text + "</r>";
}

} // namespace

TEST(XMLTreeComponent, EmptyComponent)
{
    TreeView view(nullptr);
    int roots = 0;
    view.tree->listenersRootShown += [&roots](XNode *) {
        ++roots;
    };
    // The constructor has already shown a null node, but before the listener was attached; this
    // call repeats it with the listener in place.
    view.tree->showXMLNode(nullptr);
    EXPECT_EQ(roots, 0);
    EXPECT_FALSE(view.tree->hasContents());
    EXPECT_EQ(view.tree->getRows(), 0);
    // There is no line under this point; the click has to leave the widget blank for the pixel
    // check that follows.
    view.click(0);
    const QImage image = view.image();
    for (int y = 0; y < image.height() - 1; y += 5) {
        for (int x = 0; x < image.width() - 1; x += 5)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
    orvtest::LogCapture log;
    std::unique_ptr<XNode> other(XNode::parseString("<x/>"));
    // Both the argument and the root are null here, and the message names the argument, so that
    // one is tested first.
    EXPECT_FALSE(view.tree->hasNode(nullptr));
    EXPECT_FALSE(view.tree->hasNode(other.get()));
    // Also false without a root, but with no message of its own: three calls, two log lines.
    EXPECT_FALSE(view.tree->containsNodeRecursive(other.get()));
    EXPECT_EQ(log.stop("XTreeComponent::"),
              (std::vector<std::string> {"XTreeComponent::hasNode, nSel == nullptr",
                                         "XTreeComponent::hasNode, nRoot == nullptr"}));
}

TEST(XMLTreeComponent, PressesSelect)
{
    TreeView view;
    std::vector<std::string> events;
    view.tree->listenersSelection += [&events](const orv::XSelectionEvent<XNode *> &e) {
        events.push_back(TreeView::types(e.items));
    };
    view.click(1);
    view.click(2);
    EXPECT_EQ(view.tree->getSelectedNode(), view.node("b"));
    // The right button selects as well, and fires an event like the left one.
    view.click(1, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(view.tree->getSelectedNode(), view.node("a@first"));
    // Below the last line: the selection goes and an event with no nodes is fired.
    view.click(9);
    EXPECT_TRUE(view.tree->getSelection().empty());
    // One event for each of the four presses; the empty string is the event without nodes.
    EXPECT_EQ(events, (std::vector<std::string> {"a", "b", "a", ""}));

    // Middle clicks report the node and leave the selection alone.
    std::vector<XNode *> middle;
    view.tree->listenersMiddleClick += [&middle](XNode *n) {
        middle.push_back(n);
    };
    orvtest::LogCapture log;
    view.click(3, Qt::NoModifier, Qt::MiddleButton);
    // Row 4 lies below c, the last line. The listener is not called, and only the log tells of the
    // click.
    view.click(4, Qt::NoModifier, Qt::MiddleButton);
    EXPECT_EQ(middle, std::vector<XNode *> {view.node("c")});
    EXPECT_EQ(events.size(), 4u);
    EXPECT_TRUE(orvtest::anyLineContains(log.stop(), "index:4 out of range:0-3"));
}

TEST(XMLTreeComponent, ControlShiftCopiesThePathAndLogsTheAddressAtDebug)
{
    TreeView view;
    // Selects b first, so that a selection moved by the next click on a would be noticed.
    view.click(2);
    orvtest::LogCapture log;
    view.click(1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/doc/a@first"));
    EXPECT_EQ(view.tree->getSelectedNode(), view.node("b"));
    log.stop();
    bool copied = false, address = false;
    // The recorder keeps the level bits of each line, which the plain strings from stop() do not
    // carry.
    for (const orvtest::LogRecorder::Line &l : log.recorder->lines) {
        if (l.text == QStringLiteral("Copied to clipboard: '/doc/a@first'")) {
            copied = true;
            EXPECT_TRUE(l.word & orv::INFO);
        }
        if (l.text.startsWith(QStringLiteral("Address of selected XNode: "))) {
            address = true;
            // The address belongs to debug output only, so the info bit must be absent.
            EXPECT_TRUE(l.word & orv::DEBUG);
            EXPECT_FALSE(l.word & orv::INFO);
        }
    }
    EXPECT_TRUE(copied);
    EXPECT_TRUE(address);
}

TEST(XMLTreeComponent, ReleasesAndDrops)
{
    TreeView view;
    std::vector<std::string> drops;
    view.tree->setDragDropCallback([&drops](XNode *target, XNode *dragged) {
        drops.push_back(target->getType().toStdString() + "<-" + dragged->getType().toStdString());
    });
    // The node pressed on is the dragged one and the row of the release is the target, so c
    // dropped on b reads "b<-c".
    view.drag(3, 2);
    // Press and release on the same row: b is selected, but nothing is dropped on itself.
    view.drag(2, 2);
    EXPECT_EQ(drops, std::vector<std::string> {"b<-c"});

    // Adds a to the selected b without firing an event, which makes two selected nodes.
    view.tree->select(view.node("a@first"), true, false);
    orvtest::LogCapture log;
    // A release without a press. A drop needs a single dragged node, so with two selected it is
    // refused and logged, and the callback stays silent.
    QTest::mouseRelease(view.tree, Qt::LeftButton, Qt::NoModifier, view.at(3));
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_EQ(
        log.stop("XTreeComponent::dropInternal"),
        std::vector<std::string> {"XTreeComponent::dropInternal, index:3, vSelection.size() == 2"});
}

TEST(XMLTreeComponent, InsideTheTopBorderNothingHappens)
{
    // The border is higher than a line step, so a point inside it gives row -1.
    TreeView view(orvtest::smallDocument, 0, 40);
    int events = 0;
    view.tree->listenersSelection += [&events](const orv::XSelectionEvent<XNode *> &) {
        ++events;
    };
    view.click(0);
    // The baseline: a click on a real line does fire, so an unchanged count further down means
    // that the border events fired nothing.
    ASSERT_EQ(events, 1);
    // (5 - 40) / 18 is -1 in integer division, which rounds towards zero. With the usual border of
    // 10, (5 - 10) / 18 would give 0, the first line.
    const QPoint border(60, 5);
    orvtest::LogCapture log;
    QTest::mousePress(view.tree, Qt::LeftButton, Qt::NoModifier, border);
    QMouseEvent move(QEvent::MouseMove, border, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.tree, &move);
    QTest::mouseRelease(view.tree, Qt::LeftButton, Qt::NoModifier, border);
    QTest::mouseDClick(view.tree, Qt::LeftButton, Qt::NoModifier, border);
    const std::vector<std::string> lines = log.stop("ModelFlatNodes::getAt");
    // Only a lower bound, since one event may look up its line more than once; what counts is that
    // each look-up was for -1.
    EXPECT_GE(lines.size(), 3u);
    for (const std::string &l : lines)
        EXPECT_EQ(l, "ModelFlatNodes::getAt, index problem:-1");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(view.tree->getSelectedNode(), view.node("/doc"));
    EXPECT_EQ(view.lines(), "doc+ a b c");
}

TEST(XMLTreeComponent, DoubleClicksCollapseAndExpand)
{
    TreeView view;
    // Opens the path as well as the node. b1x is a leaf, so it carries no mark.
    view.tree->expand(view.node("b/b1/b1x"), true);
    EXPECT_EQ(view.lines(), "doc+ a b+ b1+ b1x c");
    // b is open, so this closes it, and the lines of b1 and b1x go with it.
    QTest::mouseDClick(view.tree, Qt::LeftButton, Qt::NoModifier, view.at(2));
    EXPECT_EQ(view.lines(), "doc+ a b c");
    QTest::mouseDClick(view.tree, Qt::LeftButton, Qt::NoModifier, view.at(1));
    EXPECT_EQ(view.lines(), "doc+ a+ a1 a2 b c");
    // With a open, row 2 is now a1 and no longer b.
    QTest::mouseDClick(view.tree, Qt::LeftButton, Qt::NoModifier, view.at(2)); // a leaf
    EXPECT_EQ(view.lines(), "doc+ a+ a1 a2 b c");
    // The bar counts lines, not pixels: six lines, so the highest position is index 5.
    EXPECT_EQ(view.pane->findChild<QScrollBar *>("scrollBarV_of_pan1")->maximum(), 5);

    std::vector<std::string> reported;
    view.tree->listenersControlDoubleClick += [&reported](const orv::XSelectionEvent<XNode *> &e) {
        EXPECT_EQ(e.event(), nullptr);
        reported.push_back(TreeView::types(e.items));
    };
    view.click(0);
    // The rows are now doc, a, a1, a2, b, c, so row 4 is b.
    QTest::mouseDClick(view.tree, Qt::LeftButton, Qt::ControlModifier, view.at(4));
    EXPECT_EQ(reported, std::vector<std::string> {"b"});
    // The selection list and the selected bits of the lines are separate states: the list is empty
    // here while b's line carries the bit and doc's has lost it.
    EXPECT_TRUE(view.tree->getSelection().empty());
    EXPECT_TRUE(view.tree->getModel()->getAt(4)->isSelected());
    EXPECT_FALSE(view.tree->getModel()->getAt(0)->isSelected());
}

TEST(XMLTreeComponent, CollapseDropsTheDragTargetItRemoves)
{
    TreeView view;
    view.tree->expand(view.node("b/b1/b1x"), true);
    // Pressed without a release, so the button counts as held until the end of the test.
    QTest::mousePress(view.tree, Qt::LeftButton, Qt::NoModifier, view.at(1));
    view.dragTo(4); // over b1x
    EXPECT_NE(view.rowColour(view.image(), 4), view.cfg().bg);
    // Removes the line under the pointer in the middle of the drag. The tree must forget it as
    // drag target, or the next paint and the release would use a line that is gone.
    view.tree->expand(view.node("b"), false);
    EXPECT_EQ(view.lines(), "doc+ a b c");
    // No red veil of a drag target remains, and the release touches no removed line.
    const QImage image = view.image();
    EXPECT_EQ(view.rowColour(image, 2), view.cfg().bg);
    // A point in the border, outside every line, where only something painted over the whole
    // widget would show.
    EXPECT_EQ(image.pixelColor(3, 3), view.cfg().bg);
    QTest::mouseRelease(view.tree, Qt::LeftButton, Qt::NoModifier, view.at(2));
    EXPECT_EQ(view.lines(), "doc+ a b c");
}

TEST(XMLTreeComponent, HoverFollowsThePointer)
{
    TreeView view;
    std::vector<std::string> over;
    view.tree->listenersMouseOver += [&over](const orv::XSelectionEvent<XNode *> &e) {
        over.push_back(TreeView::types(e.items));
    };
    // The second move stays on a and row 9 has no line, so four moves give two events.
    for (int row : {1, 1, 3, 9}) {
        const QPoint p = view.at(row);
        QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.tree, &move);
    }
    EXPECT_EQ(over, (std::vector<std::string> {"a", "c"}));
    // The move to row 9 did not clear the hover: c keeps its colour although the pointer is below
    // the last line.
    EXPECT_EQ(view.rowColour(view.image(), 3), view.cfg().bgMouseOver);
    // A click on another line takes the hover colour away from c.
    QTest::mouseClick(view.tree, Qt::LeftButton, Qt::NoModifier, view.at(0));
    EXPECT_EQ(view.rowColour(view.image(), 3), view.cfg().bg);

    // The pointer leaving the widget clears the hover line.
    QMouseEvent move(QEvent::MouseMove, view.at(2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.tree, &move);
    EXPECT_EQ(view.rowColour(view.image(), 2), view.cfg().bgMouseOver);
    // Sent by hand, because the synthetic moves do not bring a real pointer that could leave.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.tree, &leave);
    EXPECT_EQ(view.rowColour(view.image(), 2), view.cfg().bg);
    EXPECT_FALSE(view.tree->getModel()->getAt(2)->isMouseOver());
}

TEST(XMLTreeComponent, ControlWheelZoomsBetween5And65)
{
    struct Case
    {
        int size;
        bool forward;
        int expected;
    };
    // Steps of one point, held at both ends: 64 grows to 65, and 65 stays there; 6 shrinks to 5,
    // and 5 stays there.
    const Case cases[] = {{14, true, 15}, {14, false, 13}, {65, true, 65},
                          {5, false, 5},  {6, false, 5},   {64, true, 65}};
    TreeView view;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.forward ? " larger" : " smaller"));
        // Font size and scroll position are set anew, so no case depends on the one before.
        view.tree->setFont(orv::XTools::getMonoFont(c.size));
        view.pane->scrollToPosV(0);
        wheel(view.tree, c.forward, Qt::ControlModifier);
        EXPECT_EQ(orv::XTools::fontSize(view.tree, 0), c.expected);
        // With Control the wheel only zooms; the same notch must not scroll as well.
        EXPECT_EQ(view.pane->getPosV(), 0);
    }
}

TEST(XMLTreeComponent, WheelScrollsOneRow)
{
    const std::string text = siblings(100);
    TreeView view(text.c_str());
    // The root and its 100 children.
    ASSERT_EQ(view.tree->getRows(), 101);
    wheel(view.tree, false, Qt::NoModifier);
    wheel(view.tree, false, Qt::NoModifier);
    // The scroll position counts rows, so two notches back give 2.
    EXPECT_EQ(view.pane->getPosV(), 2);
    wheel(view.tree, true, Qt::NoModifier);
    EXPECT_EQ(view.pane->getPosV(), 1);
    EXPECT_EQ(orv::XTools::fontSize(view.tree, 0), 14);
    // Rows count from the scroll position.
    view.click(0);
    EXPECT_EQ(view.tree->getSelectedNode(), view.node("n0"));
}

TEST(XMLTreeComponent, ScrollTo)
{
    const std::string text = siblings(100);
    TreeView view(text.c_str());
    const unsigned page = view.tree->getLinesPerClientRect();
    // Keeps page - 3 above zero; the value is unsigned and would wrap around below it.
    ASSERT_GT(page, 3u);
    view.tree->scrollTo(view.node(("n" + std::to_string(page - 3)).c_str()));
    EXPECT_EQ(view.pane->getPosV(), 0);
    view.tree->scrollTo(view.node("n80"));
    EXPECT_EQ(view.pane->getPosV(), 81);
}

TEST(XMLTreeComponent, LineDistanceIsPartOfTheRowStep)
{
    TreeView view(orvtest::smallDocument, 4);
    ASSERT_EQ(view.step(), 22);
    // The lowest pixel of row 3's step, and the first of row 2.
    QTest::mouseClick(view.tree, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10 + 3 * 22 + 21));
    // 3 * 22 + 21 is 87, and 87 / 22 is still 3. With a step of 18 it would be 4, below the last
    // line.
    EXPECT_EQ(view.tree->getSelectedNode(), view.node("c"));
    QTest::mouseClick(view.tree, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10 + 2 * 22));
    EXPECT_EQ(view.tree->getSelectedNode(), view.node("b"));
    const QImage image = view.image();
    EXPECT_EQ(image.pixelColor(view.tree->width() - 20, 10 + 2 * 22 + 1), view.cfg().bgSelect);
}

TEST(XMLTreeComponent, MoveNode)
{
    TreeView view;
    XNode *a1 = view.node("a/a1");
    orvtest::LogCapture log;
    // Three refusals, each with its own message: a root has no parent, null is no node, and y has
    // a parent but belongs to another tree.
    view.tree->moveNode(view.node("/doc"), orv::STACKING::DOWN);
    view.tree->moveNode(nullptr, orv::STACKING::DOWN);
    std::unique_ptr<XNode> other(XNode::parseString("<x><y/></x>"));
    view.tree->moveNode(other->query("y"), orv::STACKING::DOWN);
    EXPECT_EQ(log.stop("XTreeComponent::moveNode"),
              (std::vector<std::string> {"XTreeComponent::moveNode, nParent == nullptr",
                                         "XTreeComponent::moveNode, nSel == nullptr",
                                         "XTreeComponent::moveNode, nSel not within this object"}));
    EXPECT_EQ(view.lines(), "doc+ a b c");

    // Opened so that the result shows the lines being rebuilt: after the move b is closed, and
    // only the path to the moved node is open.
    view.tree->expand(view.node("b/b1"), true);
    view.tree->moveNode(a1, orv::STACKING::DOWN);
    EXPECT_EQ(view.lines(), "doc+ a+ a2 a1 b c");
    // The node itself was moved, not copied, so the old pointer is the one selected.
    EXPECT_EQ(view.tree->getSelection(), std::vector<XNode *> {a1});
}

TEST(XMLTreeComponent, SaveAndRestoreTheSelection)
{
    TreeView view;
    XNode *b1x = view.node("b/b1/b1x");
    view.tree->saveSelectedNode(b1x);
    // Showing the document again leaves the root alone, collapsed, so whatever is open later comes
    // from the restore.
    view.tree->showXMLNode(view.doc.get());
    EXPECT_EQ(view.lines(), "doc");
    view.tree->restoreSelectedNode();
    EXPECT_EQ(view.lines(), "doc+ a b+ b1+ b1x c");
    EXPECT_EQ(view.tree->getSelectedNode(), b1x);

    // The tree changed shape: the saved path leads nowhere, nothing changes.
    view.tree->saveSelectedNode(nullptr);
    // b1x must not be used from here on, as its node goes with the children of b.
    view.node("b")->deleteChildren();
    view.tree->showXMLNode(view.doc.get());
    view.tree->restoreSelectedNode();
    EXPECT_EQ(view.lines(), "doc");
    EXPECT_TRUE(view.tree->getSelection().empty());
}

TEST(XMLTreeComponent, SelectAndSelectAll)
{
    TreeView view;
    std::vector<size_t> seenBefore;
    // Records how many nodes getSelection() holds at the moment of each event. After a select the
    // new node is already counted.
    view.tree->listenersSelection += [&](const orv::XSelectionEvent<XNode *> &e) {
        seenBefore.push_back(view.tree->getSelection().size());
        EXPECT_EQ(xNodeSelectionAsString(e).isEmpty(), false);
    };
    view.tree->select(view.node("c"), true, true);
    view.tree->select(view.node("a"), true, true);
    // c is already selected: it is neither listed twice nor moved behind a, and the last argument
    // keeps the event from being fired.
    view.tree->select(view.node("c"), true, false);
    EXPECT_EQ(TreeView::types(view.tree->getSelection()), "c a");
    view.tree->selectAll(true, true);
    EXPECT_EQ(TreeView::types(view.tree->getSelection()), "doc a b c");
    // A listener of selectAll's event still sees the selection before it.
    EXPECT_EQ(seenBefore, (std::vector<size_t> {1, 2, 2}));
    view.tree->clearSelection();
    EXPECT_TRUE(view.tree->getSelection().empty());
    // clearSelection empties the list but leaves the selected bits of the lines as they were.
    EXPECT_TRUE(view.tree->getModel()->getAt(2)->isSelected());

    orv::XSelectionEvent<XNode *> e(view.tree, nullptr);
    e.items = {view.node("a"), view.node("b")};
    // The nodes appear in the order of items, with the name attribute where there is one.
    EXPECT_EQ(orv::xNodeSelectionAsString(e), QStringLiteral("Selection 2 Nodes {a@first, b}"));
}

TEST(XMLTreeComponent, LargeDocumentsPaintOnePage)
{
    // Counts its calls and draws nothing, which makes the number of painted texts visible to the
    // test.
    struct CountingHighLighter : orv::HighLighter
    {
        void highLight(orv::XPainter &, const QString &, const QRect &) override { ++calls; }
        int calls = 0;
    };
    struct Case
    {
        const char *what;
        std::string text;
        const char *deepest;
    };
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<d>";
    for (int i = 0; i < 1000; ++i)
        deep += "</d>";
    const Case cases[] = {{"100,000 siblings", siblings(100000), "n99999"},
                          {"1,000 levels", deep, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TreeView view(c.text.c_str());
        XNode *last = c.deepest ? view.node(c.deepest) : nullptr;
        if (!last) {
            // All levels have the same type, so there is no telling name to query; the loop
            // follows the first child down to the leaf.
            last = view.doc.get();
            while (last->hasChildren())
                last = last->nodeAt(0);
        }
        // Expanding comes first, since the node has no line to scroll to before its path is open.
        view.tree->expand(last, true);
        view.tree->scrollTo(last);
        CountingHighLighter counter;
        view.tree->getXRendererLine()->setHighLighter(&counter);
        view.image();
        EXPECT_GT(counter.calls, 0);
        // At most one page of calls, although the first document has 100,001 lines; painting must
        // not depend on the size of the document.
        EXPECT_LE(counter.calls, int(view.tree->getLinesPerClientRect()));
        // counter is destroyed before view, so the renderer has to let go of it here.
        view.tree->getXRendererLine()->setHighLighter(nullptr);
    }
}
