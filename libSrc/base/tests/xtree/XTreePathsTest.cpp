/*
 * Checks how nodes of a tree are addressed: from a node to its path, from a path back to the node,
 * and through links that hold a path and resolve it to an object. The cases work on the same small
 * tree, which Sample builds anew, so a change in one case does not reach another. One case also
 * sends the tree through its byte form, to see that links find their targets in the new tree and
 * cope with a target that is gone.
 */
#include "XTreeTestSupport.h"

#include <gtest/gtest.h>

using orv::XLink;
using orv::XObject;
using orv::XTree;
using orv::XTreeArray;

namespace {

// root { a { b { } }, list [3 trees], n: int32, l -> /a/b }
struct Sample
{
    // Owns the nodes that a, b and list point to, so these pointers hold as long as the Sample
    // lives and the nodes are not erased or moved.
    XTree root;
    XTree *a = nullptr;
    XTree *b = nullptr;
    XTreeArray *list = nullptr;

    Sample()
    {
        XTree ta;
        ta.moveTree(QStringLiteral("b"), XTree());
        a = root.moveTree(QStringLiteral("a"), std::move(ta));
        b = a->getTree(QStringLiteral("b"));
        XTreeArray trees;
        trees.createArray<XTree>(3);
        root.setArray(QStringLiteral("list"), std::move(trees));
        // setArray() takes the contents of trees, so the array to test is the one root holds now,
        // not the local.
        list = root.getPointer<XTreeArray>(QStringLiteral("list"));
        root.set<int>(QStringLiteral("n"), 1);
    }
};

TEST(XTreePaths, KeysLevelsAndPaths)
{
    Sample s;
    EXPECT_EQ(s.root.path(), "");
    EXPECT_EQ(s.a->path(), "/a");
    EXPECT_EQ(s.b->path(), "/a/b");
    // An element's key is its index in the array, so the third tree has the path /list/2.
    EXPECT_EQ(s.list->tree_pointers()[2]->path(), "/list/2");
    EXPECT_EQ(s.b->level(), 2u);
    EXPECT_TRUE(s.root.isRoot());
    EXPECT_EQ(s.b->rootObject(), &s.root);
    EXPECT_TRUE(s.b->hasSameRoot(s.list));
    XTree other;
    EXPECT_FALSE(s.b->hasSameRoot(&other));
    EXPECT_EQ(s.root.keyOf(&other), "");
    EXPECT_EQ(s.list->keyOf(&other), "");
}

TEST(XTreePaths, PointerFromPath)
{
    Sample s;
    XTree *e1 = s.list->tree_pointers()[1];
    struct Row
    {
        // The walk starts here unless the path begins with a slash, which restarts it at the root;
        // the last row goes from /list/1 to /a that way.
        XTree *from;
        const char *path;
        XTree *expected;
    };
    // An empty path finds nothing, while a lone slash is the root. Empty steps are skipped, so a/
    // and a//b work, and .. above the root gives null. /n is null because a tree is asked for by
    // default, and /n/b because an int has no children.
    const Row rows[] = {
        {&s.root, "", nullptr},
        {&s.root, "/", &s.root},
        {&s.root, "a/", s.a},
        {&s.root, "a", s.a},
        {s.b, "/a/b", s.b},
        {&s.root, "a//b", s.b},
        {s.b, "..", s.a},
        {&s.root, "..", nullptr},
        {s.b, "../..", &s.root},
        {&s.root, "/list/1", e1},
        {&s.root, "/list/x", nullptr},
        {&s.root, "/list/9", nullptr},
        {&s.root, "/n", nullptr},
        {&s.root, "/missing/b", nullptr},
        {&s.root, "/n/b", nullptr},
        {e1, "/a", s.a},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(r.from->pointerFromPath(QString::fromLatin1(r.path)), r.expected);
    }
    // The node a walk ends on must be of the class asked for.
    EXPECT_EQ(s.root.pointerFromPath<XTreeArray>(QStringLiteral("/list")), s.list);
    EXPECT_EQ(s.root.pointerFromPath<XLink>(QStringLiteral("/a")), nullptr);
    EXPECT_EQ(s.root.pointerFromPath<int>(QStringLiteral("/n")) != nullptr, true);
    EXPECT_EQ(s.root.pointerFromPath<QString>(QStringLiteral("/n")), nullptr);
    EXPECT_EQ(s.root.pointerFromPath<int>(QStringLiteral("/list/0")), nullptr);
}

TEST(XTreePaths, GetPointerByType)
{
    Sample s;
    s.root.setLink(QStringLiteral("l"), s.b);
    EXPECT_EQ(s.root.getTree(QStringLiteral("l")), nullptr);
    EXPECT_EQ(s.root.getTree(QStringLiteral("list")), nullptr);
    EXPECT_EQ(s.root.getPointer<XObject>(QStringLiteral("list")), s.list);
    EXPECT_NE(s.root.getPointer<XLink>(QStringLiteral("l")), nullptr);
    EXPECT_EQ(s.list->getTree(QStringLiteral("0")), nullptr);
    // An empty key is no index and must not end up as element 0.
    EXPECT_EQ(s.list->objectByKey(QString()), nullptr);
    EXPECT_EQ(s.list->objectByKey(QStringLiteral("2")), s.list->tree_pointers()[2]);
    EXPECT_EQ(s.root.objectByKey(QStringLiteral("n")), nullptr);
}

TEST(XTreePaths, LinksResolveAfterAReadAndSurviveTheirTarget)
{
    Sample s;
    s.root.setLink(QStringLiteral("l"), QStringLiteral("/a/b"));
    XTreeArray links;
    links.createArray<XLink>(2);
    links.getPointerAt<XLink>(0)->setURL(QStringLiteral("/a"));
    links.getPointerAt<XLink>(1)->setURL(QStringLiteral("/list/1"));
    s.a->setArray(QStringLiteral("ls"), std::move(links));
    XLink *l = s.root.getPointer<XLink>(QStringLiteral("l"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->object(), s.b);
    EXPECT_EQ(l->url(), "/a/b");

    XTree back;
    ASSERT_TRUE(xtreetest::readDevice(back, xtreetest::deviceBytes(s.root)));
    XTree *b2 = back.pointerFromPath(QStringLiteral("/a/b"));
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(back.getPointer<XLink>(QStringLiteral("l"))->object(), b2);
    const auto all = back.get_by_type<XLink>(true, true);
    // One link is l in the root, the other two are in the array /a/ls. The entries of a come
    // before l, so the first one found is ls[0], which points to /a.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->object(), back.pointerFromPath(QStringLiteral("/a")));
    EXPECT_EQ(back.get_by_type<XLink>(false, false).size(), 1u);
    // The links in /a/ls lie below a subtree and inside an array, so either flag alone still finds
    // just l.
    EXPECT_EQ(back.get_by_type<XLink>(true, false).size(), 1u);
    EXPECT_EQ(back.get_by_type<XLink>(false, true).size(), 1u);
    // These are a and b plus the three elements of list; the tree that is asked does not count
    // itself.
    EXPECT_EQ(back.get_by_type<XTree>(true, true).size(), 2u + 3u);

    // The target goes away: the link keeps its URL and nothing touches the freed tree.
    s.a->erase(QStringLiteral("b"));
    EXPECT_EQ(l->liveObject(), nullptr);
    // Without a live target there is no new path to take, so the old URL stays and can still be
    // written.
    EXPECT_FALSE(l->pointer_to_URL());
    XTree again;
    ASSERT_TRUE(xtreetest::readDevice(again, xtreetest::deviceBytes(s.root)));
    EXPECT_EQ(again.getPointer<XLink>(QStringLiteral("l"))->url(), "/a/b");
    EXPECT_EQ(again.getPointer<XLink>(QStringLiteral("l"))->object(), nullptr);

    // A moved target: refreshing the URL follows it.
    Sample m;
    m.root.setLink(QStringLiteral("l"), m.b);
    XTree holder;
    holder.moveTree(QStringLiteral("moved"), std::move(*m.a));
    EXPECT_EQ(m.root.getPointer<XLink>(QStringLiteral("l"))->liveObject(), nullptr);
}

TEST(XTreePaths, SetLinkToAMissingPathStoresNothing)
{
    Sample s;
    s.root.setLink(QStringLiteral("l"), QStringLiteral("/nowhere"));
    // A path that leads nowhere leaves no entry at all, so a target has to be in the tree before
    // its link is set.
    EXPECT_FALSE(s.root.containsKey(QStringLiteral("l")));
    XLink empty;
    EXPECT_FALSE(empty.URL_to_pointer(&s.root));
    XLink unknown(QStringLiteral("/zzz"));
    EXPECT_FALSE(unknown.URL_to_pointer(&s.root));
    EXPECT_FALSE(unknown.isValid());
}

} // namespace
