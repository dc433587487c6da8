#pragma once

#include <orv/Matrix4.h>
#include <orv/Vector3.h>
#include <orv/kelvo_export.h>

#include <QOpenGLFunctions_2_1>
#include <QString>

class QColor;
class QMatrix4x4;
class QVector3D;

namespace orv {

// The helpers of GLTools through Qt's function table of the current context. Initialise the
// functions for that context first; otherwise each call logs one ERROR line and does nothing.
struct ORV_KELVO_EXPORT ExtendedGL : public QOpenGLFunctions_2_1
{
    // A QMatrix4x4 is column-major already and is loaded as it is.
    void setMatrix_ModelView(const Matrix4 &m);
    void setMatrix_ModelView(const QMatrix4x4 &m);
    void setMatrix_Projection(const Matrix4 &m);
    void setMatrix_Projection(const QMatrix4x4 &m);
    void setMatrix_Texture(const Matrix4 &m);
    void setMatrix_Texture(const QMatrix4x4 &m);
    void toGL_Matrix(const Matrix4 &m, unsigned int mode);
    void toGL_Matrix(const QMatrix4x4 &m, unsigned int mode);

    void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                float upX, float upY, float upZ);
    void lookAt(const Vector3 &eye, const Vector3 &center, const Vector3 &up);
    void lookAt(const QVector3D &eye, const QVector3D &center, const QVector3D &up);
    void gluPerspectiveReplacement(double fovy, double aspect, double zNear, double zFar);
    void setPerspective(double fovy, double aspect, double zNear, double zFar);

    // Knows GL_INVALID_FRAMEBUFFER_OPERATION besides the names of GLTools.
    static QString glErrorToString(unsigned int code);
    void show_GL_Error(const QString &context);
    void show_GL_Error();

    void clearColor(const QColor &c);
    void glNormal3(const Vector3 &n);
    void glNormal3(const QVector3D &n);
    void glVertex3(const Vector3 &p);
    void glVertex3(const QVector3D &p);

private:
    bool ready(const char *where) const;
    void loadColumns(unsigned int mode, const float *columns);
    void drainErrors(const QString *context);
};

} // namespace orv
