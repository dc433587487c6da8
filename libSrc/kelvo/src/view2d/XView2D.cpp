/*
 * Gives a widget a view of a plane that can be dragged and zoomed, with the origin first in the
 * middle and y pointing up. One matrix leads from the plane to widget coordinates: on_resize sets
 * it anew, zooming and dragging change it, and its inverse takes mouse points back to the plane.
 * Painting applies it to the grid and the contents, then draws the panels without it.
 */
#include <orv/XView2D.h>

#include <orv/Logger.h>
#include <orv/XGrid.h>
#include <orv/XMouseEvent.h>
#include <orv/XPainter.h>
#include <orv/XTools.h>

#include <QTransform>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orv {

XView2D::XView2D()
    : background(XTools::isOrvStyleDark() ? QColor(QStringLiteral("#31363b")) : QColor(Qt::white))
{
    listenerWheelForward += [this](bool forward) {
        on_zoom(forward, true);
    };
    // Forgets the last drag, so that a new one doesn't begin with a jump from the old end point.
    listenerMousePress += [this](const XMouseEvent &) {
        dragDelta.reset();
    };
    listenerMouseDrag += [this](const XMouseEvent &e) {
        on_drag(e);
    };
    listenerMouseRelease += [this](const XMouseEvent &) {
        dragDelta.reset();
        update();
    };
    listenerMouseMove += [this](const XMouseEvent &) {
        listenerViewUpdate.fire();
    };
}

XView2D::~XView2D()
{
    delete grid;
}

// Drops any zoom and shift. For 800x600, the plane's (0, 0) lands on (400, 300) and (0, 100) above
// it on (400, 200).
void XView2D::on_resize(const QSizeF &size)
{
    matrix = XMatrix();
    matrix.translate(size.width() * 0.5, size.height() * 0.5);
    matrix.scale(1.0, -1.0);
}

void XView2D::on_reset()
{
    Logger::logFormatted<DEBUG>("XView2D::on_reset");
    on_resize(QSizeF(size()));
    update();
}

void XView2D::on_zoom(bool in, bool atMouse)
{
    const QPoint pivot = atMouse ? getCurrentMousePos() : mid_point_of_view();
    const QPointF w = matrix.inverted().map(QPointF(pivot));
    const double f = in ? 1.1 : 1.0 / 1.1;
    const float ff = float(f);
    const float wx = float(w.x());
    const float wy = float(w.y());
    // Keeps the plane point under the pivot in place. With w at 100 and a factor of 1.1, the shift
    // is -10, and 1.1 * 100 - 10 is 100 again.
    matrix.translate(double(wx - ff * wx), double(wy - ff * wy));
    matrix.scale(f);
    update();
}

void XView2D::on_drag(const XMouseEvent &e)
{
    dragDelta.fromMouse(e, XMouseDelta::DELTA_XY);
    if (!dragDelta.hasDragData())
        return;
    const float zoom = float(get_zoom());
    // The matrix shifts in plane units, so pixels are divided by the zoom: 10 pixels at zoom 2 are
    // 5 units. y is negated because the plane's axis points up.
    const QVector2D step(float(dragDelta.dxLast) / zoom, float(-dragDelta.dyLast) / zoom);
    matrix.translate(step);
    update();
}

// Takes a point in widget coordinates and returns the one in the plane.
QPointF XView2D::point_from_cartesian(QPointF p) const
{
    return matrix.inverted().map(p);
}

QVector2D XView2D::vector_from_cartesian(QPointF p) const
{
    const QPointF w = point_from_cartesian(p);
    return QVector2D(float(w.x()), float(w.y()));
}

QPointF XView2D::current_point_from_cartesian() const
{
    return point_from_cartesian(QPointF(getCurrentMousePos()));
}

QVector2D XView2D::current_vector_from_cartesian() const
{
    return vector_from_cartesian(QPointF(getCurrentMousePos()));
}

QPoint XView2D::mid_point_of_view() const
{
    return QPoint(width() / 2, height() / 2);
}

// One entry is enough because the view scales both axes alike and doesn't rotate; m22 has the
// opposite sign.
double XView2D::get_zoom() const
{
    return matrix.m11();
}

QVector2D XView2D::get_translation() const
{
    return matrix.get_translation();
}

// Takes over the new grid and deletes the old one; null removes the grid. Passing the current grid
// again must return early, or it would be deleted while in use.
void XView2D::set_grid(XGrid *newGrid)
{
    if (newGrid == grid)
        return;
    delete grid;
    grid = newGrid;
}

void XView2D::set_standard_grid(double step, double extent)
{
    set_grid(new XBasicGrid(step, extent));
}

void XView2D::draw_grid(XPainter &painter)
{
    if (grid)
        grid->draw(painter);
}

void XView2D::paint_components(XPainter &painter)
{
    draw_lw_content_panels(painter);
}

void XView2D::paintEvent(QPaintEvent *)
{
    {
        XPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillRect(QRect(0, 0, width() - 1, height() - 1), background);
        painter.save();
        // Replaces the painter's transform. The inner save and restore pairs keep the grid's pen
        // settings away from the contents, and the outer one returns to widget coordinates for the
        // panels.
        painter.setWorldTransform(QTransform(matrix), false);
        painter.save();
        draw_grid(painter);
        painter.restore();
        painter.save();
        draw_contents(painter);
        painter.restore();
        painter.restore();
        paint_components(painter);
    }
    // The block above has ended the painter, so listeners run after painting on this widget is
    // finished.
    listenerViewUpdate.fire();
}

} // namespace orv

#pragma GCC diagnostic pop
