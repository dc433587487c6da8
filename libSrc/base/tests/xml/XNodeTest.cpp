/*
 * Exercises the tree operations of XNode on trees built in memory: adding, ordering, copying,
 * walking, comparing and destroying nodes. A parent owns its children, so the tests mind who holds
 * a node at each step: a refused insert leaves it with the caller, an accepted one takes it over.
 * Two helper classes, made through a creator, count live nodes or record freed memory, which turns
 * a leak or a wrong order of destruction into a wrong number. Chains of 100000 levels run on a
 * small stack to rule out recursion.
 */
#include <orv/MD5.h>
#include <orv/XNode.h>

#include "QtPrinters.h"
#include "SmallStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using orv::STACKING;
using orv::XNode;

namespace {

// The result stays owned by parent. It is null when the type is empty or parent already has a
// child with the same type and name.
XNode *child(XNode &parent, const QString &type, const QString &name = QString())
{
    return parent.createNode(type, name, nullptr);
}

// Types of the direct children, joined: a compact picture of the order.
QString order(const XNode &n)
{
    QStringList types;
    // A child with a name is shown by that name, and only the others by their type.
    for (const XNode *c : n.children())
        types << (c->hasName() ? c->getName() : c->getType());
    return types.join(',');
}

// Counts live nodes of one class, to see that nothing leaks or is freed twice.
struct CountedNode : XNode
{
    // Shared by all instances, so a test sets it to zero before it counts.
    static int alive;
    CountedNode() { ++alive; }
    // Being virtual, this also runs when a tree deletes the node through a pointer to XNode.
    ~CountedNode() override { --alive; }
};
int CountedNode::alive = 0;

// Makes every node as an N.
template<typename N>
struct CreatorOf : orv::XmlNodeCreator
{
    // Returns a bare new node without a parent; whoever asked for it owns it until a tree takes
    // it.
    XNode *create(const QString &type) const override
    {
        XNode *n = new N();
        n->setType(type);
        return n;
    }
};
using CountingCreator = CreatorOf<CountedNode>;

// Nodes that look at their parent while they are destroyed: its memory must still be there.
struct Watched : XNode
{
    // The addresses serve for comparison only: the memory behind them has been released and must
    // not be read.
    static std::vector<const void *> &freed()
    {
        static std::vector<const void *> list;
        return list;
    }
    // Number of nodes destroyed after the memory of their parent was released; anything but zero
    // means a wrong order.
    static int parentGone;
    ~Watched() override
    {
        // The XNode part is destroyed after this body, so parent() can still be asked here. Only
        // the address is compared, and the parent itself is not touched.
        const auto &f = freed();
        if (parent() && std::find(f.begin(), f.end(), parent()) != f.end())
            ++parentGone;
    }
    // A matching pair, so the compiler sees new and delete of the same kind.
    static void *operator new(std::size_t size) { return ::operator new(size); }
    // This runs after all destructors of the object, so an address gets into the list only once
    // the node is gone. The virtual destructor brings deletes through a pointer to XNode here too.
    static void operator delete(void *p)
    {
        freed().push_back(p);
        ::operator delete(p);
    }
};
int Watched::parentGone = 0;

// A chain of the given depth below a new root.
std::unique_ptr<XNode> deepChain(int depth)
{
    auto root = std::make_unique<XNode>();
    // n only walks down; root owns the whole chain. The root is not counted in depth, so a depth
    // of 3 makes four nodes.
    XNode *n = root.get();
    for (int i = 0; i < depth; ++i)
        n = n->createNode("d", QString(), nullptr);
    return root;
}

} // namespace

TEST(XNode, NewNode)
{
    XNode n;
    EXPECT_EQ(n.getType(), "XNode");
    EXPECT_EQ(n.parent(), nullptr);
    EXPECT_EQ(n.size(), 0u);
    EXPECT_TRUE(n.getText().isEmpty());
    EXPECT_TRUE(n.getFile().isEmpty());
    EXPECT_EQ(n.getDepth(), 0u);
    EXPECT_EQ(n.root(), &n);
    EXPECT_EQ(n.realTypeAsString(), "XNode");
}

