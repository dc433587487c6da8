/*
 * Holds 2x2, 3x3 and 4x4 matrices as plain value types over one flat array each, stored row by
 * row, so the element in row r and column c of an n-wide matrix sits at n*(r-1)+(c-1). The 4x4
 * kinds come in float and double and carry a rotation and a translation for column-vector points.
 * Rotations pass between the sizes as Matrix3 objects or as nine numbers, and column-ordered
 * arrays are converted on the way in by a constructor and on the way out by getTransposed. Methods
 * that change a whole matrix return a reference, so calls can be chained, while the single-element
 * setters return the number stored.
 */
#pragma once

#include <orv/base_export.h>

#include <QString>

namespace orv {

// Forward declarations suffice for the signatures below, even for a Quaternion returned by value.
// Code that calls such a method needs the full type, so it must include that type's own header as
// well.
class Quaternion;
class Vector2;
class Vector3;

// A 2x2 float matrix stored by rows.
class ORV_BASE_EXPORT Matrix2
{
public:
    Matrix2();
    // The rotation by the angle a (radians).
    explicit Matrix2(float a);
    // Arguments run row by row, matching the array: e12 is the top right element and lands in
    // m_e[1], e21 in m_e[2].
    Matrix2(float e11, float e12, float e21, float e22);
    Matrix2(const Matrix2 &other) = default;
    Matrix2 &operator=(const Matrix2 &other) = default;

    Matrix2 &setIdentity();
    Matrix2 &setRotation(float a);
    Matrix2 &set(float e11, float e12, float e21, float e22);
    float getElement11() const { return m_e[0]; }
    float getElement12() const { return m_e[1]; }
    float getElement21() const { return m_e[2]; }
    float getElement22() const { return m_e[3]; }
    // Yields the stored float rather than the matrix, so these setters cannot be chained the way
    // set and setRotation can.
    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement21(float v) { return m_e[2] = v; }
    float setElement22(float v) { return m_e[3] = v; }
    // Flat index 0 to 3 with no range check. It returns a copy, so writing goes through the
    // setters.
    float operator[](int i) const { return m_e[i]; }
    float getDeterminant() const;
    Matrix2 &setZero();
    QString toString() const;

private:
    // Has no initialiser here, so a constructor has to fill it before the getters may read it.
    float m_e[4];
};

// A 3x3 float matrix stored by rows.
class ORV_BASE_EXPORT Matrix3
{
public:
    Matrix3();
    Matrix3(float e11, float e12, float e13, float e21, float e22, float e23, float e31, float e32,
            float e33);
    Matrix3(const Matrix3 &other) = default;
    Matrix3 &operator=(const Matrix3 &other) = default;

    Matrix3 &setIdentity();
    Matrix3 &set(float e11, float e12, float e13, float e21, float e22, float e23, float e31,
                 float e32, float e33);
    float getElement11() const { return m_e[0]; }
    float getElement12() const { return m_e[1]; }
    float getElement13() const { return m_e[2]; }
    // A new row starts every three entries: row 2, column 3 is 3*(2-1)+(3-1) = 5. The setters
    // below use the same positions, so a change of layout must touch both groups and operator[].
    float getElement21() const { return m_e[3]; }
    float getElement22() const { return m_e[4]; }
    float getElement23() const { return m_e[5]; }
    float getElement31() const { return m_e[6]; }
    float getElement32() const { return m_e[7]; }
    float getElement33() const { return m_e[8]; }
    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement13(float v) { return m_e[2] = v; }
    float setElement21(float v) { return m_e[3] = v; }
    float setElement22(float v) { return m_e[4] = v; }
    float setElement23(float v) { return m_e[5] = v; }
    float setElement31(float v) { return m_e[6] = v; }
    float setElement32(float v) { return m_e[7] = v; }
    float setElement33(float v) { return m_e[8] = v; }
    // Flat index 0 to 8, unchecked. The same number means another element in a 4x4 matrix: 3 is
    // row 2, column 1 here but row 1, column 4 there.
    float operator[](int i) const { return m_e[i]; }
    Vector3 &getRow1(Vector3 &row) const;
    Vector3 &getRow2(Vector3 &row) const;
    Vector3 &getRow3(Vector3 &row) const;
    Matrix3 &operator*=(const Matrix3 &other);
    float getDeterminant() const;
    Matrix3 &setRotationX(float a);
    Matrix3 &setRotationY(float a);
    Matrix3 &setRotationZ(float a);
    // Rows 1, 2, 3 become a, b, c.
    Matrix3 &setRotation(const Vector3 &a, const Vector3 &b, const Vector3 &c);
    Matrix3 &setRotation(const Vector3 &axis, float angle);
    Matrix3 &setRotation(const Quaternion &q);
    Quaternion getQuaternion() const;
    bool isRotationMatrix() const;
    Matrix3 &setZero();
    QString toString() const;

private:
    float m_e[9];
};

// A 4x4 float matrix stored by rows; points are column vectors, products put the
// receiver on the left.
class ORV_BASE_EXPORT Matrix4
{
public:
    // Declared only, because the class is still incomplete at this point and cannot hold a
    // constexpr object of itself. The definitions have to stand outside the class.
    static const Matrix4 IDENTITY;
    static const Matrix4 ZERO;

