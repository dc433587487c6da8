// The node tree view: index events and selections arrive as nodes, a right-button release asks
// for the context and the drop of the pressed row, drags ask acceptDropOnNode and never change the
// model, all while the model stays consistent under QAbstractItemModelTester.
#include "GuiTestSupport.h"
#include "LogRecorder.h"

#include <orv/NodeTreeModel.h>
#include <orv/XTreeViewNode.h>

#include <QAbstractItemModelTester>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TNode = orv::xtv::Node<QString>;
using TModel = orv::xtv::NodeTreeModel<TNode>;
using TView = orv::xtv::XTreeViewNode<TModel, TNode>;

// Qt hands synthetic drag events to no widget outside a real drag: the handlers are called here
// as the drag manager calls them.
struct OpenView : TView
{
    using TView::dragLeaveEvent;
    using TView::dragMoveEvent;
    using TView::dropEvent;
};

// a (a1, a2), b, c under a hidden root; the display text is the node's value.
struct Fixture
{
    // The tree is built in full before the model gets it, and the view is laid out before the
    // constructor returns, so tests can click on rows straight away.
    Fixture()
    {
        // Without a data function every role would give "DATA", which the tester refuses.
        model.dataFunction = [](TNode *n, int role) {
            return n && role == Qt::DisplayRole ? QVariant(n->data) : QVariant();
        };
        auto *root = new TNode(QStringLiteral("root"));
        a = new TNode(QStringLiteral("a"));
        a->add_child(new TNode(QStringLiteral("a1")));
        a->add_child(new TNode(QStringLiteral("a2")));
        root->add_child(a);
        b = new TNode(QStringLiteral("b"));
        root->add_child(b);
        root->add_child(new TNode(QStringLiteral("c")));
        model.set_root_node(root);
        view.set_node_model(&model);
        // Rows of a1 and a2 have a place on screen only while a is expanded.
        view.expandAll();
        view.resize(300, 300);
        view.show();
        // Lets the pending show and layout events run, so that visualRect() gives the positions
        // the mouse and drag events will meet.
        QCoreApplication::processEvents();
    }
    // The point is in viewport coordinates, which is what the mouse clicks and the drag events
    // below expect.
    QPoint centreOf(const TNode *n) { return view.visualRect(model.index_of_node(n)).center(); }

