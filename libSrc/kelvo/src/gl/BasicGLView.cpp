#include <orv/BasicGLView.h>

#include "GLView_p.h"

#include <orv/GLTools.h>
#include <orv/Logger.h>
#include <orv/XPainter.h>
#include <orv/XTools.h>

namespace orv {

std::atomic<unsigned int> BasicGLView::counterPaint {0};

BasicGLView::BasicGLView()
    : QOpenGLWidget(nullptr, Qt::WindowFlags())
    , XEventPropagation<BasicGLView>(this)
{ }

BasicGLView::~BasicGLView() = default;

bool BasicGLView::event(QEvent *e)
{
    if (propagateEvent(e))
        return true;
    // QOpenGLWidget's own handling makes the context when the view is shown.
    const bool handled = QOpenGLWidget::event(e);
    gl::checkContextAfter(*this, e, "BasicGLView::event", unusableReported);
    return handled;
}

void BasicGLView::initializeGL()
{
    if (!gl::prepareView(*this, "BasicGLView::initializeGL", unusableReported))
        return;
    glReady = true;
    const GLubyte *version = glGetString(GL_VERSION);
    openglVersion =
        version ? QString::fromLatin1(reinterpret_cast<const char *>(version)) : QString();
    iniGL();
}

void BasicGLView::iniGL()
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("BasicGLView::iniGL - override me");
}

void BasicGLView::resizeGL(int w, int h)
{
    if (!glReady)
        return;
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("BasicGLView::resizeGL, w:$, h:$", w, h);
    const float height = h == 0 ? 1.0f : float(h);
    resizeGLF(float(w), height, float(w) / height);
}

void BasicGLView::resizeGLF(float w, float h, float aspect)
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("BasicGLView::resizeGLF, w:$, h:$", w, h);
    glViewport(0, 0, width(), height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    setPerspective(45.0, double(aspect), double(0.1f), 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The 3-D pass and the overlay both draw into the view's own framebuffer, which Qt has bound
// for paintGL; the overlay keeps the GL attributes of the 3-D pass for the next frame.
void BasicGLView::paintGL()
{
    if (!glReady) {
        gl::clearToBlank();
        return;
    }
    if (atomicDebugFlag) {
        Logger::logFormatted<DEBUG>(
            "------->> [ $ ] -----------------------------------------------",
            counterPaint.fetch_add(1));
        Logger::logFormatted<DEBUG>("BasicGLView::paintEvent");
    }
    const float w = float(width());
    const float h = height() == 0 ? 1.0f : float(height());
    glEnable(GL_DEPTH_TEST);
    renderGLF(w, h);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    {
        XPainter painter(this);
        paintOverlay2D(painter);
        if (atomicDebugFlag)
            Logger::logFormatted<DEBUG>("BasicGLView::~paintEvent");
        painter.end();
    }
    glPopAttrib();
}

void BasicGLView::renderGLF(float w, float h)
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("BasicGLView::renderGLF, w:$, h:$ - override me", w, h);
}

void BasicGLView::paintOverlay2D(XPainter &)
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("BasicGLView::paintOverlay2D");
}

void BasicGLView::updateGLWidget()
{
    // Guarded: the view may be gone before the GUI thread runs the request.
    XTools::run_update_in_gui_thread(this, 0);
}

float BasicGLView::getModelDimension()
{
    return 1.0f;
}

} // namespace orv
