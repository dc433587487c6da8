/*
 * Measures a drag from a stream of points. The first point after a reset becomes the anchor, and
 * later ones give the total offset from it and the step since the previous update. Both entry
 * points feed update(), and reset() must run before a new drag is measured.
 */
#include <orv/XMouseDelta.h>

#include <orv/XMouseEvent.h>

namespace orv {

void XMouseDelta::fromMouse(const XMouseEvent &e, DELTAS)
{
    update(e.pos(), true, true);
}

void XMouseDelta::fromPoint(const QPoint &p, DELTAS d)
{
    update(p, d == DELTA_X || d == DELTA_XY, d == DELTA_Y || d == DELTA_XY);
}

// With the anchor at x 10, a point at x 15 gives dx 5 and dxLast 5, and the next at x 18 gives dx
// 8 and dxLast 3. The anchoring call itself leaves pt and the offsets as they were.
void XMouseDelta::update(const QPoint &p, bool horizontal, bool vertical)
{
    if (!flagStart) {
        ptStart = p;
        flagStart = true;
        return;
    }
    pt = p;
    if (horizontal) {
        const int newDx = p.x() - ptStart.x();
        dxLast = newDx - dx;
        dx = newDx;
    }
    if (vertical) {
        const int newDy = p.y() - ptStart.y();
        dyLast = newDy - dy;
        dy = newDy;
    }
}

Vector2 XMouseDelta::getPoint() const
{
    return Vector2(float(pt.x()), float(pt.y()));
}

Vector2 XMouseDelta::getPointLast() const
{
    return Vector2(float(pt.x() - dxLast), float(pt.y() - dyLast));
}

LineSegment2 XMouseDelta::getLineSegment() const
{
    if (hasDragData())
        return LineSegment2(getPointLast(), getPoint());
    return LineSegment2(false);
}

void XMouseDelta::reset()
{
    dx = dy = dxLast = dyLast = 0;
    // Clearing the flag is enough to drop the old anchor, since the next update overwrites
    // ptStart.
    flagStart = false;
}

QString XMouseDelta::toString() const
{
    return QStringLiteral("XMouseDelta, ptStart (%1,%2), pt (%3,%4) dx:%5, dy:%6, dxLast:%7, "
                          "dyLast:%8")
        .arg(ptStart.x())
        .arg(ptStart.y())
        .arg(pt.x())
        .arg(pt.y())
        .arg(dx)
        .arg(dy)
        .arg(dxLast)
        .arg(dyLast);
}

} // namespace orv
