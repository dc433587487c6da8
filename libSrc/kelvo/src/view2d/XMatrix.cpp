/*
 * Repeats QMatrix's operations with an XMatrix reference as result, so that chained calls keep the
 * derived type.
 */
#include <orv/XMatrix.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orv {

// As in QMatrix, the operation added last acts on a point first. The base is named explicitly, or
// the method would call itself.
XMatrix &XMatrix::rotate(double degrees)
{
    QMatrix::rotate(degrees);
    return *this;
}

XMatrix &XMatrix::scale(double s)
{
    QMatrix::scale(s, s);
    return *this;
}

XMatrix &XMatrix::scale(double sx, double sy)
{
    QMatrix::scale(sx, sy);
    return *this;
}

XMatrix &XMatrix::translate(const QPointF &p)
{
    QMatrix::translate(p.x(), p.y());
    return *this;
}

XMatrix &XMatrix::translate(const QVector2D &v)
{
    QMatrix::translate(double(v.x()), double(v.y()));
    return *this;
}

XMatrix &XMatrix::translate(double tx, double ty)
{
    QMatrix::translate(tx, ty);
    return *this;
}

} // namespace orv

#pragma GCC diagnostic pop
