/*
 * Pins down the arithmetic, comparison and text behaviour of the float vectors with two, three and
 * four components and of the four-component double vector. Many cases fix what happens at the
 * edges: division by zero, zero-length vectors, signed zeros and tolerances. Exact comparisons are
 * used where the result must match bit for bit, tolerant ones where rounding is expected. The last
 * case switches the C locale of the whole process and has to set it back when it is done.
 */
#include <orv/GMath.h>
#include <orv/Vector3.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using orv::GMath;
using orv::Vector2;
using orv::Vector3;
using orv::Vector4;
using orv::Vector4d;

namespace {

TEST(Vector, DivisionByZeroGivesInvalid)
{
    const Vector2 v(3.0f, 4.0f);
    EXPECT_EQ(v / 0.0f, Vector2::INVALID);
    // Negative zero compares equal to zero, so it must lead to the same marker and not to negative
    // infinities.
    EXPECT_EQ(v / -0.0f, Vector2::INVALID);
    Vector2 w(v);
    w /= 0.0f;
    EXPECT_FALSE(w.isValid());
    EXPECT_EQ(w.toString(), "Vector2-INVALID");
    // A single component at the largest float does not make the vector invalid.
    EXPECT_TRUE(Vector2(GMath::MAX_FLOAT, 1.0f).isValid());
    EXPECT_FALSE((Vector3(1, 2, 3) / 0.0f).isValid());
    EXPECT_EQ((Vector3(1, 2, 3) / 0.0f).toString(false), "Vector3-INVALID");
    EXPECT_EQ(Vector4::INVALID.toString(), "Vector4-INVALID");
    EXPECT_EQ(Vector4d::INVALID.toString(), "Vector4d-INVALID");
    // The double vector uses the largest float as its marker too, not the largest double.
    EXPECT_EQ(Vector4d::INVALID.getX(), double(GMath::MAX_FLOAT));
    // Division multiplies by the reciprocal.
    EXPECT_EQ((Vector2(1.0f, 3.0f) / 3.0f).getY(), 3.0f * (1.0f / 3.0f));
}

TEST(Vector, NormalizeAndLength)
{
    Vector3 zero;
    EXPECT_EQ(!zero, Vector3());
    Vector3 tiny(1e-8f, 0, 0);
    // Below a minimum length normalize() leaves the vector as it is, which avoids dividing by a
    // value near zero.
    EXPECT_EQ(tiny.normalize(), Vector3(1e-8f, 0, 0));
    Vector2 v(3, 4);
    EXPECT_EQ(~v, 5.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.getX(), 0.6f);
    EXPECT_FLOAT_EQ(v.getY(), 0.8f);
    const Vector3 n = Vector3(0, 0, 7).getNormal();
    EXPECT_EQ(n, Vector3::UNIT_Z_POSITIVE);
    Vector2 z;
    z.setLength(5);
    // A zero vector has no direction to stretch, so both components become NaN. Callers have to
    // rule out a zero vector first.
    EXPECT_TRUE(std::isnan(z.getX()) && std::isnan(z.getY()));
    // The vector (3, 4) has length 5, so y becomes 4 / 5 * 10 = 8.
    EXPECT_FLOAT_EQ(Vector2(3, 4).setLength(10).getY(), 8.0f);
    // The tolerance lies between these two cases: a length short by 0.0000005 passes, one short by
    // 0.0000015 does not.
    EXPECT_TRUE(Vector2(0.9999995f, 0).isNormalized());
    EXPECT_FALSE(Vector2(0.9999985f, 0).isNormalized());
}

TEST(Vector, AnglesOfUnitVectors)
{
    struct Row
    {
        Vector2 a, b;
        float expected;
    };
    // The inputs are meant to be unit vectors. The last row breaks that: acos(2) would be NaN, so
    // getting 0 shows that products above 1 are caught.
    const Row rows[] = {
        {{1, 0}, {0, 1}, GMath::HALF_PI},
        {{1, 0}, {-1, 0}, GMath::PI},
        {{1, 0}, {1, 0}, 0.0f},
        {{2, 0}, {1, 0}, 0.0f}, // dot product 2 counts as parallel
    };
    for (const Row &r : rows) {
        SCOPED_TRACE((r.a.toString() + " " + r.b.toString()).toStdString());
        EXPECT_FLOAT_EQ(r.a.getAngle(r.b), r.expected);
    }
    EXPECT_FLOAT_EQ(Vector3(0, 1, 0).getAngle(Vector3(0, 0, -1)), GMath::HALF_PI);
}

TEST(Vector, ProductsAndOperators)
{
    // The % operator is the cross product and * the dot product. Two plane vectors give a 3D
    // result along z.
    EXPECT_EQ(Vector3(1, 0, 0) % Vector3(0, 1, 0), Vector3(0, 0, 1));
    EXPECT_EQ(Vector2(1, 0) % Vector2(0, 1), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3(1, 2, 3) * Vector3(4, 5, 6), 32.0f);
    EXPECT_EQ(Vector3(1, 0, 0).getScalarTripleProduct(Vector3(0, 1, 0), Vector3(0, 0, 1)), 1.0f);
    EXPECT_EQ(-Vector3(1, -2, 3), Vector3(-1, 2, -3));
    Vector3 f(1, 2, 3);
    // The prefix -- negates the vector; it does not subtract 1, which would give (0, 1, 2).
    EXPECT_EQ(--f, Vector3(-1, -2, -3));
    Vector3 c(1, 0, 0);
    c %= Vector3(0, 1, 0);
    EXPECT_EQ(c, Vector3(0, 0, 1));
    EXPECT_EQ(Vector3(1, 2, 3).average(Vector3(3, 4, 5)), Vector3(2, 3, 4));
    EXPECT_EQ(Vector3::interpolateLinear(0.5f, Vector3(0, 0, 0), Vector3(2, 4, 6)),
              Vector3(1, 2, 3));
    EXPECT_TRUE(Vector3(-0.0f, 0, 0).isZero());
    // Step by step: (1, 2) becomes (2, 3), then (2, 1), then (4, 2).
    Vector2 a(1, 2);
    a += Vector2(1, 1);
    a -= Vector2(0, 2);
    a *= 2;
    EXPECT_EQ(a, Vector2(4, 2));
    EXPECT_EQ(Vector2(1, 2).addX(1).addY(-1), Vector2(2, 1));
}

TEST(Vector, ComparisonsWorkOnBytesOrTolerance)
{
    // The == operator compares bytes, and the two zeros differ in their sign bit; isEqual()
    // compares the numbers.
    EXPECT_FALSE(Vector2(0.0f, 0) == Vector2(-0.0f, 0));
    EXPECT_TRUE(Vector2(0.0f, 0).isEqual(Vector2(-0.0f, 0)));
    // The limit itself still counts as near: both components differ by exactly 0.5.
    EXPECT_TRUE(Vector2(1, 1).isNearly(Vector2(1.5f, 0.5f), 0.5f));
    EXPECT_TRUE(Vector2(0, 5).isSmaller_within_RBTree(Vector2(1, 0), 0.5f));
    EXPECT_TRUE(Vector2(1, 0).isSmaller_within_RBTree(Vector2(0, 5), 0.5f));
    // The x values differ by 0.4, within the tolerance, so they count as equal, and y and z are
    // equal as well.
    EXPECT_FALSE(Vector3(1, 1, 1).isSmaller_within_RBTree(Vector3(1.4f, 1, 1), 0.5f));
    // With x and y equal, z decides.
    EXPECT_TRUE(Vector3(1, 1, 1).isSmaller_within_RBTree(Vector3(1, 1, 2), 0.5f));
    // The distance is 5. It must be strictly below the limit, so 5.1 accepts it and 5.0 does not.
    EXPECT_TRUE(Vector2(0, 0).isInTheNearOf(Vector2(3, 4), 5.1f));
    EXPECT_FALSE(Vector2(0, 0).isInTheNearOf(Vector2(3, 4), 5.0f));
}

TEST(Vector, NotDefinedMarker)
{
    Vector2 v;
    EXPECT_TRUE(v.isDefined());
    // The marker is separate from INVALID: the vector stays valid and prints as zeros. As the
    // object is exactly two floats in size, the mark has to sit in the components and not in an
    // extra flag.
    v.setNotDefined();
    EXPECT_FALSE(v.isDefined());
    EXPECT_TRUE(v.isNotDefined());
    EXPECT_TRUE(v.isValid());
    EXPECT_EQ(v.toString(), "[0.000000, 0.000000]");
}

TEST(Vector, TextForms)
{
    EXPECT_EQ(Vector2(1.5f, -2.0f).toString(), "[1.500000, -2.000000]");
    // With false the text has three decimals and a forced sign; with true it has thirty decimals
    // and no plus sign.
    EXPECT_EQ(Vector3(1, -2.5f, 0).toString(false), "[+1.000, -2.500, +0.000]");
    // Rounding to three decimals keeps the sign of a small negative number.
    EXPECT_EQ(Vector3(-0.0004f, 0, 1).toString(false), "[-0.000, +0.000, +1.000]");
    EXPECT_EQ(Vector3(0.5f, -1, 0).toString(true),
              "[0.500000000000000000000000000000, -1.000000000000000000000000000000, "
              "0.000000000000000000000000000000]");
    EXPECT_EQ(Vector4(1, 2, -3, 0).toString(), "[+1.000, +2.000, -3.000, +0.000]");
    EXPECT_EQ(Vector4d(0.25, 0, 0, 1).toString(), "[+0.250, +0.000, +0.000, +1.000]");
}

TEST(Vector, HomogeneousVectors)
{
    Vector4 v(2, 4, 6, 2);
    // The components are divided by w: (2, 4, 6, 2) / 2 = (1, 2, 3, 1).
    v.computeNDC();
    EXPECT_EQ(v.compareMemory(Vector4(1, 2, 3, 1)), 0);
    Vector4d d(2, 4, 6, 2);
    d.computeNDC();
    EXPECT_EQ(d.compareMemory(Vector4d(1, 2, 3, 1)), 0);
    // This conversion just drops w; it does not divide by it.
    const Vector3 xyz(Vector4(7, 8, 9, 10));
    EXPECT_EQ(xyz, Vector3(7, 8, 9));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4).getW(), 4.0f);
    EXPECT_EQ(Vector4d(Vector2(1, 2), 3, 4).getZ(), 3.0);
}

