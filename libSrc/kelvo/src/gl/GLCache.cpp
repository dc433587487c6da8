/*
 * Spares OpenGL repeated glMaterialfv calls with unchanged values. entries holds the last four
 * floats sent for each face and parameter, with a slot of its own for both faces together; a call
 * that matches its slot is dropped, and other calls update the slots and go through. Material
 * changes made past this cache go unnoticed, so setInvalid must follow them, as it must a change
 * of context.
 */
#include <orv/GLCache.h>

#include "GLContext_p.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QOpenGLFunctions_2_1>

#include <cstring>

namespace orv {

namespace {

constexpr int front = 0;
constexpr int back = 1;
constexpr int both = 2;

int faceIndex(unsigned int face)
{
    switch (face) {
    case GL_FRONT:
        return front;
    case GL_BACK:
        return back;
    case GL_FRONT_AND_BACK:
        return both;
    default:
        return -1;
    }
}

// Other names, such as GL_SHININESS, have no slot: glMaterial logs them and sends nothing.
int parameterIndex(unsigned int pname)
{
    switch (pname) {
    case GL_AMBIENT:
        return 0;
    case GL_DIFFUSE:
        return 1;
    case GL_SPECULAR:
        return 2;
    case GL_EMISSION:
        return 3;
    default:
        return -1;
    }
}

} // namespace

GLCache::GLCache()
{
    setInvalid();
}

void GLCache::setInvalid()
{
    for (auto &face : entries) {
        for (auto &entry : face) {
            for (float &v : entry)
                v = unknown;
        }
    }
}

void GLCache::glMaterial(QOpenGLFunctions_2_1 &gl, unsigned int face, unsigned int pname,
                         const float *params)
{
    if (!params)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("params == NULL"));
    const int f = faceIndex(face);
    if (f < 0) {
        Logger::logFormatted<ERROR>("GLCache::glMaterial, face '$' not valid", face);
        return;
    }
    const int p = parameterIndex(pname);
    if (p < 0) {
        Logger::logFormatted<ERROR>("GLCache::glMaterial, pname '$' not valid", pname);
        return;
    }
    // Checked before any slot is written, so a refused call is not remembered as sent.
    if (!gl::isUsable(gl, "GLCache::glMaterial"))
        return;
    float *entry = entries[f][p];
    // Compares bytes, so params must point to four floats. 0.0 and -0.0 count as different, which
    // costs only an extra call.
    if (std::memcmp(entry, params, 4 * sizeof(float)) == 0) {
        Logger::logFormatted<DEBUG>("GLCache::glMaterial - hits");
        return;
    }
    // Both faces now hold the values; a single face leaves "both" unknown.
    if (f == both) {
        std::memcpy(entries[front][p], params, 4 * sizeof(float));
        std::memcpy(entries[back][p], params, 4 * sizeof(float));
    } else {
        for (float &v : entries[both][p])
            v = unknown;
    }
    std::memcpy(entry, params, 4 * sizeof(float));
    gl.glMaterialfv(face, pname, params);
}

} // namespace orv
