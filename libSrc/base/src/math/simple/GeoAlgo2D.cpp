/*
 * Plane geometry on points and polygons: bounds, point-in-polygon, segment intersection, a cheap
 * angle measure, perpendicular feet and triangulation. The polygon tests first refuse points
 * outside the bounding box and then count how often a ray towards +x crosses the edges, an odd
 * count meaning inside. Vertices may come from a vector, from integer arrays or from an iterator
 * that is read from front to back and has to be reset between passes. Triangulate cuts a simple
 * polygon into triangles by removing one corner at a time.
 */
#include <orv/GeoAlgo2D.h>
#include <orv/Line3.h>

#include "MathCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orv {

namespace {

// Cuts towards zero; out-of-range values saturate and not-a-number gives 0.
template<typename I>
I cutTo(double v)
{
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    if (v <= double(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    return static_cast<I>(v);
}

// Starts inside out, so the first point within the 32-bit range sets both ends. Without points the
// width stays negative, and containsPoint on that rectangle is false. A NaN coordinate is skipped,
// because std::min and std::max keep their first argument when the comparison fails.
struct FloatBounds
{
    float minX = 2147483648.0f, minY = 2147483648.0f;
    float maxX = -2147483648.0f, maxY = -2147483648.0f;

    void add(const Vector2 &p)
    {
        minX = std::min(minX, p.getX());
        minY = std::min(minY, p.getY());
        maxX = std::max(maxX, p.getX());
        maxY = std::max(maxY, p.getY());
    }
    GRect rect() const
    {
        return {cutTo<long long>(minX), cutTo<long long>(minY), cutTo<long long>(maxX - minX),
                cutTo<long long>(maxY - minY)};
    }
};

// Counts whether the edge from (xp, yp) to (xc, yc) crosses the ray from the test point
// towards +x; P is the precision of the test point.
template<typename P>
bool edgeCounts(long long xp, long long yp, long long xc, long long yc, P px, P py)
{
    // Horizontal edges never count; the edges that meet them at their ends decide.
    if (yc == yp)
        return false;
    // Both ends lie at or left of the point, so a ray to the right cannot cross.
    if (double(px) >= double(std::max(xp, xc)))
        return false;
    const long long yMin = std::min(yp, yc), yMax = std::max(yp, yc);
    // The lower end belongs to the edge, the upper end does not. A ray passing exactly through a
    // vertex where two edges continue upward and downward therefore counts one crossing, not two.
    if (!(double(yMin) <= double(py) && double(py) < double(yMax)))
        return false;
    if (double(std::min(xp, xc)) > double(px))
        return true;
    // The point lies within the edge's x range, so the crossing is computed from the end with the
    // smaller y. For the edge (0, 0) to (10, 10) and the point (3, 5), offset is 5, which is more
    // than 3, so the ray crosses; for (7, 5) it does not.
    const long long xv = yp < yc ? xp : xc;
    const long long yv = yp < yc ? yp : yc;
    const P dy = py - P(yv);
    const double offset = double(dy) / double(yp - yc) * double(xp - xc);
    return offset > double(P(px - P(xv)));
}

// Vertex sources for the crossing test: index i of n, i = -1 the last one.
template<typename P, typename Vertex>
bool crossingTest(P px, P py, int n, Vertex vertex)
{
    long long xp, yp;
    // Starting from the last vertex brings in the closing edge, so the polygon need not repeat its
    // first point. n must be at least 1, and the callers make sure of 3.
    vertex(n - 1, xp, yp);
    bool in = false;
    for (int i = 0; i < n; ++i) {
        long long xc, yc;
        vertex(i, xc, yc);
        if (edgeCounts<P>(xp, yp, xc, yc, px, py))
            in = !in;
        xp = xc;
        yp = yc;
    }
    return in;
}

bool insideArrays(const GPoint &p, const GPoint *polygon, int n)
{
    if (!polygon || n < 3)
        return false;
    std::vector<int> xs(n), ys(n);
    for (int i = 0; i < n; ++i) {
        // Keeps the low 32 bits only, so the polygon's coordinates have to fit into an int.
        xs[i] = static_cast<int32_t>(static_cast<uint32_t>(polygon[i].x));
        ys[i] = static_cast<int32_t>(static_cast<uint32_t>(polygon[i].y));
    }
    return GeoAlgo2D::contains(double(p.x), double(p.y), xs.data(), ys.data(), n);
}

} // namespace

// ---------------------------------------------------------------- PointIteratorByArray

PointIterator2::~PointIterator2() = default;

// The vector is borrowed, not copied: it must outlive the iterator, and later changes to it are
// seen.
PointIteratorByArray::PointIteratorByArray(std::vector<Vector2> *ar)
    : m_points(ar)
{
    if (!ar)
        mathlog::nullPointer(__FILE__, __LINE__, "ar == NULL");
}

PointIteratorByArray::~PointIteratorByArray() = default;

bool PointIteratorByArray::hasMorePoints() const
{
    return m_index < m_points->size();
}

Vector2 PointIteratorByArray::firstPoint()
{
    if (m_points->empty()) {
        mathlog::debug("PointIteratorByArray::firstPoint, out of bound");
        return {};
    }
    return m_points->front();
}

Vector2 PointIteratorByArray::lastPoint()
{
    if (m_points->empty()) {
        mathlog::debug("PointIteratorByArray::lastPoint, out of bound");
        return {};
    }
    return m_points->back();
}

// Past the end it logs and returns a default Vector2 without moving, so loops should ask
// hasMorePoints first. firstPoint and lastPoint do not touch the position.
Vector2 PointIteratorByArray::nextPoint()
{
    if (!hasMorePoints()) {
        mathlog::debug("PointIteratorByArray::nextPoint, out of bound");
        return {};
    }
    return (*m_points)[m_index++];
}

void PointIteratorByArray::reset()
{
    m_index = 0;
}
int PointIteratorByArray::size()
{
    return static_cast<int>(m_points->size());
}

// ---------------------------------------------------------------- GeoAlgo2D

GRect GeoAlgo2D::calculateBounds(const std::vector<Vector2> &points)
{
    FloatBounds b;
    for (const Vector2 &p : points)
        b.add(p);
    return b.rect();
}

GRect GeoAlgo2D::calculateBounds(int *xs, int *ys, int n)
{
    int32_t minX = std::numeric_limits<int32_t>::max(), minY = minX;
    int32_t maxX = std::numeric_limits<int32_t>::min(), maxY = maxX;
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxX = std::max(maxX, xs[i]);
        maxY = std::max(maxY, ys[i]);
    }
    // Width and height in 32-bit arithmetic: no points give 1, 1.
    const auto diff32 = [](int32_t hi, int32_t lo) {
        return static_cast<int32_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo));
    };
    return {minX, minY, diff32(maxX, minX), diff32(maxY, minY)};
}

