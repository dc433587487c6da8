/*
 * Paints an animation frame and, on top of it, an optional frame rate box. Each paint event
 * refreshes the rate counter, and two atomic flags decide what is drawn.
 */
#include <orv/XAnimWidget.h>

#include <orv/XPainter.h>
#include <orv/XStringStream.h>

#include <QPen>

namespace orv {

XAnimWidget::XAnimWidget() = default;

XAnimWidget::~XAnimWidget() = default;

QString XAnimWidget::toString() const
{
    return QStringLiteral("XAnimWidget");
}

// Default frame, a plain white area.
void XAnimWidget::paintAnim(XPainter &painter)
{
    painter.fillRect(0, 0, width() - 1, height() - 1, Qt::white);
}

void XAnimWidget::paintFPS(XPainter &painter)
{
    painter.setPen(QPen(Qt::yellow));
    const QRect box(50, 30, 210, 30);
    painter.fillRect(box, QColor(0, 0, 0, 128));
    painter.drawRect(box);
    painter.drawText(QPointF(60.0, 50.0), fpsText());
}

QString XAnimWidget::fpsText() const
{
    // Until the flag marks the rate as valid, a fixed zero is shown instead of asking the counter.
    return atomicFlagFPSValid.load() ? xprintF("FPS: $", fps.getRate())
                                     : QStringLiteral("FPS: 0.0");
}

void XAnimWidget::paintEvent(QPaintEvent *)
{
    fps.refresh();
    XPainter painter(this);
    if (atomicFlagAnimate.load()) {
        // The frame comes first, since its fill would cover the rate box.
        paintAnim(painter);
        if (atomicFlagShowFPS.load())
            paintFPS(painter);
    }
    painter.end();
}

} // namespace orv
