/*
 * Reads position, buttons and keyboard modifiers from a Qt mouse event. The button tests can ask
 * either which button caused the event or which are held during it, and isAnyButton() and
 * toString() use the held ones. Apart from modifiers(), the accessors dereference the event
 * directly, so it must not be null.
 */
#include <orv/XMouseEvent.h>

#include "event/InputModifiers_p.h"

#include <orv/FailureChecks.h>
#include <orv/QtToString.h>

#include <QMouseEvent>

namespace orv {

namespace {
// Extra buttons such as back and forward are left out, so a move with just one of those held
// counts as having no button down.
constexpr Qt::MouseButtons threeButtons = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;
} // namespace

XMouseEvent::XMouseEvent(QWidget *widget, QMouseEvent *event)
    : XOrvEvent(widget, event)
{ }

QPoint XMouseEvent::pos() const
{
    return event()->pos();
}

QPoint XMouseEvent::posGlobal() const
{
    return event()->globalPos();
}

Vector2 XMouseEvent::getVPos() const
{
    const QPoint p = pos();
    return Vector2(float(p.x()), float(p.y()));
}

// With cause set, this asks for the button whose change raised the event; otherwise for the
// buttons held. On a release the released button is found only with cause set, and on a move cause
// gives false because Qt reports no causing button there.
bool XMouseEvent::isLeftButton(bool cause) const
{
    return cause ? event()->button() == Qt::LeftButton : (event()->buttons() & Qt::LeftButton);
}

bool XMouseEvent::isRightButton(bool cause) const
{
    return cause ? event()->button() == Qt::RightButton : (event()->buttons() & Qt::RightButton);
}

bool XMouseEvent::isMiddleButton(bool cause) const
{
    return cause ? event()->button() == Qt::MiddleButton : (event()->buttons() & Qt::MiddleButton);
}

bool XMouseEvent::isAnyButton() const
{
    return (event()->buttons() & threeButtons) != 0;
}

bool XMouseEvent::isShift() const
{
    return detail::hasModifier(event(), Qt::ShiftModifier);
}

bool XMouseEvent::isControl() const
{
    return detail::hasModifier(event(), Qt::ControlModifier);
}

bool XMouseEvent::isAlt() const
{
    return detail::hasModifier(event(), Qt::AltModifier);
}

// Covers Shift, Control and Alt; Qt's own MetaModifier is not tested.
bool XMouseEvent::isAnyMetaKey() const
{
    return detail::hasShiftControlAlt(event());
}

int XMouseEvent::modifiers() const
{
    if (!event())
        nullPointerHandling("libSrc/kelvo/src/event/mouse/XMouseEvent", __LINE__,
                            QStringLiteral("event() == NULL"));
    return int(event()->modifiers());
}

bool XMouseEvent::hasModifiers() const
{
    return modifiers() != 0;
}

// Each held name brings its own leading comma, so Shift with the left button ends in "META ( ,
// SHIFT )BUTTON (, LEFT)}".
QString XMouseEvent::toString() const
{
    QString text = QStringLiteral("Mouse {POS: ") + qt::toString(pos()) + QStringLiteral(", ");
    text += detail::pointerModifierText(event());
    if (isAnyButton()) {
        text += QStringLiteral("BUTTON (");
        if (isLeftButton(false))
            text += QStringLiteral(", LEFT");
        if (isRightButton(false))
            text += QStringLiteral(", RIGHT");
        if (isMiddleButton(false))
            text += QStringLiteral(", MIDDLE");
        text += QLatin1Char(')');
    }
    text += QLatin1Char('}');
    return text;
}

} // namespace orv
