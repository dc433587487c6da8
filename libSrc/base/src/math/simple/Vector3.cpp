/*
 * Does the arithmetic, comparison and text output for small fixed-size vectors held in a component
 * array. Methods that return a reference change the vector in place and can be chained; those that
 * return a vector by value leave it as it was. Every type has an INVALID marker filled with
 * MAX_FLOAT, which isValid recognizes byte by byte and toString prints as a fixed text. Matrix
 * products read the old components into locals before writing, since each new component depends on
 * all of them.
 */
#include <orv/GMath.h>
#include <orv/Matrix4.h>
#include <orv/Vector3.h>

#include "MathCommon.h"

#include <cmath>
#include <cstring>

namespace orv {

namespace {
constexpr float M = GMath::MAX_FLOAT;

float angleFromDot(float d)
{
    // Written as a negated comparison so that NaN also lands here and gives PI; d <= -1.0f would
    // let it through to acosf.
    if (!(d > -1.0f))
        return GMath::PI;
    if (d >= 1.0f)
        return 0.0f;
    return acosf(d);
}

// Formats n components with an explicit sign and three decimals, such as [+1.000, -0.500, +0.000].
// The caller must pass at least n floats.
QString signedFixed3(const float *c, int n)
{
    QString s = QStringLiteral("[");
    for (int i = 0; i < n; ++i) {
        if (i)
            s += QStringLiteral(", ");
        s += QString::asprintf("%+.3f", double(c[i]));
    }
    return s + QLatin1Char(']');
}
} // namespace

const Vector2 Vector2::INVALID(M, M);
const Vector2 Vector2::POINT_OF_ORIGIN(0.0f, 0.0f);
const float Vector2::TOLERANCE = 0.00001f;
const Vector2 Vector2::UNIT_X_POSITIVE(1.0f, 0.0f);
const Vector2 Vector2::UNIT_Y_POSITIVE(0.0f, 1.0f);
const Vector2 Vector2::UNIT_X_NEGATIVE(-1.0f, 0.0f);
const Vector2 Vector2::UNIT_Y_NEGATIVE(0.0f, -1.0f);

const Vector3 Vector3::INVALID(M, M, M);
const Vector3 Vector3::POINT_OF_ORIGIN(0.0f, 0.0f, 0.0f);
const float Vector3::TOLERANCE = 0.00001f;
const Vector3 Vector3::UNIT_X_POSITIVE(1.0f, 0.0f, 0.0f);
const Vector3 Vector3::UNIT_Y_POSITIVE(0.0f, 1.0f, 0.0f);
const Vector3 Vector3::UNIT_Z_POSITIVE(0.0f, 0.0f, 1.0f);
const Vector3 Vector3::UNIT_X_NEGATIVE(-1.0f, 0.0f, 0.0f);
const Vector3 Vector3::UNIT_Y_NEGATIVE(0.0f, -1.0f, 0.0f);
const Vector3 Vector3::UNIT_Z_NEGATIVE(0.0f, 0.0f, -1.0f);

const Vector4 Vector4::INVALID(M, M, M, M);
// Widening a float to double is exact, so this marker holds the same numbers as the float one, but
// isValid compares all the bytes of the doubles.
const Vector4d Vector4d::INVALID {double(M), double(M), double(M), double(M)};

// ---------------------------------------------------------------- Vector2

Vector2::Vector2(const float *xy)
    : m_c {xy[0], xy[1]}
{ }
Vector2::Vector2(const Vector2 *other)
    : Vector2(*other)
{ }

Vector2 &Vector2::operator=(const float *xy)
{
    return set(xy[0], xy[1]);
}
Vector2 &Vector2::set(const Vector2 &other)
{
    return *this = other;
}

Vector2 &Vector2::set(float x, float y)
{
    m_c[0] = x;
    m_c[1] = y;
    return *this;
}

Vector2 &Vector2::setX(float x)
{
    m_c[0] = x;
    return *this;
}

Vector2 &Vector2::setY(float y)
{
    m_c[1] = y;
    return *this;
}

Vector2 &Vector2::addX(float dx)
{
    m_c[0] += dx;
    return *this;
}

Vector2 &Vector2::addY(float dy)
{
    m_c[1] += dy;
    return *this;
}

// The % operator is the cross product, so two flat vectors give a Vector3.
Vector3 Vector2::operator%(const Vector2 &b) const
{
    return getCrossProduct(b);
}

Vector2 Vector2::getSum(const Vector2 &b) const
{
    return {m_c[0] + b.m_c[0], m_c[1] + b.m_c[1]};
}

Vector2 Vector2::getDifference(const Vector2 &b) const
{
    return {m_c[0] - b.m_c[0], m_c[1] - b.m_c[1]};
}

Vector2 Vector2::getScaling(float s) const
{
    return {m_c[0] * s, m_c[1] * s};
}

float Vector2::getScalarProduct(const Vector2 &b) const
{
    return m_c[0] * b.m_c[0] + m_c[1] * b.m_c[1];
}

// Works on a copy, so a zero divisor gives INVALID here as well, just as in scaleInverse.
Vector2 Vector2::getScalingInverse(float s) const
{
    Vector2 r(*this);
    return r.scaleInverse(s);
}

// Treats both vectors as lying in the z = 0 plane, so only z can be nonzero. Its sign tells the
// turning direction: (1, 0) with (0, 1) gives 1, and the swapped order gives -1.
Vector3 Vector2::getCrossProduct(const Vector2 &b) const
{
    return {0.0f, 0.0f, m_c[0] * b.m_c[1] - m_c[1] * b.m_c[0]};
}

float Vector2::getLength() const
{
    return sqrtf(m_c[0] * m_c[0] + m_c[1] * m_c[1]);
}

// A vector no longer than EPSILON is left unchanged, which avoids dividing by almost zero. Callers
// therefore can't take unit length for granted afterwards.
Vector2 &Vector2::normalize()
{
    const float length = getLength();
    if (length > GMath::EPSILON)
        scale(1.0f / length);
    return *this;
}

Vector2 &Vector2::add(const Vector2 &b)
{
    m_c[0] += b.m_c[0];
    m_c[1] += b.m_c[1];
    return *this;
}

Vector2 &Vector2::subtract(const Vector2 &b)
{
    m_c[0] -= b.m_c[0];
    m_c[1] -= b.m_c[1];
    return *this;
}

Vector2 &Vector2::scale(float s)
{
    m_c[0] *= s;
    m_c[1] *= s;
    return *this;
}

Vector2 &Vector2::scaleInverse(float s)
{
    // Division by zero is reported through the value: the vector becomes INVALID, which isValid
    // can detect later. Negative zero compares equal to 0.0f and takes this path too.
    if (s == 0.0f)
        return *this = INVALID;
    return scale(1.0f / s);
}

// Multiplies by m read row by row. With the elements 0, -1, 1, 0 the vector (1, 0) becomes (0, 1).
Vector2 &Vector2::rotate(const Matrix2 &m)
{
    const float x = m_c[0], y = m_c[1];
    m_c[0] = m[0] * x + m[1] * y;
    m_c[1] = m[2] * x + m[3] * y;
    return *this;
}

// Compares bits, not numbers: 0 means identical bytes. So 0.0 and -0.0 differ, while equal NaN
// patterns match. A nonzero sign reflects byte order and says nothing about which vector is
// larger.
int Vector2::compareMemory(const Vector2 &b) const
{
    return std::memcmp(m_c, b.m_c, sizeof m_c);
}

bool Vector2::compareWithTolerance(const Vector2 &b, float tolerance) const
{
    return GMath::isNearly(m_c[0], b.m_c[0], tolerance)
        && GMath::isNearly(m_c[1], b.m_c[1], tolerance);
}

// Despite its name this allows a difference of EPSILON per component; compareMemory is the exact
// test.
bool Vector2::isEqual(const Vector2 &b) const
{
    return compareWithTolerance(b, GMath::EPSILON);
}

bool Vector2::isNearly(const Vector2 &b, float tolerance) const
{
    return compareWithTolerance(b, tolerance);
}

bool Vector2::isSmaller_within_RBTree(const Vector2 &b, float tolerance) const
{
    return b.m_c[0] > m_c[0] + tolerance || b.m_c[1] > m_c[1] + tolerance;
}

// Measures the straight distance, unlike isNearly, which checks each component on its own. The
// border is excluded: an offset of (3, 4) has distance 5 and fails for radius 5.
bool Vector2::isInTheNearOf(const Vector2 &b, float radius) const
{
    const float dx = std::fabs(m_c[0] - b.m_c[0]);
    const float dy = std::fabs(m_c[1] - b.m_c[1]);
    return sqrtf(dx * dx + dy * dy) < radius;
}

bool Vector2::isNormalized() const
{
    return isUnitLength(getLength());
}
bool Vector2::isValid() const
{
    return compareMemory(INVALID) != 0;
}

bool Vector2::isDefined() const
{
    return !isNotDefined();
}

// A second marker, separate from INVALID: both components equal MIN_FLOAT, as written by
// setNotDefined. isValid looks only for the INVALID pattern, so a vector marked this way still
// passes it.
bool Vector2::isNotDefined() const
{
    return m_c[0] == GMath::MIN_FLOAT && m_c[1] == GMath::MIN_FLOAT;
}

Vector2 &Vector2::setNotDefined()
{
    return set(GMath::MIN_FLOAT, GMath::MIN_FLOAT);
}
Vector2 &Vector2::setZero()
{
    return *this = POINT_OF_ORIGIN;
}
// Keeps the direction and changes only the length, so the vector must have a nonzero length to
// begin with.
Vector2 &Vector2::setLength(float length)
{
    return scale(length / getLength());
}

// Gives the unsigned angle in radians; swapping the vectors does not change it. Both should have
// unit length, since the dot product is not divided by the lengths. A violation is only logged
// when CHECK_NORMALIZING is set, and the angle is still returned.
float Vector2::getAngle(const Vector2 &b) const
{
    if (GMath::CHECK_NORMALIZING) {
        const float la = getLength();
        if (!isUnitLength(la))
            mathlog::error("Vector2::getAngle: The calling vector with length $ is not normalized.",
                           la);
        const float lb = b.getLength();
        if (!isUnitLength(lb))
            mathlog::error("Vector2::getAngle: The passed vector with length $ is not normalized.",
                           lb);
    }
    // (1, 0) and (0, 1) have the product 0, which gives a quarter turn, PI / 2.
    return angleFromDot(getScalarProduct(b));
}

QString Vector2::toString() const
{
    if (!isValid())
        return QStringLiteral("Vector2-INVALID");
    return mathlog::format("[$, $]", m_c[0], m_c[1]);
}

// ---------------------------------------------------------------- Vector3

Vector3::Vector3(const float *xyz)
    : m_c {xyz[0], xyz[1], xyz[2]}
{ }
// Drops w without dividing by it; for a projected point call computeNDC first.
Vector3::Vector3(const Vector4 &v)
    : m_c {v.getX(), v.getY(), v.getZ()}
{ }
Vector3::Vector3(const Vector2 &v, float z)
    : m_c {v.getX(), v.getY(), z}
{ }

Vector3 &Vector3::operator=(const float *xyz)
{
    return set(xyz[0], xyz[1], xyz[2]);
}
Vector3 &Vector3::set(const Vector3 &other)
{
    return *this = other;
}

Vector3 &Vector3::set(float x, float y, float z)
{
    m_c[0] = x;
    m_c[1] = y;
    m_c[2] = z;
    return *this;
}

Vector3 &Vector3::setX(float x)
{
    m_c[0] = x;
    return *this;
}

Vector3 &Vector3::setY(float y)
{
    m_c[1] = y;
    return *this;
}

Vector3 &Vector3::setZ(float z)
{
    m_c[2] = z;
    return *this;
}

Vector3 Vector3::getSum(const Vector3 &b) const
{
    return {m_c[0] + b.m_c[0], m_c[1] + b.m_c[1], m_c[2] + b.m_c[2]};
}

Vector3 Vector3::getDifference(const Vector3 &b) const
{
    return {m_c[0] - b.m_c[0], m_c[1] - b.m_c[1], m_c[2] - b.m_c[2]};
}

Vector3 Vector3::getAdditiveInverse() const
{
    return {-m_c[0], -m_c[1], -m_c[2]};
}

Vector3 &Vector3::flip()
{
    m_c[0] = -m_c[0];
    m_c[1] = -m_c[1];
    m_c[2] = -m_c[2];
    return *this;
}

Vector3 Vector3::getScaling(float s) const
{
    return {m_c[0] * s, m_c[1] * s, m_c[2] * s};
}

float Vector3::getScalarProduct(const Vector3 &b) const
{
    return m_c[0] * b.m_c[0] + m_c[1] * b.m_c[1] + m_c[2] * b.m_c[2];
}

Vector3 Vector3::getScalingInverse(float s) const
{
    Vector3 r(*this);
    return r.scaleInverse(s);
}

// The result is perpendicular to both inputs and follows the right-hand rule: (1, 0, 0) with (0,
// 1, 0) gives (0, 0, 1). Parallel inputs give zero.
Vector3 Vector3::getCrossProduct(const Vector3 &b) const
{
    return {m_c[1] * b.m_c[2] - m_c[2] * b.m_c[1], m_c[2] * b.m_c[0] - m_c[0] * b.m_c[2],
            m_c[0] * b.m_c[1] - m_c[1] * b.m_c[0]};
}

// The product is complete as a temporary before it is assigned, so no component is overwritten
// while still needed.
Vector3 &Vector3::cross(const Vector3 &b)
{
    return *this = getCrossProduct(b);
}

float Vector3::getLength() const
{
    return sqrtf(m_c[0] * m_c[0] + m_c[1] * m_c[1] + m_c[2] * m_c[2]);
}

// Like the two-component version, leaves vectors no longer than EPSILON as they are.
// CoordinateSystem3 relies on this method for its axes, so a vanishing axis stays short instead of
// turning into infinities.
Vector3 &Vector3::normalize()
{
    const float length = getLength();
    if (length > GMath::EPSILON)
        scale(1.0f / length);
    return *this;
}

Vector3 Vector3::getNormal() const
{
    Vector3 r(*this);
    return r.normalize();
}

Vector3 &Vector3::add(const Vector3 &b)
{
    m_c[0] += b.m_c[0];
    m_c[1] += b.m_c[1];
    m_c[2] += b.m_c[2];
    return *this;
}

Vector3 &Vector3::subtract(const Vector3 &b)
{
    m_c[0] -= b.m_c[0];
    m_c[1] -= b.m_c[1];
    m_c[2] -= b.m_c[2];
    return *this;
}

Vector3 &Vector3::scale(float s)
{
    m_c[0] *= s;
    m_c[1] *= s;
    m_c[2] *= s;
    return *this;
}

// A zero divisor turns the vector into INVALID, not into infinities, so that isValid can find it
// afterwards.
Vector3 &Vector3::scaleInverse(float s)
{
    if (s == 0.0f)
        return *this = INVALID;
    return scale(1.0f / s);
}

Vector3 Vector3::average(const Vector3 &b) const
{
    return {(m_c[0] + b.m_c[0]) * 0.5f, (m_c[1] + b.m_c[1]) * 0.5f, (m_c[2] + b.m_c[2]) * 0.5f};
}

// Signed volume of the box spanned by the three vectors: 1 for the positive unit axes in x, y, z
// order, -1 when two are swapped, 0 when they lie in one plane. CoordinateSystem3 uses it to
// measure how skewed its axes are.
float Vector3::getScalarTripleProduct(const Vector3 &b, const Vector3 &c) const
{
    return getScalarProduct(b.getCrossProduct(c));
}

// Blends each component on its own with the same t, so the result is not renormalized when a and b
// are directions.
Vector3 Vector3::interpolateLinear(float t, const Vector3 &a, const Vector3 &b)
{
    return {GMath::interpolateLinear(t, a.m_c[0], b.m_c[0]),
            GMath::interpolateLinear(t, a.m_c[1], b.m_c[1]),
            GMath::interpolateLinear(t, a.m_c[2], b.m_c[2])};
}

// All three old components are saved first, because the first assignment already overwrites x.
Vector3 &Vector3::rotate(const Matrix3 &m)
{
    const float x = m_c[0], y = m_c[1], z = m_c[2];
    m_c[0] = m[0] * x + m[3] * y + m[6] * z;
    m_c[1] = m[1] * x + m[4] * y + m[7] * z;
    m_c[2] = m[2] * x + m[5] * y + m[8] * z;
    return *this;
}

// Bitwise like the Vector2 version, so it suits the search for the INVALID marker but not a
// numeric comparison; 0.0 and -0.0 count as different.
int Vector3::compareMemory(const Vector3 &b) const
{
    return std::memcmp(m_c, b.m_c, sizeof m_c);
}

// The tolerance applies to each axis separately, so the accepted region is a box and not a sphere
// around the vector.
bool Vector3::compareWithTolerance(const Vector3 &b, float tolerance) const
{
    return GMath::isNearly(m_c[0], b.m_c[0], tolerance)
        && GMath::isNearly(m_c[1], b.m_c[1], tolerance)
        && GMath::isNearly(m_c[2], b.m_c[2], tolerance);
}

bool Vector3::isEqual(const Vector3 &b) const
{
    return compareWithTolerance(b, GMath::EPSILON);
}

bool Vector3::isNearly(const Vector3 &b, float tolerance) const
{
    return compareWithTolerance(b, tolerance);
}

bool Vector3::isSmaller_within_RBTree(const Vector3 &b, float tolerance) const
{
    return b.m_c[0] > m_c[0] + tolerance || b.m_c[1] > m_c[1] + tolerance
        || b.m_c[2] > m_c[2] + tolerance;
}

bool Vector3::isNormalized() const
{
    return isUnitLength(getLength());
}
bool Vector3::isValid() const
{
    return compareMemory(INVALID) != 0;
}
// An exact test without tolerance; negative zero counts as zero, a tiny remainder does not.
// Quaternion::set uses it to turn away an axis without direction.
bool Vector3::isZero() const
{
    return m_c[0] == 0.0f && m_c[1] == 0.0f && m_c[2] == 0.0f;
}
Vector3 &Vector3::setZero()
{
    return *this = POINT_OF_ORIGIN;
}
Vector3 &Vector3::setLength(float length)
{
    return scale(length / getLength());
}

// Same contract as Vector2::getAngle: unit vectors expected, violations only logged, result
// between 0 and PI.
float Vector3::getAngle(const Vector3 &b) const
{
    if (GMath::CHECK_NORMALIZING) {
        const float la = getLength();
        if (!isUnitLength(la))
            mathlog::error("Vector3::getAngle: The calling vector with length $ is not normalized.",
                           la);
        const float lb = b.getLength();
        if (!isUnitLength(lb))
            mathlog::error("Vector3::getAngle: The passed vector with length $ is not normalized.",
                           lb);
    }
    return angleFromDot(getScalarProduct(b));
}

// With full set, prints 30 decimals so that tiny differences between floats become visible;
// otherwise uses the short signed form. The marker check comes first and applies to both.
QString Vector3::toString(bool full) const
{
    if (!isValid())
        return QStringLiteral("Vector3-INVALID");
    if (full)
        return QString::asprintf("[%.30f, %.30f, %.30f]", double(m_c[0]), double(m_c[1]),
                                 double(m_c[2]));
    return signedFixed3(m_c, 3);
}

// ---------------------------------------------------------------- Vector4

Vector4::Vector4(const Vector2 &v, float z, float w)
    : m_c {v.getX(), v.getY(), z, w}
{ }
Vector4::Vector4(const Vector3 &v, float w)
    : m_c {v.getX(), v.getY(), v.getZ(), w}
{ }

Vector4 &Vector4::set(float x, float y, float z, float w)
{
    m_c[0] = x;
    m_c[1] = y;
    m_c[2] = z;
    m_c[3] = w;
    return *this;
}

// Computes m * v with v as a column: component r uses the row that starts at m[4 * r]. For an
// identity matrix with m[3] = 5, the point (0, 0, 0, 1) moves to (5, 0, 0, 1).
Vector4 &Vector4::multiply(const Matrix4 &m)
{
    const float x = m_c[0], y = m_c[1], z = m_c[2], w = m_c[3];
    for (int r = 0; r < 4; ++r)
        m_c[r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3] * w;
    return *this;
}

Vector4 &Vector4::multiply(const Matrix4d &m)
{
    const double x = m_c[0], y = m_c[1], z = m_c[2], w = m_c[3];
    // The sum is formed in double and rounded to float once per component, which loses less than
    // rounding each product.
    for (int r = 0; r < 4; ++r)
        m_c[r] = float(m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3] * w);
    return *this;
}

