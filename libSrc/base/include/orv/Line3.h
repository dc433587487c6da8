/*
 * Single-precision lines, segments and planes, and a circle, each a small value type over Vector2
 * or Vector3. Lines and planes are held as one point plus a direction or normal, segments as their
 * two end points. Much of the geometry is offered as static functions on bare vectors, beside
 * members that work on the stored values. Positions, directions and points share one vector type,
 * so the compiler cannot catch swapped arguments: the parameter order has to be checked at each
 * call.
 */
#pragma once

#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// An infinite 2-D line through a location along a direction.
class ORV_BASE_EXPORT Line2
{
public:
    Line2() = default;
    Line2(const Vector2 &location, const Vector2 &direction);
    Line2(const Line2 &other) = default;
    Line2(Line2 &&other) = default;
    Line2 &operator=(const Line2 &other) = default;
    Line2 &operator=(Line2 &&other) = default;

    // Both getters return copies and there are no setters, so a Line2 changes after construction
    // only by assigning a whole line.
    Vector2 getLocation() const { return m_location; }
    Vector2 getDirection() const { return m_direction; }
    // The direction is expected to have unit length.
    static Vector2 getFootOfPerpendicularByLine(const Vector2 &location, const Vector2 &direction,
                                                const Vector2 &point);
    // The second argument is a point on the line, not a direction: a (1, 1) and b (4, 1) stand for
    // the direction (3, 0). Equal points determine no line.
    static Vector2 getFootOfPerpendicularByPoints(const Vector2 &a, const Vector2 &b,
                                                  const Vector2 &point);
    QString toString() const;

private:
    // One of endlessly many points on the line, so differing fields can mean the same line: (0, 0)
    // and (5, 0), both with direction (1, 0).
    Vector2 m_location;
    Vector2 m_direction;
};

// An infinite 3-D line through a position along a direction.
class ORV_BASE_EXPORT Line3
{
public:
    Line3() = default;
    Line3(const Vector3 &position, const Vector3 &direction);
    // Explicit, because a lone vector could as well be a point and should not turn into a line
    // unasked.
    explicit Line3(const Vector3 &direction);
    Line3(const Line3 &other) = default;
    Line3 &operator=(const Line3 &other) = default;
    Line3 &set(const Vector3 &position, const Vector3 &direction);

    Vector3 getPosition() const { return m_position; }
    Vector3 getDirection() const { return m_direction; }
    // Refers into this object: it shows later changes made to the line and must not outlive it, so
    // do not keep it from a temporary.
    const Vector3 &getDirectionAsReference() const { return m_direction; }

    static float getDistance(const Line3 &a, const Line3 &b);
    float getDistance(const Line3 &other) const;
    float getDistance(const Vector3 &point) const;
    // The order is position and direction of the first line, then position and direction of the
    // second.
    static float getDistance(const Vector3 &p1, const Vector3 &d1, const Vector3 &p2,
                             const Vector3 &d2);
    static float getDistance(const Vector3 &position, const Vector3 &direction,
                             const Vector3 &point);
    // Has the same parameter types as the three-vector getDistance, but b is a second point here.
    // For (1, 0, 0) and (0, 0, 1) the line runs along (-1, 0, 1); the other function takes (0, 0,
    // 1) itself as the direction.
    static float getDistanceByPoints(const Vector3 &a, const Vector3 &b, const Vector3 &point);

    static Vector3 getFootOfPerpendicularByLine(const Vector3 &position, const Vector3 &direction,
                                                const Vector3 &point);
    static Vector3 getFootOfPerpendicularByPoints(const Vector3 &a, const Vector3 &b,
                                                  const Vector3 &point);
    // The point of line a nearest to line b.
    static Vector3 getFootOfPerpendicular(const Line3 &a, const Line3 &b);
    static Vector3 getNormal(const Vector3 &position, const Vector3 &direction,
                             const Vector3 &point);
    // Vector3::INVALID (with an ERROR line) when the lines do not meet.
    static Vector3 getIntersection(const Line3 &a, const Line3 &b);

    static bool is_collinear_by_tolerance(const Line3 &a, const Line3 &b, float tolerance);
    static bool is_collinear_equal(const Line3 &a, const Line3 &b);
    static bool is_collinear_nearly(const Line3 &a, const Line3 &b);
    QString toString() const;

private:
    static Vector3 _getIntersectionInternally(int i, int j, int k, const Vector3 &p1,
                                              const Vector3 &d1, const Vector3 &p2,
                                              const Vector3 &d2, float det);

    Vector3 m_position;
    Vector3 m_direction;
};

// A piece of a 2-D line between two end points. Nothing derived is stored, so the points may be
// changed in place at will.
class ORV_BASE_EXPORT LineSegment2
{
public:
    // defined false: both points start not defined.
    explicit LineSegment2(bool defined = true);
    LineSegment2(const Vector2 &p1, const Vector2 &p2);
    LineSegment2(float x, float y);
    LineSegment2(const LineSegment2 &other) = default;
    LineSegment2(LineSegment2 &&other) = default;
    LineSegment2 &operator=(const LineSegment2 &other) = default;
    LineSegment2 &operator=(LineSegment2 &&other) = default;

