#pragma once

#include <orv/GRect.h>
#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <vector>

namespace orv {

// A walk over the points of a polygon.
struct ORV_BASE_EXPORT PointIterator2
{
    virtual ~PointIterator2();
    virtual bool hasMorePoints() const = 0;
    virtual Vector2 firstPoint() = 0;
    virtual Vector2 lastPoint() = 0;
    virtual Vector2 nextPoint() = 0;
    virtual void reset() = 0;
    virtual int size() = 0;
};

// Iterates over a vector of points that it does not own.
struct ORV_BASE_EXPORT PointIteratorByArray : public PointIterator2
{
    explicit PointIteratorByArray(std::vector<Vector2> *ar);
    PointIteratorByArray(const PointIteratorByArray &other) = default;
    PointIteratorByArray &operator=(const PointIteratorByArray &other) = default;
    ~PointIteratorByArray() override;

    bool hasMorePoints() const override;
    Vector2 firstPoint() override;
    Vector2 lastPoint() override;
    Vector2 nextPoint() override;
    void reset() override;
    int size() override;

private:
    std::vector<Vector2> *m_points;
    unsigned long long m_index = 0;
};

// Plane algorithms on polygons, points and segments.
struct ORV_BASE_EXPORT GeoAlgo2D
{
    static GRect calculateBounds(const std::vector<Vector2> &points);
    static GRect calculateBounds(int *xs, int *ys, int n);
    // The points still to come; the iterator is not reset first.
    static GRect calculateBounds(PointIterator2 &points);

    // Crossing-number test: edges at the smallest x or y count as inside, at the largest as
    // outside.
    static bool contains(const Vector2 &p, const std::vector<Vector2> &polygon);
    static bool contains(double x, double y, int *xs, int *ys, int n);
    static bool contains(const Vector2 &p, PointIterator2 &polygon);
    // 1 inside, 0 outside.
    static int inside(const GPoint &p, const std::vector<GPoint> &polygon);
    static int inside(const GPoint &p, GPoint *polygon, int n);

    // Orientation of three points: 1, -1 or 0.
    static int ccw(const GPoint &p0, const GPoint &p1, const GPoint &p2);
    // The two segments touch or cross.
    static bool intersect(GLine a, GLine b);
    // A pseudo-angle in degrees, growing with the angle: 0 along +x, 90 along +y.
    static float theta(const GPoint &p1, const GPoint &p2);
    // The foot of the perpendicular from p onto the line a-b; with onSegmentOnly a foot
    // outside the segment's box comes back not defined.
    static Vector2 getBasePoint(const Vector2 &a, const Vector2 &b, const Vector2 &p,
                                bool onSegmentOnly);
};

// Cuts a simple polygon into triangles by ear clipping.
class ORV_BASE_EXPORT Triangulate
{
public:
    // Appends three points per triangle to result.
    static bool makeMesh(const std::vector<Vector2> &contour, std::vector<Vector2> &result);
    // Signed area, positive for a counter-clockwise contour in a y-up frame.
    static float getArea(const std::vector<Vector2> &contour);
    static bool isInsideTriangle(float ax, float ay, float bx, float by, float cx, float cy,
                                 float px, float py);

private:
    static bool snip(const std::vector<Vector2> &contour, int u, int v, int w, int n, int *V);
};

} // namespace orv
