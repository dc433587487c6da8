// One frame drawn with the helpers into a framebuffer and checked pixel by pixel.
#include <orv/Color4.h>
#include <orv/GLTools.h>

#include "FreshLogger.h"
#include "GLTestContext.h"

#include <QImage>
#include <QOpenGLFramebufferObject>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Draws a quad over a cleared background through the helpers and compares three pixels of the
// image read back. The framebuffer belongs to the offscreen context, so the context is declared
// first: it is then current when the framebuffer is created and still alive when it is destroyed.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

} // namespace

TEST(GLFrame, ClearColourAndQuadColour)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    QOpenGLFramebufferObject fbo(64, 64);
    ASSERT_TRUE(fbo.bind());
    // The named colours have alpha 0; opaque copies keep the image's colours unpremultiplied.
    const orv::Color4 background(orv::Color4::cornflowerBlue, 1.0f);
    const orv::Color4 quad(orv::Color4::tomato, 1.0f);
    ctx.gl.glViewport(0, 0, 64, 64);
    ctx.gl.glMatrixMode(GL_PROJECTION);
    ctx.gl.glLoadIdentity();
    ctx.gl.glMatrixMode(GL_MODELVIEW);
    ctx.gl.glLoadIdentity();
    orv::glClearColor(background);
    ctx.gl.glClear(GL_COLOR_BUFFER_BIT);
    orv::glColor(quad);
    ctx.gl.glBegin(GL_QUADS);
    // With both matrices at identity, a coordinate v lands on (v + 1) * 32, so -0.5 and 0.5 become
    // 16 and 48. Pixel 32 is inside the quad, 0 and 63 are outside.
    orv::glVertex(orv::Vector2(-0.5f, -0.5f));
    orv::glVertex(orv::Vector2(0.5f, -0.5f));
    orv::glVertex(orv::Vector2(0.5f, 0.5f));
    orv::glVertex(orv::Vector2(-0.5f, 0.5f));
    ctx.gl.glEnd();
    ctx.gl.glFinish();
    const QImage image = fbo.toImage();
    fbo.release();
    ASSERT_EQ(image.size(), QSize(64, 64));
    orvtest::expectPixel(image, 32, 32, quad);
    orvtest::expectPixel(image, 0, 0, background);
    orvtest::expectPixel(image, 63, 63, background);
}