// Reads from the current position to the end and does not reset, neither before nor after. The
// caller has to pass a fresh iterator and reset it for another pass.
GRect GeoAlgo2D::calculateBounds(PointIterator2 &points)
{
    FloatBounds b;
    while (points.hasMorePoints())
        b.add(points.nextPoint());
    return b.rect();
}

// Vertices are cut to integers while the point keeps its fraction. Borders are one-sided: in the
// square from (0, 0) to (10, 10), the point (0, 5) is inside and (10, 5) is outside, so squares
// laid side by side do not both claim a shared edge.
bool GeoAlgo2D::contains(const Vector2 &p, const std::vector<Vector2> &polygon)
{
    const int n = static_cast<int>(polygon.size());
    if (n < 3)
        return false;
    if (!calculateBounds(polygon).containsPoint(p.getX(), p.getY()))
        return false;
    return crossingTest<float>(p.getX(), p.getY(), n, [&](int i, long long &x, long long &y) {
        x = cutTo<int32_t>(polygon[i].getX());
        y = cutTo<int32_t>(polygon[i].getY());
    });
}

bool GeoAlgo2D::contains(double x, double y, int *xs, int *ys, int n)
{
    if (n < 3)
        return false;
    if (!calculateBounds(xs, ys, n).containsPoint(x, y))
        return false;
    return crossingTest<double>(x, y, n, [&](int i, long long &vx, long long &vy) {
        vx = xs[i];
        vy = ys[i];
    });
}

