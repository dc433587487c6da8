/*
 * Two-, three- and four-component vectors as plain values that hold their coordinates in one small
 * array. In the 2-D and 3-D vectors the inline arithmetic operators contain no formula: they
 * forward to named methods, so a change to getSum also changes +. Methods such as getSum are const
 * and return a new value, while add, scale or normalize work on the vector itself and return a
 * reference. The four-component vectors have no arithmetic operators; they are set, multiplied by
 * a matrix and read back, in float or in double.
 */
#pragma once

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Vector2 returns a Vector3 by value before that class is defined. A declaration may do so, an
// inline body may not, so Vector2's % has no body here. The matrices appear only as references and
// need no include.
class Vector3;
class Matrix2;
class Matrix3;
class Matrix4;
class Matrix4d;

// A 2-D float vector. Its memory is exactly x, y.
class ORV_BASE_EXPORT Vector2
{
public:
    static const Vector2 INVALID;
    static const Vector2 POINT_OF_ORIGIN;
    static const float TOLERANCE;
    static const Vector2 UNIT_X_POSITIVE;
    static const Vector2 UNIT_Y_POSITIVE;
    static const Vector2 UNIT_X_NEGATIVE;
    static const Vector2 UNIT_Y_NEGATIVE;

    // Being constexpr, a static vector built from constants is initialized before any dynamic
    // initialization runs, so other static objects can already use it.
    constexpr Vector2()
        : m_c {0.0f, 0.0f}
    { }
    constexpr Vector2(float x, float y)
        : m_c {x, y}
    { }
    explicit Vector2(const float *xy);
    explicit Vector2(const Vector2 *other);
    Vector2(const Vector2 &other) = default;

    Vector2 &operator=(const Vector2 &other) = default;
    Vector2 &operator=(const float *xy);
    Vector2 &set(const Vector2 &other);
    Vector2 &set(float x, float y);

    float getX() const { return m_c[0]; }
    float getY() const { return m_c[1]; }
    Vector2 &setX(float x);
    Vector2 &setY(float y);
    Vector2 &addX(float dx);
    Vector2 &addY(float dy);
    float operator[](int i) const { return m_c[i]; }
    // Points into this vector, so it must not outlive it. The conversion is implicit: "if (v)"
    // compiles but only tests the address, which is never null.
    operator const float *() const { return m_c; }

    Vector2 operator+(const Vector2 &b) const { return getSum(b); }
    Vector2 operator-(const Vector2 &b) const { return getDifference(b); }
    Vector2 operator*(float s) const { return getScaling(s); }
    float operator*(const Vector2 &b) const { return getScalarProduct(b); }
    Vector2 operator/(float s) const { return getScalingInverse(s); }
    Vector3 operator%(const Vector2 &b) const;
    float operator~() const { return getLength(); }
    // Not a test: !v calls the non-const normalize on v itself.
    Vector2 &operator!() { return normalize(); }
    Vector2 &operator+=(const Vector2 &b) { return add(b); }
    Vector2 &operator-=(const Vector2 &b) { return subtract(b); }
    Vector2 &operator*=(float s) { return scale(s); }
    Vector2 &operator/=(float s) { return scaleInverse(s); }
    // Column-vector convention: v *= a followed by v *= b amounts to b * a * v. Vector3 composes
    // the other way round.
    Vector2 &operator*=(const Matrix2 &m) { return rotate(m); }

    Vector2 getSum(const Vector2 &b) const;
    Vector2 getDifference(const Vector2 &b) const;
    Vector2 getScaling(float s) const;
    float getScalarProduct(const Vector2 &b) const;
    Vector2 getScalingInverse(float s) const;
    Vector3 getCrossProduct(const Vector2 &b) const;
    float getLength() const;
    Vector2 &normalize();
    Vector2 &add(const Vector2 &b);
    Vector2 &subtract(const Vector2 &b);
    Vector2 &scale(float s);
    Vector2 &scaleInverse(float s);
    // Applies m to the column vector.
    Vector2 &rotate(const Matrix2 &m);

    // No tolerance takes part, so results that differ by rounding may compare unequal; isNearly
    // takes a tolerance for that case.
    bool operator==(const Vector2 &b) const { return compareMemory(b) == 0; }
    bool operator!=(const Vector2 &b) const { return compareMemory(b) != 0; }
    bool isEqual(const Vector2 &b) const;
    bool isNearly(const Vector2 &b, float tolerance) const;
    // An ordered tree relies on one consistent order, so all comparisons made for one tree need
    // the same tolerance.
    bool isSmaller_within_RBTree(const Vector2 &b, float tolerance) const;
    bool isInTheNearOf(const Vector2 &b, float radius) const;
    bool isNormalized() const;
    bool isValid() const;
    bool isDefined() const;
    bool isNotDefined() const;
    Vector2 &setNotDefined();
    Vector2 &setZero();
    Vector2 &setLength(float length);
    // Angle in radians between two unit vectors.
    float getAngle(const Vector2 &b) const;
    QString toString() const;

private:
    int compareMemory(const Vector2 &b) const;
    bool compareWithTolerance(const Vector2 &b, float tolerance) const;