// Computes v * m with v as a row, which equals multiplying by the transposed matrix: component c
// uses m[c], m[4 + c], m[8 + c] and m[12 + c]. For an identity matrix with m[3] = 5, the point (0,
// 0, 0, 1) stays where it is.
Vector4 &Vector4::multiply_left(const Matrix4 &m)
{
    const float x = m_c[0], y = m_c[1], z = m_c[2], w = m_c[3];
    for (int c = 0; c < 4; ++c)
        m_c[c] = m[c] * x + m[4 + c] * y + m[8 + c] * z + m[12 + c] * w;
    return *this;
}

Vector4 &Vector4::multiply_left(const Matrix4d &m)
{
    const double x = m_c[0], y = m_c[1], z = m_c[2], w = m_c[3];
    for (int c = 0; c < 4; ++c)
        m_c[c] = float(m[c] * x + m[4 + c] * y + m[8 + c] * z + m[12 + c] * w);
    return *this;
}

// Perspective division: (2, 4, 6, 2) becomes (1, 2, 3, 1). It requires a nonzero w, and the old w
// is lost, so keep a copy if it is needed later.
Vector4 &Vector4::computeNDC()
{
    // The reciprocal must be taken before w is replaced by 1 on the next line.
    const float r = 1.0f / m_c[3];
    m_c[3] = 1.0f;
    m_c[0] *= r;
    m_c[1] *= r;
    m_c[2] *= r;
    return *this;
}

