#pragma once

#include <orv/XOrvEvent.h>
#include <orv/kelvo_export.h>

#include <QPoint>
#include <QString>

class QWheelEvent;
class QWidget;

namespace orv {

// A turn of the mouse wheel.
class ORV_KELVO_EXPORT XWheelEvent : public XOrvEvent<QWidget, QWheelEvent>
{
public:
    XWheelEvent(QWidget *widget, QWheelEvent *event);

    // Eighths of a degree along the axis turned further (vertical on a tie).
    int delta() const;
    // A delta of 0 counts as positive.
    bool isPositive() const;
    bool isNegative() const;
    QPoint pos() const;

    bool isShift() const;
    bool isControl() const;
    bool isAlt() const;
    bool isAnyMetaKey() const;

    QString toString() const;
};

} // namespace orv
