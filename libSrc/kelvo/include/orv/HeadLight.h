#pragma once

#include <orv/kelvo_export.h>

class QOpenGLFunctions_2_1;

namespace orv {

class Vector3;

// Light 0 as a head light: black ambient, white diffuse and specular.
class ORV_KELVO_EXPORT HeadLight
{
public:
    HeadLight();
    // Two-sided lighting on, light 0 and lighting enabled, then its three colours.
    void init(QOpenGLFunctions_2_1 &gl);
    // A light from direction, seen from infinity.
    static void drawParallel(QOpenGLFunctions_2_1 &gl, const Vector3 &direction);
    // A point light at position, with a local viewer.
    static void drawPerspective(QOpenGLFunctions_2_1 &gl, const Vector3 &position);

    float ambient[4];
    float diffuse[4];
    float specular[4];
};

} // namespace orv
