/*
 * Tests the polygon helpers of GeoAlgo2D, the point iterator and the ear-by-ear output of
 * Triangulate on small shapes that can be checked by hand. The same square goes through every form
 * of the point-in-polygon test, so the vector, array, iterator and integer forms must agree on
 * edges as well. The mesh cases compare summed signed triangle areas with the area of the contour,
 * which catches gaps, overlaps and wrong winding together.
 */
#include <orv/GeoAlgo2D.h>

#include <gtest/gtest.h>

using orv::GeoAlgo2D;
using orv::GLine;
using orv::GPoint;
using orv::GRect;
using orv::PointIteratorByArray;
using orv::Triangulate;
using orv::Vector2;

namespace {

// The corners run in the order that Triangulate::getArea counts as positive. The contour is not
// closed by repeating the first point.
const std::vector<Vector2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(GeoAlgo2D, Bounds)
{
    // Without points the bounds never narrow: a low of 2^31 and a high of -2^31 give the size
    // -4294967296. The array form below answers empty input differently, with a 1 by 1 rectangle.
    EXPECT_EQ(GeoAlgo2D::calculateBounds(std::vector<Vector2>()),
              GRect(2147483648LL, 2147483648LL, -4294967296LL, -4294967296LL));
    EXPECT_EQ(GeoAlgo2D::calculateBounds(nullptr, nullptr, 0), GRect(2147483647, 2147483647, 1, 1));
    // Corners are cut towards zero, so 1.5 becomes 1 and -2.5 becomes -2. The size is then 4 - 1 =
    // 3 by 3 - (-2) = 5.
    EXPECT_EQ(GeoAlgo2D::calculateBounds({{1.5f, -2.5f}, {4.9f, 3}}), GRect(1, -2, 3, 5));
    int xs[] = {3, -1, 7};
    int ys[] = {2, 5, 0};
    EXPECT_EQ(GeoAlgo2D::calculateBounds(xs, ys, 3), GRect(-1, 0, 8, 5));
    std::vector<Vector2> pts = square;
    PointIteratorByArray it(&pts);
    it.nextPoint(); // the iterator form starts where the iterator stands
    EXPECT_EQ(GeoAlgo2D::calculateBounds(it), GRect(0, 0, 10, 10));
}

TEST(GeoAlgo2D, PointInPolygonAllForms)
{
    struct Row
    {
        float x, y;
        bool inside;
    };
    // Edges are half open: points at x = 0 or y = 0 are inside, those at x = 10 or y = 10 outside.
    // Two squares sharing an edge thus do not both claim a point on it.
    const Row rows[] = {
        {5, 5, true},   {0, 5, true},      {10, 5, false}, {5, 0, true},
        {5, 10, false}, {10.5f, 5, false}, {11, 5, false}, {-1, 5, false},
    };
    int xs[] = {0, 10, 10, 0};
    int ys[] = {0, 0, 10, 10};
    std::vector<Vector2> pts = square;
    std::vector<GPoint> gpts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        EXPECT_EQ(GeoAlgo2D::contains(Vector2(r.x, r.y), square), r.inside);
        EXPECT_EQ(GeoAlgo2D::contains(r.x, r.y, xs, ys, 4), r.inside);
        // Built anew for each row, so every test starts at the first corner.
        PointIteratorByArray it(&pts);
        EXPECT_EQ(GeoAlgo2D::contains(Vector2(r.x, r.y), it), r.inside);
        // GPoint holds whole numbers, so the row with 10.5 is skipped here; cutting it to 10 would
        // test a different point.
        if (float(long(r.x)) == r.x) {
            EXPECT_EQ(GeoAlgo2D::inside(GPoint(long(r.x), long(r.y)), gpts), r.inside ? 1 : 0);
            EXPECT_EQ(GeoAlgo2D::inside(GPoint(long(r.x), long(r.y)), gpts.data(), 4),
                      r.inside ? 1 : 0);
        }
    }
    // A concave polygon: the notch is outside.
    const std::vector<Vector2> u = {{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}};
    // The notch spans x from 3 to 6 and y from 3 to 9. The next two points lie in the left arm and
    // in the base below the notch.
    EXPECT_FALSE(GeoAlgo2D::contains(Vector2(4.5f, 6), u));
    EXPECT_TRUE(GeoAlgo2D::contains(Vector2(1.5f, 6), u));
    EXPECT_TRUE(GeoAlgo2D::contains(Vector2(4.5f, 1.5f), u));
    // Fewer than three points contain nothing.
    const std::vector<Vector2> two = {{0, 0}, {10, 10}};
    EXPECT_FALSE(GeoAlgo2D::contains(Vector2(5, 5), two));
    EXPECT_FALSE(GeoAlgo2D::contains(5.0, 5.0, xs, ys, 2));
    EXPECT_EQ(GeoAlgo2D::inside(GPoint(5, 5), gpts.data(), 2), 0);
}

