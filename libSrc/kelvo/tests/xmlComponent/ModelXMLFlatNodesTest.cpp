#include <orv/ModelXMLFlatNodes.h>
#include <orv/XNode.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using orv::ModelXMLFlatNodes;
using orv::XMLFlatNode;
using orv::XNode;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

// root( a(a1) b( b1(b1x) b2 ) c(c1 c2) ); each node's type is its name.
struct Tree
{
    Tree()
    {
        root.reset(XNode::createRoot("root", QString(), nullptr));
        XNode *a = add(root.get(), "a");
        add(a, "a1");
        XNode *b = add(root.get(), "b");
        add(add(b, "b1"), "b1x");
        add(b, "b2");
        XNode *c = add(root.get(), "c");
        add(c, "c1");
        add(c, "c2");
    }
    // Static, so that the deep document further down can be built without a Tree.
    static XNode *add(XNode *parent, const char *type)
    {
        return parent->createNode(QLatin1String(type), QString(), nullptr);
    }
    // Paths start below root and leave out its name, as in "b/b1".
    XNode *at(const char *path) { return root->query(QLatin1String(path)); }

    std::unique_ptr<XNode> root;
};

// The lines as "type" or "type+" for an expanded line.
std::string lines(const ModelXMLFlatNodes &model)
{
    std::string out;
    for (const XMLFlatNode *f : model.flatNodes) {
        if (!out.empty())
            out += ' ';
        // The mark follows the collapsed bit alone, so an opened leaf also gets it, as in "a1+".
        out += f->node->getType().toStdString() + (f->isCollapsed() ? "" : "+");
    }
    return out;
}

} // namespace

