/*
 * Checks quaternions, 3x3 rotation matrices and coordinate frames against hand-worked values and
 * against each other. Where there are two ways to build one rotation, such as a matrix from a
 * quaternion and a matrix from axis and angle, both results are compared. The two helpers compare
 * component by component within a tolerance, and a tolerance of 0 asks for the exact numbers. The
 * frame cases cover normalizing, degenerate input, rotating and printing.
 */
#include <orv/GMath.h>
#include <orv/Matrix4.h>
#include <orv/Quaternion.h>

#include <gtest/gtest.h>

#include <cmath>

using orv::CoordinateSystem3;
using orv::GMath;
using orv::Matrix3;
using orv::Pose3;
using orv::Quaternion;
using orv::Vector3;

namespace {

// Signs count here, so q and -q fail to match although both describe the same rotation.
void expectQuat(const Quaternion &q, float w, float x, float y, float z, float tol = 1e-6f)
{
    EXPECT_NEAR(q.getW(), w, tol);
    EXPECT_NEAR(q.getX(), x, tol);
    EXPECT_NEAR(q.getY(), y, tol);
    EXPECT_NEAR(q.getZ(), z, tol);
}

void expectMatrixNear(const Matrix3 &a, const Matrix3 &b, float tol = 1e-6f)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

TEST(Quaternion, FromAxisAndAngle)
{
    // The quaternion holds half the angle: cos(pi/4) = sin(pi/4) = 0.7071068.
    const Quaternion q(Vector3(1, 0, 0), GMath::HALF_PI);
    expectQuat(q, 0.7071068f, 0.7071068f, 0, 0);
    EXPECT_EQ(q.toString(), "[+0.707, +0.707, +0.000, +0.000]");
    // The product of two quaternions with * is the dot product, a number: 0.5 + 0.5 = 1. The
    // Hamilton product has its own methods.
    EXPECT_NEAR(q * q, 1.0f, 1e-6f);
    EXPECT_NEAR(~q, 1.0f, 1e-6f);
    // A zero axis gives the identity; a long axis is used as it is.
    expectQuat(Quaternion(Vector3(0, 0, 0), 1.0f), 1, 0, 0, 0, 0.0f);
    // The axis length goes into the result: sin(pi/2) * 2 = 2, so this quaternion is not a unit
    // one.
    expectQuat(Quaternion(Vector3(0, 0, 2), GMath::PI), 0, 0, 0, 2);
    EXPECT_TRUE(Quaternion(0.9999995f, 0, 0, 0).isNormalized());
    EXPECT_FALSE(Quaternion::INVALID.isValid());
    EXPECT_EQ(Quaternion::INVALID.toString(), "Quaternion-INVALID");
}

TEST(Quaternion, HamiltonProduct)
{
    const Quaternion i(0, 1, 0, 0), j(0, 0, 1, 0);
    Quaternion k;
    Quaternion::multiplication(k, i, j);
    expectQuat(k, 0, 0, 0, 1, 0.0f);
    Quaternion r(i);
    r.multiplyInverseBy(j); // j * i
    expectQuat(r, 0, 0, 0, -1, 0.0f);
    Quaternion a(i);
    a.multiplyBy(a); // the result may be an input: i * i = -1
    expectQuat(a, -1, 0, 0, 0, 0.0f);
    // Composing rotations about one axis adds their angles.
    const Vector3 axis(0, 0.6f, 0.8f);
    Quaternion c;
    Quaternion(axis, 0.4f).multiplyBy(c, Quaternion(axis, 0.7f));
    // The axis is a unit vector (0.36 + 0.64 = 1), and the total angle of 1.1 enters as its half,
    // 0.55.
    expectQuat(c, Quaternion(axis, 1.1f).getW(), 0, 0.6f * sinf(0.55f), 0.8f * sinf(0.55f));
}

TEST(Quaternion, MatrixConversions)
{
    expectQuat(Matrix3().getQuaternion(), 1, 0, 0, 0, 0.0f);
    Matrix3 rx;
    rx.setRotationX(GMath::PI); // trace -1 takes the x branch
    const Quaternion qx = rx.getQuaternion();
    // At a half turn w is almost 0, and x = 1 and x = -1 mean the same rotation, so the sign is
    // left open.
    EXPECT_NEAR(std::fabs(qx.getX()), 1.0f, 1e-6f);
    Matrix3 m;
    m.setRotation(Quaternion(0.7071068f, 0.7071068f, 0, 0));
    Matrix3 r90;
    r90.setRotationX(GMath::HALF_PI);
    expectMatrixNear(m, r90);
    // The length 2 must not scale the matrix; the result is exactly the identity.
    m.setRotation(Quaternion(2, 0, 0, 0));
    expectMatrixNear(m, Matrix3(), 0.0f);
    // Round trip through every branch of the conversion.
    const Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.48f, 0.6f, 0.64f}};
    // The trace is 1 + 2 cos(angle): about 2.91 for 0.3, but -0.94 for 2.9 and -0.60 for -2.5. The
    // large angles therefore leave the positive-trace case, and the axes vary which diagonal
    // element is largest.
    for (const Vector3 &axis : axes)
        for (float angle : {0.3f, 2.9f, -2.5f}) {
            SCOPED_TRACE(angle);
            const Quaternion q(axis, angle);
            Matrix3 fromQ;
            fromQ.setRotation(q);
            EXPECT_TRUE(fromQ.isRotationMatrix());
            Matrix3 fromAxis;
            fromAxis.setRotation(axis, angle);
            expectMatrixNear(fromQ, fromAxis, 1e-5f);
            const Quaternion back = fromQ.getQuaternion();
            // A dot product of 1 or -1 means the same rotation.
            EXPECT_NEAR(std::fabs(back * q), 1.0f, 1e-5f);
        }
}

