/*
 * Builds, combines, inverts and prints 2x2, 3x3 and 4x4 matrices stored row by row in flat arrays.
 * Templates on raw element pointers hold the arithmetic, so the float and double 4x4 classes share
 * one implementation, and a macro generates their common members from it. Products put the new
 * factor on the right, so with column vectors the factor added last acts first. The translation
 * therefore sits in elements 3, 7 and 11. Angles are in radians.
 */
#include <orv/GMath.h>
#include <orv/Matrix4.h>
#include <orv/Vector3.h>

#include "MathCommon.h"

#include <cmath>
#include <cstring>

namespace orv {

namespace {

template<typename T>
void setUnit(T *e, int n)
{
    // Diagonal elements are n + 1 apart: for n = 4 these are indices 0, 5, 10 and 15.
    for (int i = 0; i < n * n; ++i)
        e[i] = (i % (n + 1) == 0) ? T(1) : T(0);
}

template<typename T>
void setZeroElements(T *e, int n)
{
    for (int i = 0; i < n * n; ++i)
        e[i] = T(0);
}

// a becomes a x b (n x n, by rows).
template<typename T, int N>
void multiplyInPlace(T *a, const T *b)
{
    // Each element of a is needed for a whole row of results, so the product is collected aside
    // and copied back at the end. This also lets b be the same matrix as a.
    T r[N * N];
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            T sum = a[i * N] * b[j];
            for (int k = 1; k < N; ++k)
                sum = sum + a[i * N + k] * b[k * N + j];
            r[i * N + j] = sum;
        }
    std::memcpy(a, r, sizeof r);
}

// Upper-left 3x3 of a 4x4 matrix becomes the rotation about one axis (0 = x, 1 = y, 2 = z).
template<typename T>
void setAxisRotation(T *e, int stride, int axis, float a)
{
    // Sine and cosine are computed in single precision, so a rotation in a double matrix is no
    // more exact than one in a float matrix.
    const T c = T(cosf(a));
    const T s = T(sinf(a));
    // Each table row is a 3x3 matrix by rows for column vectors. With axis 2 and a quarter turn, c
    // is 0 and s is 1, so (1, 0, 0) turns into (0, 1, 0).
    const T rows[3][9] = {
        {1, 0, 0, 0, c, -s, 0, s, c},
        {c, 0, s, 0, 1, 0, -s, 0, c},
        {c, -s, 0, s, c, 0, 0, 0, 1},
    };
    // The stride is the row length of the target, 3 or 4. With 4, the fourth column and the last
    // row are skipped, so an existing translation survives.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            e[r * stride + col] = rows[axis][r * 3 + col];
}

// Inverse by complementary 2x2 minors; false (and out untouched) when singular.
template<typename T>
bool inverse4(const T *m, T *out)
{
    // Copying the elements to locals first lets out be the same array as m.
    const T e11 = m[0], e12 = m[1], e13 = m[2], e14 = m[3];
    const T e21 = m[4], e22 = m[5], e23 = m[6], e24 = m[7];
    const T e31 = m[8], e32 = m[9], e33 = m[10], e34 = m[11];
    const T e41 = m[12], e42 = m[13], e43 = m[14], e44 = m[15];
    // The a values are the 2x2 minors of the upper two rows, the b values those of the lower two.
    // Pairing each a with the b of the opposite columns gives the determinant, and the same twelve
    // minors serve all sixteen cofactors below.
    const T a0 = e11 * e22 - e12 * e21, a1 = e11 * e23 - e13 * e21, a2 = e11 * e24 - e14 * e21;
    const T a3 = e12 * e23 - e13 * e22, a4 = e12 * e24 - e14 * e22, a5 = e13 * e24 - e14 * e23;
    const T b0 = e31 * e42 - e32 * e41, b1 = e31 * e43 - e33 * e41, b2 = e31 * e44 - e34 * e41;
    const T b3 = e32 * e43 - e33 * e42, b4 = e32 * e44 - e34 * e42, b5 = e33 * e44 - e34 * e43;
    const T det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
    // The comparison is negated so that a NaN determinant also counts as singular; a plain "<=
    // EPSILON" would let it through.
    if (!(std::fabs(static_cast<float>(det)) > GMath::EPSILON))
        return false;
    const T inv[16] = {
        e22 * b5 - e23 * b4 + e24 * b3,  -e12 * b5 + e13 * b4 - e14 * b3,
        e42 * a5 - e43 * a4 + e44 * a3,  -e32 * a5 + e33 * a4 - e34 * a3,
        -e21 * b5 + e23 * b2 - e24 * b1, e11 * b5 - e13 * b2 + e14 * b1,
        -e41 * a5 + e43 * a2 - e44 * a1, e31 * a5 - e33 * a2 + e34 * a1,
        e21 * b4 - e22 * b2 + e24 * b0,  -e11 * b4 + e12 * b2 - e14 * b0,
        e41 * a4 - e42 * a2 + e44 * a0,  -e31 * a4 + e32 * a2 - e34 * a0,
        -e21 * b3 + e22 * b1 - e23 * b0, e11 * b3 - e12 * b1 + e13 * b0,
        -e41 * a3 + e42 * a1 - e43 * a0, e31 * a3 - e32 * a1 + e33 * a0,
    };
    const T r = T(1) / det;
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] * r;
    return true;
}

