/*
 * Computes distances, feet of perpendiculars and intersections for lines, segments and planes held
 * as points and vectors, and keeps a circle's derived ratio in step with its radius. Static
 * functions on plain vectors do the geometry; the member versions and the segment functions hand
 * their fields to these. Between vectors, % is the cross product and * the dot product. Functions
 * that divide by a vector's length accept it at any non-zero scale, while the ByLine functions
 * need a unit direction and merely log when it is not one.
 */
#include <orv/GMath.h>
#include <orv/Line3.h>

#include "MathCommon.h"

#include <cmath>

namespace orv {

// ---------------------------------------------------------------- Line2

Line2::Line2(const Vector2 &location, const Vector2 &direction)
    : m_location(location)
    , m_direction(direction)
{ }

// Projects point onto the line, t being how far along the direction the foot lies. With location
// (1, 0), direction (1, 0) and point (4, 5), t is 3 and the foot is (4, 0).
Vector2 Line2::getFootOfPerpendicularByLine(const Vector2 &location, const Vector2 &direction,
                                            const Vector2 &point)
{
    // A wrong length is only logged and the result is still returned. The direction enters both t
    // and the final step, so a length of 2 makes the offset from location four times too large.
    if (GMath::CHECK_NORMALIZING) {
        const float length = direction.getLength();
        if (!isUnitLength(length))
            mathlog::error("Line2::getFootOfPerpendicularByLine: The line direction vector with "
                           "length $ is not normalized.",
                           length);
    }
    const float t = (point - location) * direction;
    return location + direction * t;
}

Vector2 Line2::getFootOfPerpendicularByPoints(const Vector2 &a, const Vector2 &b,
                                              const Vector2 &point)
{
    Vector2 d = b - a;
    const float length = d.getLength();
    // Avoids dividing by a length close to zero. With a equal to b, d stays zero, t becomes 0 and
    // the foot is a itself.
    if (length > GMath::EPSILON)
        d.scale(1.0f / length);
    return getFootOfPerpendicularByLine(a, d, point);
}

QString Line2::toString() const
{
    return mathlog::format("$ - $", m_location.toString(), m_direction.toString());
}

// ---------------------------------------------------------------- Line3

Line3::Line3(const Vector3 &position, const Vector3 &direction)
    : m_position(position)
    , m_direction(direction)
{ }

Line3::Line3(const Vector3 &direction)
    : m_position(Vector3::POINT_OF_ORIGIN)
    , m_direction(direction)
{ }

Line3 &Line3::set(const Vector3 &position, const Vector3 &direction)
{
    m_position = position;
    m_direction = direction;
    return *this;
}

float Line3::getDistance(const Line3 &a, const Line3 &b)
{
    return getDistance(a.m_position, a.m_direction, b.m_position, b.m_direction);
}

float Line3::getDistance(const Line3 &other) const
{
    return getDistance(*this, other);
}

float Line3::getDistance(const Vector3 &point) const
{
    return getDistance(m_position, m_direction, point);
}

// Projects the link between the two base points onto n, the common perpendicular. Dividing by the
// length of n cancels the scale of d1 and d2, but they must not be parallel, because n is then
// zero.
float Line3::getDistance(const Vector3 &p1, const Vector3 &d1, const Vector3 &p2, const Vector3 &d2)
{
    const Vector3 n = d1 % d2;
    return std::fabs((p2 - p1) * n) / n.getLength();
}

// The cross product is the area spanned by direction and offset; divided by the base it leaves the
// height. Direction (2, 0, 0) and offset (5, 3, 0) give (0, 0, 6), so the distance is 6 / 2 = 3.
float Line3::getDistance(const Vector3 &position, const Vector3 &direction, const Vector3 &point)
{
    return (direction % (point - position)).getLength() / direction.getLength();
}

float Line3::getDistanceByPoints(const Vector3 &a, const Vector3 &b, const Vector3 &point)
{
    return getDistance(a, b - a, point);
}

Vector3 Line3::getFootOfPerpendicularByLine(const Vector3 &position, const Vector3 &direction,
                                            const Vector3 &point)
{
    if (GMath::CHECK_NORMALIZING && !direction.isNormalized())
        mathlog::debugf("Line3::getFootOfPerpendicularByLine: The line direction vector with "
                        "length %26.24f is not normalized.",
                        double(direction.getLength()));
    const float t = (point - position) * direction;
    return position + direction * t;
}

Vector3 Line3::getFootOfPerpendicularByPoints(const Vector3 &a, const Vector3 &b,
                                              const Vector3 &point)
{
    // Normalizing here meets the unit-length precondition of the ByLine function, so a and b may
    // be any distance apart but must differ.
    return getFootOfPerpendicularByLine(a, (b - a).getNormal(), point);
}

// Finds the point on a that is closest to b. The plane through b with normal m contains both b and
// the common perpendicular n, so a pierces it exactly at the foot. Swapping the arguments gives
// the foot on the other line; parallel lines have no single foot and make n zero.
Vector3 Line3::getFootOfPerpendicular(const Line3 &a, const Line3 &b)
{
    const Vector3 n = a.m_direction % b.m_direction;
    const Vector3 m = (b.m_direction % n).getNormal();
    return Plane::getIntersection(b.m_position, m, a.m_position, a.m_direction);
}

// The unit vector from the line towards point, at right angles to the line. The point has to lie
// off the line, or there is no direction to normalize.
Vector3 Line3::getNormal(const Vector3 &position, const Vector3 &direction, const Vector3 &point)
{
    return (point - getFootOfPerpendicularByLine(position, direction, point)).getNormal();
}

// Solves p1 + t * d1 = p2 + s * d2 in two coordinates and leaves the third as a check. Callers
// must expect Vector3::INVALID when the lines do not meet.
Vector3 Line3::getIntersection(const Line3 &a, const Line3 &b)
{
    const Vector3 &d1 = a.m_direction;
    const Vector3 &d2 = b.m_direction;
    const auto det = [&](int i, int j) {
        return d2[i] * d1[j] - d1[i] * d2[j];
    };
    // Coordinate pair (i, j) to solve in and coordinate k to check, first usable case wins.
    static const int cases[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0},
                                    {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    // The solver divides by d1[i] and by det, so both must be non-zero. The last three cases
    // repeat the first three pairs swapped, which only flips the sign of det but allows d1[j] as
    // divisor when d1[i] is 0.
    for (const auto &c : cases) {
        if (d1[c[0]] == 0.0f)
            continue;
        const float dt = det(c[0], c[1]);
        if (dt != 0.0f)
            return _getIntersectionInternally(c[0], c[1], c[2], a.m_position, d1, b.m_position, d2,
                                              dt);
    }
    // Reached when a's direction is zero or the directions are parallel, since det is then 0 for
    // each pair; coinciding lines end here too.
    mathlog::error("Line3::getIntersection, main conditions failed.");
    return Vector3::INVALID;
}

// For p1 (0, 0, 0), d1 (1, 0, 0), p2 (2, -1, 0), d2 (0, 1, 0) and i, j, k = 0, 1, 2, det is -1, s
// is 1 and t is 2, so the lines meet at (2, 0, 0).
Vector3 Line3::_getIntersectionInternally(int i, int j, int k, const Vector3 &p1, const Vector3 &d1,
                                          const Vector3 &p2, const Vector3 &d2, float det)
{
    const float s = (d1[i] * p2[j] - d1[i] * p1[j] - p2[i] * d1[j] + p1[i] * d1[j]) / det;
    const float t = (s * d2[i] + p2[i] - p1[i]) / d1[i];
    const float left = p1[k] + t * d1[k];
    const float right = p2[k] + s * d2[k];
    // Coordinates i and j agree by construction of s and t, so only k can tell crossing lines from
    // skew ones.
    if (GMath::isNearly(left, right, 2e-6f))
        return p1 + d1 * t;
    mathlog::error("Line3::_getIntersectionInternally, no intersection possible - lines are "
                   "skewed, distance lines=$",
                   getDistance(p1, d1, p2, d2));
    mathlog::error("Line3::_getIntersectionInternally,   result equation left  = $", left);
    mathlog::error("Line3::_getIntersectionInternally,   result equation right = $", right);
    return Vector3::INVALID;
}

// Only directions are compared, so parallel lines lying apart pass as well.
bool Line3::is_collinear_by_tolerance(const Line3 &a, const Line3 &b, float tolerance)
{
    return a.m_direction.compareWithTolerance(b.m_direction, tolerance);
}

bool Line3::is_collinear_equal(const Line3 &a, const Line3 &b)
{
    return is_collinear_by_tolerance(a, b, GMath::EPSILON);
}

bool Line3::is_collinear_nearly(const Line3 &a, const Line3 &b)
{
    return is_collinear_by_tolerance(a, b, 0.00001f);
}

QString Line3::toString() const
{
    return mathlog::format("position = $, direction = $", m_position.toString(false),
                           m_direction.toString(false));
}

// ---------------------------------------------------------------- LineSegment2

LineSegment2::LineSegment2(bool defined)
{
    if (!defined)
        setNotDefined();
}

LineSegment2::LineSegment2(const Vector2 &p1, const Vector2 &p2)
    : m_p1(p1)
    , m_p2(p2)
{ }
LineSegment2::LineSegment2(float x, float y)
    : m_p1(x, y)
{ }

bool LineSegment2::isDefined() const
{
    return m_p1.isDefined() && m_p2.isDefined();
}

void LineSegment2::setNotDefined()
{
    m_p1.setNotDefined();
    m_p2.setNotDefined();
}

QString LineSegment2::toString() const
{
    if (!isDefined())
        return QStringLiteral("NOT DEFINED");
    return mathlog::format("$-$, deltaX:$, deltaY:$", m_p1.toString(), m_p2.toString(), getDeltaX(),
                           getDeltaY());
}

// ---------------------------------------------------------------- LineSegment3

LineSegment3::LineSegment3(const Vector3 &p1, const Vector3 &p2)
    : m_p1(p1)
    , m_p2(p2)
{ }

LineSegment3 &LineSegment3::set(const Vector3 &p1, const Vector3 &p2)
{
    m_p1 = p1;
    m_p2 = p2;
    return *this;
}

// Treats the segment as an endless line; isFootOfPerpendicularInside tells whether the closest
// point lies between the end points.
float LineSegment3::getDistance(const Line3 &line) const
{
    return Line3::getDistance(m_p1, m_p2 - m_p1, line.getPosition(), line.getDirection());
}

// The length l1 is taken before d is normalized, as it is the limit for the foot's distance l2
// from m_p1.
bool LineSegment3::isFootOfPerpendicularInside(const Line3 &line) const
{
    Vector3 d = m_p2 - m_p1;
    const float l1 = d.getLength();
    d.normalize();
    const Vector3 foot = Line3::getFootOfPerpendicular(Line3(m_p1, d), line);
    Vector3 e = foot - m_p1;
    const float l2 = e.getLength();
    e.normalize();
    // The direction test rejects a foot behind m_p1, where e points against d, and the length test
    // one beyond m_p2. On a segment from (0, 0, 0) to (4, 0, 0), a foot at x = -1 fails the first
    // and one at x = 5 the second.
    return e.isNearly(d, 0.00001f) && l1 >= l2;
}

QString LineSegment3::toString() const
{
    return mathlog::format("$-$, deltaX:$, deltaY:$, deltaZ:$", m_p1.toString(false),
                           m_p2.toString(false), getDeltaX(), getDeltaY(), getDeltaZ());
}

// ---------------------------------------------------------------- Plane

Plane::Plane(const Vector3 &position, const Vector3 &normal)
    : m_position(position)
    , m_normal(normal)
{ }

float Plane::getDistance(const Vector3 &position, const Vector3 &normal, const Vector3 &point)
{
    return std::fabs(getDistanceDirected(position, normal, point));
}

// The sign is positive on the side the normal points to. Normal (0, 0, 2) at the origin and point
// (0, 0, -3) give -6 / 2 = -3.
float Plane::getDistanceDirected(const Vector3 &position, const Vector3 &normal,
                                 const Vector3 &point)
{
    return ((point - position) * normal) / normal.getLength();
}

Vector3 Plane::getIntersection(const Line3 &line) const
{
    return getIntersection(m_position, m_normal, line.getPosition(), line.getDirection());
}

Vector3 Plane::getIntersection(const Vector3 &planePosition, const Vector3 &planeNormal,
                               const Vector3 &linePosition, const Vector3 &lineDirection)
{
    // The scale of the normal cancels in t, and that of the direction cancels in the product with
    // t. The line must not run parallel to the plane, as the divisor is then 0.
    const float t = ((planePosition - linePosition) * planeNormal) / (lineDirection * planeNormal);
    return linePosition + lineDirection * t;
}

Vector3 Plane::getNormal(const Vector3 &a, const Vector3 &b)
{
    return (a % b).getNormal();
}

// Removes the part of v along normal: (0, 0, 1) and (1, 2, 3) give (1, 2, 0). The result is scaled
// by the squared length of normal, so pass a unit vector to keep the true size.
Vector3 Plane::getProjectedVector(const Vector3 &normal, const Vector3 &v)
{
    return (normal % v) % normal;
}

QString Plane::toString() const
{
    return mathlog::format("$, $", m_position.toString(false), m_normal.toString(false));
}

// ---------------------------------------------------------------- Circle

float Circle::setRadius(float r)
{
    // The ratio is derived from radius, so it has to be recomputed after each change; the radius
    // must not be 0, since the diameter is the divisor.
    radius = r;
    computePiDiameterRatio();
    return r;
}

void Circle::computePiDiameterRatio()
{
    piDiameterRatio = GMath::PI / (radius + radius);
}

QString Circle::toString() const
{
    return mathlog::format("vCenter:$, radius:$, capRadius:$, capHeight:$, piDiameterRatio:$",
                           vCenter.toString(), radius, capRadius, capHeight, piDiameterRatio);
}

} // namespace orv