TEST(Vector, LayoutIsTheComponents)
{
    // The vectors are read as plain arrays through a pointer, so a further field or a virtual
    // method would break the layout. These checks stop that at compile time.
    static_assert(sizeof(Vector2) == 2 * sizeof(float), "");
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "");
    static_assert(sizeof(Vector4) == 4 * sizeof(float), "");
    static_assert(sizeof(Vector4d) == 4 * sizeof(double), "");
    const float xyz[3] = {1, 2, 3};
    const Vector3 v(xyz);
    EXPECT_EQ(static_cast<const float *>(v)[2], 3.0f);
    Vector2 p;
    // Assigning from a pointer reads as many floats as the vector has components, here the first
    // two.
    p = xyz;
    EXPECT_EQ(p, Vector2(1, 2));
}

} // namespace

namespace {

// A locale whose decimal separator is a comma, when the system has one.
bool useCommaLocale()
{
    // The spelling of locale names differs between systems, so several are tried. setlocale()
    // returns null for one that is not installed and then changes nothing.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            return true;
    return false;
}

TEST(Vector, TextFormsIgnoreTheCLocale)
{
    if (!useCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(Vector3(1.5f, -2, 0).toString(false), "[+1.500, -2.000, +0.000]");
    EXPECT_EQ(Vector2(1.5f, -2).toString(), "[1.500000, -2.000000]");
    EXPECT_TRUE(Vector3(0.5f, 0, 0).toString(true).startsWith("[0.5000"));
    EXPECT_EQ(Vector4(0.5f, 0, 0, 1).toString(), "[+0.500, +0.000, +0.000, +1.000]");
    // The locale belongs to the whole process and would otherwise leak into later cases.
    std::setlocale(LC_ALL, "C");
}

} // namespace
