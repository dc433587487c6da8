/*
 * Fixes the in-memory rules of XTree, XTreeArray, XVal and XDestructor. Values are kept under a
 * key with their type name, and access with another type yields a default or null. Trees and
 * arrays own what they hold, and their elements point back to them as parent; moves therefore
 * carry contents over while the objects stay where they are. Much of the file covers moves between
 * objects that contain one another, where the source could be destroyed before it is read.
 */
#include "XTreeTestSupport.h"

#include <orv/XByteArray.h>

#include <QSize>

#include <memory>

#include <gtest/gtest.h>

using orv::XDestructor;
using orv::XLink;
using orv::XTree;
using orv::XTreeArray;
using orv::XTypeSet;
using orv::XVal;

namespace {

// Five entries of different kinds are read with the right and the wrong type. Types must match
// exactly: an int is not widened to long long and not taken as bool.
TEST(XTreeModel, TypedAccessChecksTheStoredType)
{
    XTree t;
    t.set<int>(QStringLiteral("n"), 7);
    t.set<QSize>(QStringLiteral("s"), QSize(3, 4));
    t.setString(QStringLiteral("text"), QStringLiteral("hi"));
    t.set<bool>(QStringLiteral("flag"), true);
    t.moveTree(QStringLiteral("sub"), XTree());

    EXPECT_EQ(t.get<int>(QStringLiteral("n"), -1), 7);
    EXPECT_EQ(t.get<QSize>(QStringLiteral("s"), QSize()), QSize(3, 4));
    EXPECT_EQ(t.get<QString>(QStringLiteral("text"), QString()), "hi");
    // Another type under the key answers the default instead of reinterpreting the payload.
    EXPECT_EQ(t.get<long long>(QStringLiteral("n"), -1), -1);
    EXPECT_EQ(t.get<QSize>(QStringLiteral("text"), QSize(1, 1)), QSize(1, 1));
    EXPECT_EQ(t.get<QString>(QStringLiteral("n"), QStringLiteral("d")), "d");
    EXPECT_FALSE(t.get<bool>(QStringLiteral("n"), false));
    EXPECT_EQ(t.get<int>(QStringLiteral("sub"), -2), -2);
    EXPECT_EQ(t.getPointer<QString>(QStringLiteral("n")), nullptr);
    EXPECT_EQ(t.getPointer<XTree>(QStringLiteral("n")), nullptr);
    EXPECT_NE(t.getPointer<XTree>(QStringLiteral("sub")), nullptr);
    bool ok = true;
    // On a type mismatch the reference is to an empty QString and not to the stored int. The flag
    // tells the two cases apart, so check it before writing through the reference.
    EXPECT_EQ(t.getRef<QString>(QStringLiteral("n"), &ok), QString());
    EXPECT_FALSE(ok);
    // With the matching type the reference is to the stored value itself, so the assignment
    // changes the tree from 7 to 9.
    t.getRef<int>(QStringLiteral("n"), &ok) = 9;
    EXPECT_TRUE(ok);
    EXPECT_EQ(t.get<int>(QStringLiteral("n"), 0), 9);

    EXPECT_TRUE(t.isFlag(QStringLiteral("flag"), false));
    // An int is no flag, so the passed default comes back, first true and then false.
    EXPECT_TRUE(t.isFlag(QStringLiteral("n"), true));
    EXPECT_FALSE(t.isFlag(QStringLiteral("n"), false));
}

// Missing keys are asked for through the reading calls, and the count must still be 1 at the end.
// A lookup that inserted an entry would change the saved bytes of a tree that was merely read.
TEST(XTreeModel, LookupsDoNotAddEntries)
{
    XTree t;
    t.set<int>(QStringLiteral("a"), 1);
    const XTree &ro = t;
    bool found = true;
    EXPECT_FALSE(ro.getVal(QStringLiteral("x"), &found).hasPayload());
    EXPECT_FALSE(found);
    // On a tree that is not const, passing the found flag is what keeps this a pure lookup.
    EXPECT_FALSE(t.getVal(QStringLiteral("y"), &found).hasPayload());
    EXPECT_EQ(t.get<int>(QStringLiteral("z"), 5), 5);
    EXPECT_EQ(t.get<QString>(QStringLiteral("z"), QString()), QString());
    EXPECT_FALSE(t.get<bool>(QStringLiteral("z"), false));
    EXPECT_FALSE(t.isFlag(QStringLiteral("z"), false));
    EXPECT_EQ(t.getRef<XTreeArray>(QStringLiteral("z")).size(), 0u);
    EXPECT_EQ(t.get_tree_array(QStringLiteral("z")).size(), 0u);
    EXPECT_TRUE(t.get_XByteArray(QStringLiteral("z")).isEmpty());
    EXPECT_EQ(t.getPointer<XTree>(QStringLiteral("z")), nullptr);
    EXPECT_EQ(t.countChildren(), 1u);
    // The writable lookup without a found flag is a write: it makes the entry.
    t.getVal(QStringLiteral("new")).setValMove(QString("v"));
    EXPECT_EQ(t.get<QString>(QStringLiteral("new"), QString()), "v");
}

TEST(XTreeModel, ReplacingAndMovingTrees)
{
    XTree t;
    XTree sub;
    sub.set<int>(QStringLiteral("x"), 1);
    // The returned pointer is the child inside t. Its content comes from sub, which is left empty.
    XTree *stored = t.moveTree(QStringLiteral("k"), std::move(sub));
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(sub.isEmpty());
    EXPECT_EQ(stored->parent(), &t);
    EXPECT_EQ(stored->get<int>(QStringLiteral("x"), 0), 1);
    // Replacing the entry ends the subtree, so the pointer stored must not be used from here on.
    t.set<int>(QStringLiteral("k"), 5);
    EXPECT_EQ(t.getVal(QStringLiteral("k")).getCategory(), orv::SIMPLE);
    EXPECT_EQ(t.get<int>(QStringLiteral("k"), 0), 5);

    XTree a, b;
    a.set<int>(QStringLiteral("from-a"), 1);
    b.set<int>(QStringLiteral("from-b"), 2);
    b.setFilename(QStringLiteral("b.bin"));
    // Move assignment exchanges the contents, so b now holds what a had. Code that reuses a
    // moved-from tree must not expect it to be empty, as it is after move construction below.
    a = std::move(b);
    EXPECT_TRUE(a.containsKey(QStringLiteral("from-b")));
    EXPECT_TRUE(b.containsKey(QStringLiteral("from-a")));
    EXPECT_EQ(a.getFilename(), "b.bin");
    XTree c(std::move(a));
    EXPECT_TRUE(a.isEmpty());
    EXPECT_TRUE(a.getFilename().isEmpty());
    EXPECT_EQ(c.countChildren(), 1u);
    // The result says whether there was something to remove, so the second call gives false.
    EXPECT_TRUE(c.erase(QStringLiteral("from-b")));
    EXPECT_FALSE(c.erase(QStringLiteral("from-b")));
    EXPECT_EQ(XTree().countChildren(), 0u);
}

TEST(XTreeModel, MovesKeepEveryObjectWhereItLives)
{
    // A subtree moved out is a root of its own: the tree it left may go first.
    auto holder = std::make_unique<XTree>();
    XTree inner;
    inner.set<int>(QStringLiteral("x"), 1);
    XTree *sub = holder->moveTree(QStringLiteral("sub"), std::move(inner));
    // The content leaves, but the object sub remains as a child of holder. The new tree must keep
    // no pointer to its former parent, as holder is destroyed three lines later.
    XTree out(std::move(*sub));
    EXPECT_TRUE(out.isRoot());
    EXPECT_EQ(sub->parent(), holder.get());
    holder.reset();
    EXPECT_TRUE(out.path().isEmpty());
    EXPECT_EQ(out.get<int>(QStringLiteral("x"), 0), 1);

    // Swapping the contents of subtrees of two trees leaves each subtree in its tree.
    XTree p1, p2;
    p1.moveTree(QStringLiteral("c"), XTree())->set<int>(QStringLiteral("n"), 1);
    p2.moveTree(QStringLiteral("c"), XTree())->set<int>(QStringLiteral("n"), 2);
    // std::swap works through a temporary and three moves. Contents change places while parents do
    // not: p1's child now holds 2 and still belongs to p1.
    std::swap(*p1.getTree(QStringLiteral("c")), *p2.getTree(QStringLiteral("c")));
    EXPECT_EQ(p1.getTree(QStringLiteral("c"))->parent(), &p1);
    EXPECT_EQ(p1.getTree(QStringLiteral("c"))->get<int>(QStringLiteral("n"), 0), 2);
    EXPECT_EQ(p2.getTree(QStringLiteral("c"))->path(), "/c");

    // A tree replaced by one of its own subtrees.
    XTree t;
    XTree a;
    a.set<int>(QStringLiteral("keep"), 7);
    a.moveTree(QStringLiteral("deep"), XTree())
        ->setString(QStringLiteral("s"), QStringLiteral("v"));
    t.moveTree(QStringLiteral("a"), std::move(a));
    t.set<int>(QStringLiteral("old"), 1);
    // The source lives inside the target. Its content must be taken out before the old entries of
    // t are destroyed, or the move would read freed memory.
    t = std::move(*t.getTree(QStringLiteral("a")));
    EXPECT_TRUE(t.isRoot());
    EXPECT_FALSE(t.containsKey(QStringLiteral("old")));
    EXPECT_EQ(t.get<int>(QStringLiteral("keep"), 0), 7);
    XTree *deep = t.getTree(QStringLiteral("deep"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->path(), "/deep");
    // A tree cannot take in a tree above it.
    *deep = std::move(t);
    EXPECT_EQ(deep->get<QString>(QStringLiteral("s"), QString()), "v");
    EXPECT_EQ(deep->moveTree(QStringLiteral("loop"), std::move(t)), nullptr);
    EXPECT_EQ(t.getTree(QStringLiteral("deep")), deep);
    EXPECT_FALSE(deep->containsKey(QStringLiteral("loop")));

    // A value replaced by a value inside its own payload.
    XVal &k = t.getVal(QStringLiteral("deep"));
    // The string lies in the tree that k is about to drop, so it has to be saved first. The
    // pointer deep is invalid after this line.
    k = std::move(k.treePayload()->getVal(QStringLiteral("s")));
    EXPECT_EQ(t.get<QString>(QStringLiteral("deep"), QString()), "v");
    // Here the source is the very payload being replaced, and the text must survive that too.
    k.setValMove(std::move(*k.payloadAs<QString>()));
    EXPECT_EQ(t.get<QString>(QStringLiteral("deep"), QString()), "v");

    // An array replaced by an array inside one of its element trees.
    XTreeArray list;
    list.createArray<XTree>(1);
    XTreeArray ints;
    ints.createArray<int>(2);
    list.tree_pointers()[0]->setArray(QStringLiteral("ints"), std::move(ints));
    t.setArray(QStringLiteral("list"), std::move(list));
    XTreeArray &outer = t.getRef<XTreeArray>(QStringLiteral("list"));
    // The same rule for arrays: the two ints sit in an element tree of outer, which goes away with
    // the old content.
    outer = std::move(outer.tree_pointers()[0]->getRef<XTreeArray>(QStringLiteral("ints")));
    EXPECT_EQ(outer.type(), XTypeSet::str_int32);
    EXPECT_EQ(outer.size(), 2u);
}

TEST(XTreeModel, Arrays)
{
    struct Row
    {
        bool trees;
        unsigned long long n;
        unsigned char category;
    };
    // An empty array has category SIMPLE whatever its element type; TREE and LINK appear once
    // there are elements.
    for (const Row &r : {Row {true, 0, orv::SIMPLE}, Row {true, 2, orv::TREE},
                         Row {false, 0, orv::SIMPLE}, Row {false, 2, orv::LINK}}) {
        SCOPED_TRACE(testing::Message() << r.trees << r.n);
        XTreeArray a;
        if (r.trees)
            a.createArray<XTree>(r.n);
        else
            a.createArray<XLink>(r.n);
        EXPECT_EQ(a.category(), r.category);
        EXPECT_EQ(a.size(), r.n);
        // The elements' parent is the array and not the tree that may hold the array.
        for (unsigned long long i = 0; i < r.n; ++i)
            EXPECT_EQ(r.trees ? a.getPointerAt<XTree>(i)->parent()
                              : a.getPointerAt<XLink>(i)->parent(),
                      &a);
    }
    XTreeArray links;
    links.createArray<XLink>(2);
    // Valid indexes are 0 and 1, so 2 answers null. Asking for the wrong element type, as with
    // bytes below, does so too.
    EXPECT_EQ(links.getPointerAt<XLink>(2), nullptr);
    XTreeArray bytes;
    bytes.createArray<char>(3);
    EXPECT_EQ(bytes.getPointerAt<XTree>(0), nullptr);
    XTreeArray moved(std::move(links));
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(links.size(), 0u);
    // The elements must be pointed at their new array by the move; otherwise their parent would
    // still be links.
    EXPECT_EQ(moved.getPointerAt<XLink>(1)->parent(), &moved);

    XTree t;
    t.set_XByteArray(QStringLiteral("none"), orv::XByteArray());
    // An empty byte array is still stored, as an int8 array of size 0. That keeps it distinct from
    // a missing key, although the byte array read back is empty in both cases.
    EXPECT_EQ(t.get_tree_array(QStringLiteral("none")).type(), XTypeSet::str_int8);
    EXPECT_EQ(t.get_tree_array(QStringLiteral("none")).size(), 0u);
    EXPECT_TRUE(t.get_XByteArray(QStringLiteral("none")).isEmpty());
    t.set_XByteArray(QStringLiteral("b"), orv::XByteArray(QByteArray("abc")));
    EXPECT_EQ(QByteArray(t.get_XByteArray(QStringLiteral("b"))), "abc");
    EXPECT_EQ(t.get_tree_array(QStringLiteral("b")).parent(), &t);
    t.set<int>(QStringLiteral("i"), 1);
    // An entry that is no array reads as an empty one.
    EXPECT_EQ(t.get_tree_array(QStringLiteral("i")).size(), 0u);
}

TEST(XTreeModel, OwnersDestroyOnce)
{
    // Static because a local class cannot use the function's automatic variables. It is set to 0
    // below so that a repeated run starts afresh.
    static int destroyed = 0;
    struct Counted
    {
        ~Counted() { ++destroyed; }
    };
    destroyed = 0;
    XDestructor *d = XDestructor::create(new Counted, false);
    d->kill();
    // The first kill destroys the object; the second one and the delete must do nothing more to
    // it, so the count stays 1.
    d->kill();
    EXPECT_EQ(destroyed, 1);
    delete d;
    Counted *kept = new Counted;
    XDestructor *e = XDestructor::create(kept, false);
    // setNull gives up the object without destroying it, so kept belongs to the test again and is
    // deleted there.
    e->setNull();
    delete e;
    EXPECT_EQ(destroyed, 1);
    delete kept;

    XVal v;
    v.setValMove(QString("x"));
    XVal w(std::move(v));
    // Move construction leaves the source with neither payload nor type name.
    EXPECT_FALSE(v.hasPayload());
    EXPECT_TRUE(v.getType().isEmpty());
    EXPECT_EQ(w.getType(), "QString");
    XVal u;
    u.setObject<int>(3);
    u = std::move(w);
    EXPECT_EQ(u.getType(), "QString");
    EXPECT_EQ(w.getType(), "int32"); // the move exchanges type names
    // Although w now carries the name int32, it has no payload: a type name alone does not prove
    // that there is a value.
    EXPECT_FALSE(w.hasPayload());
}

TEST(XTreeModel, TypeSetAndCategories)
{
    const XTypeSet set;
    const char *simple[] = {"bool",     "int8",     "uint8",   "int16",   "uint16",  "int32",
                            "uint32",   "int64",    "uint64",  "float",   "double",  "Vector2",
                            "Vector3",  "Vector4",  "Matrix2", "Matrix3", "Matrix4", "QString",
                            "QPoint",   "QPointF",  "QSize",   "QSizeF",  "QRect",   "QRectF",
                            "QMargins", "QMarginsF"};
    for (const char *name : simple)
        EXPECT_TRUE(set.isTypeSimple(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(set.isTypeTree("XTree"));
    EXPECT_TRUE(set.isTypeArray("XTreeArray"));
    // XLink is recognised as a link type without being a member of the set, so contains() is not a
    // test for every storable type.
    EXPECT_FALSE(set.contains("XLink"));
    EXPECT_TRUE(set.isTypeLink("XLink"));
    // Names are the fixed-width ones: "char" is unknown while "int8" is in the list, and int is
    // stored as "int32".
    EXPECT_FALSE(set.contains("char"));
    // 0 and 5 lie just outside the named categories and must give a text instead of reading past a
    // table.
    EXPECT_EQ(XVal::categoryToString(0), "UNKNOWN-CATEGORY");
    EXPECT_EQ(XVal::categoryToString(5), "UNKNOWN-CATEGORY");
    EXPECT_EQ(XVal::categoryToString(3), "ARRAY");
    EXPECT_EQ(orv::xTypeName<bool>(), "bool");
    EXPECT_EQ(orv::xTypeName<int>(), "int32");
}

} // namespace
