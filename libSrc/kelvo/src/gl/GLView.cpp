/*
 * Decides whether a view can draw with fixed-function OpenGL 2.1 and logs the reason if not, once
 * per reported flag. prepareView tests the current context and sets up the function table;
 * checkContextAfter covers views for which no context came up at all; clearToBlank gives an
 * unusable view a plain black frame.
 */
#include "GLView_p.h"

#include <orv/Logger.h>

#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

namespace orv::gl {

namespace {

void reportOnce(const char *where, const QString &reason, bool &reported)
{
    // The flag belongs to the caller and silences later reports, even those with a different
    // reason.
    if (reported)
        return;
    reported = true;
    Logger::logFormatted<ERROR>("$, no OpenGL 2.1 context: $", where, reason);
}

// Empty when the current context serves fixed-function OpenGL 2.1 drawing, else why not.
QString unusable(QOpenGLFunctions_2_1 &functions)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return QStringLiteral("no current context");
    const QSurfaceFormat f = context->format();
    if (context->isOpenGLES())
        return QStringLiteral("an OpenGL ES context");
    // Pairs compare major first, then minor: 2.0 is refused, while 2.1 and 3.0 pass.
    if (f.version() < qMakePair(2, 1))
        return QStringLiteral("OpenGL %1.%2 only").arg(f.majorVersion()).arg(f.minorVersion());
    if (f.profile() == QSurfaceFormat::CoreProfile)
        return QStringLiteral("a core profile without fixed-function calls");
    // Tried last, once the context type, version and profile fit. Success also fills the table
    // that later drawing calls go through.
    if (!functions.initializeOpenGLFunctions())
        return QStringLiteral("the OpenGL 2.1 functions are missing");
    return QString();
}

} // namespace

bool prepareView(QOpenGLFunctions_2_1 &functions, const char *where, bool &reported)
{
    const QString reason = unusable(functions);
    if (reason.isEmpty())
        return true;
    reportOnce(where, reason, reported);
    return false;
}

void checkContextAfter(const QOpenGLWidget &view, const QEvent *event, const char *where,
                       bool &reported)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Resize)
        return;
    // A hidden or empty view may have no context yet for good reason, so only a visible view with
    // a real size is reported.
    if (!view.isVisible() || view.size().isEmpty() || view.isValid())
        return;
    reportOnce(where,
               QStringLiteral("platform '%1' gave none (no display or no OpenGL driver)")
                   .arg(QGuiApplication::platformName()),
               reported);
}

void clearToBlank()
{
    if (QOpenGLContext *context = QOpenGLContext::currentContext()) {
        // These basic functions exist on OpenGL ES and core contexts too, so clearing works where
        // the 2.1 table could not be set up.
        QOpenGLFunctions *f = context->functions();
        f->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

} // namespace orv::gl
