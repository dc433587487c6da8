/*
 * Sorts a finger's line into one of eight compass directions, judged against a rectangle. The line
 * must end inside the rectangle, cross no more than one of its edges and run far enough within it.
 * The result is returned and also kept in direction, which toString() reads.
 */
#include <orv/XSingleFingerGesture.h>

#include <orv/Logger.h>
#include <orv/XTouchParameter.h>

namespace orv {

XSingleFingerGesture::XDIR
XSingleFingerGesture::calcDirection(const QRect &rect, float degreeTolerance, float minLenLine)
{
    // Reset first, so that each early return reports UNDEFINED and not the result of an earlier
    // call.
    direction = UNDEFINED;
    if (!rect.contains(line.p2))
        return direction;
    // Must come before degreesF(), which has no bearing to give for a line of zero length.
    if (line.isDot()) {
        Logger::logFormatted<DEBUG>("XSingleFingerGesture::calcDirection, gesture is dot");
        return direction;
    }
    const float deg = line.degreesF();
    QPoint first, second;
    // Meeting two edges means the line passed through the rectangle or touched a corner, and it is
    // refused.
    if (line.intersetcsRect_2(rect, first, second))
        return direction;
    // The part of the line inside rect begins where it enters.
    QPoint start = line.p1;
    QPoint crossing;
    if (line.intersetcsRect_1(rect, crossing) != XTouchLine::NOT_INTERESECTED)
        start = crossing;
    if (XTouchLine::length(QPointF(start), QPointF(line.p2)) < minLenLine)
        return direction;
    // Bearings run clockwise from north, so XDIR values 1 to 7 must go from north-east round to
    // north-west. With a tolerance of 10, bearing 128 lies within 125 to 145 and gives 3.
    // Tolerances below 22.5 leave gaps that stay UNDEFINED; above that the ranges overlap and the
    // lower k wins.
    for (int k = 1; k <= 7; ++k) {
        const float centre = 45.0f * float(k);
        if (centre - degreeTolerance <= deg && deg <= centre + degreeTolerance) {
            direction = XDIR(k);
            return direction;
        }
    }
    // North lies on both sides of the wrap from 360 to 0, so it needs two tests. With a tolerance
    // of 10, bearings 355 and 5 are both north.
    if (deg >= 360.0f - degreeTolerance || deg < degreeTolerance)
        direction = NORTH;
    return direction;
}

XSingleFingerGesture::XDIR XSingleFingerGesture::calcDirection(const QRect &rect,
                                                               const XTouchParameter &p)
{
    return calcDirection(rect, float(p.degreeTolerance), float(p.minLenLine));
}

QString XSingleFingerGesture::toString() const
{
    if (direction == UNDEFINED)
        return QStringLiteral("no-gesture");
    return xDirToString(direction);
}

QString XSingleFingerGesture::xDirToString(XDIR value)
{
    switch (value) {
    case NORTH:
        return QStringLiteral("north");
    case NORTH_EAST:
        return QStringLiteral("north-east");
    case EAST:
        return QStringLiteral("east");
    case SOUTH_EAST:
        return QStringLiteral("south-east");
    case SOUTH:
        return QStringLiteral("south");
    case SOUTH_WEST:
        return QStringLiteral("south-west");
    case WEST:
        return QStringLiteral("west");
    case NORTH_WEST:
        return QStringLiteral("north-west");
    case UNDEFINED:
        break;
    }
    return QStringLiteral("UNDEFINED");
}

} // namespace orv
