#pragma once

#include <orv/FPS.h>
#include <orv/XAtomic.h>
#include <orv/XWidget2D.h>
#include <orv/kelvo_export.h>

namespace orv {

class XPainter;

// A base for animated drawings: while animating, each repaint calls paintAnim and, when asked,
// lays a frames-per-second box over it. The flags may be switched from any thread, followed by
// updateWidget2D.
class ORV_KELVO_EXPORT XAnimWidget : public XWidget2D
{
    Q_OBJECT

public:
    XAnimWidget();
    ~XAnimWidget() override;

    QString toString() const override;
    const FPS &frameCounter() const { return fps; }
    // The overlay's text.
    QString fpsText() const;

    XAtomic<bool> atomicFlagAnimate {false};
    XAtomic<bool> atomicFlagShowFPS {false};
    XAtomic<bool> atomicFlagFPSValid {false};

protected:
    virtual void paintAnim(XPainter &painter);
    virtual void paintFPS(XPainter &painter);
    void paintEvent(QPaintEvent *event) override;

    FPS fps;
};

} // namespace orv
