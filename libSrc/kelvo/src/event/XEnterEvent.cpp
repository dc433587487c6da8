/*
 * Carries a Qt enter or leave event, and the flag passed at construction decides which one it
 * reports.
 */
#include <orv/XEnterEvent.h>

namespace orv {

XEnterEvent::XEnterEvent(QWidget *widget, QEvent *event, bool enteredComponent)
    : XOrvEvent(widget, event)
    , entered(enteredComponent)
{ }

QString XEnterEvent::toString() const
{
    return entered ? QStringLiteral("ENTER") : QStringLiteral("LEAVE");
}

} // namespace orv
