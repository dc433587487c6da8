/*
 * Returns altered copies of rectangles; the argument is never changed. setPos and the edge setters
 * move the rectangle and keep its size, while setSize keeps the top left corner.
 */
#include <orv/QRECT.h>

#include <orv/Logger.h>

#include <algorithm>

namespace orv {

QRect QRECT::setPos(const QRect &r, const QPoint &p)
{
    return QRect(p, r.size());
}

QRect QRECT::setPos(const QRect &r, int x, int y)
{
    return QRect(QPoint(x, y), r.size());
}

QRectF QRECT::setPos(const QRectF &r, const QPointF &p)
{
    return QRectF(p, r.size());
}

QRectF QRECT::setPos(const QRectF &r, double x, double y)
{
    return QRectF(QPointF(x, y), r.size());
}

QRect QRECT::setSize(const QRect &r, const QSize &s)
{
    return QRect(r.topLeft(), s);
}

QRect QRECT::setSize(const QRect &r, int w, int h)
{
    return QRect(r.topLeft(), QSize(w, h));
}

QRectF QRECT::setSize(const QRectF &r, const QSizeF &s)
{
    return QRectF(r.topLeft(), s);
}

QRectF QRECT::setSize(const QRectF &r, double w, double h)
{
    return QRectF(r.topLeft(), QSizeF(w, h));
}

QRectF QRECT::setX(const QRectF &r, double x)
{
    // Moves the whole rectangle, whereas QRectF::setX would shift the left edge alone and change
    // the width.
    return r.translated(x - r.x(), 0);
}

QRectF QRECT::setY(const QRectF &r, double y)
{
    return r.translated(0, y - r.y());
}

QRectF QRECT::setRight(const QRectF &r, double right)
{
    // With x = 10 and width = 20 the right edge is 30; asking for 50 moves it by 20, to x = 30.
    return r.translated(right - r.right(), 0);
}

QRectF QRECT::setBottom(const QRectF &r, double bottom)
{
    return r.translated(0, bottom - r.bottom());
}

QRect QRECT::calcBounds(const std::vector<QPoint> &points)
{
    // front() below needs at least one point.
    if (points.empty()) {
        Logger::logFormatted<ERROR>("QRECT::calcBounds, no points");
        return QRect();
    }
    int minX = points.front().x(), maxX = minX;
    int minY = points.front().y(), maxY = minY;
    for (const QPoint &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Points (2,3) and (10,8) give position (2,3) and size 8 by 5; a single point gives size zero.
    return QRect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace orv
