/*
 * Checks the integer geometry types GRect, GPoint, GLine, GDimension and GThickness: edge rules,
 * combining, edge setters, the not-defined marker and the text forms. Expected rectangles go
 * through one helper that compares position and size. Many cases fix behaviour that callers depend
 * on but might not expect, such as intersects depending on which rectangle is asked and a disjoint
 * intersection returning a negative size.
 */
#include <orv/GRect.h>

#include <gtest/gtest.h>

using orv::GDimension;
using orv::GLine;
using orv::GPoint;
using orv::GRect;
using orv::GThickness;

namespace {

// Compares field by field, so a failure names the differing field. The long long parameters let a
// caller expect sizes past 32 bits, such as (1LL << 40) - 1.
void expectRect(const GRect &r, long long x, long long y, long long w, long long h)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

TEST(GRect, PointTests)
{
    const GRect r(10, 20, 30, 40);
    // The right edge is x + width = 10 + 30 = 40. containsPoint counts that edge as inside, while
    // containsPointExclude starts one unit in, at (11, 21).
    EXPECT_EQ(r.right(), 40);
    EXPECT_EQ(r.bottom(), 60);
    EXPECT_TRUE(r.containsPoint(40LL, 60LL));
    EXPECT_FALSE(r.containsPointExclude(40LL, 60LL));
    EXPECT_TRUE(r.containsPointExclude(11LL, 21LL));
    EXPECT_FALSE(r.containsPoint(41LL, 60LL));
    EXPECT_TRUE(r.containsPoint(GPoint(10, 20)));
    // Float and double coordinates are cut towards zero first.
    const GRect s(0, 0, 10, 10);
    // -0.5 becomes 0 and is inside, while -1.5 becomes -1 and is outside. In the same way 10.9
    // becomes 10 and still lies on the edge.
    EXPECT_TRUE(s.containsPoint(-0.5f, 0.0f));
    EXPECT_FALSE(s.containsPoint(-1.5, 0.0));
    EXPECT_TRUE(s.containsPoint(10.9, 10.9));
    // 1e30 does not fit a 64-bit integer, yet the answer must still be outside.
    EXPECT_FALSE(s.containsPoint(1e30, 1.0));
    EXPECT_TRUE(s.containsLineHorz(10));
    EXPECT_FALSE(s.containsLineHorz(11));
}

TEST(GRect, RectangleTests)
{
    const GRect outer(0, 0, 100, 100);
    const GRect inner(10, 10, 20, 20);
    EXPECT_TRUE(outer.containsRect(inner));
    EXPECT_TRUE(outer.containsRect(outer));
    EXPECT_FALSE(outer.containsRectExclude(outer));
    EXPECT_TRUE(outer.containsRectExclude(inner));
    struct Row
    {
        // a is the rectangle asked and b the argument. The order matters, because swapping the two
        // can change the answer.
        GRect a, b;
        bool intersects, intersectsExclude;
    };
    const Row rows[] = {
        {outer, inner, true, true},
        {inner, outer, false, false}, // only the other one's corners count
        {GRect(0, 10, 30, 10), GRect(10, 0, 10, 30), false, false}, // a plus sign
        {GRect(0, 0, 10, 10), GRect(10, 10, 5, 5), true, false}, // corners touch
        {GRect(0, 0, 10, 10), GRect(20, 0, 5, 5), false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.a.toString().toStdString() + " " + r.b.toString().toStdString());
        EXPECT_EQ(r.a.intersects(r.b), r.intersects);
        EXPECT_EQ(r.a.intersectsExclude(r.b), r.intersectsExclude);
    }
    EXPECT_TRUE(GRect(0, 0, 1, 1).isNormal());
    EXPECT_FALSE(GRect(0, 0, 0, 1).isNormal());
    // A negative position is enough to fail isNormal, even with a positive size.
    EXPECT_FALSE(GRect(-1, 0, 5, 1).isNormal());
}

TEST(GRect, Combinations)
{
    // Disjoint input gives no special marker: the left edge is max(0, 20) = 20 and the right edge
    // min(10, 25) = 10, so the width is -10. Callers have to look at the sign.
    expectRect(GRect::getIntersectedRect(GRect(0, 0, 10, 10), GRect(20, 0, 5, 5)), 20, 0, -10, 5);
    GRect out;
    GRect::getIntersectedRect(out, GRect(0, 0, 10, 10), GRect(5, 5, 10, 10));
    expectRect(out, 5, 5, 5, 5);
    const GRect b(3, 4, 5, 6);
    // INVALID is neutral in a union on either side, so a union over many rectangles can start from
    // it.
    EXPECT_EQ(GRect::getUnionRect(GRect::INVALID, b), b);
    EXPECT_EQ(GRect::getUnionRect(b, GRect::INVALID), b);
    expectRect(GRect::getUnionRect(GRect(0, 0, 10, 10), GRect(5, 5, 10, 10)), 0, 0, 15, 15);
    // Beyond 32 bits the sizes stay exact.
    expectRect(GRect::getIntersectedRect(GRect(0, 0, 1LL << 40, 10), GRect(1, 0, 1LL << 40, 10)), 1,
               0, (1LL << 40) - 1, 10);
}

TEST(GRect, EdgeWriters)
{
    // An edge set beyond the opposite one swaps roles with it: 4 becomes the new x and the old x
    // of 10 the right edge, so the width is 6 and never negative here.
    expectRect(GRect(10, 10, 5, 5).setRight(4), 4, 10, 6, 5);
    expectRect(GRect(10, 10, 5, 5).setRight(20), 10, 10, 10, 5);
    expectRect(GRect(10, 10, 5, 5).setBottom(2), 10, 2, 5, 8);
    // Both sides move by the amount, so a width of 5 becomes 5 - 2 = 3; a negative amount grows
    // the rectangle.
    expectRect(GRect(10, 10, 5, 5).shrink(1), 11, 11, 3, 3);
    expectRect(GRect(10, 10, 5, 5).shrink(-1), 9, 9, 7, 7);
    const GPoint m = GRect(0, 0, 5, 7).getMiddle();
    EXPECT_EQ(m.x, 2);
    EXPECT_EQ(m.y, 3);
    // Halving cuts towards zero, so -5 gives -2; an arithmetic shift would give -3.
    EXPECT_EQ(GRect(0, 0, -5, 0).getMiddle().x, -2);
    GRect child(0, 0, 4, 2);
    // Only the position of child changes: x = 10 + (10 - 4) / 2 = 13 and y = 10 + (10 - 2) / 2 =
    // 14.
    GRect(10, 10, 10, 10).setRect2Middle(child);
    expectRect(child, 13, 14, 4, 2);
}

TEST(GRect, NotDefinedMarker)
{
    // The marker is the 32-bit minimum, held here in 64 bits. In a point, one marked coordinate
    // ends validity but does not make it not defined; in the rectangle and line below, one marked
    // field is enough for that.
    const long long nd = -2147483648LL;
    const GPoint half(nd, 0);
    EXPECT_FALSE(half.isValid());
    EXPECT_FALSE(half.isNotDefined());
    EXPECT_TRUE(GPoint::getNotdefined().isNotDefined());
    const GRect r(0, nd, 1, 1);
    EXPECT_FALSE(r.isValid());
    EXPECT_TRUE(r.isNotDefined());
    GLine l;
    EXPECT_TRUE(l.isValid());
    l.p2.y = nd;
    EXPECT_TRUE(l.isNotDefined());
    GThickness t;
    t.setNotDefined();
    EXPECT_TRUE(t.isNotDefined());
    EXPECT_TRUE(GDimension::INVALID.isNotDefined());
    EXPECT_TRUE(GPoint(0, 0).isInTheNearOf(GPoint(0, 0), 0));
    EXPECT_FALSE(GPoint(0, 0).isInTheNearOf(GPoint(1, 0), 0));
    // Nearness is measured for each axis alone: the straight distance to (-3, 3) is about 4.24,
    // yet a range of 3 accepts it.
    EXPECT_TRUE(GPoint(0, 0).isInTheNearOf(GPoint(-3, 3), 3));
}

TEST(GRect, TextForms)
{
    EXPECT_EQ(GPoint(1500, -3).toString(), "(1.500, -3)");
    EXPECT_EQ(GDimension(640, 480).toString(), "(640, 480)");
    EXPECT_EQ(GRect(1234567, 0, -1000, 5).toString(), "(1.234.567, 0, -1.000, 5)");
    EXPECT_EQ(GThickness(1, 2, 3, 4).toString(), "(top:1, left:2, bottom:3, right:4)");
    // A single value sets all four sides, so the width is left + right = 7 + 7.
    EXPECT_EQ(GThickness(7).getWidth(), 14);
    EXPECT_TRUE(GThickness().isZero());
}

TEST(GRect, ReadsPlainNumberLists)
{
    struct Row
    {
        const char *text;
        bool defined;
        long long x, y;
    };
    // Commas, blanks and tabs separate numbers, and a run of them counts as one separator. The
    // count must match exactly, but a part that is not a number still counts and reads as 0, which
    // is why "(12, 7)" gives (0, 0).
    const Row rows[] = {
        {"12, -7", true, 12, -7},    {"12 -7", true, 12, -7},  {"12,,-7", true, 12, -7},
        {"\t12\t-7 ", true, 12, -7}, {"12", false, 0, 0},      {"a, 5", true, 0, 5},
        {"(12, 7)", true, 0, 0},     {"1, 2, 3", false, 0, 0}, {"", false, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const GPoint p = GPoint::fromString(r.text);
        EXPECT_EQ(p.isNotDefined(), !r.defined);
        // Rows marked as not defined carry filler zeros in x and y, so those are not compared.
        if (r.defined) {
            EXPECT_EQ(p.x, r.x);
            EXPECT_EQ(p.y, r.y);
        }
    }
    EXPECT_TRUE(GRect::fromString("1 2 3").isNotDefined());
    expectRect(GRect::fromString("1,2,3,4"), 1, 2, 3, 4);
    // The order is top, left, bottom, right, the same as in toString.
    const GThickness t = GThickness::fromString("1 2 3 4");
    EXPECT_EQ(t.top, 1);
    EXPECT_EQ(t.left, 2);
    EXPECT_EQ(t.bottom, 3);
    EXPECT_EQ(t.right, 4);
    EXPECT_TRUE(GLine::fromString("1 2 3").isNotDefined());
    EXPECT_EQ(GLine::fromString("1 2 3 4").p2.y, 4);
    EXPECT_TRUE(GDimension::fromString("5,6").equals(GDimension(5, 6)));
}

} // namespace
