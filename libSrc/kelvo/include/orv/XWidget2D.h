#pragma once

#include <orv/XDropperFiles.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QEvent;

namespace orv {

// The base of widgets that paint themselves: events to listener lists, files dropped, a resize
// hook and a repaint request from any thread.
// Qt's object system needs the QWidget base first.
class ORV_KELVO_EXPORT XWidget2D : public QWidget,
                                   public XDropperFiles<XWidget2D>,
                                   public XEventPropagation<XWidget2D>
{
    Q_OBJECT

public:
    XWidget2D();
    ~XWidget2D() override;

    // From any thread; nothing once the widget is gone.
    virtual void updateWidget2D();
    // Called with every new size.
    virtual void on_resize(const QSizeF &size);

    // The cursor in widget pixels.
    QPoint getCurrentMousePos() const;
    // The cursor from the widget's centre, y pointing up.
    QPoint current_mouse_pos_from_center() const;
    // A point of a widget of that size, seen from its centre with y up.
    static QPoint fromCenter(const QPoint &pos, const QSize &size);

    QString toString() const override;

protected:
    bool event(QEvent *event) override;
    // All four, so that every step of a drag is a copy.
    ORV_DROPPER_FILES_EVENTS
};

} // namespace orv
