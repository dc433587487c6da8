#pragma once

#include <orv/Matrix4.h>

namespace orv {

class Vector3;

namespace gl {

// The view matrix R * T(-eye) of a look from eye towards center; zero-length axes stay zero.
Matrix4 lookAtMatrix(const Vector3 &eye, const Vector3 &center, const Vector3 &up);

// Half width and half height of the near plane of a perspective; fovy in degrees.
struct FrustumHalf
{
    double w;
    double h;
};
FrustumHalf perspectiveHalf(double fovy, double aspect, double zNear);

} // namespace gl
} // namespace orv
