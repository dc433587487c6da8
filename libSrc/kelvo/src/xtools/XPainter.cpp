/*
 * Draws lines, rectangles and circles on top of QPainter with colours and widths given per call.
 * The shape methods set pen and brush between save and restore, so the caller's settings survive.
 * setAntiAlias stays in force for later drawing.
 */
#include <orv/XPainter.h>

namespace orv {

namespace {

QPen linePen(double width, const QColor &color, Qt::PenStyle style)
{
    // The square cap lengthens a line by half its width at both ends: 4 wide from x = 10 to 20, it
    // covers 8 to 22.
    return QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

XPainter::XPainter(QPaintDevice *device)
    : QPainter(device)
{ }

void XPainter::setAntiAlias(bool on)
{
    setRenderHint(QPainter::Antialiasing, on);
}

void XPainter::drawXLine(double x1, double y1, double x2, double y2, double width, QColor color,
                         Qt::PenStyle style)
{
    drawXLine(QPointF(x1, y1), QPointF(x2, y2), width, color, style);
}

void XPainter::drawXLine(QPointF a, QPointF b, double width, QColor color, Qt::PenStyle style)
{
    save();
    setPen(linePen(width, color, style));
    drawLine(a, b);
    restore();
}

void XPainter::drawXRect(const QRectF &rect, double width, QColor color, Qt::PenStyle style)
{
    save();
    setPen(linePen(width, color, style));
    // Filled with whatever brush the caller has set.
    drawRect(rect);
    restore();
}

void XPainter::fillCircle(QPointF center, double radius, QColor lineColor, double lineWidth,
                          QColor fillColor)
{
    save();
    setPen(linePen(lineWidth, lineColor, Qt::SolidLine));
    setBrush(QBrush(fillColor, Qt::SolidPattern));
    drawEllipse(center, radius, radius);
    restore();
}

void XPainter::drawCircle(QPointF center, double radius, QColor color)
{
    save();
    setPen(color);
    drawEllipse(center, radius, radius);
    restore();
}

void XPainter::drawString(int x, int y, const QString &text)
{
    // y is the text's baseline, not its top.
    drawText(x, y, text);
}

} // namespace orv