TEST(XNode, AddNodeRulesAndNoPointerTwice)
{
    XNode root;
    XNode *a = child(root, "A", "x");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), &root);

    auto same = std::make_unique<XNode>();
    same->setType("A");
    same->setName("x");
    // The refusal leaves the node with same, so the pointer is only lent here; release() follows
    // in the call that is accepted.
    EXPECT_FALSE(root.addNode(same.get(), false)); // same type and name
    same->setType("B");
    EXPECT_TRUE(root.addNode(same.release(), false)); // other type, same name is fine

    XNode *unnamed = new XNode();
    unnamed->setType("A");
    EXPECT_TRUE(root.addNode(unnamed, false));
    EXPECT_FALSE(root.addNode(unnamed, true));
    // Also without the check: a pointer listed twice would be deleted twice.
    EXPECT_FALSE(root.addNode(unnamed, false));
    root.addNodes({unnamed});
    // The three are A named x, B named x and the unnamed A. None of the repeated attempts with the
    // last one has added an entry.
    EXPECT_EQ(root.size(), 3u);

    root.setNodeAt(unnamed, 0); // already at index 2: refused
    EXPECT_EQ(root.nodeAt(0), a);
}

TEST(XNode, InsertSetRemove)
{
    XNode root;
    XNode lone;
    auto n = std::make_unique<XNode>();
    lone.insertNodeAt(n.get(), 0); // no children: every index refused
    EXPECT_EQ(lone.size(), 0u);

    child(root, "a");
    child(root, "b");
    child(root, "c");
    root.insertNodeAt(n.get(), 3); // the position after the last child is refused
    EXPECT_EQ(root.size(), 3u);
    root.insertNodeAt(n.get(), 1);
    // Given up only after the insert was accepted; from here on root deletes the node.
    n.release();
    EXPECT_EQ(order(root), "a,XNode,b,c");
    EXPECT_EQ(root.nodeAt(1)->parent(), &root);

    EXPECT_FALSE(root.removeAt(5, true));
    EXPECT_EQ(root.nodeAt(9), nullptr);

    // Taking a node out with false does not delete it, so b has to own it afterwards. Index 2 is
    // the node b, because the insert moved it up by one.
    std::unique_ptr<XNode> b(root.nodeAt(2));
    EXPECT_TRUE(root.removeNode(b.get(), false));
    EXPECT_EQ(b->parent(), &root); // the link stays until re-attached
    EXPECT_FALSE(root.removeNode(b.get(), false));
    EXPECT_EQ(order(root), "a,XNode,c");

    auto replacement = std::make_unique<XNode>();
    replacement->setType("r");
    // setNodeAt does not delete the child it replaces, so the old one is caught first and freed by
    // displaced.
    std::unique_ptr<XNode> displaced(root.nodeAt(0));
    root.setNodeAt(replacement.release(), 0);
    EXPECT_EQ(order(root), "r,XNode,c");

    // Null and a node that is no longer a child are passed over. Only the first entry is removed
    // and deleted, and b keeps its node.
    root.removeNodes({root.nodeAt(1), nullptr, b.get()}, true);
    EXPECT_EQ(order(root), "r,c");
    root.deleteChildren();
    EXPECT_EQ(root.size(), 0u);
}

TEST(XNode, MoveWithinStack)
{
    struct Row
    {
        int index;
        STACKING how;
        const char *order;
        const char *result;
    };
    // UP swaps with the child before and DOWN with the one after, and both return that neighbour:
    // moving index 0 down turns a,b,c into b,a,c and returns b. TOP and BOTTOM move to an end and
    // return null, as does a call that changes nothing. A value outside the enumeration leaves the
    // order alone.
    const Row rows[] = {
        {0, STACKING::UP, "a,b,c", nullptr},
        {2, STACKING::DOWN, "a,b,c", nullptr},
        {0, STACKING::DOWN, "b,a,c", "b"},
        {2, STACKING::UP, "a,c,b", "b"},
        {2, STACKING::TOP, "c,a,b", nullptr},
        {0, STACKING::BOTTOM, "b,c,a", nullptr},
        {1, static_cast<STACKING>(9), "a,b,c", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.order);
        XNode root;
        child(root, "a");
        child(root, "b");
        child(root, "c");
        XNode *moved = root.moveWithinStack(root.nodeAt(row.index), row.how);
        EXPECT_EQ(order(root), row.order);
        EXPECT_EQ(moved ? moved->getType() : QString(), QString(row.result));
    }
    XNode single;
    XNode *only = child(single, "a");
    EXPECT_EQ(single.moveWithinStack(only, STACKING::DOWN), nullptr);
}

