/*
 * Covers the line, segment, plane and circle types with axis-aligned shapes whose distances and
 * feet can be read off directly. The cases also fix which answer stands for none: Vector3::INVALID
 * for lines without a single common point, and a zero vector for a normal that does not exist.
 * Several inputs have directions that are not unit length, to show where a length is divided out
 * and where it scales the result.
 */
#include <orv/GMath.h>
#include <orv/Line3.h>

#include <gtest/gtest.h>

#include <cmath>

using orv::Circle;
using orv::GMath;
using orv::Line2;
using orv::Line3;
using orv::LineSegment2;
using orv::LineSegment3;
using orv::Plane;
using orv::Vector2;
using orv::Vector3;

namespace {

TEST(Line2, FeetOfPerpendiculars)
{
    EXPECT_EQ(Line2::getFootOfPerpendicularByPoints({0, 0}, {10, 0}, {3, 4}), Vector2(3, 0));
    // Equal points give no direction, so the foot falls back to the point itself.
    EXPECT_EQ(Line2::getFootOfPerpendicularByPoints({1, 1}, {1, 1}, {5, 7}), Vector2(1, 1));
    // A direction that is not a unit vector is used as it is.
    EXPECT_EQ(Line2::getFootOfPerpendicularByLine({0, 0}, {2, 0}, {3, 4}), Vector2(12, 0));
}

TEST(Line3, Intersections)
{
    const Line3 xAxis(Vector3(0, 0, 0), Vector3(1, 0, 0));
    const Line3 yAxis(Vector3(0, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(Line3::getIntersection(xAxis, yAxis), Vector3(0, 0, 0));
    // The diagonal from the origin reaches x = 4 at (4, 4, 0), where the second line runs along y.
    EXPECT_EQ(Line3::getIntersection(Line3(Vector3(0, 0, 0), Vector3(1, 1, 0)),
                                     Line3(Vector3(4, 0, 0), Vector3(0, 1, 0))),
              Vector3(4, 4, 0));
    // Lines along z and y: only later cases of the pivot table apply.
    EXPECT_TRUE(Line3::getIntersection(Line3(Vector3(1, 2, 0), Vector3(0, 0, 1)),
                                       Line3(Vector3(1, 0, 3), Vector3(0, 1, 0)))
                    .isNearly(Vector3(1, 2, 3), 1e-6f));
    // Runs along y one unit above the x axis, so the two lines never meet and their distance is
    // exactly that height.
    const Line3 skew(Vector3(0, 0, 1), Vector3(0, 1, 0));
    EXPECT_EQ(Line3::getIntersection(xAxis, skew), Vector3::INVALID);
    EXPECT_FLOAT_EQ(Line3::getDistance(xAxis, skew), 1.0f);
    const Line3 parallel(Vector3(0, 1, 0), Vector3(1, 0, 0));
    EXPECT_EQ(Line3::getIntersection(xAxis, parallel), Vector3::INVALID);
    // A zero direction describes no line and gets the same answer as parallel lines.
    EXPECT_EQ(Line3::getIntersection(xAxis, Line3(Vector3(1, 1, 1), Vector3(0, 0, 0))),
              Vector3::INVALID);
}

TEST(Line3, DistancesFeetAndCollinearity)
{
    EXPECT_FLOAT_EQ(Line3::getDistance(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(5, 3, 0)), 3.0f);
    // The line is the z axis, so the z value 2 drops out and the distance is sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(
        Line3::getDistanceByPoints(Vector3(0, 0, 0), Vector3(0, 0, 9), Vector3(3, 4, 2)), 5.0f);
    EXPECT_EQ(
        Line3::getFootOfPerpendicularByPoints(Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(2, 5, 1)),
        Vector3(2, 0, 0));
    // The result is the unit vector from the line towards the point, not a cross product: (3, 0,
    // 4) less its part along x leaves (0, 0, 4), which becomes (0, 0, 1). A point on the line
    // leaves nothing, hence the zero vector below.
    EXPECT_EQ(Line3::getNormal(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 4)),
              Vector3(0, 0, 1));
    EXPECT_EQ(Line3::getNormal(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 0)),
              Vector3(0, 0, 0));
    const Line3 a(Vector3(0, 0, 0), Vector3(1, 0, 0));
    const Line3 b(Vector3(5, 1, 1), Vector3(0, 0, 1));
    // The foot lies on the first line, at its point closest to the second, so the order of the
    // arguments matters.
    EXPECT_TRUE(Line3::getFootOfPerpendicular(a, b).isNearly(Vector3(5, 0, 0), 1e-6f));
    EXPECT_TRUE(Line3::is_collinear_nearly(a, Line3(Vector3(1, 0.000005f, 0))));
    // Opposite directions do not count as collinear, although they describe the same straight
    // line.
    EXPECT_FALSE(Line3::is_collinear_nearly(a, Line3(Vector3(-1, 0, 0))));
    // Only directions are compared; the position (7, 7, 7) has no influence.
    EXPECT_TRUE(Line3::is_collinear_equal(a, Line3(Vector3(7, 7, 7), Vector3(1, 0, 0))));
    EXPECT_FALSE(Line3::is_collinear_equal(a, Line3(Vector3(1, 0.000005f, 0))));
}

