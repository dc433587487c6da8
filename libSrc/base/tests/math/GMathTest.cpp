/*
 * Pins the results of the orv::GMath constants and helpers, including limits, NaN and negative
 * zero, so that a changed comparison order or rounding step fails a case. The cases are
 * independent and share only the NaN constant. EXPECT_EQ demands the exact float, while
 * EXPECT_FLOAT_EQ allows a few units in the last place where library functions may differ.
 */
#include <orv/GMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orv::GMath;

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(GMath, ConstantsAndMachineEpsilon)
{
    EXPECT_EQ(GMath::EPSILON, std::ldexp(1.0f, -23));
    EXPECT_EQ(GMath::computeMachineEpsilonFloat(), GMath::EPSILON);
    EXPECT_EQ(GMath::computeMachineEpsilonDouble(), std::ldexp(1.0, -52));
    EXPECT_EQ(GMath::EPSILON_DOUBLE, std::ldexp(1.0, -52));
    // MAX_ONE is the next float above 1; MIN_ONE lies two floats below 1.
    EXPECT_EQ(GMath::MAX_ONE, std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(GMath::MIN_ONE, std::nextafter(std::nextafter(1.0f, 0.0f), 0.0f));
    EXPECT_EQ(GMath::RADIANS_TO_DEGREES, 57.2957763671875f);
    // Floats near 57 lie 2^-18 apart, and the true quotient 57.2957795 rounds to the neighbour
    // above, 57.2957802. The constant is therefore one float step low, and replacing it would
    // shift results.
    EXPECT_NE(GMath::RADIANS_TO_DEGREES, static_cast<float>(180.0 / M_PI));
    EXPECT_FLOAT_EQ(GMath::PHI, 1.61803401f);
    EXPECT_EQ(GMath::INVERSE_PHI, 1.0f / GMath::PHI);
    EXPECT_EQ(GMath::MIN_DOUBLE, 0.0f);
    EXPECT_TRUE(std::isinf(GMath::MAX_DOUBLE));
    EXPECT_EQ(GMath::MIN_GLONG, -2147483648LL);
    EXPECT_TRUE(GMath::CHECK_NORMALIZING);
}

TEST(GMath, AcosClampsAsinDoesNot)
{
    EXPECT_EQ(GMath::acos(-1.5f), GMath::PI);
    // NaN must come out as PI, just like a value below -1, and not spread as NaN.
    EXPECT_EQ(GMath::acos(NaN), GMath::PI);
    EXPECT_EQ(GMath::acos(1.0f), 0.0f);
    EXPECT_EQ(GMath::acos(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(GMath::acos(0.0f), GMath::HALF_PI);
    EXPECT_TRUE(std::isnan(GMath::asin(2.0f)));
    EXPECT_TRUE(std::isnan(GMath::sqrt(-1.0f)));
    EXPECT_EQ(GMath::abs(-0.0f), 0.0f);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so only the sign bit shows that abs cleared the
    // sign.
    EXPECT_FALSE(std::signbit(GMath::abs(-0.0f)));
}

TEST(GMath, RoundHalvesAwayFromZero)
{
    struct Row
    {
        float v;
        unsigned digits;
        float expected;
    };
    // 2.5 and 1.25 are exact in binary, so they are true ties; rounding to even would give 2 and
    // 1.2 instead of 3 and 1.3.
    const Row rows[] = {
        {2.5f, 0, 3.0f},    {-2.5f, 0, -3.0f}, {1.25f, 1, 1.3f},
        {-1.25f, 1, -1.3f}, {0.4f, 0, 0.0f},   {1234.5678f, 2, 1234.57f},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.v);
        EXPECT_EQ(GMath::round(r.v, r.digits), r.expected);
    }
}

TEST(GMath, ValidityBounds)
{
    EXPECT_FALSE(GMath::isValid(0.0f));
    EXPECT_FALSE(GMath::isValid(-1.0f));
    EXPECT_TRUE(GMath::isValid(1.0f));
    EXPECT_FALSE(GMath::isValid(GMath::MAX_FLOAT));
    EXPECT_FALSE(GMath::isValid(NaN));
    // Written as a subtraction because 2147483648 does not fit an int; a plain literal would have
    // a wider type and could select another overload.
    EXPECT_FALSE(GMath::isValid(-2147483647 - 1));
    EXPECT_FALSE(GMath::isValid(2147483647));
    EXPECT_TRUE(GMath::isValid(-2147483647));
    // The long long form still uses the 32-bit limits, both of them excluded: 2147483647 fails and
    // 2147483646 passes.
    EXPECT_FALSE(GMath::isValid(2147483647LL));
    EXPECT_FALSE(GMath::isValid(4294967296LL));
    EXPECT_TRUE(GMath::isValid(2147483646LL));
}

TEST(GMath, ClampTestsTheLowBoundFirst)
{
    // With the bounds swapped, 5 lies below the low bound 10 and above the high bound 0. Testing
    // the high bound first would return 0.
    EXPECT_EQ(GMath::clamp(5, 10, 0), 10);
    EXPECT_EQ(GMath::clamp(-5, 10, 0), 10);
    EXPECT_EQ(GMath::clamp(5, 0, 10), 5);
    EXPECT_EQ(GMath::clamp(15, 0, 10), 10);
    EXPECT_EQ(GMath::clamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(GMath::clamp(11.0f, 0.0f, 10.0f), 10.0f);
    // NaN compares false with both bounds, so it passes through unchanged.
    EXPECT_TRUE(std::isnan(GMath::clamp(NaN, 0.0f, 1.0f)));
}

TEST(GMath, TolerancesAndConversions)
{
    EXPECT_TRUE(GMath::isEqual(1.0f, 1.0f + GMath::EPSILON));
    EXPECT_FALSE(GMath::isEqual(1.0f, 1.0000003f));
    EXPECT_TRUE(GMath::isNearly(1.0f, 1.5f, 0.5f));
    EXPECT_EQ(GMath::toDegrees(GMath::PI), 180.0f);
    EXPECT_FLOAT_EQ(GMath::toRadians(180.0f), GMath::PI);
    EXPECT_EQ(GMath::interpolateLinear(0.25f, 0.0f, 8.0f), 2.0f);
    // 5 lies halfway between 0 and 10, so the result lies halfway between 100 and 200.
    EXPECT_EQ(GMath::interpolateLinear(0.0f, 10.0f, 5.0f, 100.0f, 200.0f), 150.0f);
    EXPECT_EQ(GMath::goldenRatioMajor(1.0f), GMath::INVERSE_PHI);
    for (float x : {1.0f, 7.5f, 1000.0f})
        EXPECT_FLOAT_EQ(GMath::goldenRatioMajor(x) + GMath::goldenRatioMinor(x), x);
}

} // namespace
