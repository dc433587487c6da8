/*
 * A Qt OpenGL widget that hands setup, resizing and drawing to optional callbacks. Events go
 * through propagation first, then through QOpenGLWidget, and last through a check that reports a
 * missing context. initializeGL sets glReady once the context has passed its test, and resizeGL
 * and paintGL consult that flag before passing size and aspect ratio on to the overloads that run
 * the callbacks.
 */
#include <orv/Basic_GL_View.h>

#include "GLView_p.h"

#include <orv/Logger.h>
#include <orv/XTools.h>

namespace orv {

Basic_GL_View::Basic_GL_View()
    : QOpenGLWidget(nullptr, Qt::WindowFlags())
    , XEventPropagation<Basic_GL_View>(this)
{ }

Basic_GL_View::~Basic_GL_View() = default;

bool Basic_GL_View::event(QEvent *e)
{
    // An event consumed here reaches neither QOpenGLWidget nor the context check below.
    if (propagateEvent(e))
        return true;
    // QOpenGLWidget's own handling makes the context when the view is shown.
    const bool handled = QOpenGLWidget::event(e);
    // Shares unusableReported with initializeGL, so whichever finds the problem first logs it and
    // the other stays quiet.
    gl::checkContextAfter(*this, e, "Basic_XGL_View::event", unusableReported);
    return handled;
}

void Basic_GL_View::initializeGL()
{
    if (!gl::prepareView(*this, "Basic_XGL_View::initializeGL", unusableReported))
        return;
    glReady = true;
    const GLubyte *version = glGetString(GL_VERSION);
    // glGetString may return null, which must not reach the logger as text.
    Logger::logFormatted<INFO>("Basic_XGL_View::initializeGL, driver:$",
                               version ? reinterpret_cast<const char *>(version) : "");
    iniGL();
}

void Basic_GL_View::iniGL()
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("Basic_XGL_View::iniGL - override me");
    if (callbackIniGL)
        callbackIniGL();
}

void Basic_GL_View::resizeGL(int w, int h)
{
    if (!glReady)
        return;
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("Basic_XGL_View::resizeG, w:$, h:$", w, h);
    // Keeps the division defined: a 640 x 0 view is passed on as 640 x 1 with aspect 640.
    const int height = h == 0 ? 1 : h;
    resizeGL(w, height, float(w) / float(height));
}

void Basic_GL_View::resizeGL(int w, int h, float aspect)
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("Basic_XGL_View::resizeGL, w:$, h:$, aspectRatio:$", w, h,
                                    aspect);
    if (callbackResizeGL)
        callbackResizeGL(w, h, aspect);
}

void Basic_GL_View::paintGL()
{
    if (!glReady) {
        gl::clearToBlank();
        return;
    }
    const int w = width();
    const int h = height() == 0 ? 1 : height();
    renderGL(w, h, float(w) / float(h));
}

void Basic_GL_View::renderGL(int w, int h, float aspect)
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("Basic_XGL_View::renderGL, w:$, h:$ - override me", w, h);
    if (callbackRenderGL)
        callbackRenderGL(w, h, aspect);
}

void Basic_GL_View::updateGLWidget()
{
    // Guarded: the view may be gone before the GUI thread runs the request.
    XTools::run_update_in_gui_thread(this, 0);
}

} // namespace orv
