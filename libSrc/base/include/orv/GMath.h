#pragma once

#include <orv/base_export.h>

#include <cstdint>
#include <limits>

namespace orv {

namespace detail {
// Halve until adding half of the candidate to 1 no longer changes 1, in T's own precision.
template<typename T>
constexpr T machineEpsilon()
{
    T e = T(0.5);
    T c = e;
    do {
        c = e;
        e = e * T(0.5);
    } while (c * T(0.5) + T(1) != T(1));
    return c;
}
} // namespace detail

// Single-precision scalar helpers and the shared tolerances of the math types.
struct ORV_BASE_EXPORT GMath
{
    static constexpr float PI = 3.14159274f;
    static constexpr float TWO_PI = 6.28318548f;
    static constexpr float HALF_PI = 1.57079637f;
    // Smallest positive normal float: a marker, not the most negative value.
    static constexpr float MIN_FLOAT = std::numeric_limits<float>::min();
    static constexpr float MAX_FLOAT = std::numeric_limits<float>::max();
    static constexpr float MIN_DOUBLE = static_cast<float>(std::numeric_limits<double>::min());
    static constexpr float MAX_DOUBLE = std::numeric_limits<float>::infinity();
    static constexpr int MIN_INT = std::numeric_limits<int32_t>::min();
    static constexpr int MAX_INT = std::numeric_limits<int32_t>::max();
    // The 32-bit bounds, held in 64 bits.
    static constexpr long long MIN_GLONG = std::numeric_limits<int32_t>::min();
    static constexpr long long MAX_GLONG = std::numeric_limits<int32_t>::max();
    // 180 / PI in single precision (one ulp below the float nearest 180/pi).
    static constexpr float RADIANS_TO_DEGREES = 180.0f / PI;
    static constexpr float DEGREES_TO_RADIANS = 0.0174532924f;
    static constexpr float MIN_ONE_ALLOWED = 0.999999f;
    static constexpr float MAX_ONE_ALLOWED = 1.000001f;
    static constexpr float ZERO_TOLERANCE = 0.000001f;

    static constexpr float computeMachineEpsilonFloat() { return detail::machineEpsilon<float>(); }
    static constexpr double computeMachineEpsilonDouble()
    {
        return detail::machineEpsilon<double>();
    }

    static constexpr float EPSILON = detail::machineEpsilon<float>();
    static constexpr float MIN_ONE = 1.0f - detail::machineEpsilon<float>();
    static constexpr float MAX_ONE = 1.0f + detail::machineEpsilon<float>();
    static constexpr double EPSILON_DOUBLE = detail::machineEpsilon<double>();
    static const float PHI;
    static const float INVERSE_PHI;

    // While set, operations that expect unit-length input log when it is not.
    static bool CHECK_NORMALIZING;

    static float abs(float x);
    static float acos(float x);
    static float asin(float x);
    static float cos(float x);
    static float sin(float x);
    static float tan(float x);
    static float exp(float x);
    static float log(float x);
    static float floor(float x);
    static float pow(float base, float exponent);
    static float sqrt(float x);
    static int clamp(int v, int lo, int hi);
    static float clamp(float v, float lo, float hi);
    static float round(float v, unsigned digits);
    static float toDegrees(float radians);
    static float toRadians(float degrees);
    static float interpolateLinear(float t, float a, float b);
    static float interpolateLinear(float x1, float x2, float x, float y1, float y2);
    static bool isEqual(float a, float b);
    static bool isNearly(float a, float b, float tolerance);
    static bool isValid(int v);
    static bool isValid(long long v);
    static bool isValid(float v);
    static float goldenRatioMajor(float length);
    static float goldenRatioMinor(float length);
    static void printConstants();
    static void printCounting();
};

} // namespace orv