bool Vector4::isValid() const
{
    return compareMemory(INVALID) != 0;
}
int Vector4::compareMemory(const Vector4 &b) const
{
    return std::memcmp(m_c, b.m_c, sizeof m_c);
}

QString Vector4::toString() const
{
    if (!isValid())
        return QStringLiteral("Vector4-INVALID");
    return signedFixed3(m_c, 4);
}

// ---------------------------------------------------------------- Vector4d

Vector4d::Vector4d(const Vector2 &v, double z, double w)
    : m_c {v.getX(), v.getY(), z, w}
{ }
Vector4d::Vector4d(const Vector3 &v, double w)
    : m_c {v.getX(), v.getY(), v.getZ(), w}
{ }

Vector4d &Vector4d::set(double x, double y, double z, double w)
{
    m_c[0] = x;
    m_c[1] = y;
    m_c[2] = z;
    m_c[3] = w;
    return *this;
}

// The float matrix elements are widened before multiplying, so products and sums keep double
// precision throughout.
Vector4d &Vector4d::multiply(const Matrix4 &m)
{
    const double x = m_c[0], y = m_c[1], z = m_c[2], w = m_c[3];
    for (int r = 0; r < 4; ++r)
        m_c[r] = double(m[4 * r]) * x + double(m[4 * r + 1]) * y + double(m[4 * r + 2]) * z
            + double(m[4 * r + 3]) * w;
    return *this;
}