// Lengths are taken in single precision for both element types.
template<typename T>
void divideByLength(T *v)
{
    const float length = sqrtf(static_cast<float>(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    // A zero vector is left as it is instead of being divided by 0.
    if (length != 0.0f)
        for (int i = 0; i < 3; ++i)
            v[i] = v[i] / T(length);
}

// The result must not share storage with a or b, because r[0] is written before the other
// components are computed from the inputs.
template<typename T>
void crossOf(const T *a, const T *b, T *r)
{
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

// Builds a view matrix that moves eye to the origin and turns the view direction to negative z.
// With eye (0, 0, 5), centre (0, 0, 0) and up (0, 1, 0), the rotation is the identity and element
// 11 is -5, so the centre lands at z = -5.
template<typename T>
void lookAtElements(T *e, const Vector3 &eye, const Vector3 &centre, const Vector3 &up)
{
    // f points from centre back to eye, which makes the viewer look along negative z; eye and
    // centre must differ.
    T f[3] = {T(eye.getX()) - T(centre.getX()), T(eye.getY()) - T(centre.getY()),
              T(eye.getZ()) - T(centre.getZ())};
    divideByLength(f);
    const T upv[3] = {T(up.getX()), T(up.getY()), T(up.getZ())};
    T s[3], u[3];
    // The order of the factors fixes the handedness: s points right and u is up made perpendicular
    // to f. If up is parallel to f, s and u are zero and the rotation collapses, so callers must
    // pass another up.
    crossOf(upv, f, s);
    crossOf(f, s, u);
    divideByLength(s);
    divideByLength(u);
    // Earlier contents of e are dropped; the view is not multiplied onto an existing matrix.
    setUnit(e, 4);
    const T rot[16] = {s[0], s[1], s[2], 0, u[0], u[1], u[2], 0, f[0], f[1], f[2], 0, 0, 0, 0, 1};
    multiplyInPlace<T, 4>(e, rot);
    T tr[16];
    setUnit(tr, 4);
    // Multiplied on the right of the rotation, so points are first moved by -eye and then turned.
    // The reverse order would turn them about the world origin.
    tr[3] = -T(eye.getX());
    tr[7] = -T(eye.getY());
    tr[11] = -T(eye.getZ());
    multiplyInPlace<T, 4>(e, tr);
}

// The shift goes on the right, so it is expressed in the matrix's own axes and takes on its scale.
// A matrix scaling by 2, translated by (1, 0, 0), gets 2 in element 3, not 1.
template<typename T>
void translateElements(T *e, const Vector3 &v)
{
    T tr[16];
    setUnit(tr, 4);
    tr[3] = T(v.getX());
    tr[7] = T(v.getY());
    tr[11] = T(v.getZ());
    multiplyInPlace<T, 4>(e, tr);
}

// Source and target must be different arrays, as elements would be overwritten before being read;
// transposing in place therefore goes through a temporary.
template<typename T>
void transposeElements(const T *e, T *out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = e[4 * r + c];
}

template<typename T>
QString gridCell(T value)
{
    // Exact zeros become 13 blanks, the width of the number format, so columns stay aligned. A
    // tiny value such as 0.001 still shows as 0.00 and can be told from a real zero.
    if (value == T(0))
        return QString(13, QLatin1Char(' '));
    return QString::asprintf("%13.2f", double(value));
}

template<typename T>
void printGrid(const T *e, unsigned indent)
{
    mathlog::debugIndent(indent,
                         "  |       1       |       2       |       3       |       4       |");
    mathlog::debugIndent(indent,
                         "--+---------------+---------------+---------------+---------------+");
    for (int r = 0; r < 4; ++r) {
        QString line = QString::number(r + 1);
        for (int c = 0; c < 4; ++c)
            line += QStringLiteral(" | ") + gridCell(e[4 * r + c]);
        line += QStringLiteral(" |");
        mathlog::debugIndent(indent, line);
    }
}

template<typename T>
void showListing(const T *e, unsigned indent, bool columnOrder, const char *name)
{
    mathlog::testIndent(indent,
                        QString::fromLatin1(name)
                            + (columnOrder ? QStringLiteral(" - view column order")
                                           : QStringLiteral(" - view row order")));
    for (int i = 0; i < 4; ++i) {
        float v[4];
        // In column order, line i shows column i, so the translation of a matrix appears in the
        // fourth line instead of at the line ends.
        for (int k = 0; k < 4; ++k)
            v[k] = static_cast<float>(columnOrder ? e[4 * k + i] : e[4 * i + k]);
        mathlog::debugIndent(indent,
                             mathlog::format("$, $, $, $", mathlog::formatFloat(v[0]),
                                             mathlog::formatFloat(v[1]), mathlog::formatFloat(v[2]),
                                             mathlog::formatFloat(v[3])));
    }
}

template<typename T>
QString fullText(const T *e)
{
    QString s;
    // Thirty decimals bring out small differences between elements that a shorter format would
    // round away.
    for (int r = 0; r < 4; ++r)
        s += QString::asprintf("\n\t[ %.30f  %.30f  %.30f  %.30f]", double(e[4 * r]),
                               double(e[4 * r + 1]), double(e[4 * r + 2]), double(e[4 * r + 3]));
    return s;
}

} // namespace

// ---------------------------------------------------------------- Matrix2

Matrix2::Matrix2()
{
    setIdentity();
}
Matrix2::Matrix2(float a)
{
    setRotation(a);
}
Matrix2::Matrix2(float e11, float e12, float e21, float e22)
    : m_e {e11, e12, e21, e22}
{ }

Matrix2 &Matrix2::setIdentity()
{
    setUnit(m_e, 2);
    return *this;
}

Matrix2 &Matrix2::setRotation(float a)
{
    // Turns counter-clockwise for column vectors: a quarter turn gives [0 -1] [1 0], which takes
    // (1, 0) to (0, 1).
    const float c = cosf(a), s = sinf(a);
    return set(c, -s, s, c);
}

Matrix2 &Matrix2::set(float e11, float e12, float e21, float e22)
{
    m_e[0] = e11;
    m_e[1] = e12;
    m_e[2] = e21;
    m_e[3] = e22;
    return *this;
}

float Matrix2::getDeterminant() const
{
    return m_e[3] * m_e[0] - m_e[2] * m_e[1];
}

Matrix2 &Matrix2::setZero()
{
    setZeroElements(m_e, 2);
    return *this;
}

QString Matrix2::toString() const
{
    using mathlog::formatFloat;
    return mathlog::format("[$ $] [$ $]", formatFloat(m_e[0]), formatFloat(m_e[1]),
                           formatFloat(m_e[2]), formatFloat(m_e[3]));
}

// ---------------------------------------------------------------- Matrix3

Matrix3::Matrix3()
{
    setIdentity();
}

Matrix3::Matrix3(float e11, float e12, float e13, float e21, float e22, float e23, float e31,
                 float e32, float e33)
    : m_e {e11, e12, e13, e21, e22, e23, e31, e32, e33}
{ }

Matrix3 &Matrix3::setIdentity()
{
    setUnit(m_e, 3);
    return *this;
}

Matrix3 &Matrix3::set(float e11, float e12, float e13, float e21, float e22, float e23, float e31,
                      float e32, float e33)
{
    return *this = Matrix3(e11, e12, e13, e21, e22, e23, e31, e32, e33);
}

// Fills the caller's vector and returns that same reference, so the result can be used directly in
// an expression.
Vector3 &Matrix3::getRow1(Vector3 &row) const
{
    return row.set(m_e[0], m_e[1], m_e[2]);
}
Vector3 &Matrix3::getRow2(Vector3 &row) const
{
    return row.set(m_e[3], m_e[4], m_e[5]);
}
Vector3 &Matrix3::getRow3(Vector3 &row) const
{
    return row.set(m_e[6], m_e[7], m_e[8]);
}

// This matrix becomes itself times other, so other is applied first to a column vector.
// Multiplying a matrix by itself works, thanks to the buffer in multiplyInPlace.
Matrix3 &Matrix3::operator*=(const Matrix3 &other)
{
    multiplyInPlace<float, 3>(m_e, other.m_e);
    return *this;
}

float Matrix3::getDeterminant() const
{
    const float *e = m_e;
    return e[1] * e[5] * e[6] + e[0] * e[4] * e[8] + e[2] * e[3] * e[7] - e[0] * e[5] * e[7]
        - e[3] * e[1] * e[8] - e[2] * e[4] * e[6];
}

// Replaces the whole matrix; to add a turn to an existing rotation, build it separately and use
// operator*=.
Matrix3 &Matrix3::setRotationX(float a)
{
    setAxisRotation(m_e, 3, 0, a);
    return *this;
}

Matrix3 &Matrix3::setRotationY(float a)
{
    setAxisRotation(m_e, 3, 1, a);
    return *this;
}

Matrix3 &Matrix3::setRotationZ(float a)
{
    setAxisRotation(m_e, 3, 2, a);
    return *this;
}

// The vectors become the rows. They are not checked, so they must be perpendicular unit vectors
// for the result to be a rotation; isRotationMatrix can confirm that.
Matrix3 &Matrix3::setRotation(const Vector3 &a, const Vector3 &b, const Vector3 &c)
{
    return set(a.getX(), a.getY(), a.getZ(), b.getX(), b.getY(), b.getZ(), c.getX(), c.getY(),
               c.getZ());
}

// Rotation about any axis through the origin. For u = (0, 0, 1) the terms reduce to c, -s, s, c
// and 1, the same matrix as setRotationZ gives.
Matrix3 &Matrix3::setRotation(const Vector3 &u, float angle)
{
    // The matrix is still built after the warning, but with an axis that is not of unit length it
    // also distorts.
    if (GMath::CHECK_NORMALIZING && !u.isNormalized())
        mathlog::warning("Matrix3::setRotation: The axis vector with length $ is not normalized",
                         u.getLength());
    const float s = sinf(angle), c = cosf(angle), t = 1.0f - c;
    const float x = u.getX(), y = u.getY(), z = u.getZ();
    return set(x * (x * t) + c, x * (y * t) - z * s, x * (z * t) + y * s, //
               y * (x * t) + z * s, y * (y * t) + c, y * (z * t) - x * s, //
               z * (x * t) - y * s, z * (y * t) + x * s, z * (z * t) + c);
}

bool Matrix3::isRotationMatrix() const
{
    Vector3 r1, r2, r3;
    getRow1(r1);
    getRow2(r2);
    getRow3(r3);
    // Rows may miss perpendicularity or squared unit length by up to 0.01, which leaves room for
    // rounding after repeated products. As the length is squared, a row may be about 0.005 too
    // long.
    const auto off = [](float v) {
        return std::fabs(v) > 0.01;
    };
    if (off(r1 * r2) || off(r3 * r1) || off(r2 * r3))
        return false;
    if (off(r1 * r1 - 1.0f) || off(r2 * r2 - 1.0f) || off(r3 * r3 - 1.0f))
        return false;
    // Mirrorings pass the row tests too, but their determinant is -1: the diagonal 1, 1, -1 is
    // rejected only here.
    return std::fabs(getDeterminant() - 1.0f) < 0.01;
}

Matrix3 &Matrix3::setZero()
{
    setZeroElements(m_e, 3);
    return *this;
}

QString Matrix3::toString() const
{
    using mathlog::formatFloat;
    const float *e = m_e;
    return mathlog::format("[$ $ $] [$ $ $] [$ $ $]", formatFloat(e[0]), formatFloat(e[1]),
                           formatFloat(e[2]), formatFloat(e[3]), formatFloat(e[4]),
                           formatFloat(e[5]), formatFloat(e[6]), formatFloat(e[7]),
                           formatFloat(e[8]));
}

// ---------------------------------------------------------------- Matrix4 and Matrix4d

#define ORV_MATRIX4_COMMON(M, T) \
    M::M(bool identity) \
    { \
        if (identity) \
            setUnit(m_e, 4); \
        else \
            setZeroElements(m_e, 4); \
    } \
    M::M(const T *elements, bool transposed) \
    { \
        if (transposed) \
            transposeElements(elements, m_e); \
        else \
            std::memcpy(m_e, elements, sizeof m_e); \
    } \
    M &M::set(T e11, T e12, T e13, T e14, T e21, T e22, T e23, T e24, T e31, T e32, T e33, T e34, \
              T e41, T e42, T e43, T e44) \
    { \
        return *this = M(e11, e12, e13, e14, e21, e22, e23, e24, e31, e32, e33, e34, e41, e42, \
                         e43, e44); \
    } \
    M &M::setIdentity() \
    { \
        setUnit(m_e, 4); \
        return *this; \
    } \
    M &M::setZero() \
    { \
        setZeroElements(m_e, 4); \
        return *this; \
    } \
    M &M::setIdentityRotation() \
    { \
        for (int r = 0; r < 3; ++r) \
            for (int c = 0; c < 3; ++c) \
                m_e[4 * r + c] = r == c ? T(1) : T(0); \
        m_e[12] = m_e[13] = m_e[14] = T(0); \
        return *this; \
    } \
    M &M::setRotation(T e11, T e12, T e13, T e21, T e22, T e23, T e31, T e32, T e33) \
    { \
        const T r[9] = {e11, e12, e13, e21, e22, e23, e31, e32, e33}; \
        for (int i = 0; i < 9; ++i) \
            m_e[4 * (i / 3) + i % 3] = r[i]; \
        return *this; \
    } \
    M &M::setRotationX(float a) \
    { \
        setAxisRotation(m_e, 4, 0, a); \
        return *this; \
    } \
    M &M::setRotationY(float a) \
    { \
        setAxisRotation(m_e, 4, 1, a); \
        return *this; \
    } \
    M &M::setRotationZ(float a) \
    { \
        setAxisRotation(m_e, 4, 2, a); \
        return *this; \
    } \
    Matrix3 M::getRotation() const \
    { \
        const T *e = m_e; \
        return Matrix3(float(e[0]), float(e[1]), float(e[2]), float(e[4]), float(e[5]), \
                       float(e[6]), float(e[8]), float(e[9]), float(e[10])); \
    } \
    M &M::multiply(const M &other) \
    { \
        multiplyInPlace<T, 4>(m_e, other.m_e); \
        return *this; \
    } \
    M &M::translate(const Vector3 &v) \
    { \
        translateElements(m_e, v); \
        return *this; \
    } \
    M &M::scale(T s) \
    { \
        m_e[0] *= s; \
        m_e[5] *= s; \
        m_e[10] *= s; \
        return *this; \
    } \
    M &M::transpose() \
    { \
        T t[16]; \
        transposeElements(m_e, t); \
        std::memcpy(m_e, t, sizeof t); \
        return *this; \
    } \
    T *M::getTransposed(T *out) const \
    { \
        transposeElements(m_e, out); \
        return out; \
    } \
    M M::getInverse() const \
    { \
        M r(false); \
        inverse4(m_e, r.m_e); \
        return r; \
    } \
    M &M::invert() \
    { \
        return *this = getInverse(); \
    } \
    M &M::lookAt(const Vector3 &eye, const Vector3 &centre, const Vector3 &up) \
    { \
        lookAtElements(m_e, eye, centre, up); \
        return *this; \
    } \
    QString M::format(T value) \
    { \
        return gridCell(value); \
    } \
    void M::print(unsigned indent) const \
    { \
        printGrid(m_e, indent); \
    } \
    void M::show(unsigned indent, bool columnOrder) const \
    { \
        showListing(m_e, indent, columnOrder, #M); \
    }

#define ORV_UNIT4 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1
#define ORV_ZERO4 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
const Matrix4 Matrix4::IDENTITY(ORV_UNIT4);
const Matrix4 Matrix4::ZERO(ORV_ZERO4);
const Matrix4d Matrix4d::IDENTITY(ORV_UNIT4);
const Matrix4d Matrix4d::ZERO(ORV_ZERO4);
#undef ORV_UNIT4
#undef ORV_ZERO4

// Expands the shared members once per element type, so a change in the macro reaches both classes.
// The expanded getInverse starts from a zero matrix and does not look at the result of inverse4,
// so a singular matrix yields all zeros, and invert then stores those zeros in the matrix itself.
ORV_MATRIX4_COMMON(Matrix4, float)
ORV_MATRIX4_COMMON(Matrix4d, double)

bool Matrix4::operator==(const Matrix4 &b) const
{
    // Compares bits, not values: 0 and -0 count as different, and there is no tolerance for
    // rounding.
    return std::memcmp(m_e, b.m_e, sizeof m_e) == 0;
}

// The short form puts the four rows on one line; the full form starts a new line per row and shows
// 30 decimals, as Matrix4d's version does.
QString Matrix4::toString(bool full) const
{
    if (full)
        return fullText(m_e);
    QString s;
    for (int r = 0; r < 4; ++r)
        s += mathlog::format("[$,$,$,$]", m_e[4 * r], m_e[4 * r + 1], m_e[4 * r + 2],
                             m_e[4 * r + 3]);
    return s;
}

QString Matrix4d::toString() const
{
    return fullText(m_e);
}

} // namespace orv
