/*
 * Sets up and places OpenGL's light 0 through fixed-function calls. init switches lighting on and
 * loads the light's colours; a draw method then places the light, as a direction or as a point.
 */
#include <orv/HeadLight.h>

#include "GLContext_p.h"

#include <orv/Vector3.h>

#include <QOpenGLFunctions_2_1>

namespace orv {

HeadLight::HeadLight()
    : ambient {0.0f, 0.0f, 0.0f, 1.0f}
    , diffuse {1.0f, 1.0f, 1.0f, 1.0f}
    , specular {1.0f, 1.0f, 1.0f, 1.0f}
{ }

void HeadLight::init(QOpenGLFunctions_2_1 &gl)
{
    if (!gl::isUsable(gl, "HeadLight::init"))
        return;
    gl.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    gl.glEnable(GL_LIGHT0);
    gl.glEnable(GL_LIGHTING);
    gl.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    gl.glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

void HeadLight::drawParallel(QOpenGLFunctions_2_1 &gl, const Vector3 &direction)
{
    if (!gl::isUsable(gl, "HeadLight::drawParallel"))
        return;
    // The fourth component 0 makes this a direction. OpenGL transforms it by the modelview matrix
    // current at this call, so that matrix must be set first.
    const float position[4] = {direction.getX(), direction.getY(), direction.getZ(), 0.0f};
    gl.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    gl.glLightfv(GL_LIGHT0, GL_POSITION, position);
}

void HeadLight::drawPerspective(QOpenGLFunctions_2_1 &gl, const Vector3 &position)
{
    if (!gl::isUsable(gl, "HeadLight::drawPerspective"))
        return;
    // The fourth component 1 makes this a point, so the light's angle varies across the scene.
    const float point[4] = {position.getX(), position.getY(), position.getZ(), 1.0f};
    gl.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    gl.glLightfv(GL_LIGHT0, GL_POSITION, point);
}

} // namespace orv