TEST(GeoAlgo2D, OrientationCrossingAndTheta)
{
    // Points on one line are told apart by position: 1 if the third lies beyond the second, 0 if
    // it lies between the first two, and -1 if the first lies between the others. Off the line,
    // the sign gives the turn.
    EXPECT_EQ(GeoAlgo2D::ccw({0, 0}, {1, 0}, {2, 0}), 1);
    EXPECT_EQ(GeoAlgo2D::ccw({0, 0}, {2, 0}, {1, 0}), 0);
    EXPECT_EQ(GeoAlgo2D::ccw({1, 0}, {0, 0}, {2, 0}), -1);
    EXPECT_EQ(GeoAlgo2D::ccw({0, 0}, {1, 0}, {1, 1}), 1);
    EXPECT_EQ(GeoAlgo2D::ccw({0, 0}, {1, 0}, {1, -1}), -1);
    // Sharing just the end point (5, 5) counts as an intersection.
    EXPECT_TRUE(GeoAlgo2D::intersect(GLine(0, 0, 5, 5), GLine(5, 5, 9, 0)));
    EXPECT_TRUE(GeoAlgo2D::intersect(GLine(0, 0, 4, 4), GLine(0, 4, 4, 0)));
    EXPECT_FALSE(GeoAlgo2D::intersect(GLine(0, 0, 4, 0), GLine(0, 1, 4, 1)));
    struct Row
    {
        GPoint to;
        float degrees;
    };
    // Angles run from 0 up towards 360, from positive x towards positive y, so (0, -1) gives 270
    // and not -90. Identical points give 0.
    for (const Row &r : {Row {{0, 0}, 0}, Row {{1, 1}, 45}, Row {{-1, 0}, 180}, Row {{0, -1}, 270},
                         Row {{0, 1}, 90}, Row {{5, 0}, 0}}) {
        SCOPED_TRACE(r.degrees);
        EXPECT_FLOAT_EQ(GeoAlgo2D::theta(GPoint(0, 0), r.to), r.degrees);
    }
}

TEST(GeoAlgo2D, BasePoint)
{
    // The foot (15, 0) lies past the segment end at x = 10. With the last argument false the line
    // counts as endless; with true such a foot is returned as not defined.
    EXPECT_EQ(GeoAlgo2D::getBasePoint({0, 0}, {10, 0}, {15, 5}, false), Vector2(15, 0));
    EXPECT_TRUE(GeoAlgo2D::getBasePoint({0, 0}, {10, 0}, {15, 5}, true).isNotDefined());
    EXPECT_EQ(GeoAlgo2D::getBasePoint({0, 0}, {10, 0}, {5, 5}, true), Vector2(5, 0));
    EXPECT_EQ(GeoAlgo2D::getBasePoint({0, 0}, {10, 0}, {5, 5}, false), Vector2(5, 0));
}

