/*
 * Fixed-function OpenGL helpers on the global entry points: matrices, camera, raster position,
 * error logging, colours and vertices. Functions that issue OpenGL commands first check for a
 * current context; without one they log an error and do nothing or return a fallback value. The
 * view and frustum arithmetic in namespace gl needs no context and is shared with the helpers that
 * work through a function table.
 */
#include <orv/GLTools.h>

#include "GLContext_p.h"
#include "GLMath_p.h"

#include <orv/Color4.h>
#include <orv/FailureChecks.h>
#include <orv/GMath.h>
#include <orv/Logger.h>

#include <QColor>
#include <QPoint>
#include <QSurfaceFormat>

#include <qopengl.h>

#include <cmath>

namespace orv {

namespace gl {

// The rows of the rotation are the camera axes, with z pointing from center back to eye because
// OpenGL looks along negative z. Eye (0, 0, 5), center at the origin and up (0, 1, 0) give x (1,
// 0, 0), y (0, 1, 0), z (0, 0, 1) and a shift of -5 in z, so the center lands 5 units in front of
// the camera.
Matrix4 lookAtMatrix(const Vector3 &eye, const Vector3 &center, const Vector3 &up)
{
    auto unit = [](Vector3 v) {
        const float len = v.getLength();
        return len != 0.0f ? v / len : v;
    };
    const Vector3 z = unit(eye - center);
    // up need be neither unit length nor perpendicular to the view; y is rebuilt from z and this
    // vector. If up is parallel to the view, the result is zero, and so are x and y.
    const Vector3 xRaw = up % z;
    const Vector3 y = unit(z % xRaw);
    const Vector3 x = unit(xRaw);
    Matrix4 view(x.getX(), x.getY(), x.getZ(), 0.0f, y.getX(), y.getY(), y.getZ(), 0.0f, z.getX(),
                 z.getY(), z.getZ(), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    view.translate(-eye);
    return view;
}

FrustumHalf perspectiveHalf(double fovy, double aspect, double zNear)
{
    // Dividing by 360 instead of 180 turns degrees into half the angle in radians. With fovy 90,
    // aspect 2 and zNear 1 the angle is about 0.785, h is 1 and w is 2.
    const float angle = float(double(GMath::PI) * fovy / 360.0);
    const double h = double(GMath::tan(angle)) * zNear;
    return {h * aspect, h};
}

} // namespace gl

namespace {

// Relies on the caller's context check and leaves mode selected as the current matrix mode.
void loadMatrix(unsigned int mode, const Matrix4 &m)
{
    float columns[16];
    ::glMatrixMode(mode);
    ::glLoadMatrixf(m.getTransposed(columns));
}

// Window coordinates far beyond any viewport would overflow the integer viewport origin.
bool fitsViewport(float v)
{
    return std::isfinite(v) && std::fabs(v) < 1.0e9f;
}

} // namespace

void GLTools::toGL_ModelView(const Matrix4 &m)
{
    if (gl::hasCurrentContext("GLTools::toGL_ModelView"))
        loadMatrix(GL_MODELVIEW, m);
}

void GLTools::toGL_Projection(const Matrix4 &m)
{
    if (gl::hasCurrentContext("GLTools::toGL_Projection"))
        loadMatrix(GL_PROJECTION, m);
}

void GLTools::toGL_Texture(const Matrix4 &m)
{
    if (gl::hasCurrentContext("GLTools::toGL_Texture"))
        loadMatrix(GL_TEXTURE, m);
}

void GLTools::toGL_Matrix(unsigned int mode, const Matrix4 &m)
{
    if (gl::hasCurrentContext("GLTools::toGL_Matrix"))
        loadMatrix(mode, m);
}

// which is a query name such as GL_MODELVIEW_MATRIX, not the mode GL_MODELVIEW that toGL_Matrix
// takes. The query must not write more than sixteen floats.
Matrix4 GLTools::fromGL_Matrix(unsigned int which)
{
    if (!gl::hasCurrentContext("GLTools::fromGL_Matrix"))
        return Matrix4(true);
    // Identity first, so that a refused query leaves a defined matrix.
    float columns[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ::glGetFloatv(which, columns);
    return Matrix4(columns, true);
}

Matrix4 GLTools::fromGL_ModelView()
{
    return fromGL_Matrix(GL_MODELVIEW_MATRIX);
}

Matrix4 GLTools::fromGL_Projection()
{
    return fromGL_Matrix(GL_PROJECTION_MATRIX);
}

Matrix4 GLTools::fromGL_Texture()
{
    return fromGL_Matrix(GL_TEXTURE_MATRIX);
}

void GLTools::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                     float centerZ, float upX, float upY, float upZ)
{
    lookAt(Vector3(eyeX, eyeY, eyeZ), Vector3(centerX, centerY, centerZ), Vector3(upX, upY, upZ));
}

void GLTools::lookAt(const Vector3 &eye, const Vector3 &center, const Vector3 &up)
{
    if (gl::hasCurrentContext("GLTools::lookAt"))
        loadMatrix(GL_MODELVIEW, gl::lookAtMatrix(eye, center, up));
}

// Sets the raster position in window coordinates, even outside the visible area, where a plain
// glRasterPos would be clipped and become invalid. A 2 x 2 viewport is laid around the point, so
// that with identity matrices it falls inside the clip volume. Matrices, matrix mode, viewport and
// depth range are restored; the raster position survives because GL_CURRENT_BIT is not pushed.
void GLTools::ensureRasterPos(float x, float y, float z, float w)
{
    if (!gl::hasCurrentContext("GLTools::ensureRasterPos"))
        return;
    // Also turns away NaN and infinity, whose conversion to int below would be undefined.
    if (!fitsViewport(x) || !fitsViewport(y)) {
        Logger::logFormatted<ERROR>("GLTools::ensureRasterPos, x:$ y:$ out of range", x, y);
        return;
    }
    ::glPushAttrib(GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    ::glMatrixMode(GL_PROJECTION);
    ::glPushMatrix();
    ::glLoadIdentity();
    ::glMatrixMode(GL_MODELVIEW);
    ::glPushMatrix();
    ::glLoadIdentity();
    ::glDepthRange(z, z);
    // The whole part places the viewport and the fraction is left to glRasterPos. x 10.5 gives ix
    // 10, a viewport from 9 to 11 and coordinate 0.5, which with w 1 maps to 9 + 1.5 = 10.5.
    const int ix = int(x);
    const int iy = int(y);
    ::glViewport(ix - 1, iy - 1, 2, 2);
    ::glRasterPos4f(x - float(ix), y - float(iy), 0.0f, w);
    ::glPopMatrix();
    ::glMatrixMode(GL_PROJECTION);
    ::glPopMatrix();
    ::glPopAttrib();
}

void GLTools::ensureRasterPos(const Vector2 &p)
{
    ensureRasterPos(p.getX(), p.getY(), 0.0f, 1.0f);
}

Vector2 GLTools::getRasterPos()
{
    if (!gl::hasCurrentContext("GLTools::getRasterPos"))
        return Vector2();
    // The integer query drops fractions of a pixel. z and w are read as well but only logged.
    GLint raster[4] = {0, 0, 0, 0};
    ::glGetIntegerv(GL_CURRENT_RASTER_POSITION, raster);
    Logger::logFormatted<DEBUG>("GLTools::getRasterPos, raster $ $ $ $", raster[0], raster[1],
                                raster[2], raster[3]);
    return Vector2(float(raster[0]), float(raster[1]));
}

bool GLTools::isRasterPosValid()
{
    if (!gl::hasCurrentContext("GLTools::isRasterPosValid"))
        return false;
    GLboolean valid = GL_FALSE;
    ::glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    return valid == GL_TRUE;
}

int GLTools::getDepthBufferBits()
{
    int bits = 0;
    getDepthBufferBits(bits);
    return bits;
}

// Without a context bits keeps the caller's value, so the overload that returns the count yields
// its initial 0.
void GLTools::getDepthBufferBits(int &bits)
{
    if (gl::hasCurrentContext("GLTools::getDepthBufferBits"))
        ::glGetIntegerv(GL_DEPTH_BITS, &bits);
}

void GLTools::setMultisampling(int samples)
{
    // Starts from the present default so its other settings survive. Only contexts and windows
    // created later pick it up, so call this before making any view.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(samples);
    QSurfaceFormat::setDefaultFormat(format);
}

// 3 gives triangles, 4 quads and 7 a polygon. Counts below 3, negative ones included, are logged
// and fall back to points.
unsigned int GLTools::getPrimitive(int nodesCount)
{
    if (nodesCount == 3)
        return GL_TRIANGLES;
    if (nodesCount == 4)
        return GL_QUADS;
    if (nodesCount >= 5)
        return GL_POLYGON;
    Logger::logFormatted<ERROR>("GLTools::getPrimitive, nodesCount:$", nodesCount);
    return GL_POINTS;
}

QString GLTools::glErrorToString(unsigned int code)
{
    switch (code) {
    case GL_NO_ERROR:
        return QStringLiteral("GL_NO_ERROR");
    case GL_INVALID_ENUM:
        return QStringLiteral("GL_INVALID_ENUM");
    case GL_INVALID_VALUE:
        return QStringLiteral("GL_INVALID_VALUE");
    case GL_INVALID_OPERATION:
        return QStringLiteral("GL_INVALID_OPERATION");
    case GL_STACK_OVERFLOW:
        return QStringLiteral("GL_STACK_OVERFLOW");
    case GL_STACK_UNDERFLOW:
        return QStringLiteral("GL_STACK_UNDERFLOW");
    case GL_OUT_OF_MEMORY:
        return QStringLiteral("GL_OUT_OF_MEMORY");
    default:
        return xprintF("GL-ERR:$ unknown", code);
    }
}

namespace {

// A null context means that the log lines carry no context text.
void drainErrors(const QString *context)
{
    if (gl::hasCurrentContext("GLTools::show_GL_Error"))
        gl::logPendingErrors([] { return unsigned(::glGetError()); }, GLTools::glErrorToString,
                             context);
}

} // namespace

void GLTools::show_GL_Error(const QString &context)
{
    drainErrors(&context);
}

void GLTools::show_GL_Error()
{
    drainErrors(nullptr);
}

void GLTools::glDrawDummyLine()
{
    if (!gl::hasCurrentContext("GLTools::glDrawDummyLine"))
        return;
    ::glBegin(GL_LINES);
    ::glEnd();
}

void glColor(const Color4 &c)
{
    if (gl::hasCurrentContext("glColor"))
        ::glColor4f(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
}

// glColor3f sets alpha to 1, so the top byte of word has no effect here, while glClearColor(word)
// does use it as alpha.
void glColor(unsigned int word)
{
    if (gl::hasCurrentContext("glColor"))
        ::glColor3f(getRedF(word), getGreenF(word), getBlueF(word));
}

void glClearColor(const Color4 &c)
{
    if (gl::hasCurrentContext("glClearColor"))
        ::glClearColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
}

void glClearColor(const QColor &c)
{
    if (gl::hasCurrentContext("glClearColor"))
        ::glClearColor(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
}

void glClearColor(unsigned int word)
{
    if (gl::hasCurrentContext("glClearColor"))
        ::glClearColor(getRedF(word), getGreenF(word), getBlueF(word), getAlphaF(word));
}

void glNormal(const Vector3 &n)
{
    if (gl::hasCurrentContext("glNormal"))
        ::glNormal3f(n.getX(), n.getY(), n.getZ());
}

void glVertex(const QPoint &p)
{
    if (gl::hasCurrentContext("glVertex"))
        ::glVertex2i(p.x(), p.y());
}

void glVertex(const Vector2 &p)
{
    if (gl::hasCurrentContext("glVertex"))
        ::glVertex2f(p.getX(), p.getY());
}

void glVertex(const Vector2 *p)
{
    if (!p)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("p == NULL"));
    glVertex(*p);
}

void glVertex(const Vector3 &p)
{
    if (gl::hasCurrentContext("glVertex"))
        ::glVertex3f(p.getX(), p.getY(), p.getZ());
}

void glVertex(const Vector3 *p)
{
    if (!p)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("p == NULL"));
    glVertex(*p);
}

void drawLine(const Vector2 &a, const Vector2 &b)
{
    drawLine(a.getX(), a.getY(), b.getX(), b.getY());
}

// Emits just the two vertices; the caller must have opened glBegin(GL_LINES) and must close it.
// Several lines can share one such pair.
void drawLine(float x1, float y1, float x2, float y2)
{
    if (!gl::hasCurrentContext("drawLine"))
        return;
    ::glVertex2f(x1, y1);
    ::glVertex2f(x2, y2);
}

bool isOutOf_0_1_Range(float v)
{
    // Written as a negated test so that NaN, which fails both comparisons, counts as out of range.
    // 0 and 1 themselves are in range.
    return !(v >= 0.0f && v <= 1.0f);
}

void gluPerspectiveReplacement(double fovy, double aspect, double zNear, double zFar)
{
    if (!gl::hasCurrentContext("gluPerspectiveReplacement"))
        return;
    // A degenerate frustum (zNear 0, zNear equal to zFar) is refused by OpenGL with an error.
    const gl::FrustumHalf half = gl::perspectiveHalf(fovy, aspect, zNear);
    ::glFrustum(-half.w, half.w, -half.h, half.h, zNear, zFar);
}

void setPerspective(double fovy, double aspect, double zNear, double zFar)
{
    if (!gl::hasCurrentContext("setPerspective"))
        return;
    ::glMatrixMode(GL_PROJECTION);
    ::glLoadIdentity();
    // Multiplies onto the current matrix, so it needs the mode switch and the identity set just
    // above. Projection mode stays selected for the caller.
    gluPerspectiveReplacement(fovy, aspect, zNear, zFar);
}

QString get_opengl_version()
{
    if (!gl::hasCurrentContext("get_opengl_version"))
        return QString();
    const GLubyte *text = ::glGetString(GL_VERSION);
    // glGetString may return null; the result is then a null QString, the same as without a
    // context.
    return text ? QString::fromLatin1(reinterpret_cast<const char *>(text)) : QString();
}

} // namespace orv
