/*
 * Gives the phase, point states, modifiers and touch points of a Qt touch event, and a one-line
 * text of them all. Instance accessors fetch the event through checkedEvent(), so a null event is
 * reported before it is read. hasTouchDevice() stands apart: it asks Qt about the devices and
 * needs no event.
 */
#include <orv/XTouchEvent.h>

#include "event/InputModifiers_p.h"

#include <orv/FailureChecks.h>
#include <orv/QtToString.h>

#include <QTouchDevice>

namespace orv {

namespace {
// Cuts the fraction off towards zero, so 12.9 prints as 12 where rounding would give 13.
QString truncatedText(const QPointF &p)
{
    return qt::toString(QPoint(int(p.x()), int(p.y())));
}
} // namespace

XTouchEvent::XTouchEvent(QWidget *widget, QTouchEvent *event)
    : XOrvEvent(widget, event)
{ }

// The line and text come from the calling accessor, so the report shows which question was asked
// of the missing event.
const QTouchEvent *XTouchEvent::checkedEvent(int line, const char *text) const
{
    if (!event())
        nullPointerHandling("libSrc/kelvo/src/event/touch/XTouchEvent", line,
                            QString::fromLatin1(text));
    return event();
}

bool XTouchEvent::is_Begin() const
{
    return checkedEvent(__LINE__)->type() == QEvent::TouchBegin;
}

bool XTouchEvent::is_Update() const
{
    return checkedEvent(__LINE__)->type() == QEvent::TouchUpdate;
}

bool XTouchEvent::is_End() const
{
    return checkedEvent(__LINE__)->type() == QEvent::TouchEnd;
}

// Qt combines the states of all points in one set of flags. Several of these four tests can
// therefore hold at once, for example when one finger moves while another rests.
bool XTouchEvent::isTouchPointPressed() const
{
    return checkedEvent(__LINE__)->touchPointStates() & Qt::TouchPointPressed;
}

bool XTouchEvent::isTouchPointMoved() const
{
    return checkedEvent(__LINE__)->touchPointStates() & Qt::TouchPointMoved;
}

bool XTouchEvent::isTouchPointStationary() const
{
    return checkedEvent(__LINE__)->touchPointStates() & Qt::TouchPointStationary;
}

bool XTouchEvent::isTouchPointReleased() const
{
    return checkedEvent(__LINE__)->touchPointStates() & Qt::TouchPointReleased;
}

// The reference points into the event, so it must not be kept after the event is gone.
const QList<QTouchEvent::TouchPoint> &XTouchEvent::touchPoints() const
{
    return checkedEvent(__LINE__, "e == NULL")->touchPoints();
}

int XTouchEvent::modifiers() const
{
    return int(checkedEvent(__LINE__)->modifiers());
}

// Counts any modifier bit, so it can be true while isAnyMetaKey(), which looks at Shift, Control
// and Alt, is false.
bool XTouchEvent::hasModifiers() const
{
    return modifiers() != 0;
}

bool XTouchEvent::isShift() const
{
    return detail::hasModifier(checkedEvent(__LINE__), Qt::ShiftModifier);
}

bool XTouchEvent::isControl() const
{
    return detail::hasModifier(checkedEvent(__LINE__), Qt::ControlModifier);
}

bool XTouchEvent::isAlt() const
{
    return detail::hasModifier(checkedEvent(__LINE__), Qt::AltModifier);
}

bool XTouchEvent::isAnyMetaKey() const
{
    return detail::hasShiftControlAlt(checkedEvent(__LINE__));
}

// Touchpads that Qt registers as touch devices count here as well as touch screens.
bool XTouchEvent::hasTouchDevice()
{
    return !QTouchDevice::devices().isEmpty();
}

QString XTouchEvent::toString() const
{
    QString text;
    // This first call goes through checkedEvent(), so a null event is reported before event() is
    // used directly below.
    if (isAnyMetaKey()) {
        text = QStringLiteral("META { ");
        if (isShift())
            text += QStringLiteral("SHIFT ");
        if (isControl())
            text += QStringLiteral("CONTROL ");
        if (isAlt())
            text += QStringLiteral("ALT ");
        text += QLatin1Char('}');
    }
    const QTouchEvent *e = event();
    switch (e->type()) {
    case QEvent::TouchBegin:
        text += QStringLiteral("BEGIN:");
        break;
    case QEvent::TouchUpdate:
        text += QStringLiteral("UPDATE:");
        break;
    case QEvent::TouchEnd:
        text += QStringLiteral("END:");
        break;
    default:
        text += QStringLiteral("UNKNOWN TYPE:") + QString::number(int(e->type()));
        break;
    }
    text += QLatin1Char(' ');
    if (isTouchPointPressed())
        text += QStringLiteral("Pressed |");
    if (isTouchPointStationary())
        text += QStringLiteral("Stationary |");
    if (isTouchPointMoved())
        text += QStringLiteral("Moved |");
    if (isTouchPointReleased())
        text += QStringLiteral("Released |");
    // Each state adds its own bar, and the last one is cut off here: "Stationary |Moved |" becomes
    // "Stationary |Moved". With no state set there is nothing to cut.
    if (text.endsWith(QStringLiteral(" |")))
        text.chop(2);

    const QList<QTouchEvent::TouchPoint> &points = e->touchPoints();
    text += QStringLiteral(" TP[") + QString::number(points.size()) + QStringLiteral("] {");
    // Each point is written as its id, then its previous and its current position; the comma after
    // the last point stays.
    for (const QTouchEvent::TouchPoint &p : points) {
        text += QLatin1Char('<') + QString::number(p.id()) + QStringLiteral(">(")
            + truncatedText(p.lastPos()) + QStringLiteral(", ") + truncatedText(p.pos())
            + QStringLiteral("),");
    }
    text += QLatin1Char('}');
    return text;
}

} // namespace orv
