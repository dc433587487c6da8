/*
 * A widget that accepts drops, passes its size changes to on_resize, which does nothing here, and
 * can give the mouse position relative to its centre.
 */
#include <orv/XWidget2D.h>

#include <orv/XTools.h>

#include <QCursor>

namespace orv {

XWidget2D::XWidget2D()
    : XDropperFiles<XWidget2D>(this)
    , XEventPropagation<XWidget2D>(this)
{
    setAcceptDrops(true);
    listenerWidgetSize += [this](const QSize &size) {
        on_resize(QSizeF(size));
    };
}

XWidget2D::~XWidget2D() = default;

void XWidget2D::updateWidget2D()
{
    XTools::run_update_in_gui_thread(this, 0);
}

void XWidget2D::on_resize(const QSizeF &) { }

QPoint XWidget2D::getCurrentMousePos() const
{
    return mapFromGlobal(QCursor::pos());
}

QPoint XWidget2D::current_mouse_pos_from_center() const
{
    return fromCenter(getCurrentMousePos(), size());
}

// Moves the origin to the centre and lets y grow upwards. In a size of 200 x 100, the point (150,
// 20) becomes (50, 30).
QPoint XWidget2D::fromCenter(const QPoint &pos, const QSize &size)
{
    return QPoint(pos.x() - size.width() / 2, size.height() / 2 - pos.y());
}

QString XWidget2D::toString() const
{
    return QStringLiteral("XWidget2D");
}

bool XWidget2D::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QWidget::event(event);
}

} // namespace orv