    // The non-const overloads give write access to the segment itself; a const segment yields
    // read-only references. Neither kind may outlive the segment, for which the copying getters
    // serve.
    Vector2 &getPoint1() { return m_p1; }
    Vector2 &getPoint2() { return m_p2; }
    const Vector2 &getPoint1() const { return m_p1; }
    const Vector2 &getPoint2() const { return m_p2; }
    Vector2 getPoint1Copy() const { return m_p1; }
    Vector2 getPoint2Copy() const { return m_p2; }
    // Signed, from point 1 to point 2: (5, 2) to (1, 4) gives -4 here and 2 for y. Test
    // isDefined() first, since the subtraction does not look for not defined points.
    float getDeltaX() const { return m_p2.getX() - m_p1.getX(); }
    float getDeltaY() const { return m_p2.getY() - m_p1.getY(); }
    bool isDefined() const;
    void setNotDefined();
    QString toString() const;

private:
    Vector2 m_p1;
    Vector2 m_p2;
};

// The 3-D counterpart; unlike LineSegment2 it has no not-defined state of its own to set or query.
class ORV_BASE_EXPORT LineSegment3
{
public:
    LineSegment3() = default;
    LineSegment3(const Vector3 &p1, const Vector3 &p2);
    LineSegment3(const LineSegment3 &other) = default;
    LineSegment3 &operator=(const LineSegment3 &other) = default;
    LineSegment3 &set(const Vector3 &p1, const Vector3 &p2);

    Vector3 &getPoint1() { return m_p1; }
    Vector3 &getPoint2() { return m_p2; }
    const Vector3 &getPoint1() const { return m_p1; }
    const Vector3 &getPoint2() const { return m_p2; }
    Vector3 getPoint1Copy() const { return m_p1; }
    Vector3 getPoint2Copy() const { return m_p2; }
    // The three deltas together form the vector from point 1 to point 2: (1, 2, 3) to (4, 2, 1)
    // gives 3, 0 and -2. Swapping the ends flips all the signs.
    float getDeltaX() const { return m_p2.getX() - m_p1.getX(); }
    float getDeltaY() const { return m_p2.getY() - m_p1.getY(); }
    float getDeltaZ() const { return m_p2.getZ() - m_p1.getZ(); }
    float getDistance(const Line3 &line) const;
    // The point of the segment's line nearest to line lies on the segment (p1 itself excluded).
    bool isFootOfPerpendicularInside(const Line3 &line) const;
    QString toString() const;

private:
    Vector3 m_p1;
    Vector3 m_p2;
};

// A plane through a position with a normal.
class ORV_BASE_EXPORT Plane
{
public:
    Plane() = default;
    Plane(const Vector3 &position, const Vector3 &normal);
    Plane(const Plane &other) = default;
    Plane(Plane &&other) = default;
    Plane &operator=(const Plane &other) = default;
    Plane &operator=(Plane &&other) = default;

    Vector3 getPosition() const { return m_position; }
    Vector3 getNormal() const { return m_normal; }
    static float getDistance(const Vector3 &position, const Vector3 &normal, const Vector3 &point);
    // Positive on the side the normal points to.
    static float getDistanceDirected(const Vector3 &position, const Vector3 &normal,
                                     const Vector3 &point);
    Vector3 getIntersection(const Line3 &line) const;
    // The plane's two vectors come first, then the line's. A line parallel to the plane has no
    // single meeting point.
    static Vector3 getIntersection(const Vector3 &planePosition, const Vector3 &planeNormal,
                                   const Vector3 &linePosition, const Vector3 &lineDirection);
    // Static, so it knows nothing of a plane's stored normal; only the overload without arguments
    // returns that.
    static Vector3 getNormal(const Vector3 &a, const Vector3 &b);
    static Vector3 getProjectedVector(const Vector3 &normal, const Vector3 &v);
    QString toString() const;

private:
    Vector3 m_position;
    // Negating it describes the same plane but turns the sides round, and with them the sign of a
    // directed distance.
    Vector3 m_normal;
};

struct ORV_BASE_EXPORT Circle
{
public:
    Circle() = default;
    Circle(const Circle &other) = default;
    Circle(Circle &&other) = default;
    Circle &operator=(const Circle &other) = default;
    Circle &operator=(Circle &&other) = default;

    Vector2 getCenter() const { return vCenter; }
    void setCenter(const Vector2 &centre) { vCenter = centre; }
    float getRadius() const { return radius; }
    // Returns a float and not the circle, so calls cannot be chained as with the set functions of
    // the lines.
    float setRadius(float r);
    float getPiDiameterRatio() const { return piDiameterRatio; }
    QString toString() const;

    Vector2 vCenter;
    // Public, but a direct assignment runs no code and leaves piDiameterRatio at its earlier
    // value.
    float radius = 1.0f;
    float capRadius = 1.0f;
    float capHeight = 1.0f;
    // Still 0 on a default-built circle, although the radius is 1 there, because the defaulted
    // constructor computes nothing.
    float piDiameterRatio = 0.0f;

private:
    void computePiDiameterRatio();
};

} // namespace orv