TEST(GeoAlgo2D, PointIterator)
{
    std::vector<Vector2> pts = {{1, 1}, {2, 2}, {3, 3}};
    PointIteratorByArray it(&pts);
    EXPECT_EQ(it.size(), 3);
    EXPECT_EQ(it.nextPoint(), Vector2(1, 1));
    // Asking for the last or first point does not move the iterator, so the following nextPoint
    // still returns (2, 2).
    EXPECT_EQ(it.lastPoint(), Vector2(3, 3));
    EXPECT_EQ(it.firstPoint(), Vector2(1, 1));
    EXPECT_EQ(it.nextPoint(), Vector2(2, 2));
    EXPECT_EQ(it.nextPoint(), Vector2(3, 3));
    EXPECT_FALSE(it.hasMorePoints());
    // Past the end the iterator returns (0, 0), which could also be a real point, so callers need
    // hasMorePoints to tell them apart.
    EXPECT_EQ(it.nextPoint(), Vector2(0, 0));
    it.reset();
    EXPECT_TRUE(it.hasMorePoints());
    std::vector<Vector2> none;
    PointIteratorByArray empty(&none);
    EXPECT_EQ(empty.firstPoint(), Vector2(0, 0));
    EXPECT_EQ(empty.lastPoint(), Vector2(0, 0));
}

// Adds signed areas, so a triangle wound the other way would lower the sum. Writing i + 2 < size()
// also keeps an empty list from wrapping below zero, as size() - 2 would.
float meshArea(const std::vector<Vector2> &tris)
{
    float sum = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        sum += Triangulate::getArea({tris[i], tris[i + 1], tris[i + 2]});
    return sum;
}

TEST(Triangulate, SquareInBothOrders)
{
    const std::vector<Vector2> sq = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The entry already in the list must survive, because makeMesh appends and does not clear.
    std::vector<Vector2> out = {{9, 9}};
    ASSERT_TRUE(Triangulate::makeMesh(sq, out));
    const std::vector<Vector2> expected = {{9, 9}, {0, 1}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(out, expected);
    // A reversed contour has area -1, yet its triangles must still add up to +1: the mesh winding
    // does not follow the input order.
    std::vector<Vector2> rev(sq.rbegin(), sq.rend());
    std::vector<Vector2> out2;
    ASSERT_TRUE(Triangulate::makeMesh(rev, out2));
    EXPECT_EQ(out2.size(), 6u);
    EXPECT_FLOAT_EQ(meshArea(out2), 1.0f);
    EXPECT_FLOAT_EQ(Triangulate::getArea(rev), -1.0f);
    EXPECT_EQ(Triangulate::getArea({}), 0.0f);
}

TEST(Triangulate, ConcavePolygonCoversItsArea)
{
    const std::vector<Vector2> u = {{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}};
    std::vector<Vector2> out;
    ASSERT_TRUE(Triangulate::makeMesh(u, out));
    // A simple polygon with n corners splits into n - 2 triangles, here 6 triangles or 18 points.
    EXPECT_EQ(out.size(), 3u * (u.size() - 2));
    EXPECT_FLOAT_EQ(meshArea(out), Triangulate::getArea(u));
    // The 9 by 9 square less the 3 by 6 notch leaves 63.
    EXPECT_FLOAT_EQ(Triangulate::getArea(u), 81.0f - 18.0f);
    // No triangle reaches into the notch.
    for (size_t i = 0; i < out.size(); i += 3) {
        // The centroid lies strictly inside its triangle, so the half-open edge rule of contains
        // cannot affect the result.
        const Vector2 c((out[i].getX() + out[i + 1].getX() + out[i + 2].getX()) / 3,
                        (out[i].getY() + out[i + 1].getY() + out[i + 2].getY()) / 3);
        EXPECT_TRUE(GeoAlgo2D::contains(c, u)) << i;
    }
}

TEST(Triangulate, DegenerateContours)
{
    std::vector<Vector2> out;
    EXPECT_FALSE(Triangulate::makeMesh({{0, 0}, {1, 1}}, out));
    EXPECT_FALSE(Triangulate::makeMesh({{1, 1}, {1, 1}, {1, 1}}, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Triangulate::isInsideTriangle(0, 0, 1, 0, 0, 1, 0, 0));
    // The same corners in the opposite order reject a point that the next line accepts, so callers
    // must pass the corners in positive order.
    EXPECT_FALSE(Triangulate::isInsideTriangle(0, 0, 0, 1, 1, 0, 0.2f, 0.2f));
    EXPECT_TRUE(Triangulate::isInsideTriangle(0, 0, 1, 0, 0, 1, 0.2f, 0.2f));
}

} // namespace
