#pragma once

#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>

#include <atomic>
#include <functional>

namespace orv {

// A fixed-function OpenGL 2.1 view driven by callbacks (or subclassed): initialisation, resizing
// and each frame go to the callables that are set. Without a usable context it logs one ERROR
// line, calls no hook or callback and stays blank.
class ORV_KELVO_EXPORT Basic_GL_View : public QOpenGLWidget,
                                       public XEventPropagation<Basic_GL_View>,
                                       public QOpenGLFunctions_2_1
{
public:
    Basic_GL_View();
    ~Basic_GL_View() override;

    // Adds the DEBUG lines of every view of this class.
    static std::atomic<bool> atomicDebugFlag;

    // Listeners first; what they leave goes to Qt's handling of the view.
    bool event(QEvent *e) override;

    virtual void iniGL();
    virtual void resizeGL(int w, int h, float aspect);
    virtual void renderGL(int w, int h, float aspect);
    // Asks for a repaint in the GUI thread; callable from any thread.
    virtual void updateGLWidget();

    std::function<void()> callbackIniGL;
    // Width, height and aspect ratio.
    std::function<void(int, int, float)> callbackResizeGL;
    std::function<void(int, int, float)> callbackRenderGL;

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
