#pragma once

#include <orv/XEventListener.h>
#include <orv/XMatrix.h>
#include <orv/XMouseDelta.h>
#include <orv/XWidget2D.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QVector2D>

#include <functional>

class QPaintEvent;

namespace orv {

class XGrid;
class XMouseEvent;
class XPainter;

// A 2-D view with a world coordinate system: origin in the middle, y up; dragging pans, the
// wheel zooms about the mouse, an optional grid lies under the contents and lightweight
// components on top.
class ORV_KELVO_EXPORT XView2D : public XWidget2D
{
    Q_OBJECT

public:
    XView2D();
    ~XView2D() override;

    virtual void on_reset();
    virtual void draw_contents(XPainter &painter) = 0;
    virtual void draw_grid(XPainter &painter);
    virtual void paint_components(XPainter &painter);
    // Origin in the middle, y up, zoom 1: earlier panning and zooming are dropped.
    void on_resize(const QSizeF &size) override;

    void on_zoom(bool in, bool atMouse);
    QPointF point_from_cartesian(QPointF p) const;
    QVector2D vector_from_cartesian(QPointF p) const;
    QPointF current_point_from_cartesian() const;
    QVector2D current_vector_from_cartesian() const;
    QPoint mid_point_of_view() const;
    double get_zoom() const;
    QVector2D get_translation() const;
    const XMatrix &get_matrix() const { return matrix; }

    XGrid *get_grid() const { return grid; }
    // Takes the grid; null removes it.
    void set_grid(XGrid *newGrid);
    void set_standard_grid(double step, double extent);

    XEventListener<std::function<void()>> listenerViewUpdate;

protected:
    void on_drag(const XMouseEvent &e);
    void paintEvent(QPaintEvent *event) override;

    XGrid *grid = nullptr;
    XMatrix matrix;
    XMouseDelta dragDelta;
    QColor background;
};

} // namespace orv
