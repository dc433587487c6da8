/*
 * Holds three building blocks for orientation in space: a four-float quaternion, a frame of three
 * axis vectors, and a pose joining such a frame to a position. The quaternion exposes its
 * components freely, so unit length is up to the caller, while the frame hands its axes out
 * read-only and changes them through its own setters. A rotation reaches a frame as a Matrix3; no
 * member here converts a quaternion directly into a frame.
 */
#pragma once

#include <orv/Vector3.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// A forward declaration is enough for the reference parameter of setRotation(); callers need the
// full type.
class Matrix3;

// A rotation as a quaternion (w, x, y, z), scalar part first.
class ORV_BASE_EXPORT Quaternion
{
public:
    static const Quaternion INVALID;

    // The identity rotation: angle 0 gives cos(0) = 1 as scalar part and no vector part.
    constexpr Quaternion()
        : m_c {1.0f, 0.0f, 0.0f, 0.0f}
    { }
    // Stores the values unscaled: (2, 0, 0, 0) keeps length 2 until normalize() is called.
    constexpr Quaternion(float w, float x, float y, float z)
        : m_c {w, x, y, z}
    { }
    // The rotation by angle (radians) about axis.
    Quaternion(const Vector3 &axis, float angle);
    // Must be spelled out, because the declared move assignment would otherwise delete the
    // implicit copy operations.
    Quaternion(const Quaternion &other) = default;
    Quaternion &operator=(const Quaternion &other) = default;
    Quaternion &operator=(Quaternion &&other) = default;

    Quaternion &setIdentity();
    Quaternion &set(float w, float x, float y, float z);
    Quaternion &set(const Vector3 &axis, float angle);

    float getW() const { return m_c[0]; }
    float getX() const { return m_c[1]; }
    float getY() const { return m_c[2]; }
    float getZ() const { return m_c[3]; }
    Quaternion &setW(float w);
    Quaternion &setX(float x);
    Quaternion &setY(float y);
    Quaternion &setZ(float z);
    // Index 0 is w and 3 is z; i is not checked, so it must stay within 0 to 3.
    float operator[](int i) const { return m_c[i]; }
    // Points into this object, so it is valid only as long as the object lives.
    const float *getTuple() const { return m_c; }

    // The four-component dot product, not the quaternion product.
    float operator*(const Quaternion &b) const { return getScalarProduct(b); }
    float getScalarProduct(const Quaternion &b) const;
    // The length, not a conjugate or inverse.
    float operator~() const { return getLength(); }
    float getLength() const;
    // Not a logical test: it changes the object in place, so it cannot be applied to a const
    // quaternion.
    Quaternion &operator!() { return normalize(); }
    Quaternion &normalize();
    bool isNormalized() const;
    bool isValid() const;
    int compareMemory(const Quaternion &b) const;

    // result = a * b (Hamilton product); result may be a or b.
    static Quaternion &multiplication(Quaternion &result, const Quaternion &a, const Quaternion &b);
    // Order matters: (0,1,0,0) * (0,0,1,0) is (0,0,0,1), but swapped it is (0,0,0,-1).
    Quaternion &multiplyBy(Quaternion &result, const Quaternion &other) const;
    Quaternion &multiplyBy(const Quaternion &other);
    // this = other * this.
    Quaternion &multiplyInverseBy(const Quaternion &other);

    QString toString() const;

private:
    // Order w, x, y, z; the getters, operator[] and getTuple() rely on it.
    float m_c[4];
};

// Three axis vectors kept orthonormal.
struct ORV_BASE_EXPORT CoordinateSystem3
{
public:
    CoordinateSystem3();
    CoordinateSystem3(const CoordinateSystem3 &other) = default;
    CoordinateSystem3 &operator=(const CoordinateSystem3 &other) = default;
    CoordinateSystem3 &_assign(const CoordinateSystem3 &other);

    CoordinateSystem3 &initialize();
    // The references follow later changes of the frame; copy the vector to keep an old axis.
    const Vector3 &getAbscissa() const { return m_abscissa; }
    const Vector3 &getOrdinate() const { return m_ordinate; }
    const Vector3 &getApplicate() const { return m_applicate; }
    CoordinateSystem3 &set(const Vector3 &abscissa, const Vector3 &ordinate,
                           const Vector3 &applicate);
    // The applicate follows from abscissa and ordinate by the right-hand rule.
    CoordinateSystem3 &setAfterRightHandRule(const Vector3 &abscissa, const Vector3 &ordinate);
    CoordinateSystem3 &setRotation(const Matrix3 &m);
    QString toString() const;

private:
    void controlOrthonormality();
    void orthonormalizeAfterGramSchmidt();
    void orthonormalizeAfterRightHandRule();

    Vector3 m_abscissa;
    Vector3 m_ordinate;
    Vector3 m_applicate;
};

// A position with an orientation.
struct ORV_BASE_EXPORT Pose3
{
public:
    Pose3() = default;
    Pose3(const Vector3 &position, const CoordinateSystem3 &orientation);
    Pose3(const Pose3 &other) = default;
    Pose3(Pose3 &&other) = default;
    Pose3 &operator=(const Pose3 &other) = default;
    Pose3 &operator=(Pose3 &&other) = default;
    Pose3 &set(const Pose3 &other);

    const Vector3 &getPosition() const { return m_position; }
    const CoordinateSystem3 &getOrientation() const { return m_orientation; }
    QString toString() const;

private:
    Vector3 m_position;
    // Held by value, so later changes to the source frame do not reach the pose.
    CoordinateSystem3 m_orientation;
};

} // namespace orv