    // The unit matrix when identity is true, else the zero matrix.
    explicit Matrix4(bool identity = true);
    // transposed: the array is read by columns (OpenGL and Qt layout).
    Matrix4(const float *elements, bool transposed);
    // Being constexpr, it lets a matrix of literal numbers be built at compile time, so such a
    // constant is ready before other static objects run their initialisers.
    constexpr Matrix4(float e11, float e12, float e13, float e14, float e21, float e22, float e23,
                      float e24, float e31, float e32, float e33, float e34, float e41, float e42,
                      float e43, float e44)
        : m_e {e11, e12, e13, e14, e21, e22, e23, e24, e31, e32, e33, e34, e41, e42, e43, e44}
    { }
    Matrix4(const Matrix4 &other) = default;
    Matrix4 &operator=(const Matrix4 &other) = default;
    Matrix4 &set(float e11, float e12, float e13, float e14, float e21, float e22, float e23,
                 float e24, float e31, float e32, float e33, float e34, float e41, float e42,
                 float e43, float e44);

    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement13(float v) { return m_e[2] = v; }
    // Column 4 holds the translation, since points are column vectors: a move by (5, 6, 7) has 5
    // in m_e[3], 6 in m_e[7] and 7 in m_e[11]. In column order the same numbers sit at 12, 13 and
    // 14.
    float setElement14(float v) { return m_e[3] = v; }
    float setElement21(float v) { return m_e[4] = v; }
    float setElement22(float v) { return m_e[5] = v; }
    float setElement23(float v) { return m_e[6] = v; }
    float setElement24(float v) { return m_e[7] = v; }
    float setElement31(float v) { return m_e[8] = v; }
    float setElement32(float v) { return m_e[9] = v; }
    float setElement33(float v) { return m_e[10] = v; }
    float setElement34(float v) { return m_e[11] = v; }
    float setElement41(float v) { return m_e[12] = v; }
    float setElement42(float v) { return m_e[13] = v; }
    float setElement43(float v) { return m_e[14] = v; }
    float setElement44(float v) { return m_e[15] = v; }
    float operator[](int i) const { return m_e[i]; }
    // Points into this object: it sees later changes and dies with the matrix. The order is by
    // rows, so a consumer that expects columns needs getTransposed instead.
    const float *getElements() const { return m_e; }
    bool operator==(const Matrix4 &b) const;
    bool operator!=(const Matrix4 &b) const { return !(*this == b); }

    Matrix4 &setIdentity();
    Matrix4 &setZero();
    Matrix4 &setIdentityRotation();
    // Takes the nine values row by row. In the 4-wide array that block covers indices 0-2, 4-6 and
    // 8-10, so the array of a Matrix3 cannot be copied across in one piece.
    Matrix4 &setRotation(float e11, float e12, float e13, float e21, float e22, float e23,
                         float e31, float e32, float e33);
    Matrix4 &setRotationX(float a);
    Matrix4 &setRotationY(float a);
    Matrix4 &setRotationZ(float a);
    Matrix3 getRotation() const;
    Matrix4 &multiply(const Matrix4 &other);
    // Order matters: a *= b makes a the product a·b, which applies b to a point first. If a moves
    // x by 1 and b doubles it, x = 3 becomes 7, not 8.
    Matrix4 &operator*=(const Matrix4 &other) { return multiply(other); }
    Matrix4 &translate(const Vector3 &v);
    Matrix4 &operator+=(const Vector3 &v) { return translate(v); }
    Matrix4 &scale(float s);
    // Changes this matrix in place, whereas getTransposed is const and writes to the caller's
    // array.
    Matrix4 &transpose();
    // Writes the elements in column order into out[16] and returns out.
    float *getTransposed(float *out) const;
    // The zero matrix when the matrix is singular.
    Matrix4 getInverse() const;
    Matrix4 &invert();
    Matrix4 &lookAt(const Vector3 &eye, const Vector3 &centre, const Vector3 &up);
    void print(unsigned indent) const;
    void show(unsigned indent, bool columnOrder) const;
    // full: every element with 30 decimals, one row per line.
    QString toString(bool full = false) const;

private:
    static QString format(float value);

