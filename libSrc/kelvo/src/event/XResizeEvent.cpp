/*
 * Exposes the new size held by a Qt resize event, as a value and as text; the event must not be
 * null.
 */
#include <orv/XResizeEvent.h>

#include <orv/QtToString.h>

#include <QResizeEvent>

namespace orv {

XResizeEvent::XResizeEvent(QWidget *widget, QResizeEvent *event)
    : XOrvEvent(widget, event)
{ }

QSize XResizeEvent::getSize() const
{
    return event()->size();
}

QString XResizeEvent::toString() const
{
    return QStringLiteral("RESIZE: ") + qt::toString(getSize()) + QStringLiteral(", ");
}

} // namespace orv