    TModel model;
    // Declared between model and view: it watches the model from before the root is set and
    // outlives the view. Fatal mode aborts at the first inconsistency, so tests need no check of
    // their own for it.
    QAbstractItemModelTester tester {&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    OpenView view;
    TNode *a = nullptr;
    TNode *b = nullptr;
};

// Writes the tree below n as text, children in brackets, without n itself: the fixture's root
// gives "a(a1 a2) b c". One string comparison thus covers order and nesting.
QString names(const TNode *n)
{
    QStringList out;
    for (const TNode *c : n->children)
        out << c->data + (c->children.empty() ? QString() : "(" + names(c) + ")");
    return out.join(' ');
}

// A drag move or drop of plain data at pos of the view's viewport.
bool dragMove(OpenView &view, const QPoint &pos)
{
    // The event keeps a pointer to the data, which is enough on the stack because the handler is
    // called directly and returns before both go.
    QMimeData data;
    QDragMoveEvent event(pos, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
    view.dragMoveEvent(&event);
    return event.isAccepted();
}

// Folds the answer into one value: an event the view did not accept counts as IgnoreAction,
// whatever action it carries.
Qt::DropAction drop(OpenView &view, const QPoint &pos)
{
    QMimeData data;
    QDropEvent event(pos, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view.dropEvent(&event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

} // namespace

TEST(XTreeViewNode, SetsUpInternalMoves)
{
    TView view;
    EXPECT_TRUE(view.acceptDrops());
    EXPECT_TRUE(view.dragEnabled());
    EXPECT_EQ(view.dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_EQ(view.defaultDropAction(), Qt::MoveAction);
    EXPECT_EQ(view.node_model(), nullptr);
    // With a model set, an invalid index gives the root node instead, as the last test shows.
    EXPECT_EQ(view.node_of(QModelIndex()), nullptr) << "no model, no node";
}

TEST(XTreeViewNode, ClicksAndSelectionsArriveAsNodes)
{
    Fixture f;
    std::vector<QString> heard;
    f.view.listenerClicked += [&](TNode *n) {
        heard.push_back("click " + n->data);
    };
    f.view.listenerSelected += [&](TNode *n) {
        heard.push_back("sel " + n->data);
    };
    f.view.listenerDeselected += [&](TNode *n) {
        heard.push_back("desel " + n->data);
    };
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.centreOf(f.b));
    // The press selects and the release completes the click, hence this order. Nothing was
    // selected before, so no "desel" comes first.
    EXPECT_EQ(heard, (std::vector<QString> {"sel b", "click b"}));

    heard.clear();
    // Selecting from code reports the old node before the new one and sends no click.
    f.view.select_node(f.a->child_at(1));
    EXPECT_EQ(heard, (std::vector<QString> {"desel b", "sel a2"}));
    EXPECT_EQ(f.view.node_of(f.view.currentSelection()), f.a->child_at(1));
}

TEST(XTreeViewNode, SelectNodeRefusesNullAndForeignNodes)
{
    Fixture f;
    // Selected before the capture starts, so that the log holds the two refusals alone and there
    // is a selection to keep.
    f.view.select_node(f.b);
    orvtest::LogCapture capture;
    // Belongs to no tree, so the model has no index for it; that is the second message, while
    // nullptr is refused earlier with the first.
    TNode foreign(QStringLiteral("x"));
    f.view.select_node(nullptr);
    f.view.select_node(&foreign);
    EXPECT_EQ(capture.stop(QStringLiteral("XTreeViewNode_inline::select_node,")),
              (std::vector<std::string> {"XTreeViewNode_inline::select_node, n == nullptr",
                                         "XTreeViewNode_inline::select_node, !mi.isValid()"}));
    EXPECT_EQ(f.view.node_of(f.view.currentSelection()), f.b) << "selection unchanged";
}

TEST(XTreeViewNode, RightReleaseFiresContextMenuThenDrop)
{
    Fixture f;
    std::vector<QString> heard;
    f.view.listenerContextMenu += [&](TNode *n) {
        heard.push_back("context " + n->data);
    };
    f.view.listenerDrop += [&](TNode *n) {
        heard.push_back("drop " + n->data);
    };
    // Press and release fall on the same row with no drag between them, and still both listeners
    // hear b, the context first.
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, Qt::NoModifier, f.centreOf(f.b));
    EXPECT_EQ(heard, (std::vector<QString> {"context b", "drop b"}));
}

TEST(XTreeViewNode, DragAsksOncePerNodeAndDropLeavesTheModelAlone)
{
    Fixture f;
    std::vector<QString> asked;
    f.view.acceptDropOnNode = [&](TNode *n) {
        asked.push_back(n->data);
        // Refuses b alone, so one run covers both an accepted and a refused node.
        return n != f.b;
    };
    std::vector<QString> dropped;
    f.view.listenerDrop += [&](TNode *n) {
        dropped.push_back(n->data);
    };
    int left = 0;
    f.view.listenerDragLeave += [&] {
        ++left;
    };
    const QString before = names(f.model.root_node());

    EXPECT_TRUE(dragMove(f.view, f.centreOf(f.a)));
    // A second move over the same node gets the earlier answer without a new question: three
    // moves, but two entries in asked.
    EXPECT_TRUE(dragMove(f.view, f.centreOf(f.a)));
    EXPECT_FALSE(dragMove(f.view, f.centreOf(f.b))) << "refused node";
    EXPECT_EQ(asked, (std::vector<QString> {"a", "b"})) << "asked once per new node";

    EXPECT_EQ(drop(f.view, f.centreOf(f.a)), Qt::CopyAction)
        << "a move answer would let the drag's source remove the rows";
    EXPECT_EQ(dropped, std::vector<QString> {"a"});
    // The listener has heard of the drop, yet the tree still reads "a(a1 a2) b c"; moving the node
    // is left to whoever listens.
    EXPECT_EQ(names(f.model.root_node()), before) << "the view never moves rows itself";

    QDragLeaveEvent leave;
    f.view.dragLeaveEvent(&leave);
    EXPECT_EQ(left, 1);
}

TEST(XTreeViewNode, RowChangesThroughTheModelKeepTheViewConsistent)
{
    Fixture f;
    // Selects a1 so that removing a below takes away the selected row together with its parent.
    f.view.select_node(f.a->child_at(0));
    // With false the new node goes in front of b as its sibling, whereas append_child() puts b1
    // underneath b.
    ASSERT_TRUE(f.model.insertRow(f.b, new TNode(QStringLiteral("b0")), false));
    ASSERT_TRUE(f.model.append_child(f.b, new TNode(QStringLiteral("b1"))));
    f.model.remove_node(&f.view, f.a, true);
    EXPECT_EQ(names(f.model.root_node()), "b0 b(b1) c");
    // b had no children when the fixture expanded the tree, so it is expanded now for b1 to be
    // shown.
    f.view.expandAll();
    f.view.select_node(f.b->child_at(0));
    EXPECT_EQ(f.view.node_of(f.view.currentSelection())->data, "b1");
    // Replaces the whole tree while b1 is selected, so the view must drop an index into the old
    // one. The new root has no children and is no row itself, hence a count of 0.
    f.model.set_root_node(new TNode(QStringLiteral("empty")));
    EXPECT_EQ(f.model.rowCount(), 0);
    EXPECT_EQ(f.view.node_of(f.view.currentSelection()), f.model.root_node())
        << "no current row: the root";
}