TEST(LineSegment3, FootInside)
{
    const LineSegment3 s(Vector3(0, 0, 0), Vector3(10, 0, 0));
    struct Row
    {
        float x;
        bool inside;
    };
    // The probing line runs along z at the given x, so its foot on the segment has that x. The end
    // at 10 still counts as inside.
    for (const Row &r : {Row {5, true}, Row {12, false}, Row {-2, false}, Row {10, true}}) {
        SCOPED_TRACE(r.x);
        EXPECT_EQ(s.isFootOfPerpendicularInside(Line3(Vector3(r.x, 1, 1), Vector3(0, 0, 1))),
                  r.inside);
    }
    EXPECT_FLOAT_EQ(s.getDistance(Line3(Vector3(3, 0, 2), Vector3(0, 1, 0))), 2.0f);
}

TEST(Plane, DistancesAndProjections)
{
    // The sign tells the side of the plane, negative being against the normal. The normal has
    // length 2, which must be divided out, or the result would be -6.
    EXPECT_FLOAT_EQ(
        Plane::getDistanceDirected(Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(1, 1, -3)), -3.0f);
    EXPECT_FLOAT_EQ(Plane::getDistance(Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(1, 1, -3)),
                    3.0f);
    EXPECT_TRUE(
        Plane::getProjectedVector(Vector3(0, 0, 1), Vector3(1, 2, 3)).isEqual(Vector3(1, 2, 0)));
    EXPECT_EQ(Plane::getNormal(Vector3(2, 0, 0), Vector3(0, 3, 0)), Vector3(0, 0, 1));
    const Plane p(Vector3(0, 0, 4), Vector3(0, 0, 1));
    // The direction has length 2, so the line parameter is 2 where z reaches 4; the hit point does
    // not depend on that length.
    EXPECT_EQ(p.getIntersection(Line3(Vector3(1, 1, 0), Vector3(0, 0, 2))), Vector3(1, 1, 4));
}

TEST(Line, TextFormsAndMarkers)
{
    EXPECT_EQ(LineSegment2(false).toString(), "NOT DEFINED");
    EXPECT_FALSE(LineSegment2(false).isDefined());
    // Two numbers set the first point and leave the second at the origin. Deltas are second minus
    // first, which makes them negative here.
    const LineSegment2 s(3, 4);
    EXPECT_EQ(s.getPoint1(), Vector2(3, 4));
    EXPECT_EQ(s.getPoint2(), Vector2(0, 0));
    EXPECT_EQ(s.getDeltaX(), -3.0f);
    EXPECT_EQ(s.toString(),
              "[3.000000, 4.000000]-[0.000000, 0.000000], deltaX:-3.000000, "
              "deltaY:-4.000000");
    EXPECT_EQ(Line3(Vector3(1, 0, 0)).toString(),
              "position = [+0.000, +0.000, +0.000], direction = [+1.000, +0.000, +0.000]");
    Circle c;
    EXPECT_EQ(c.getPiDiameterRatio(), 0.0f);
    EXPECT_EQ(c.setRadius(2), 2.0f);
    // PI divided by the diameter 4 is 0.785398; before a radius is set the ratio is 0, not
    // infinity.
    EXPECT_NEAR(c.getPiDiameterRatio(), 0.785398f, 1e-6f);
    EXPECT_EQ(c.toString(),
              "vCenter:[0.000000, 0.000000], radius:2.000000, capRadius:1.000000, "
              "capHeight:1.000000, piDiameterRatio:0.785398");
}

} // namespace
