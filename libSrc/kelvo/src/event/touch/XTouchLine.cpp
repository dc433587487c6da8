/*
 * Geometry of the line from p1 to p2 in screen coordinates, where y grows downwards: length,
 * compass bearing, quadrant and crossings with a rectangle's edges. Upward distance is therefore
 * computed as p1.y minus p2.y. Crossing points are cut to whole pixels, and edges are tried in the
 * fixed order right, bottom, left, top.
 */
#include <orv/XTouchLine.h>

#include <orv/XStringStream.h>

#include <QLineF>

#include <cmath>

namespace orv {

namespace {

QPoint truncated(const QPointF &p)
{
    return QPoint(int(p.x()), int(p.y()));
}

// The edges in the order they are tried, each between the corners QRect reports.
QLineF edge(const QRect &r, int which)
{
    switch (which) {
    case XTouchLine::RIGHT:
        return QLineF(r.topRight(), r.bottomRight());
    case XTouchLine::BOTTOM:
        return QLineF(r.bottomRight(), r.bottomLeft());
    case XTouchLine::LEFT:
        return QLineF(r.bottomLeft(), r.topLeft());
    default:
        return QLineF(r.topLeft(), r.topRight());
    }
}

} // namespace

float XTouchLine::length(const QPointF &a, const QPointF &b)
{
    // QPointF compares with a small tolerance, so points that nearly coincide also give exactly 0.
    if (a == b)
        return 0.0f;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    return float(std::sqrt(dx * dx + dy * dy));
}

float XTouchLine::length() const
{
    return length(QPointF(p1), QPointF(p2));
}

// Clockwise bearing with north at 0. The arcsine gives the angle a above or below the horizontal,
// and the signs of dx and up place it in a quarter. From (0,0) to (10,10), dx is 10 and up is -10,
// so a is 45 and the result 135, south-east. A dot divides zero by zero and yields NaN, so callers
// test isDot() first.
float XTouchLine::degreesF() const
{
    const float dx = float(p2.x() - p1.x());
    const float up = float(p1.y() - p2.y());
    const float a = float(std::fabs(std::asin(up / std::sqrt(dx * dx + up * up))) * 180.0 / M_PI);
    if (up >= 0 && dx >= 0)
        return 90.0f - a;
    if (up >= 0)
        return 270.0f + a;
    if (dx >= 0)
        return 90.0f + a;
    return 270.0f - a;
}

unsigned int XTouchLine::degrees() const
{
    // A dot has no bearing; converting its NaN would be undefined.
    if (isDot())
        return 0;
    // The fraction is dropped, so 134.9 becomes 134.
    return unsigned(degreesF());
}

// Numbered clockwise from 0 at the upper right to 3 at the upper left. On the axes, north and east
// give 0, south 1 and west 3; a dot gives 0.
unsigned int XTouchLine::quadrant() const
{
    const int dx = p2.x() - p1.x();
    const int up = p1.y() - p2.y();
    if (up >= 0)
        return dx >= 0 ? 0 : 3;
    return dx >= 0 ? 1 : 2;
}

// Returns the first edge hit in the order tried, which need not be the one nearest p1. out is left
// untouched when nothing is hit. The loop needs RIGHT to TOP to be consecutive values.
XTouchLine::INTERSECT XTouchLine::intersetcsRect_1(const QRect &r, QPoint &out) const
{
    const QLineF line(p1, p2);
    for (int which = RIGHT; which <= TOP; ++which) {
        QPointF at;
        if (line.intersects(edge(r, which), &at) == QLineF::BoundedIntersection) {
            out = truncated(at);
            return INTERSECT(which);
        }
    }
    return NOT_INTERESECTED;
}

// The two points come in edge order, not in the direction of travel. When just one edge is hit the
// result is false, yet first has already been written.
bool XTouchLine::intersetcsRect_2(const QRect &r, QPoint &first, QPoint &second) const
{
    const QLineF line(p1, p2);
    int found = 0;
    for (int which = RIGHT; which <= TOP; ++which) {
        QPointF at;
        if (line.intersects(edge(r, which), &at) != QLineF::BoundedIntersection)
            continue;
        if (found++ == 0) {
            first = truncated(at);
        } else {
            second = truncated(at);
            return true;
        }
    }
    return false;
}

QString XTouchLine::intersectionToString(INTERSECT value)
{
    switch (value) {
    case RIGHT:
        return QStringLiteral("RIGHT");
    case BOTTOM:
        return QStringLiteral("BOTTOM");
    case LEFT:
        return QStringLiteral("LEFT");
    case TOP:
        return QStringLiteral("TOP");
    case NOT_INTERESECTED:
        return QStringLiteral("NOT_INTERESECTED");
    }
    return QStringLiteral("unknown-enum");
}

QString XTouchLine::toString() const
{
    if (isDot())
        return xprintF("($, $):DOT", p1.x(), p1.y());
    return xprintF("($, $) - ($, $)", p1.x(), p1.y(), p2.x(), p2.y());
}

} // namespace orv
