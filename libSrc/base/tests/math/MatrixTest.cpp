/*
 * Fixes the conventions of the matrix types: element order, turning direction, how setters
 * combine, and when an inverse is refused. Elements are read row by row, with the translation at
 * indices 3, 7 and 11. The templated inverse checks run for both the float and the double matrix,
 * so the two must follow the same rules. Vectors are turned both as rows and as columns, and those
 * directions are opposite, which is the easiest thing to break here.
 */
#include <orv/GMath.h>
#include <orv/Matrix4.h>
#include <orv/Vector3.h>

#include <gtest/gtest.h>

#include <cmath>

using orv::GMath;
using orv::Matrix2;
using orv::Matrix3;
using orv::Matrix4;
using orv::Matrix4d;
using orv::Vector2;
using orv::Vector3;
using orv::Vector4;

namespace {

// n is the number of elements to read and must be 9 for a Matrix3, because the default of 16 would
// index past its end. A tolerance of 0.0 demands equal values.
template<typename M>
void expectNear(const M &a, const M &b, double tol, int n = 16)
{
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(double(a[i]), double(b[i]), tol) << "element " << i;
}

// Built on M(false), whose elements are all zero, so everything off the diagonal stays zero.
template<typename M>
M diag(double a, double b, double c, double d)
{
    M m(false);
    m.setElement11(a);
    m.setElement22(b);
    m.setElement33(c);
    m.setElement44(d);
    return m;
}

TEST(Matrix, RotationDirections)
{
    // Vector3::rotate multiplies the row vector, so it turns the other way.
    Matrix3 rz;
    rz.setRotationZ(GMath::HALF_PI);
    Vector3 v(1, 0, 0);
    v.rotate(rz);
    EXPECT_TRUE(v.isNearly(Vector3(0, -1, 0), 1e-6f)) << v.toString().toStdString();
    Vector2 w(1, 0);
    // Multiplying by a Matrix2 turns (1, 0) to (0, 1), the opposite direction to Vector3::rotate
    // above.
    w *= Matrix2(GMath::HALF_PI);
    EXPECT_TRUE(w.isNearly(Vector2(0, 1), 1e-6f));
    // Matrix4 applies to the column vector; multiply_left to the row vector.
    Matrix4 m4;
    m4.setRotationZ(GMath::HALF_PI);
    Vector4 p(1, 0, 0, 1);
    p.multiply(m4);
    EXPECT_NEAR(p.getY(), 1.0f, 1e-6f);
    Vector4 q(1, 0, 0, 1);
    q.multiply_left(m4);
    EXPECT_NEAR(q.getY(), -1.0f, 1e-6f);
}

// The type needs a default constructor giving the unit matrix and a bool constructor giving zeros
// for false.
template<typename M>
void checkInverseCases()
{
    EXPECT_EQ(M().getInverse().getElements()[0], 1);
    expectNear(M().getInverse(), M(), 0.0);
    M zeroRow;
    zeroRow.setElement22(0);
    // A singular matrix has no error result: its inverse comes back as all zeros, which the caller
    // has to recognise.
    expectNear(zeroRow.getInverse(), M(false), 0.0);
    // The determinant 1e-6 is above EPSILON, about 1.19e-7, so it is inverted. The wide tolerance
    // is needed because 1e-6 is not exact in float, and the error shows in a result near 1e6.
    expectNear(diag<M>(1e-6, 1, 1, 1).getInverse(), diag<M>(1e6, 1, 1, 1), 0.1);
    // A determinant at or below EPSILON counts as singular.
    expectNear(diag<M>(1e-7, 1, 1, 1).getInverse(), M(false), 0.0);
    M t;
    t.translate(Vector3(1, 2, 3));
    M back;
    back.translate(Vector3(-1, -2, -3));
    expectNear(t.getInverse(), back, 1e-6);
    // Inverse times matrix is the unit matrix.
    M r;
    r.setRotationX(0.3f);
    r.translate(Vector3(4, -5, 6));
    r.scale(2);
    M product = r.getInverse();
    product.multiply(r);
    expectNear(product, M(), 1e-5);
    // Inverting in place must give the same values as getInverse, without reading elements it has
    // already overwritten.
    M inv(r);
    inv.invert();
    expectNear(inv, r.getInverse(), 0.0);
}

TEST(Matrix, InverseSingularAndUnit)
{
    checkInverseCases<Matrix4>();
    // The double matrix uses the same float-sized threshold: a determinant of 1e-7 is refused
    // there too.
    checkInverseCases<Matrix4d>();
}

TEST(Matrix, TransposedArrays)
{
    Matrix4 m;
    // Row 1, column 4 is index 3; transposed it becomes row 4, column 1, which is index 12.
    m.setElement14(5);
    float out[16];
    EXPECT_EQ(m.getTransposed(out), out);
    EXPECT_EQ(out[12], 5.0f);
    // With true the array is transposed while it is read, which brings the 5 back to index 3;
    // false keeps the order as given.
    EXPECT_EQ(Matrix4(out, true)[3], 5.0f); // e14
    EXPECT_EQ(Matrix4(out, false)[12], 5.0f); // e41
    Matrix4 t(m);
    t.transpose();
    EXPECT_EQ(t[12], 5.0f);
    EXPECT_TRUE(m != t);
    t.transpose();
    EXPECT_TRUE(m == t);
}

TEST(Matrix, TranslateRotateScale)
{
    Matrix4 m;
    m += Vector3(1, 2, 3);
    EXPECT_EQ(m[3], 1.0f);
    EXPECT_EQ(m[7], 2.0f);
    EXPECT_EQ(m[11], 3.0f);
    // Setting the rotation leaves the translation alone. The next translate then acts along the
    // turned axes: x now points to y, so index 7 grows from 2 to 3 while index 3 stays 1.
    m.setRotationZ(GMath::HALF_PI);
    m.translate(Vector3(1, 0, 0));
    EXPECT_NEAR(m[3], 1.0f, 1e-6f);
    EXPECT_NEAR(m[7], 3.0f, 1e-6f);
    // Resets only the rotation part; the translation of 3 at index 7 must survive.
    m.setIdentityRotation();
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
    EXPECT_NEAR(m[7], 3.0f, 1e-6f);
    Matrix4 s;
    s.scale(2);
    // Scaling leaves the last diagonal element at 1.
    expectNear(s, diag<Matrix4>(2, 2, 2, 1), 0.0);
    const Matrix3 r = m.getRotation();
    EXPECT_TRUE(r.isRotationMatrix());
}

TEST(Matrix, RotationMatrixTest)
{
    for (float a : {0.0f, 0.5f, 2.0f, -3.0f}) {
        SCOPED_TRACE(a);
        Matrix3 m;
        EXPECT_TRUE(m.setRotationX(a).isRotationMatrix());
        EXPECT_TRUE(m.setRotationY(a).isRotationMatrix());
        EXPECT_TRUE(m.setRotationZ(a).isRotationMatrix());
        // The axis must be a unit vector, and this one is: 0.36 + 0.64 = 1.
        EXPECT_TRUE(m.setRotation(Vector3(0, 0.6f, 0.8f), a).isRotationMatrix());
    }
    // A mirror matrix has perpendicular unit rows but determinant -1, so checking the rows alone
    // would wrongly accept it.
    EXPECT_FALSE(Matrix3(1, 0, 0, 0, 1, 0, 0, 0, -1).isRotationMatrix());
    Matrix3 z;
    EXPECT_FALSE(z.setZero().isRotationMatrix());
    // The axis rotation equals the rotation about the coordinate axis.
    Matrix3 ax, rx;
    ax.setRotation(Vector3::UNIT_X_POSITIVE, 0.7f);
    rx.setRotationX(0.7f);
    expectNear(ax, rx, 1e-6, 9);
}

TEST(Matrix, SmallMatrices)
{
    const Matrix2 m(1, 2, 3, 4);
    EXPECT_EQ(m.getDeterminant(), -2.0f);
    EXPECT_EQ(m.toString(), "[+1.00 +2.00] [+3.00 +4.00]");
    EXPECT_EQ(Matrix2().toString(), "[+1.00 +0.00] [+0.00 +1.00]");
    EXPECT_EQ(Matrix3(1, -2, 0, 0, 1, 0, 0, 0, 1).toString(),
              "[+1.00 -2.00 +0.00] [+0.00 +1.00 +0.00] [+0.00 +0.00 +1.00]");
    EXPECT_EQ(Matrix3(2, 0, 0, 0, 3, 0, 0, 0, 4).getDeterminant(), 24.0f);
    Matrix3 a(1, 2, 0, 0, 1, 0, 0, 0, 1);
    a *= Matrix3(1, 0, 0, 3, 1, 0, 0, 0, 1);
    // The argument stands on the right: the first element is 1 * 1 + 2 * 3 = 7. The other order
    // would give 1 there.
    expectNear(a, Matrix3(7, 2, 0, 3, 1, 0, 0, 0, 1), 0.0, 9);
    Vector3 row;
    // Rows count from one. The row is written to the argument and returned as well.
    EXPECT_EQ(a.getRow2(row), Vector3(3, 1, 0));
}

TEST(Matrix, LookAt)
{
    // Starts from zeros so that lookAt has to write every element itself, the last diagonal 1
    // included.
    Matrix4 m(false);
    m.lookAt(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    Matrix4 expected;
    // Looking down negative z with y up needs no turning, so only the shift that moves the eye
    // from z = 5 to the origin remains.
    expected.setElement34(-5);
    expectNear(m, expected, 0.0);
    Matrix4d d;
    d.lookAt(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(d[11], -5.0);
    // Eye on the centre: the forward vector stays zero, nothing is divided by zero.
    Matrix4 same;
    same.lookAt(Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(0, 1, 0));
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(std::isnan(same[i]));
}

TEST(Matrix, TextForms)
{
    EXPECT_EQ(Matrix4().toString(false),
              "[1.000000,0.000000,0.000000,0.000000][0.000000,1.000000,0.000000,0.000000]"
              "[0.000000,0.000000,1.000000,0.000000][0.000000,0.000000,0.000000,1.000000]");
    const QString full = Matrix4().toString(true);
    EXPECT_TRUE(full.startsWith("\n\t[ 1.000000000000000000000000000000  0.0000"));
    // Each of the four rows begins with its own line break, and none follows the last row.
    EXPECT_EQ(full.count('\n'), 4);
    // The double matrix defaults to the long form. The texts can match because 0 and 1 are exact
    // in both types.
    EXPECT_EQ(Matrix4d().toString(), full);
}

} // namespace

namespace {

TEST(Matrix, RotationsKeepLengthsAndAngles)
{
    // Each axis has length 1, for example 0.2304 + 0.36 + 0.4096 = 1 for the last. Other lengths
    // would not give a pure rotation.
    const Vector3 axes[] = {{1, 0, 0}, {0, 0.6f, 0.8f}, {0.48f, 0.6f, 0.64f}};
    const Vector3 points[] = {{1, 2, 3}, {-4, 0.5f, 2}, {0, 0, 7}};
    for (const Vector3 &axis : axes)
        for (float angle : {0.1f, 1.0f, 2.5f, -3.0f}) {
            SCOPED_TRACE(angle);
            Matrix3 m;
            m.setRotation(axis, angle);
            Matrix4 m4;
            m4.setRotationX(angle);
            for (const Vector3 &p : points) {
                Vector3 q(p);
                q.rotate(m);
                EXPECT_NEAR(q.getLength(), p.getLength(), 1e-5f);
                // The axis itself does not move.
                Vector3 a(axis);
                a.rotate(m);
                EXPECT_TRUE(a.isNearly(axis, 1e-6f));
                // The fourth component is 1, so a translation would take effect; m4 has none, and
                // the length must therefore stay the same.
                Vector4 h(p, 1);
                h.multiply(m4);
                EXPECT_NEAR(Vector3(h).getLength(), p.getLength(), 1e-5f);
            }
            // Unchanged lengths alone would also allow a mirror image; a determinant of +1 rules
            // that out.
            EXPECT_NEAR(m.getDeterminant(), 1.0f, 1e-5f);
        }
}

} // namespace
