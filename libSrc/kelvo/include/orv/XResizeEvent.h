/*
 * Ties a QWidget to its QResizeEvent through the XOrvEvent base and offers the new size and a text
 * form.
 */
#pragma once

#include <orv/XOrvEvent.h>
#include <orv/kelvo_export.h>

#include <QSize>
#include <QString>

class QResizeEvent;
class QWidget;

namespace orv {

class ORV_KELVO_EXPORT XResizeEvent : public XOrvEvent<QWidget, QResizeEvent>
{
public:
    XResizeEvent(QWidget *widget, QResizeEvent *event);

    // The new size.
    QSize getSize() const;
    QString toString() const;
};

} // namespace orv
