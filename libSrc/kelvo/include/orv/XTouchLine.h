#pragma once

#include <orv/kelvo_export.h>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

namespace orv {

// A straight finger path from p1 to p2 in widget coordinates (y grows downwards).
struct ORV_KELVO_EXPORT XTouchLine
{
    // The edge of a rectangle a line crosses.
    enum INTERSECT { RIGHT = 0, BOTTOM = 1, LEFT = 2, TOP = 3, NOT_INTERESECTED = 4 };

    XTouchLine(QPoint a = QPoint(0, 0), QPoint b = QPoint(0, 0))
        : p1(a)
        , p2(b)
    { }

    bool isDot() const { return p1 == p2; }
    float length() const;
    static float length(const QPointF &a, const QPointF &b);

    // Compass bearing clockwise from up: 0 up, 90 right, 180 down, 270 left. Not a number for a
    // dot; degrees() answers 0 there.
    float degreesF() const;
    unsigned int degrees() const;
    // 0 upper right, 1 lower right, 2 lower left, 3 upper left.
    unsigned int quadrant() const;

    // The first edge crossed, in the order right, bottom, left, top; out is left alone when none.
    INTERSECT intersetcsRect_1(const QRect &r, QPoint &out) const;
    // Whether the line crosses two edges; first may be written even when not.
    bool intersetcsRect_2(const QRect &r, QPoint &first, QPoint &second) const;
    static QString intersectionToString(INTERSECT value);

    QString toString() const;

    QPoint p1;
    QPoint p2;
};

} // namespace orv
