#pragma once

#include <orv/XTouchLine.h>
#include <orv/kelvo_export.h>

#include <QRect>
#include <QString>

namespace orv {

struct XTouchParameter;

// The eight-way compass direction of a one-finger line inside a rectangle.
struct ORV_KELVO_EXPORT XSingleFingerGesture
{
    enum XDIR {
        NORTH = 0,
        NORTH_EAST = 1,
        EAST = 2,
        SOUTH_EAST = 3,
        SOUTH = 4,
        SOUTH_WEST = 5,
        WEST = 6,
        NORTH_WEST = 7,
        UNDEFINED = 8,
    };

    XSingleFingerGesture() = default;

    // Stores the result in direction. UNDEFINED when the line ends outside rect, is a dot, crosses
    // two edges, is shorter than minLenLine inside rect, or lies in no band of +-degreeTolerance.
    XDIR calcDirection(const QRect &rect, float degreeTolerance, float minLenLine);
    XDIR calcDirection(const QRect &rect, const XTouchParameter &p);

    bool isDirectionTop() const { return direction == NORTH; }
    bool isDirectionRight() const { return direction == EAST; }
    bool isDirectionBottom() const { return direction == SOUTH; }
    bool isDirectionLeft() const { return direction == WEST; }
    bool isValid() const { return direction != UNDEFINED; }

    QString toString() const;
    static QString xDirToString(XDIR direction);

    XDIR direction = UNDEFINED;
    XTouchLine line;
};

} // namespace orv
