#pragma once

#include <orv/Color4.h>
#include <orv/ExtendedGL.h>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QString>

#include <gtest/gtest.h>

namespace orvtest {

// An OpenGL 2.1 compatibility context on an offscreen surface, current while the object lives,
// with the framework's function table initialised for it. Prints the renderer.
class GLTestContext
{
public:
    GLTestContext();
    ~GLTestContext();
    GLTestContext(const GLTestContext &) = delete;
    GLTestContext &operator=(const GLTestContext &) = delete;

    // Empty when the context is usable, else why it is not.
    QString reason;
    QOffscreenSurface surface;
    QOpenGLContext context;
    orv::ExtendedGL gl;
};

// Red, green and blue of the image's pixel match the colour within 1/255.
void expectPixel(const QImage &image, int x, int y, const orv::Color4 &c);

// Prints the renderer and version of the current context, once per process.
void printRenderer(QOpenGLContext &context);

// ORV_REQUIRE_GL=1: a missing context fails the test instead of skipping it.
bool glRequired();

// Why the running platform gives no usable OpenGL 2.1 context; empty when it does.
QString reasonWithoutGL(QOpenGLContext &context);

} // namespace orvtest

// Skips the test without a usable context, or fails it when OpenGL is required.
#define ORV_NEED_GL(reasonText) \
    do { \
        const QString why_ = (reasonText); \
        if (!why_.isEmpty()) { \
            if (orvtest::glRequired()) \
                FAIL() << "no OpenGL (ORV_REQUIRE_GL=1): " << why_.toStdString(); \
            else \
                GTEST_SKIP() << "no OpenGL: " << why_.toStdString(); \
        } \
    } while (0)