Vector4d &Vector4d::multiply(const Matrix4d &m)
{
    const double x = m_c[0], y = m_c[1], z = m_c[2], w = m_c[3];
    for (int r = 0; r < 4; ++r)
        m_c[r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3] * w;
    return *this;
}

// Row vector times matrix, with the same element order as Vector4::multiply_left.
Vector4d &Vector4d::multiply_left(const Matrix4 &m)
{
    const double x = m_c[0], y = m_c[1], z = m_c[2], w = m_c[3];
    for (int c = 0; c < 4; ++c)
        m_c[c] =
            double(m[c]) * x + double(m[4 + c]) * y + double(m[8 + c]) * z + double(m[12 + c]) * w;
    return *this;
}

Vector4d &Vector4d::multiply_left(const Matrix4d &m)
{
    const double x = m_c[0], y = m_c[1], z = m_c[2], w = m_c[3];
    for (int c = 0; c < 4; ++c)
        m_c[c] = m[c] * x + m[4 + c] * y + m[8 + c] * z + m[12 + c] * w;
    return *this;
}

// Same division as in Vector4, with the same need for a nonzero w, but in double precision.
Vector4d &Vector4d::computeNDC()
{
    const double r = 1.0 / m_c[3];
    m_c[3] = 1.0;
    m_c[0] *= r;
    m_c[1] *= r;
    m_c[2] *= r;
    return *this;
}

bool Vector4d::isValid() const
{
    return compareMemory(INVALID) != 0;
}

int Vector4d::compareMemory(const Vector4d &b) const
{
    return std::memcmp(m_c, b.m_c, sizeof m_c);
}

QString Vector4d::toString() const
{
    if (!isValid())
        return QStringLiteral("Vector4d-INVALID");
    return QString::asprintf("[%+.3f, %+.3f, %+.3f, %+.3f]", m_c[0], m_c[1], m_c[2], m_c[3]);
}

} // namespace orv