TEST(CoordinateSystem3, KeepsAxesOrthonormal)
{
    CoordinateSystem3 c;
    c.set(Vector3(2, 0, 0), Vector3(0, 3, 0), Vector3(0, 0, 4));
    EXPECT_EQ(c.getAbscissa(), Vector3::UNIT_X_POSITIVE);
    EXPECT_EQ(c.getOrdinate(), Vector3::UNIT_Y_POSITIVE);
    EXPECT_EQ(c.getApplicate(), Vector3::UNIT_Z_POSITIVE);
    // The ordinate loses its part along the abscissa: (1, 1, 0) becomes (0, 1, 0).
    c.set(Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 0, 1));
    EXPECT_TRUE(c.getOrdinate().isNearly(Vector3::UNIT_Y_POSITIVE, 1e-6f));
    EXPECT_TRUE(c.getApplicate().isNearly(Vector3::UNIT_Z_POSITIVE, 1e-6f));
    // A left-handed orthonormal frame stays as it is.
    c.set(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1));
    EXPECT_EQ(c.getApplicate(), Vector3::UNIT_Z_NEGATIVE);

    // The third axis is the cross product of the inputs, y x z = x, brought to length 1.
    c.setAfterRightHandRule(Vector3(0, 2, 0), Vector3(0, 0, 5));
    EXPECT_EQ(c.getApplicate(), Vector3::UNIT_X_POSITIVE);
    // Parallel inputs span no plane, so their cross product is zero, and the ordinate becomes zero
    // along with the applicate.
    c.setAfterRightHandRule(Vector3(1, 0, 0), Vector3(1, 0, 0));
    EXPECT_TRUE(c.getOrdinate().isZero());
    EXPECT_TRUE(c.getApplicate().isZero());
}

TEST(CoordinateSystem3, RotatesAndPrints)
{
    CoordinateSystem3 c;
    Matrix3 rz;
    rz.setRotationZ(GMath::HALF_PI);
    c.setRotation(rz);
    // The frame turns clockwise as seen from +z: x goes to -y and y goes to +x.
    EXPECT_TRUE(c.getAbscissa().isNearly(Vector3(0, -1, 0), 1e-6f));
    EXPECT_TRUE(c.getOrdinate().isNearly(Vector3(1, 0, 0), 1e-6f));
    EXPECT_EQ(Pose3().toString(),
              "posMemory:[+0.000, +0.000, +0.000], orn:abscissa:[+1.000, +0.000, +0.000], "
              "ordinate:[+0.000, +1.000, +0.000], applicate:[+0.000, +0.000, +1.000]");
}

} // namespace