bool GeoAlgo2D::contains(const Vector2 &p, PointIterator2 &polygon)
{
    const int n = polygon.size();
    if (n < 3)
        return false;
    if (!calculateBounds(polygon).containsPoint(p.getX(), p.getY()))
        return false;
    const Vector2 last = polygon.lastPoint();
    // calculateBounds has used up the iterator; without the reset the loop would see no edge and
    // the answer would be false. On return the iterator is at its end again.
    polygon.reset();
    long long xp = cutTo<int32_t>(last.getX()), yp = cutTo<int32_t>(last.getY());
    bool in = false;
    while (polygon.hasMorePoints()) {
        const Vector2 c = polygon.nextPoint();
        const long long xc = cutTo<int32_t>(c.getX()), yc = cutTo<int32_t>(c.getY());
        if (edgeCounts<float>(xp, yp, xc, yc, p.getX(), p.getY()))
            in = !in;
        xp = xc;
        yp = yc;
    }
    return in;
}

int GeoAlgo2D::inside(const GPoint &p, const std::vector<GPoint> &polygon)
{
    return insideArrays(p, polygon.data(), static_cast<int>(polygon.size())) ? 1 : 0;
}

int GeoAlgo2D::inside(const GPoint &p, GPoint *polygon, int n)
{
    return insideArrays(p, polygon, n) ? 1 : 0;
}

// Gives the turn from p0 over p1 to p2: 1 for counterclockwise with y pointing up, -1 for
// clockwise. On one line the position decides: for p0 = (0, 0) and p1 = (4, 0), the point (-1, 0)
// gives -1, (6, 0) gives 1 and (2, 0) gives 0. Coordinate differences below 2^31 keep the products
// and their sums within 64 bits.
int GeoAlgo2D::ccw(const GPoint &p0, const GPoint &p1, const GPoint &p2)
{
    const long long dx1 = p1.x - p0.x, dy1 = p1.y - p0.y;
    const long long dx2 = p2.x - p0.x, dy2 = p2.y - p0.y;
    if (dx1 * dy2 > dy1 * dx2)
        return 1;
    if (dx1 * dy2 < dy1 * dx2)
        return -1;
    if (dx1 * dx2 < 0 || dy1 * dy2 < 0)
        return -1;
    if (dx1 * dx1 + dy1 * dy1 < dx2 * dx2 + dy2 * dy2)
        return 1;
    return 0;
}

// Each line's ends must lie on different sides of the other or touch it, hence a product of at
// most 0. The collinear cases of ccw make this work on one line too: (0, 0)-(4, 0) and (6, 0)-(8,
// 0) give 1 * 1, so no intersection.
bool GeoAlgo2D::intersect(GLine a, GLine b)
{
    return ccw(a.p1, a.p2, b.p2) * ccw(a.p1, a.p2, b.p1) <= 0
        && ccw(b.p1, b.p2, a.p2) * ccw(b.p1, b.p2, a.p1) <= 0;
}

// Not the true angle but a value from 0 to 360 that grows with it, good for sorting without
// trigonometry. The axes and diagonals are exact: (1, 1) gives 45 and (-1, 0) gives 180, but (2,
// 1) gives 30 where the angle is about 26.6. Equal points give 0.
float GeoAlgo2D::theta(const GPoint &p1, const GPoint &p2)
{
    const long long dx = p2.x - p1.x, dy = p2.y - p1.y;
    const long long sum = std::llabs(dx) + std::llabs(dy);
    float t = sum == 0 ? 0.0f : float(dy) / float(sum);
    if (dx < 0)
        t = 2.0f - t;
    else if (dy < 0)
        t = t + 4.0f;
    return static_cast<float>(double(t) * 90.0);
}

