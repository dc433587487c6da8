#pragma once

#include <orv/Matrix4.h>
#include <orv/Vector3.h>
#include <orv/kelvo_export.h>

#include <QString>

class QColor;
class QPoint;

namespace orv {

class Color4;

// Fixed-function OpenGL 2.1 helpers that call the platform's OpenGL library on the context
// current on this thread. Matrix4 is row-major and OpenGL column-major: every transfer
// transposes. Without a current context each call logs one ERROR line and leaves OpenGL alone.
struct ORV_KELVO_EXPORT GLTools
{
    static void toGL_ModelView(const Matrix4 &m);
    static void toGL_Projection(const Matrix4 &m);
    static void toGL_Texture(const Matrix4 &m);
    static void toGL_Matrix(unsigned int mode, const Matrix4 &m);
    // which: GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX or GL_TEXTURE_MATRIX.
    static Matrix4 fromGL_Matrix(unsigned int which);
    static Matrix4 fromGL_ModelView();
    static Matrix4 fromGL_Projection();
    static Matrix4 fromGL_Texture();

    // Replaces the model-view matrix by the view from eye towards center. Eye equal to center,
    // or up along the view, gives zero axes rather than a division by zero.
    static void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                       float centerZ, float upX, float upY, float upZ);
    static void lookAt(const Vector3 &eye, const Vector3 &center, const Vector3 &up);

    // Sets the raster position to window coordinates (x, y), also outside the viewport.
    static void ensureRasterPos(float x, float y, float z, float w);
    static void ensureRasterPos(const Vector2 &p);
    static Vector2 getRasterPos();
    static bool isRasterPosValid();

    static int getDepthBufferBits();
    static void getDepthBufferBits(int &bits);
    // For surfaces created afterwards.
    static void setMultisampling(int samples);
    // GL_TRIANGLES for 3 corners, GL_QUADS for 4, GL_POLYGON for more; else ERROR and GL_POINTS.
    static unsigned int getPrimitive(int nodesCount);

    static QString glErrorToString(unsigned int code);
    // Logs every pending OpenGL error, one ERROR line each.
    static void show_GL_Error(const QString &context);
    static void show_GL_Error();
    static void glDrawDummyLine();
};

ORV_KELVO_EXPORT void glColor(const Color4 &c);
// Red, green, blue of the packed word; its alpha is not used.
ORV_KELVO_EXPORT void glColor(unsigned int word);
ORV_KELVO_EXPORT void glClearColor(const Color4 &c);
ORV_KELVO_EXPORT void glClearColor(const QColor &c);
ORV_KELVO_EXPORT void glClearColor(unsigned int word);
ORV_KELVO_EXPORT void glNormal(const Vector3 &n);
ORV_KELVO_EXPORT void glVertex(const QPoint &p);
ORV_KELVO_EXPORT void glVertex(const Vector2 &p);
ORV_KELVO_EXPORT void glVertex(const Vector2 *p);
ORV_KELVO_EXPORT void glVertex(const Vector3 &p);
ORV_KELVO_EXPORT void glVertex(const Vector3 *p);
// Two vertices; the caller brackets them with glBegin(GL_LINES) and glEnd.
ORV_KELVO_EXPORT void drawLine(const Vector2 &a, const Vector2 &b);
ORV_KELVO_EXPORT void drawLine(float x1, float y1, float x2, float y2);
// True below 0, above 1, and for NaN.
ORV_KELVO_EXPORT bool isOutOf_0_1_Range(float v);
// Multiplies the current matrix by the perspective frustum; fovy in degrees.
ORV_KELVO_EXPORT void gluPerspectiveReplacement(double fovy, double aspect, double zNear,
                                                double zFar);
// Loads the perspective into the projection matrix.
ORV_KELVO_EXPORT void setPerspective(double fovy, double aspect, double zNear, double zFar);
// Empty without a context.
ORV_KELVO_EXPORT QString get_opengl_version();

} // namespace orv
