#pragma once

#include <orv/XOrvEvent.h>
#include <orv/kelvo_export.h>

#include <QString>

class QEvent;
class QWidget;

namespace orv {

// The pointer entering (entered true) or leaving a widget.
class ORV_KELVO_EXPORT XEnterEvent : public XOrvEvent<QWidget, QEvent>
{
public:
    XEnterEvent(QWidget *widget, QEvent *event, bool entered);

    bool isEnteredComponent() const { return entered; }
    bool isExitedComponent() const { return !entered; }
    QString toString() const;

    bool entered;
};

} // namespace orv