TEST(XNode, CreateNodeAndGetCreateNode)
{
    XNode root;
    EXPECT_EQ(root.createNode("", "x", nullptr), nullptr);
    ASSERT_NE(root.createNode("A", "x", nullptr), nullptr);
    EXPECT_EQ(root.createNode("A", "x", nullptr), nullptr);

    XNode *logger = root.getCreateNode("Logger", QString(), nullptr);
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(root.getCreateNode("Logger", QString(), nullptr), logger);
    // Path characters in a type are no path syntax: the section is found, not made again.
    XNode *odd = root.getCreateNode("a/b", QString(), nullptr);
    EXPECT_EQ(root.getCreateNode("a/b", QString(), nullptr), odd);
    // In a query the @ would split type from name, so this child must be found by comparing its
    // name as it stands.
    XNode *named = root.getCreateNode("W", "m@n", nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(root.getCreateNode("W", "m@n", nullptr), named);
    EXPECT_EQ(root.getCreateNode("", QString(), nullptr), nullptr);
    // The four are A, Logger, "a/b" and W, so no repeated call has made a second section.
    EXPECT_EQ(root.size(), 4u);
}

TEST(XNode, DeepCopyKeepsEverySibling)
{
    CountedNode::alive = 0;
    CountingCreator creator;
    {
        XNode root;
        root.setType("R");
        root.setString("k", "v");
        root.setFile("/x/file.xml");
        XNode *a = child(root, "Item", "x");
        a->setText("t");
        child(*a, "Sub");
        // Parsed trees can hold two siblings of the same type and name.
        auto twin = new XNode();
        twin->setType("Item");
        // Pushed straight into the list because createNode refuses a second Item named x. This way
        // sets no parent link.
        root.children().push_back(twin);
        twin->setName("x");

        std::unique_ptr<XNode> copy(root.deepCopy(&creator));
        EXPECT_EQ(copy->getType(), "R");
        EXPECT_EQ(copy->getString("k", ""), "v");
        EXPECT_EQ(copy->getFile(), "/x/file.xml");
        EXPECT_EQ(copy->parent(), nullptr);
        ASSERT_EQ(copy->size(), 2u);
        EXPECT_EQ(copy->nodeAt(0)->getText(), "t");
        EXPECT_EQ(copy->nodeAt(0)->nodeAt(0)->getType(), "Sub");
        EXPECT_EQ(copy->nodeAt(1)->getName(), "x");
        // The copy has to set this link itself, as twin was listed without one.
        EXPECT_EQ(copy->nodeAt(1)->parent(), copy.get());
        // The copied root, its two Items and Sub. The source consists of plain nodes, which are
        // not counted.
        EXPECT_EQ(CountedNode::alive, 4);
    }
    // The copy ended with the block. A number above zero means a leak, one below zero a double
    // delete.
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST(XNode, PositionsAndStacks)
{
    XNode root;
    XNode *a = child(root, "a");
    child(root, "b");
    XNode *a1 = child(*a, "a1");
    XNode *a2 = child(*a, "a2");

    QStack<int> stack;
    root.getNodePosition(stack);
    EXPECT_TRUE(stack.isEmpty());
    a2->getNodePosition(stack);
    // The first step from the root lies on top: a2 is child 1 of a, and a is child 0 of the root,
    // so 1 is pushed before 0.
    EXPECT_EQ(stack, (QStack<int>() << 1 << 0));
    // The lookup gets a copy, so that stack still holds the position for the second tree.
    QStack<int> copy = stack;
    EXPECT_EQ(root.nodeFromStackPos(copy), a2);

    std::unique_ptr<XNode> dup(root.deepCopy(nullptr));
    copy = stack;
    // Positions carry over between equal trees, so the counterpart of a node can be found in a
    // duplicate.
    EXPECT_EQ(dup->nodeFromStackPos(copy)->getType(), "a2");

    QStack<int> empty;
    EXPECT_EQ(a->nodeFromStackPos(empty), a);
    QStack<int> deep;
    // Child 0 of the root is a, whose child 0 is a1. That one has no children, so the third step
    // finds nothing.
    deep << 0 << 0 << 0;
    EXPECT_EQ(root.nodeFromStackPos(deep), nullptr);

    const QStack<XNode *> up = a1->getStackToRoot();
    EXPECT_EQ(up.top(), &root);
    EXPECT_EQ(up.first(), a1);
    EXPECT_EQ(a2->indexOfParent(), 1);
    EXPECT_EQ(a2->getDepth(), 2u);
    EXPECT_EQ(root.sizeRecursive(true), 5u);
    EXPECT_TRUE(root.containsNodeRecursive(a2));
    EXPECT_FALSE(a->containsNodeRecursive(&root));
    EXPECT_EQ(root.nodeAfter(a, false)->getType(), "b");
    EXPECT_EQ(root.nodeAfter(a, true), nullptr);
    EXPECT_EQ(a->nodeBefore(a2, false), a1);
    EXPECT_EQ(root.nodeBefore(a1, false), nullptr); // not a child of root
}

TEST(XNode, IterateTreeSkipsSubtreeAndLaterSiblings)
{
    XNode root;
    XNode *a = child(root, "A");
    child(*a, "A1");
    child(*a, "A2");
    child(root, "B");
    QStringList visited;
    root.iterateTree([&visited](XNode *n, unsigned int depth) {
        visited << n->getType() + QString::number(depth);
        return n->getType() != "A1";
    });
    // Stopping at A1 leaves out its sibling A2, but the walk goes on with B one level higher. The
    // starting node is not visited, and its children have depth 0.
    EXPECT_EQ(visited.join(','), "A0,A11,B0");
}

TEST(XNode, IsText)
{
    struct Row
    {
        const char *nodeText;
        const char *given;
        bool expected;
    };
    // A line break counts as one with the blanks and breaks after it, so "a\n\n  b" matches
    // "a\nb". Blanks within a line are compared exactly, and two empty texts do not match.
    const Row rows[] = {
        {"a\r\n    b", "a\nb", true}, {"a  b", "a b", false}, {"abc", "abc", true}, {"", "", false},
        {"a\n\n  b", "a\nb", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.nodeText);
        XNode n;
        n.setText(row.nodeText);
        EXPECT_EQ(n.isText(row.given), row.expected);
    }
}

TEST(XNode, TypeNamesIdsAndDuplicates)
{
    XNode root;
    XNode *w = child(root, "Window", "main");
    EXPECT_TRUE(w->isTypeName("Window"));
    EXPECT_TRUE(w->isTypeName("Window@main"));
    EXPECT_FALSE(w->isTypeName("Window@other"));
    EXPECT_FALSE(w->isTypeName("Window@"));
    EXPECT_FALSE(w->isTypeName("a@b@c"));

    XNode *b = child(root, "B");
    EXPECT_TRUE(w->setID(7));
    // An ID is unique in the tree, and w already holds 7.
    EXPECT_FALSE(b->setID(7));
    EXPECT_TRUE(b->setID(8));
    EXPECT_EQ(root.nodeFromID(8), b);
    EXPECT_EQ(root.nodesFromIDs().size(), 2u);
    EXPECT_EQ(XNode().ID(), -1);

    EXPECT_FALSE(root.checkDuplicateNames());
    XNode *deep = child(*child(*b, "L1"), "L2");
    child(*deep, "Item", "x");
    // Only a parsed tree can hold such a pair; build it the same way.
    deep->children().push_back(orv::XNode::createRoot("Item", "x", nullptr));
    // The pair sits below B, L1 and L2, so the check has to go through all levels and not just the
    // direct children.
    EXPECT_TRUE(root.checkDuplicateNames());

    // Asking for a missing flag also stores the default, as the next line shows.
    EXPECT_FALSE(root.getSetBool("flag", false));
    EXPECT_EQ(root.getString("flag", ""), "false");
    root.setString("flag", "on");
    EXPECT_TRUE(root.getSetBool("flag", false));
    // Neither deep nor the nodes above it up to B have the attribute, so the search climbs to the
    // root. The default comes only when that fails too.
    EXPECT_EQ(deep->getStringBottomUp("flag", "none"), "on");
    EXPECT_EQ(deep->getStringBottomUp("nothing", "none"), "none");
}

TEST(XNode, PrintForms)
{
    XNode n;
    n.setType("T");
    n.setString("a", "1");
    n.setString("p64", QString::fromLatin1(QByteArray("secret").toBase64()));
    n.setText(" text ");
    // The p64 value is printed in its stored form, not decoded, while the text loses its outer
    // blanks.
    EXPECT_EQ(n.toStringForQTreeView(), "T, a='1', p64='c2VjcmV0', {text}");
    EXPECT_TRUE(XNode().toStringForQTreeView() == "XNode");
    // The collector is one static object, so its node has to be set before the text is asked for.
    orv::XNodeInfoCollectorStandard::collectorStandard.setNode(&n);
    EXPECT_EQ(orv::XNodeInfoCollectorStandard::collectorStandard.toString(),
              n.toStringForQTreeView());
    int count = 0;
    // Iterating over a node goes through its children, of which n has none.
    for (const XNode *c : n) {
        (void)c;
        ++count;
    }
    EXPECT_EQ(count, 0);
}

TEST(XNode, HundredThousandLevelsCopyAndDestroy)
{
    std::unique_ptr<XNode> root = deepChain(100000);
    ASSERT_TRUE(orvtest::runWithSmallStack([&] {
        // With false the root itself is left out, so the count equals the depth of the chain.
        EXPECT_EQ(root->sizeRecursive(false), 100000u);
        std::unique_ptr<XNode> copy(root->deepCopy(nullptr));
        EXPECT_EQ(copy->sizeRecursive(false), 100000u);
        EXPECT_FALSE(copy->checkDuplicateNames());
        unsigned int deepest = 0;
        copy->iterateTree([&deepest](XNode *, unsigned int depth) {
            deepest = std::max(deepest, depth);
            return true;
        });
        // The first node below the root has depth 0, so the last of 100000 has 99999.
        EXPECT_EQ(deepest, 99999u);
        EXPECT_EQ(copy->getMD5(true), root->getMD5(true));
        // Both trees are freed while still on the small stack, so the destructor is held to the
        // same limit as the copy and the walks.
        copy.reset();
        root.reset();
    }));
}

TEST(XNode, EveryNodeIsDestroyedBeforeItsParent)
{
    Watched::parentGone = 0;
    Watched::freed().reserve(16); // no allocation while the tree goes
    // The same creator makes the root and all nodes below it, so each of the seven goes through
    // the delete of Watched.
    const CreatorOf<Watched> creator;
    {
        std::unique_ptr<XNode> root(XNode::createRoot("R", QString(), &creator));
        XNode *a = root->createNode("A", QString(), &creator);
        a->createNode("A1", QString(), &creator)->createNode("A11", QString(), &creator);
        a->createNode("A2", QString(), &creator);
        root->createNode("B", QString(), &creator)->createNode("B1", QString(), &creator);
        EXPECT_EQ(root->sizeRecursive(true), 7u);
    }
    // If a node were missing here, the zero below would not speak for the whole tree.
    EXPECT_EQ(Watched::freed().size(), 7u);
    EXPECT_EQ(Watched::parentGone, 0);
}

TEST(XNode, FingerprintOverTextsKeysAndValues)
{
    auto make = [](const QString &childType, const QString &value) {
        auto root = std::make_unique<XNode>();
        root->setString("k", "v");
        XNode *c = root->createNode(childType, QString(), nullptr);
        c->setString("a", value);
        c->setText("t");
        return root;
    };
    const auto base = make("A", "1");
    EXPECT_TRUE(base->getMD5(true).isValid());
    EXPECT_EQ(base->getMD5(true), make("Renamed", "1")->getMD5(true)); // types are not fed in
    EXPECT_NE(base->getMD5(true), make("A", "2")->getMD5(true));
    // Only the child differs, and false leaves children out, so the fingerprints agree.
    EXPECT_EQ(base->getMD5(false), make("A", "2")->getMD5(false));
    // The first child before the second: order matters.
    XNode x;
    x.createNode("c", QString(), nullptr)->setText("a");
    // Without names, siblings of the same type are allowed; a shared name would make this call
    // return null.
    x.createNode("c", QString(), nullptr)->setText("b");
    XNode y;
    y.createNode("c", QString(), nullptr)->setText("b");
    y.createNode("c", QString(), nullptr)->setText("a");
    EXPECT_NE(x.getMD5(true), y.getMD5(true));
}
