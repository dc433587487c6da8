#pragma once

#include <orv/Line3.h>
#include <orv/Vector3.h>
#include <orv/kelvo_export.h>

#include <QPoint>
#include <QString>

namespace orv {

class XMouseEvent;

// Follows a drag: the way from the start point (dx, dy) and the step of the latest update
// (dxLast, dyLast). The first update after construction or reset only records the start.
class ORV_KELVO_EXPORT XMouseDelta
{
public:
    enum DELTAS { DELTA_Y = 1, DELTA_X = 2, DELTA_XY = 4 };

    // Both axes, whatever d says.
    void fromMouse(const XMouseEvent &e, DELTAS d);
    // The axes d selects; any other value stores only the point.
    void fromPoint(const QPoint &p, DELTAS d);

    Vector2 getPoint() const;
    // The point of the previous update.
    Vector2 getPointLast() const;
    QPoint pointDelta() const { return QPoint(dx, dy); }

    bool hasData() const { return flagStart && (dx != 0 || dy != 0); }
    bool hasDataX() const { return flagStart && dx != 0; }
    bool hasDataY() const { return flagStart && dy != 0; }
    bool hasDragData() const { return flagStart && (dxLast != 0 || dyLast != 0); }
    // The last step, or a segment whose ends are not defined when there is none.
    LineSegment2 getLineSegment() const;

    // Clears deltas and start; the points stay.
    void reset();
    QString toString() const;

    int dx = 0;
    int dy = 0;
    int dxLast = 0;
    int dyLast = 0;
    QPoint pt;
    QPoint ptStart;
    bool flagStart = false;

private:
    void update(const QPoint &p, bool horizontal, bool vertical);
};

} // namespace orv
