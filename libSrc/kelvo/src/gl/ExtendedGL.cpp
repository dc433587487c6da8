/*
 * Fixed-function OpenGL helpers that call through the object's own function table instead of the
 * global entry points. Each path to OpenGL passes ready() first; when that fails, an error is
 * logged and the OpenGL state stays as it was. Matrices of either type are brought to sixteen
 * column-ordered floats and loaded by loadColumns. The Qt vector overloads convert their arguments
 * and forward to the Vector3 ones.
 */
#include <orv/ExtendedGL.h>

#include "GLContext_p.h"
#include "GLMath_p.h"

#include <orv/GLTools.h>

#include <QColor>
#include <QMatrix4x4>
#include <QVector3D>

namespace orv {

namespace {

Vector3 fromQt(const QVector3D &v)
{
    return Vector3(v.x(), v.y(), v.z());
}

} // namespace

bool ExtendedGL::ready(const char *where) const
{
    // The object itself is the function table under test: it must have been initialised for the
    // context that is current now.
    return gl::isUsable(*this, where);
}

// Makes no check of its own, so callers must have passed ready(). The chosen matrix mode stays
// selected afterwards.
void ExtendedGL::loadColumns(unsigned int mode, const float *columns)
{
    glMatrixMode(mode);
    glLoadMatrixf(columns);
}

void ExtendedGL::setMatrix_ModelView(const Matrix4 &m)
{
    toGL_Matrix(m, GL_MODELVIEW);
}

void ExtendedGL::setMatrix_ModelView(const QMatrix4x4 &m)
{
    toGL_Matrix(m, GL_MODELVIEW);
}

void ExtendedGL::setMatrix_Projection(const Matrix4 &m)
{
    toGL_Matrix(m, GL_PROJECTION);
}

void ExtendedGL::setMatrix_Projection(const QMatrix4x4 &m)
{
    toGL_Matrix(m, GL_PROJECTION);
}

void ExtendedGL::setMatrix_Texture(const Matrix4 &m)
{
    toGL_Matrix(m, GL_TEXTURE);
}

void ExtendedGL::setMatrix_Texture(const QMatrix4x4 &m)
{
    toGL_Matrix(m, GL_TEXTURE);
}

void ExtendedGL::toGL_Matrix(const Matrix4 &m, unsigned int mode)
{
    if (!ready("ExtendedGL::toGL_Matrix"))
        return;
    float columns[16];
    // OpenGL reads the sixteen floats column by column, hence the transposed copy.
    loadColumns(mode, m.getTransposed(columns));
}

void ExtendedGL::toGL_Matrix(const QMatrix4x4 &m, unsigned int mode)
{
    // QMatrix4x4 already stores its data in column order, so no transposed copy is needed here.
    if (ready("ExtendedGL::toGL_Matrix"))
        loadColumns(mode, m.constData());
}

void ExtendedGL::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                        float centerZ, float upX, float upY, float upZ)
{
    lookAt(Vector3(eyeX, eyeY, eyeZ), Vector3(centerX, centerY, centerZ), Vector3(upX, upY, upZ));
}

void ExtendedGL::lookAt(const Vector3 &eye, const Vector3 &center, const Vector3 &up)
{
    if (!ready("ExtendedGL::lookAt"))
        return;
    float columns[16];
    // Replaces the modelview matrix, where gluLookAt would multiply onto it; model transforms must
    // therefore come after this call.
    loadColumns(GL_MODELVIEW, gl::lookAtMatrix(eye, center, up).getTransposed(columns));
}

void ExtendedGL::lookAt(const QVector3D &eye, const QVector3D &center, const QVector3D &up)
{
    lookAt(fromQt(eye), fromQt(center), fromQt(up));
}

void ExtendedGL::gluPerspectiveReplacement(double fovy, double aspect, double zNear, double zFar)
{
    if (!ready("ExtendedGL::gluPerspectiveReplacement"))
        return;
    const gl::FrustumHalf half = gl::perspectiveHalf(fovy, aspect, zNear);
    // glFrustum multiplies onto the current matrix, so the caller has to select the projection
    // matrix and reset it first, as setPerspective does.
    glFrustum(-half.w, half.w, -half.h, half.h, zNear, zFar);
}

void ExtendedGL::setPerspective(double fovy, double aspect, double zNear, double zFar)
{
    if (!ready("ExtendedGL::setPerspective"))
        return;
    glMatrixMode(GL_PROJECTION);
    // Without the reset, repeated calls, say on each resize, would pile one frustum on another.
    // Projection mode is still selected on return.
    glLoadIdentity();
    gluPerspectiveReplacement(fovy, aspect, zNear, zFar);
}

QString ExtendedGL::glErrorToString(unsigned int code)
{
    // GLTools has no case for this code and would describe it as unknown; the other codes are left
    // to it.
    if (code == GL_INVALID_FRAMEBUFFER_OPERATION)
        return QStringLiteral("GL_INVALID_FRAMEBUFFER_OPERATION");
    return GLTools::glErrorToString(code);
}

void ExtendedGL::drainErrors(const QString *context)
{
    if (!ready("ExtendedGL::show_GL_Error"))
        return;
    gl::logPendingErrors([this] { return unsigned(glGetError()); }, glErrorToString, context);
}

void ExtendedGL::show_GL_Error(const QString &context)
{
    drainErrors(&context);
}

void ExtendedGL::show_GL_Error()
{
    drainErrors(nullptr);
}

void ExtendedGL::clearColor(const QColor &c)
{
    if (ready("ExtendedGL::clearColor"))
        glClearColor(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
}

void ExtendedGL::glNormal3(const Vector3 &n)
{
    if (ready("ExtendedGL::glNormal3"))
        glNormal3f(n.getX(), n.getY(), n.getZ());
}

void ExtendedGL::glNormal3(const QVector3D &n)
{
    glNormal3(fromQt(n));
}

// The readiness check issues no OpenGL command, so this may be called between glBegin and glEnd.
void ExtendedGL::glVertex3(const Vector3 &p)
{
    if (ready("ExtendedGL::glVertex3"))
        glVertex3f(p.getX(), p.getY(), p.getZ());
}

void ExtendedGL::glVertex3(const QVector3D &p)
{
    glVertex3(fromQt(p));
}

} // namespace orv
