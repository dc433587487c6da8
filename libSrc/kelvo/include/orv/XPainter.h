#pragma once

#include <orv/kelvo_export.h>

#include <QPainter>

class QPaintDevice;

namespace orv {

// A QPainter with one-call shapes in a given colour, width and line style. The shape calls leave
// the caller's pen and brush as they found them.
class ORV_KELVO_EXPORT XPainter : public QPainter
{
public:
    explicit XPainter(QPaintDevice *device);

    void setAntiAlias(bool on);

    void drawXLine(double x1, double y1, double x2, double y2, double width, QColor color,
                   Qt::PenStyle style);
    void drawXLine(QPointF a, QPointF b, double width, QColor color, Qt::PenStyle style);
    void drawXRect(const QRectF &rect, double width, QColor color, Qt::PenStyle style);
    void fillCircle(QPointF center, double radius, QColor lineColor, double lineWidth,
                    QColor fillColor);
    void drawCircle(QPointF center, double radius, QColor color);
    void drawString(int x, int y, const QString &text);
};

} // namespace orv