    // The only data member, and the class has no virtual method. Adding either would break the
    // exact x, y layout that the pointer conversion exposes.
    float m_c[2];
};

class Vector4;

// A 3-D float vector. Its memory is exactly x, y, z.
class ORV_BASE_EXPORT Vector3
{
public:
    static const Vector3 INVALID;
    static const Vector3 POINT_OF_ORIGIN;
    static const float TOLERANCE;
    static const Vector3 UNIT_X_POSITIVE;
    static const Vector3 UNIT_Y_POSITIVE;
    static const Vector3 UNIT_Z_POSITIVE;
    static const Vector3 UNIT_X_NEGATIVE;
    static const Vector3 UNIT_Y_NEGATIVE;
    static const Vector3 UNIT_Z_NEGATIVE;

    constexpr Vector3()
        : m_c {0.0f, 0.0f, 0.0f}
    { }
    constexpr Vector3(float x, float y, float z)
        : m_c {x, y, z}
    { }
    explicit Vector3(const float *xyz);
    Vector3(const Vector3 &other) = default;
    // Deliberately usable without a cast: a Vector4 passed where a const Vector3 & is expected
    // converts silently, going from four coordinates to three.
    Vector3(const Vector4 &v);
    Vector3(const Vector2 &v, float z);

    Vector3 &operator=(const Vector3 &other) = default;
    Vector3 &operator=(const float *xyz);
    Vector3 &set(const Vector3 &other);
    Vector3 &set(float x, float y, float z);

    float getX() const { return m_c[0]; }
    float getY() const { return m_c[1]; }
    float getZ() const { return m_c[2]; }
    Vector3 &setX(float x);
    Vector3 &setY(float y);
    Vector3 &setZ(float z);
    float &x() { return m_c[0]; }
    float &y() { return m_c[1]; }
    float &z() { return m_c[2]; }
    float operator[](int i) const { return m_c[i]; }
    // Writable access, i from 0 to 2 without a check. Index with an int: where std::ptrdiff_t is
    // wider than int, an index of that type is ambiguous with the built-in indexing offered by the
    // pointer conversions.
    float &operator[](int i) { return m_c[i]; }
    operator const float *() const { return m_c; }
    operator float *() { return m_c; }

    Vector3 operator+(const Vector3 &b) const { return getSum(b); }
    Vector3 operator-(const Vector3 &b) const { return getDifference(b); }
    Vector3 operator-() const { return getAdditiveInverse(); }
    // --v is not a double negation: it calls flip on v itself, while -v leaves v alone and returns
    // a new vector.
    Vector3 &operator--() { return flip(); }
    Vector3 operator*(float s) const { return getScaling(s); }
    float operator*(const Vector3 &b) const { return getScalarProduct(b); }
    Vector3 operator/(float s) const { return getScalingInverse(s); }
    // Binds like *, from left to right: a % b * c is (a % b) * c, a float. Swapping the operands
    // of a cross product flips its sign.
    Vector3 operator%(const Vector3 &b) const { return getCrossProduct(b); }
    Vector3 &operator%=(const Vector3 &b) { return cross(b); }
    float operator~() const { return getLength(); }
    Vector3 &operator!() { return normalize(); }
    Vector3 &operator+=(const Vector3 &b) { return add(b); }
    Vector3 &operator-=(const Vector3 &b) { return subtract(b); }
    Vector3 &operator*=(float s) { return scale(s); }
    Vector3 &operator/=(float s) { return scaleInverse(s); }
    // Row-vector convention: v *= a followed by v *= b amounts to v * (a * b).
    Vector3 &operator*=(const Matrix3 &m) { return rotate(m); }

    Vector3 getSum(const Vector3 &b) const;
    Vector3 getDifference(const Vector3 &b) const;
    Vector3 getAdditiveInverse() const;
    Vector3 &flip();
    Vector3 getScaling(float s) const;
    float getScalarProduct(const Vector3 &b) const;
    Vector3 getScalingInverse(float s) const;
    Vector3 getCrossProduct(const Vector3 &b) const;
    Vector3 &cross(const Vector3 &b);
    float getLength() const;
    Vector3 &normalize();
    Vector3 getNormal() const;
    Vector3 &add(const Vector3 &b);
    Vector3 &subtract(const Vector3 &b);
    Vector3 &scale(float s);
    Vector3 &scaleInverse(float s);
    Vector3 average(const Vector3 &b) const;
    float getScalarTripleProduct(const Vector3 &b, const Vector3 &c) const;
    static Vector3 interpolateLinear(float t, const Vector3 &a, const Vector3 &b);
    // The row vector times m (not m times the column vector).
    Vector3 &rotate(const Matrix3 &m);

