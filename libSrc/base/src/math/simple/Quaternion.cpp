/*
 * Implements rotations held as quaternions in w, x, y, z order, converts them to and from Matrix3,
 * and maintains the axes that Pose3 pairs with a position. Methods that return a reference change
 * an object in place and hand it back, so calls can be chained. CoordinateSystem3 first stores or
 * rotates its axes and then runs a correction step that restores unit length and right angles. The
 * checks under GMath::CHECK_NORMALIZING only log; the computation goes on with the values as
 * given.
 */
#include <orv/GMath.h>
#include <orv/Matrix4.h>
#include <orv/Quaternion.h>

#include "MathCommon.h"

#include <cmath>
#include <cstring>

namespace orv {

// Marker value: isValid compares bytes with it, so a quaternion is invalid only when all four
// components are exactly MAX_FLOAT. A NaN component still counts as valid.
const Quaternion Quaternion::INVALID(GMath::MAX_FLOAT, GMath::MAX_FLOAT, GMath::MAX_FLOAT,
                                     GMath::MAX_FLOAT);

// ---------------------------------------------------------------- Quaternion

Quaternion::Quaternion(const Vector3 &axis, float angle)
    : m_c {0.0f, 0.0f, 0.0f, 0.0f}
{
    set(axis, angle);
}

Quaternion &Quaternion::setIdentity()
{
    return set(1.0f, 0.0f, 0.0f, 0.0f);
}

Quaternion &Quaternion::set(float w, float x, float y, float z)
{
    m_c[0] = w;
    m_c[1] = x;
    m_c[2] = y;
    m_c[3] = z;
    return *this;
}

// Builds w = cos(angle / 2) and xyz = axis * sin(angle / 2), with the angle in radians. Axis (0,
// 0, 1) and angle PI give about (0, 0, 0, 1). The axis is not normalized here, so a longer one
// yields a quaternion that is not of unit length.
Quaternion &Quaternion::set(const Vector3 &axis, float angle)
{
    // A zero axis has no direction to turn about, so it is logged and the result is the identity.
    if (axis.isZero()) {
        mathlog::error("Quaternion::set: The given axis vector is a zero vector.");
        return setIdentity();
    }
    if (GMath::CHECK_NORMALIZING && !axis.isNormalized())
        mathlog::warning("Quaternion::set: The given axis vector with length $ is not normalized.",
                         QString::asprintf("%26.24f", double(axis.getLength())));
    const float h = angle * 0.5f;
    const float s = sinf(h);
    return set(cosf(h), s * axis.getX(), s * axis.getY(), s * axis.getZ());
}

Quaternion &Quaternion::setW(float w)
{
    m_c[0] = w;
    return *this;
}

Quaternion &Quaternion::setX(float x)
{
    m_c[1] = x;
    return *this;
}

Quaternion &Quaternion::setY(float y)
{
    m_c[2] = y;
    return *this;
}

Quaternion &Quaternion::setZ(float z)
{
    m_c[3] = z;
    return *this;
}

float Quaternion::getScalarProduct(const Quaternion &b) const
{
    return m_c[0] * b.m_c[0] + m_c[1] * b.m_c[1] + m_c[2] * b.m_c[2] + m_c[3] * b.m_c[3];
}

float Quaternion::getLength() const
{
    return sqrtf(getScalarProduct(*this));
}

Quaternion &Quaternion::normalize()
{
    const float r = 1.0f / getLength();
    for (float &c : m_c)
        c *= r;
    return *this;
}

bool Quaternion::isNormalized() const
{
    return isUnitLength(getLength());
}
bool Quaternion::isValid() const
{
    return compareMemory(INVALID) != 0;
}

int Quaternion::compareMemory(const Quaternion &b) const
{
    return std::memcmp(m_c, b.m_c, sizeof m_c);
}

// Hamilton product a * b; the order of the factors matters. With a = (0, 1, 0, 0) and b = (0, 0,
// 1, 0) the result is (0, 0, 0, 1), and swapping them gives (0, 0, 0, -1).
Quaternion &Quaternion::multiplication(Quaternion &result, const Quaternion &a, const Quaternion &b)
{
    // Both factors are read into locals before result is written, because the in-place callers
    // pass the same object as result and as a factor.
    const float aw = a.m_c[0], ax = a.m_c[1], ay = a.m_c[2], az = a.m_c[3];
    const float bw = b.m_c[0], bx = b.m_c[1], by = b.m_c[2], bz = b.m_c[3];
    return result.set(aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
                      aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw);
}

Quaternion &Quaternion::multiplyBy(Quaternion &result, const Quaternion &other) const
{
    return multiplication(result, *this, other);
}

Quaternion &Quaternion::multiplyBy(const Quaternion &other)
{
    return multiplication(*this, *this, other);
}

// Computes other * this, the reverse order of multiplyBy. No inverse of either quaternion is
// taken.
Quaternion &Quaternion::multiplyInverseBy(const Quaternion &other)
{
    return multiplication(*this, other, *this);
}

QString Quaternion::toString() const
{
    if (!isValid())
        return QStringLiteral("Quaternion-INVALID");
    return QString::asprintf("[%+.3f, %+.3f, %+.3f, %+.3f]", double(m_c[0]), double(m_c[1]),
                             double(m_c[2]), double(m_c[3]));
}

// ---------------------------------------------------------------- Matrix3 and quaternions

Matrix3 &Matrix3::setRotation(const Quaternion &q)
{
    if (GMath::CHECK_NORMALIZING && !q.isNormalized())
        mathlog::debugf(
            "Matrix3::setRotation: The quaternion with length %26.24f is not normalized",
            double(q.getLength()));
    const float w = q.getW(), x = q.getX(), y = q.getY(), z = q.getZ();
    // The nine values are listed row by row, and the formula holds for unit quaternions only. For
    // (0, 0, 0, 1) the diagonal becomes -1, -1, 1 and the rest 0, a half turn about z.
    return set(1.0f - (2 * z * z + 2 * y * y), 2 * x * y - 2 * w * z, 2 * w * y + 2 * x * z,
               2 * w * z + 2 * x * y, 1.0f - (2 * z * z + 2 * x * x), 2 * y * z - 2 * w * x,
               2 * x * z - 2 * w * y, 2 * w * x + 2 * y * z, 1.0f - (2 * y * y + 2 * x * x));
}

// Reverses setRotation for a pure rotation matrix. Each branch takes one component from a square
// root and divides the others by it, so the branches pick a component that is not close to zero.
// The result may be the negated quaternion, which stands for the same rotation.
Quaternion Matrix3::getQuaternion() const
{
    const float *e = m_e;
    const float e11 = e[0], e12 = e[1], e13 = e[2], e21 = e[3], e22 = e[4], e23 = e[5], e31 = e[6],
                e32 = e[7], e33 = e[8];
    const float t = e11 + e22 + e33;
    // For a rotation the trace is 4 * w * w - 1, so here w is at least 0.5. The identity has t =
    // 3, s = 2, r = 0.25 and gives (1, 0, 0, 0).
    if (t >= 0.0f) {
        const float s = sqrtf(t + 1.0f), r = 0.5f / s;
        return {s * 0.5f, (e32 - e23) * r, (e13 - e31) * r, (e21 - e12) * r};
    }
    // The largest diagonal element belongs to the largest of x, y and z. A half turn about x has
    // the diagonal 1, -1, -1, so s = 2 and x = 1.
    if (e11 > e22 && e11 > e33) {
        const float s = sqrtf(e11 + 1.0f - e22 - e33), r = 0.5f / s;
        return {(e32 - e23) * r, s * 0.5f, (e21 + e12) * r, (e31 + e13) * r};
    }
    if (e22 > e33) {
        const float s = sqrtf(e22 + 1.0f - e11 - e33), r = 0.5f / s;
        return {(e13 - e31) * r, (e12 + e21) * r, s * 0.5f, (e32 + e23) * r};
    }
    const float s = sqrtf(e33 + 1.0f - e11 - e22), r = 0.5f / s;
    return {(e21 - e12) * r, (e31 + e13) * r, (e32 + e23) * r, s * 0.5f};
}

// ---------------------------------------------------------------- CoordinateSystem3

CoordinateSystem3::CoordinateSystem3()
    : m_abscissa(Vector3::UNIT_X_POSITIVE)
    , m_ordinate(Vector3::UNIT_Y_POSITIVE)
    , m_applicate(Vector3::UNIT_Z_POSITIVE)
{ }

CoordinateSystem3 &CoordinateSystem3::_assign(const CoordinateSystem3 &other)
{
    return *this = other;
}

CoordinateSystem3 &CoordinateSystem3::initialize()
{
    return *this = CoordinateSystem3();
}

CoordinateSystem3 &CoordinateSystem3::set(const Vector3 &abscissa, const Vector3 &ordinate,
                                          const Vector3 &applicate)
{
    m_abscissa = abscissa;
    m_ordinate = ordinate;
    m_applicate = applicate;
    controlOrthonormality();
    return *this;
}

// Only two axes are passed in; the previous applicate is overwritten with one derived from them.
CoordinateSystem3 &CoordinateSystem3::setAfterRightHandRule(const Vector3 &abscissa,
                                                            const Vector3 &ordinate)
{
    m_abscissa = abscissa;
    m_ordinate = ordinate;
    orthonormalizeAfterRightHandRule();
    return *this;
}

// Turns the current axes by m instead of replacing them, so repeated calls accumulate. The control
// step afterwards keeps rounding drift from building up.
CoordinateSystem3 &CoordinateSystem3::setRotation(const Matrix3 &m)
{
    m_abscissa.rotate(m);
    m_ordinate.rotate(m);
    m_applicate.rotate(m);
    controlOrthonormality();
    return *this;
}

void CoordinateSystem3::controlOrthonormality()
{
    for (Vector3 *axis : {&m_abscissa, &m_ordinate, &m_applicate})
        if (!axis->isNormalized())
            axis->normalize();
    // For unit axes the triple product is 1 or -1 when they are perpendicular and nearer to 0 when
    // skewed. Taking its absolute value accepts left-handed systems too. With one pair at 80
    // degrees and the third axis perpendicular to both, it is about 0.985 and triggers the
    // correction; at 85 degrees, about 0.996, it does not.
    const float t = m_abscissa.getScalarTripleProduct(m_ordinate, m_applicate);
    if (std::fabs(1.0f - std::fabs(t)) > 0.01f)
        orthonormalizeAfterGramSchmidt();
}

// Keeps the direction of the abscissa and removes from each later axis its share along the earlier
// ones. Abscissa (1, 0, 0) and ordinate (1, 1, 0) leave (0, 1, 0). The order matters, as the
// applicate step uses the corrected ordinate.
void CoordinateSystem3::orthonormalizeAfterGramSchmidt()
{
    m_abscissa.normalize();
    m_ordinate = (m_ordinate - m_abscissa * (m_abscissa * m_ordinate)).normalize();
    Vector3 a = m_applicate - m_abscissa * (m_abscissa * m_applicate)
        - m_ordinate * (m_ordinate * m_applicate);
    m_applicate = a.normalize();
}

void CoordinateSystem3::orthonormalizeAfterRightHandRule()
{
    m_abscissa.normalize();
    m_ordinate = (m_ordinate - m_abscissa * (m_abscissa * m_ordinate)).normalize();
    // Deriving the applicate from the other two makes the system right-handed, whatever it was
    // before.
    m_applicate = m_abscissa % m_ordinate;
    if (GMath::CHECK_NORMALIZING && !m_applicate.isNormalized())
        mathlog::error("CoordinateSystem3::orthonormalizeAfterRightHandRule: The calling vector "
                       "with length $ is not normalized.",
                       m_applicate.getLength());
}

QString CoordinateSystem3::toString() const
{
    return mathlog::format("abscissa:$, ordinate:$, applicate:$", m_abscissa.toString(false),
                           m_ordinate.toString(false), m_applicate.toString(false));
}

// ---------------------------------------------------------------- Pose3

Pose3::Pose3(const Vector3 &position, const CoordinateSystem3 &orientation)
    : m_position(position)
    , m_orientation(orientation)
{ }

Pose3 &Pose3::set(const Pose3 &other)
{
    return *this = other;
}

QString Pose3::toString() const
{
    return mathlog::format("posMemory:$, orn:$", m_position.toString(false),
                           m_orientation.toString());
}

} // namespace orv
