/*
 * Gives tests an offscreen OpenGL context or the reason why there is none, and compares pixels of
 * the images they read back. The constructor stops at the first failure and leaves its reason, so
 * a test must check that before it uses the function table. The views' tests use the same reason
 * check and renderer print on the contexts of their widgets.
 */
#include "GLTestContext.h"

#include <QGuiApplication>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <cmath>
#include <iostream>

namespace orvtest {

namespace {

QSurfaceFormat compatibility21()
{
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    return format;
}

} // namespace

// The tolerance is one step of an 8-bit channel: 0.5 is 127.5 / 255, so a stored 127 or 128 both
// pass. Alpha is not compared.
void expectPixel(const QImage &image, int x, int y, const orv::Color4 &c)
{
    const QColor p = image.pixelColor(x, y);
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
    EXPECT_LE(std::fabs(p.redF() - c.getRed()), 1.0 / 255);
    EXPECT_LE(std::fabs(p.greenF() - c.getGreen()), 1.0 / 255);
    EXPECT_LE(std::fabs(p.blueF() - c.getBlue()), 1.0 / 255);
}

// The context must already be current: glGetString answers for the current one.
void printRenderer(QOpenGLContext &context)
{
    static bool printed = false;
    if (printed)
        return;
    printed = true;
    QOpenGLFunctions *f = context.functions();
    std::cout << "GL_RENDERER: " << reinterpret_cast<const char *>(f->glGetString(GL_RENDERER))
              << " / GL_VERSION: " << reinterpret_cast<const char *>(f->glGetString(GL_VERSION))
              << std::endl;
}

// Only the exact value 1 counts; unset, empty or "true" lets tests skip.
bool glRequired()
{
    return qgetenv("ORV_REQUIRE_GL") == "1";
}

// Judges the format the context really got, not the one requested. OpenGL ES is ruled out first,
// because its version numbers, such as 3.2, would pass the version comparison.
QString reasonWithoutGL(QOpenGLContext &context)
{
    const QSurfaceFormat f = context.format();
    if (context.isOpenGLES())
        return QStringLiteral("an OpenGL ES context");
    if (f.version() < qMakePair(2, 1))
        return QStringLiteral("OpenGL %1.%2 only").arg(f.majorVersion()).arg(f.minorVersion());
    if (f.profile() == QSurfaceFormat::CoreProfile)
        return QStringLiteral("a core profile without fixed-function calls");
    return QString();
}

GLTestContext::GLTestContext()
{
    surface.setFormat(compatibility21());
    surface.create();
    context.setFormat(compatibility21());
    if (!context.create()) {
        reason = QStringLiteral("platform '%1' creates no OpenGL context")
                     .arg(QGuiApplication::platformName());
        return;
    }
    if (!surface.isValid() || !context.makeCurrent(&surface)) {
        reason = QStringLiteral("the OpenGL context cannot be made current");
        return;
    }
    reason = reasonWithoutGL(context);
    // The function table is resolved only for a context that passed the checks and is current.
    if (reason.isEmpty() && !gl.initializeOpenGLFunctions())
        reason = QStringLiteral("no OpenGL 2.1 functions");
    if (!reason.isEmpty())
        return;
    printRenderer(context);
}

// Leaves another context alone if that one has become current meanwhile. The members are still
// alive here, so the context is released before it and its surface are destroyed.
GLTestContext::~GLTestContext()
{
    if (QOpenGLContext::currentContext() == &context)
        context.doneCurrent();
}

} // namespace orvtest
