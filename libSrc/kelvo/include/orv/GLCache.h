#pragma once

#include <orv/kelvo_export.h>

class QOpenGLFunctions_2_1;

namespace orv {

class Material;

// The material colours last handed to OpenGL per face (front, back, both) and parameter
// (ambient, diffuse, specular, emission), so that a call with unchanged values is skipped.
// A call for both faces sets the entries of all three; one for a single face makes the entry of
// both faces unknown again.
class ORV_KELVO_EXPORT GLCache
{
public:
    GLCache();
    // Every entry unknown: the next call of each reaches OpenGL.
    void setInvalid();
    // glMaterialfv unless params equals the cached four floats bit for bit.
    void glMaterial(QOpenGLFunctions_2_1 &gl, unsigned int face, unsigned int pname,
                    const float *params);
    void toGL(const Material &) { }

private:
    // A value no colour component in 0 to 1 matches.
    static constexpr float unknown = 100.0f;

    float entries[3][4][4];
};

} // namespace orv
