#pragma once

#include <orv/Vector3.h>
#include <orv/XOrvEvent.h>
#include <orv/kelvo_export.h>

#include <QPoint>
#include <QString>

class QMouseEvent;
class QWidget;

namespace orv {

// A mouse press, release, double click or move.
class ORV_KELVO_EXPORT XMouseEvent : public XOrvEvent<QWidget, QMouseEvent>
{
public:
    XMouseEvent(QWidget *widget, QMouseEvent *event);

    // Widget coordinates.
    QPoint pos() const;
    QPoint posGlobal() const;
    Vector2 getVPos() const;

    // With cause the button that caused the event, else the buttons held during it.
    bool isLeftButton(bool cause = false) const;
    bool isRightButton(bool cause = false) const;
    bool isMiddleButton(bool cause = false) const;
    // Left, right or middle held; other buttons do not count.
    bool isAnyButton() const;

    bool isShift() const;
    bool isControl() const;
    bool isAlt() const;
    // Shift, Control or Alt; Meta does not count.
    bool isAnyMetaKey() const;
    // Stop the program when the value has no Qt event.
    int modifiers() const;
    bool hasModifiers() const;

    QString toString() const;
};

} // namespace orv
