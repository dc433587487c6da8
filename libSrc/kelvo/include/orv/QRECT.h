#pragma once

#include <orv/kelvo_export.h>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace orv {

// Rectangles moved or resized as a whole: unlike QRect::setRight and its kin, moving keeps the
// size and resizing keeps the top-left corner.
class ORV_KELVO_EXPORT QRECT
{
public:
    QRECT() = delete;

    static QRect setPos(const QRect &r, const QPoint &p);
    static QRect setPos(const QRect &r, int x, int y);
    static QRectF setPos(const QRectF &r, const QPointF &p);
    static QRectF setPos(const QRectF &r, double x, double y);

    static QRect setSize(const QRect &r, const QSize &s);
    static QRect setSize(const QRect &r, int w, int h);
    static QRectF setSize(const QRectF &r, const QSizeF &s);
    static QRectF setSize(const QRectF &r, double w, double h);

    static QRectF setX(const QRectF &r, double x);
    static QRectF setY(const QRectF &r, double y);
    // Moved so that the right (bottom) edge is there.
    static QRectF setRight(const QRectF &r, double right);
    static QRectF setBottom(const QRectF &r, double bottom);

    // (min x, min y, max x - min x, max y - min y): one less each way than Qt's inclusive
    // bounds. An empty list gives a null rectangle.
    static QRect calcBounds(const std::vector<QPoint> &points);
};

} // namespace orv
