#pragma once

#include <orv/XOrvEvent.h>
#include <orv/kelvo_export.h>

#include <QList>
#include <QString>
#include <QTouchEvent>

class QWidget;

namespace orv {

// A touch begin, update or end. The tests of type, states, points and modifiers stop the
// program when the value has no Qt event.
class ORV_KELVO_EXPORT XTouchEvent : public XOrvEvent<QWidget, QTouchEvent>
{
public:
    XTouchEvent(QWidget *widget, QTouchEvent *event);

    bool is_Begin() const;
    bool is_Update() const;
    bool is_End() const;

    bool isTouchPointPressed() const;
    bool isTouchPointMoved() const;
    bool isTouchPointStationary() const;
    bool isTouchPointReleased() const;

    const QList<QTouchEvent::TouchPoint> &touchPoints() const;

    int modifiers() const;
    bool hasModifiers() const;
    bool isShift() const;
    bool isControl() const;
    bool isAlt() const;
    bool isAnyMetaKey() const;

    static bool hasTouchDevice();

    QString toString() const;

private:
    const QTouchEvent *checkedEvent(int line, const char *text = "event() == NULL") const;
};

} // namespace orv
