/*
 * Reduces a Qt wheel event to one signed delta and gives its position and modifiers. The sign
 * tests and the text both build on delta(), so they agree on the axis chosen.
 */
#include <orv/XWheelEvent.h>

#include "event/InputModifiers_p.h"

#include <orv/QtToString.h>

#include <QWheelEvent>

#include <cstdlib>

namespace orv {

XWheelEvent::XWheelEvent(QWidget *widget, QWheelEvent *event)
    : XOrvEvent(widget, event)
{ }

int XWheelEvent::delta() const
{
    // The single-axis delta Qt derives from the two angles: the axis turned further wins.
    const QPoint angle = event()->angleDelta();
    // Angles (-120, 30) give -120. On a tie the vertical angle is taken, so (120, -120) also gives
    // -120.
    return std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
}

// Zero counts as positive, which makes this the exact opposite of isNegative().
bool XWheelEvent::isPositive() const
{
    return delta() >= 0;
}

bool XWheelEvent::isNegative() const
{
    return delta() < 0;
}

QPoint XWheelEvent::pos() const
{
    // Qt gives a fractional position here; toPoint() rounds it to the nearest whole pixel.
    return event()->position().toPoint();
}

bool XWheelEvent::isShift() const
{
    return detail::hasModifier(event(), Qt::ShiftModifier);
}

bool XWheelEvent::isControl() const
{
    return detail::hasModifier(event(), Qt::ControlModifier);
}

bool XWheelEvent::isAlt() const
{
    return detail::hasModifier(event(), Qt::AltModifier);
}

bool XWheelEvent::isAnyMetaKey() const
{
    return detail::hasShiftControlAlt(event());
}

QString XWheelEvent::toString() const
{
    return QStringLiteral("DELTA: ") + QString::number(delta()) + QStringLiteral(", POS: ")
        + qt::toString(pos()) + QStringLiteral(", ") + detail::pointerModifierText(event());
}

} // namespace orv