Vector2 GeoAlgo2D::getBasePoint(const Vector2 &a, const Vector2 &b, const Vector2 &p,
                                bool onSegmentOnly)
{
    Vector2 foot = Line2::getFootOfPerpendicularByPoints(a, b, p);
    if (!onSegmentOnly)
        return foot;
    // The foot already lies on the line through a and b, so a box test is enough to tell whether
    // it is between them. The box and the foot are cut to whole numbers, so the ends are only that
    // precise.
    const float minX = std::min(a.getX(), b.getX()), maxX = std::max(a.getX(), b.getX());
    const float minY = std::min(a.getY(), b.getY()), maxY = std::max(a.getY(), b.getY());
    const GRect box(cutTo<long long>(minX), cutTo<long long>(minY), cutTo<long long>(maxX - minX),
                    cutTo<long long>(maxY - minY));
    if (box.containsPoint(foot.getX(), foot.getY()))
        return foot;
    return foot.setNotDefined();
}

// ---------------------------------------------------------------- Triangulate

float Triangulate::getArea(const std::vector<Vector2> &contour)
{
    // Shoelace sum with a sign: the unit square gives 1 when listed counterclockwise with y up and
    // -1 the other way round. makeMesh reads the direction from it.
    const int n = static_cast<int>(contour.size());
    float a = 0.0f;
    for (int p = n - 1, q = 0; q < n; p = q++)
        a += contour[p].getX() * contour[q].getY() - contour[q].getX() * contour[p].getY();
    return a * 0.5f;
}

// The corners must run counterclockwise, otherwise inner points fail. Points on an edge count as
// inside.
bool Triangulate::isInsideTriangle(float ax, float ay, float bx, float by, float cx, float cy,
                                   float px, float py)
{
    const float aCrossBp = (cx - bx) * (py - by) - (cy - by) * (px - bx);
    const float cCrossAp = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
    const float bCrossCp = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    return aCrossBp >= 0.0f && bCrossCp >= 0.0f && cCrossAp >= 0.0f;
}

// Tells whether corner v can be cut off. u, v and w are positions in V, which holds the indexes of
// the n vertices still left. The corner must turn left by more than a tiny area, which drops
// inward and flat corners, and no other remaining vertex may lie in the triangle.
bool Triangulate::snip(const std::vector<Vector2> &contour, int u, int v, int w, int n, int *V)
{
    const Vector2 &A = contour[V[u]];
    const Vector2 &B = contour[V[v]];
    const Vector2 &C = contour[V[w]];
    if ((B.getX() - A.getX()) * (C.getY() - A.getY())
            - (B.getY() - A.getY()) * (C.getX() - A.getX())
        < 0.0000000001f)
        return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w)
            continue;
        const Vector2 &P = contour[V[p]];
        if (isInsideTriangle(A.getX(), A.getY(), B.getX(), B.getY(), C.getX(), C.getY(), P.getX(),
                             P.getY()))
            return false;
    }
    return true;
}

// Appends to result without clearing it, three points per triangle; n vertices give n - 2
// triangles, so a square adds 6 points. When it returns false after some corners were cut, their
// triangles are still in result.
bool Triangulate::makeMesh(const std::vector<Vector2> &contour, std::vector<Vector2> &result)
{
    const int n = static_cast<int>(contour.size());
    if (n < 3)
        return false;
    std::vector<int> V(n);
    const bool ccwOrder = getArea(contour) > 0.0f;
    // snip needs counterclockwise order, so a clockwise contour is listed backwards.
    for (int i = 0; i < n; ++i)
        V[i] = ccwOrder ? i : n - 1 - i;
    int nv = n;
    int count = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        // No ear found in a whole round: not a simple polygon.
        if (count <= 0)
            return false;
        --count;
        // After a cut v already points to the following vertex, or one past the end if the last
        // entry was erased, hence the wrap test before it is used as u.
        int u = v;
        if (u >= nv)
            u = 0;
        v = u + 1;
        if (v >= nv)
            v = 0;
        int w = v + 1;
        if (w >= nv)
            w = 0;
        if (snip(contour, u, v, w, nv, V.data())) {
            result.push_back(contour[V[u]]);
            result.push_back(contour[V[v]]);
            result.push_back(contour[V[w]]);
            V.erase(V.begin() + v);
            --nv;
            // Each successful cut renews the budget of two rounds over the vertices that are left.
            count = 2 * nv;
        }
    }
    return true;
}

} // namespace orv