    bool operator==(const Vector3 &b) const { return compareMemory(b) == 0; }
    bool operator!=(const Vector3 &b) const { return compareMemory(b) != 0; }
    bool isEqual(const Vector3 &b) const;
    bool isNearly(const Vector3 &b, float tolerance) const;
    bool isSmaller_within_RBTree(const Vector3 &b, float tolerance) const;
    bool isNormalized() const;
    bool isValid() const;
    bool isZero() const;
    Vector3 &setZero();
    Vector3 &setLength(float length);
    float getAngle(const Vector3 &b) const;
    // full: 30 decimals; otherwise three decimals with a sign.
    QString toString(bool full = false) const;

private:
    // Line3 may use the private members, so a change to them has to be checked there too.
    friend class Line3;
    int compareMemory(const Vector3 &b) const;
    bool compareWithTolerance(const Vector3 &b, float tolerance) const;

    float m_c[3];
};

// A homogeneous float vector x, y, z, w.
class ORV_BASE_EXPORT Vector4
{
public:
    static const Vector4 INVALID;

    // w is 0 as well, so this is not the origin as a point, which homogeneous coordinates write as
    // 0, 0, 0, 1.
    constexpr Vector4()
        : m_c {0.0f, 0.0f, 0.0f, 0.0f}
    { }
    constexpr Vector4(float x, float y, float z, float w)
        : m_c {x, y, z, w}
    { }
    Vector4(const Vector4 &other) = default;
    Vector4(const Vector2 &v, float z, float w);
    Vector4(const Vector3 &v, float w);

    Vector4 &operator=(const Vector4 &other) = default;
    Vector4 &set(float x, float y, float z, float w);

    float getX() const { return m_c[0]; }
    float getY() const { return m_c[1]; }
    float getZ() const { return m_c[2]; }
    float getW() const { return m_c[3]; }
    float operator[](int i) const { return m_c[i]; }
    const float *getTuple() const { return m_c; }

    // The vector becomes m times the column vector.
    Vector4 &multiply(const Matrix4 &m);
    // The result is stored as float even with a double matrix; Vector4d keeps the precision.
    // Calling multiply(a), then multiply(b) yields b * a * v.
    Vector4 &multiply(const Matrix4d &m);
    // The vector becomes the row vector times m.
    Vector4 &multiply_left(const Matrix4 &m);
    // Here a, then b yields v * a * b. Multiplying from this side equals multiply with the
    // transposed matrix.
    Vector4 &multiply_left(const Matrix4d &m);
    Vector4 &computeNDC();

    bool isValid() const;
    // Public because the class has no operator==: a == b does not compile for two Vector4.
    int compareMemory(const Vector4 &b) const;
    QString toString() const;

private:
    float m_c[4];
};

// A homogeneous double vector x, y, z, w.
class ORV_BASE_EXPORT Vector4d
{
public:
    static const Vector4d INVALID;

    constexpr Vector4d()
        : m_c {0.0, 0.0, 0.0, 0.0}
    { }
    constexpr Vector4d(double x, double y, double z, double w)
        : m_c {x, y, z, w}
    { }
    Vector4d(const Vector4d &other) = default;
    Vector4d(const Vector2 &v, double z, double w);
    // Widening is exact but restores no lost digits: 0.1f arrives as about 0.10000000149.
    Vector4d(const Vector3 &v, double w);

    Vector4d &operator=(const Vector4d &other) = default;
    Vector4d &set(double x, double y, double z, double w);

    double getX() const { return m_c[0]; }
    double getY() const { return m_c[1]; }
    double getZ() const { return m_c[2]; }
    double getW() const { return m_c[3]; }
    double operator[](int i) const { return m_c[i]; }
    const double *getTuple() const { return m_c; }

    Vector4d &multiply(const Matrix4 &m);
    Vector4d &multiply(const Matrix4d &m);
    Vector4d &multiply_left(const Matrix4 &m);
    Vector4d &multiply_left(const Matrix4d &m);
    Vector4d &computeNDC();

    bool isValid() const;
    int compareMemory(const Vector4d &b) const;
    QString toString() const;

private:
    // Double holds whole numbers exactly up to 9007199254740992, where float stops at 16777216 and
    // rounds 16777217 back to it.
    double m_c[4];
};

} // namespace orv