    float m_e[16];
};

// A 4x4 double matrix stored by rows; points are column vectors, products put the
// receiver on the left.
class ORV_BASE_EXPORT Matrix4d
{
public:
    static const Matrix4d IDENTITY;
    static const Matrix4d ZERO;

    // The unit matrix when identity is true, else the zero matrix.
    explicit Matrix4d(bool identity = true);
    // transposed: the array is read by columns (OpenGL and Qt layout).
    Matrix4d(const double *elements, bool transposed);
    // No conversion from Matrix4 is declared, so float elements are passed one by one. They widen
    // to double exactly.
    constexpr Matrix4d(double e11, double e12, double e13, double e14, double e21, double e22,
                       double e23, double e24, double e31, double e32, double e33, double e34,
                       double e41, double e42, double e43, double e44)
        : m_e {e11, e12, e13, e14, e21, e22, e23, e24, e31, e32, e33, e34, e41, e42, e43, e44}
    { }
    Matrix4d(const Matrix4d &other) = default;
    Matrix4d &operator=(const Matrix4d &other) = default;
    Matrix4d &set(double e11, double e12, double e13, double e14, double e21, double e22,
                  double e23, double e24, double e31, double e32, double e33, double e34,
                  double e41, double e42, double e43, double e44);

    double setElement11(double v) { return m_e[0] = v; }
    double setElement12(double v) { return m_e[1] = v; }
    double setElement13(double v) { return m_e[2] = v; }
    double setElement14(double v) { return m_e[3] = v; }
    double setElement21(double v) { return m_e[4] = v; }
    double setElement22(double v) { return m_e[5] = v; }
    double setElement23(double v) { return m_e[6] = v; }
    double setElement24(double v) { return m_e[7] = v; }
    double setElement31(double v) { return m_e[8] = v; }
    double setElement32(double v) { return m_e[9] = v; }
    double setElement33(double v) { return m_e[10] = v; }
    double setElement34(double v) { return m_e[11] = v; }
    double setElement41(double v) { return m_e[12] = v; }
    double setElement42(double v) { return m_e[13] = v; }
    double setElement43(double v) { return m_e[14] = v; }
    double setElement44(double v) { return m_e[15] = v; }
    double operator[](int i) const { return m_e[i]; }
    const double *getElements() const { return m_e; }

    Matrix4d &setIdentity();
    Matrix4d &setZero();
    Matrix4d &setIdentityRotation();
    Matrix4d &setRotation(double e11, double e12, double e13, double e21, double e22, double e23,
                          double e31, double e32, double e33);
    // The angle is a float even here, so a double argument is rounded to about seven digits first.
    // For pi that is an error near 9e-8, far above double precision. Where this matters, pass
    // exact elements to setRotation.
    Matrix4d &setRotationX(float a);
    Matrix4d &setRotationY(float a);
    Matrix4d &setRotationZ(float a);
    // Matrix3 stores floats, so taking the rotation out and putting it back loses the extra digits
    // of the doubles.
    Matrix3 getRotation() const;
    Matrix4d &multiply(const Matrix4d &other);
    Matrix4d &operator*=(const Matrix4d &other) { return multiply(other); }
    Matrix4d &translate(const Vector3 &v);
    Matrix4d &operator+=(const Vector3 &v) { return translate(v); }
    Matrix4d &scale(double s);
    Matrix4d &transpose();
    // Writes the elements in column order into out[16] and returns out.
    double *getTransposed(double *out) const;
    // The zero matrix when the matrix is singular.
    Matrix4d getInverse() const;
    Matrix4d &invert();
    Matrix4d &lookAt(const Vector3 &eye, const Vector3 &centre, const Vector3 &up);
    void print(unsigned indent) const;
    void show(unsigned indent, bool columnOrder) const;
    // Every element with 30 decimals, one row per line.
    QString toString() const;

private:
    static QString format(double value);

    // The only data of the class, 16 doubles with no pointers, so the defaulted copies are
    // independent of their source.
    double m_e[16];
};

} // namespace orv