TEST(ModelXMLFlatNodes, Expand)
{
    struct Case
    {
        const char *what;
        std::function<void(ModelXMLFlatNodes &, Tree &)> act;
        const char *expected;
    };
    const Case cases[] = {
        {"a new root line is collapsed", [](ModelXMLFlatNodes &, Tree &) {}, "root"},
        {"expanding lists the children collapsed",
         [](ModelXMLFlatNodes &m, Tree &) { m.expand(m.getAt(0)); }, "root+ a b c"},
        {"expanding twice lists no child twice",
         [](ModelXMLFlatNodes &m, Tree &) {
             m.expand(m.getAt(0));
             m.expand(m.getAt(0));
         },
         "root+ a b c"},
        {"a child's children follow it",
         [](ModelXMLFlatNodes &m, Tree &) {
             m.expand(m.getAt(0));
             m.expand(m.getAt(2));
         },
         "root+ a b+ b1 b2 c"},
        {"the last line's children are appended",
         [](ModelXMLFlatNodes &m, Tree &) {
             m.expand(m.getAt(0));
             m.expand(m.getAt(3));
         },
         "root+ a b c+ c1 c2"},
        {"a leaf expands without lines",
         [](ModelXMLFlatNodes &m, Tree &t) {
             m.expand(m.getAt(0));
             m.expand(m.getAt(1));
             // a1 has a line only once a is open, so this look-up has to come after the other two
             // calls.
             m.expand(m.flatNodeOf(t.at("a/a1")));
         },
         "root+ a+ a1+ b c"},
        {"a deep node opens its whole path and itself",
         [](ModelXMLFlatNodes &m, Tree &t) { m.expand(t.at("b/b1/b1x")); },
         "root+ a b+ b1+ b1x+ b2 c"},
        {"a node of another tree changes nothing",
         [](ModelXMLFlatNodes &m, Tree &) {
             // Same shape and type names as the model's tree, so only the identity of the node
             // tells them apart.
             Tree other;
             m.expand(other.at("b/b1"));
         },
         "root"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        ModelXMLFlatNodes model;
        model.addRoot(tree.root.get());
        c.act(model, tree);
        EXPECT_EQ(lines(model), c.expected);
    }
}

TEST(ModelXMLFlatNodes, PathExpansionNeedsTheTopOfTheTreeOnLineZero)
{
    Tree tree;
    ModelXMLFlatNodes model;
    model.addRoot(tree.at("b"));
    model.expand(tree.at("b/b1"));
    EXPECT_EQ(lines(model), "b");
}

TEST(ModelXMLFlatNodes, LookupsOutsideTheListAreReported)
{
    Tree tree;
    orvtest::LogCapture capture;
    ModelXMLFlatNodes model;
    model.addRoot(tree.root.get());
    model.expand(model.getAt(0));
    // Built by hand for a node whose parent is still collapsed, so neither this line nor its node
    // is in the list.
    XMLFlatNode stranger(tree.at("a/a1"));

    EXPECT_EQ(model.getAt(-1), nullptr);
    // With root, a, b and c listed, size() is 4, one past the last valid index.
    EXPECT_EQ(model.getAt(model.size()), nullptr);
    EXPECT_EQ(model.indexOf(&stranger), -1);
    // The cast picks the overload; a bare nullptr would fit both pointer types.
    EXPECT_EQ(model.indexOf(static_cast<const XMLFlatNode *>(nullptr)), -1);
    // A node without a line also gives -1, but adds nothing to the messages expected below.
    EXPECT_EQ(model.indexOf(tree.at("a/a1")), -1);
    EXPECT_EQ(model.indexOf(tree.at("b")), 2);
    model.expand(static_cast<XMLFlatNode *>(nullptr));
    model.expand(static_cast<XNode *>(nullptr));
    EXPECT_EQ(capture.stop("ModelFlatNodes::"),
              (std::vector<std::string> {
                  "ModelFlatNodes::getAt, index problem:-1",
                  "ModelFlatNodes::getAt, index problem:4",
                  "ModelFlatNodes::indexOf, index == -1",
                  "ModelFlatNodes::indexOf, fNode == nullptr",
                  "ModelFlatNodes::expand - fNode == nullptr",
                  "ModelFlatNodes::expand, nExpand == null",
              }));
}

TEST(ModelXMLFlatNodes, SelectionBits)
{
    Tree tree;
    ModelXMLFlatNodes model;
    model.addRoot(tree.root.get());
    model.expand(model.getAt(0));

    model.select(tree.at("b"), true);
    model.select(tree.at("b/b1"), true); // no line: nothing happens
    EXPECT_TRUE(model.getAt(2)->isSelected());
    // Selecting adds its own bit and leaves the line collapsed.
    EXPECT_EQ(model.getAt(2)->state(), orv::FLAT_NODE_COLLAPSED | orv::FLAT_NODE_SELECTED);

    model.selectAll(true);
    for (const XMLFlatNode *f : model.flatNodes)
        EXPECT_TRUE(f->isSelected());
    model.selectAll(false);
    for (const XMLFlatNode *f : model.flatNodes)
        EXPECT_FALSE(f->isSelected());

    model.clear();
    EXPECT_EQ(model.size(), 0);
}

TEST(XMLFlatNode, EachBitByItself)
{
    Tree tree;
    XMLFlatNode line(tree.root.get());
    EXPECT_EQ(line.state(), orv::FLAT_NODE_COLLAPSED);
    line.setMouseOver(true);
    line.setDragOver(true);
    line.setCollapsed(false);
    // Compares the whole state, so a collapsed bit left behind would show.
    EXPECT_EQ(line.state(), orv::FLAT_NODE_MOUSE_OVER | orv::FLAT_NODE_DRAG_OVER);
    line.setMouseOver(false);
    EXPECT_TRUE(line.isDragOver());
    EXPECT_FALSE(line.isMouseOver());
    EXPECT_FALSE(line.isCollapsed());
}

TEST(ModelXMLFlatNodes, WideAndDeepDocuments)
{
    // Made by the parser, as a document arrives: adding 100,000 children one by one checks each
    // against all before it.
    QString text = QStringLiteral("<wide>");
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("<leaf/>");
    text += QStringLiteral("</wide>");
    std::unique_ptr<XNode> wide(XNode::parseString(text));
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->countChildren(), 100000u);
    ModelXMLFlatNodes model;
    model.addRoot(wide.get());
    model.expand(model.getAt(0));
    EXPECT_EQ(model.size(), 100001);
    EXPECT_EQ(model.getAt(100000)->node, wide->nodeAt(99999));

    std::unique_ptr<XNode> deep(XNode::createRoot("deep", QString(), nullptr));
    XNode *last = deep.get();
    for (int i = 0; i < 1000; ++i)
        last = Tree::add(last, "level");
    ModelXMLFlatNodes deepModel;
    deepModel.addRoot(deep.get());
    deepModel.expand(last);
    EXPECT_EQ(deepModel.size(), 1001);
    EXPECT_EQ(deepModel.getAt(1000)->node, last);
    EXPECT_FALSE(deepModel.getAt(1000)->isCollapsed());
}
