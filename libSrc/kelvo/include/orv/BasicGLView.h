#pragma once

#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>
#include <QString>

#include <atomic>

namespace orv {

class XPainter;

// A fixed-function OpenGL 2.1 view to subclass: each frame runs the 3-D pass (renderGLF, depth
// test on), then the 2-D overlay (paintOverlay2D, with a painter on the view). A resize sets a
// 45-degree perspective. Without a usable context it logs one ERROR line, calls no hook and stays
// blank.
class ORV_KELVO_EXPORT BasicGLView : public QOpenGLWidget,
                                     public XEventPropagation<BasicGLView>,
                                     protected QOpenGLFunctions_2_1
{
public:
    BasicGLView();
    ~BasicGLView() override;

    // Adds the DEBUG lines of every view of this class.
    static std::atomic<bool> atomicDebugFlag;
    // Frames painted while the debug flag was on.
    static std::atomic<unsigned int> counterPaint;

    // Listeners first; what they leave goes to Qt's handling of the view.
    bool event(QEvent *e) override;

    virtual void paintOverlay2D(XPainter &painter);
    virtual void resizeGLF(float w, float h, float aspect);
    virtual void renderGLF(float w, float h);
    virtual void iniGL();
    // Asks for a repaint in the GUI thread; callable from any thread.
    virtual void updateGLWidget();
    virtual float getModelDimension();

    // The OpenGL version text of the view's context; empty before it exists.
    QString openglVersion;

protected:
    void initializeGL() override;
    // A height of 0 counts as 1, so the aspect stays finite.
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    bool glReady = false;
    bool unusableReported = false;
};

} // namespace orv
