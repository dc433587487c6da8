#pragma once

#include <orv/kelvo_export.h>

#include <QPointF>
#include <QVector2D>

// The 2-D views are written over Qt's affine matrix class, which Qt 5.15 marks as deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <QMatrix>

namespace orv {

// The affine transform of the 2-D views: m11, m12, m21, m22, dx, dy in Qt's order. Every
// operation works in the matrix's local coordinates and returns the matrix.
class ORV_KELVO_EXPORT XMatrix : public QMatrix
{
public:
    XMatrix() = default;
    XMatrix(double m11, double m12, double m21, double m22, double dx, double dy)
        : QMatrix(m11, m12, m21, m22, dx, dy)
    { }
    XMatrix(const QMatrix &other)
        : QMatrix(other)
    { }
    XMatrix(const XMatrix &other) = default;
    XMatrix &operator=(const XMatrix &other) = default;

    double get_scale_x() const { return m11(); }
    double get_scale_y() const { return m22(); }
    QVector2D get_translation() const { return QVector2D(float(dx()), float(dy())); }

    XMatrix &rotate(double degrees);
    XMatrix &scale(double s);
    XMatrix &scale(double sx, double sy);
    XMatrix &translate(const QPointF &p);
    XMatrix &translate(const QVector2D &v);
    XMatrix &translate(double tx, double ty);
};

} // namespace orv

#pragma GCC diagnostic pop
