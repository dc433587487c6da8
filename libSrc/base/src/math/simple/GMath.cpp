/*
 * Wraps the single-precision C functions under one class and adds clamping, rounding,
 * interpolation, tolerance comparison and range checks. The functions keep no state between calls;
 * only the golden ratio constants depend on each other, through their order of initialisation.
 */
#include <orv/GMath.h>

#include "MathCommon.h"

#include <cmath>
#include <cstring>

namespace orv {

const float GMath::PHI = (sqrtf(5.0f) + 1.0f) * 0.5f;
// Must stay below PHI: initialisation within a source file runs in order, and ahead of it this
// could divide by a PHI that is still zero.
const float GMath::INVERSE_PHI = 1.0f / GMath::PHI;
bool GMath::CHECK_NORMALIZING = true;

// Clears the sign bit, so -0.0 becomes 0.0 and a NaN stays a NaN. memcpy reads the bits without
// breaking the aliasing rules.
float GMath::abs(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits &= 0x7FFFFFFFu;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

// Rounding can push a cosine slightly past the ends, such as 1.0000001, where acosf would give
// NaN; this gives 0 instead. NaN input gives PI.
float GMath::acos(float x)
{
    if (x <= -1.0f || std::isnan(x))
        return PI;
    if (x >= 1.0f)
        return 0.0f;
    return acosf(x);
}

float GMath::asin(float x)
{
    return asinf(x);
}
float GMath::cos(float x)
{
    return cosf(x);
}
float GMath::sin(float x)
{
    return sinf(x);
}
float GMath::tan(float x)
{
    return tanf(x);
}
float GMath::exp(float x)
{
    return expf(x);
}
float GMath::log(float x)
{
    return logf(x);
}
float GMath::floor(float x)
{
    return floorf(x);
}
float GMath::pow(float base, float exponent)
{
    return powf(base, exponent);
}
float GMath::sqrt(float x)
{
    return sqrtf(x);
}

int GMath::clamp(int v, int lo, int hi)
{
    if (v < lo)
        return lo;
    return v < hi ? v : hi;
}

// A NaN fails both comparisons and is returned unchanged.
float GMath::clamp(float v, float lo, float hi)
{
    if (lo > v)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

// Halves go away from zero: 1.25 with one digit becomes 12.5, then 13, then 1.3, and -2.5 with
// none becomes -3. The 0.5 is added in double because in float 0.49999997 + 0.5 would already
// round up to 1.
float GMath::round(float v, unsigned digits)
{
    const float f = powf(10.0f, static_cast<float>(digits));
    const float p = f * v;
    const double r = p >= 0.0f ? std::floor(double(p) + 0.5) : std::ceil(double(p) - 0.5);
    return static_cast<float>(r) / f;
}

float GMath::toDegrees(float radians)
{
    return radians * RADIANS_TO_DEGREES;
}
float GMath::toRadians(float degrees)
{
    return degrees * DEGREES_TO_RADIANS;
}

float GMath::interpolateLinear(float t, float a, float b)
{
    return (1.0f - t) * a + t * b;
}

// Line through (x1, y1) and (x2, y2), also beyond them: x = 5 between (0, 100) and (10, 200) gives
// 150. x1 and x2 must differ.
float GMath::interpolateLinear(float x1, float x2, float x, float y1, float y2)
{
    return (y2 - y1) / (x2 - x1) * (x - x1) + y1;
}

// The tolerance is absolute, not scaled to the operands, and the limit itself still counts as
// equal. NaN equals nothing.
bool GMath::isEqual(float a, float b)
{
    return std::fabs(a - b) <= EPSILON;
}
bool GMath::isNearly(float a, float b, float tolerance)
{
    return std::fabs(a - b) <= tolerance;
}
bool GMath::isValid(int v)
{
    return v != MIN_INT && v < MAX_INT;
}
bool GMath::isValid(long long v)
{
    return MIN_GLONG < v && v < MAX_GLONG;
}
// The strict comparisons turn down both limits themselves and NaN.
bool GMath::isValid(float v)
{
    return MIN_FLOAT < v && v < MAX_FLOAT;
}

float GMath::goldenRatioMajor(float length)
{
    return length / PHI;
}
// The rest after goldenRatioMajor: a length of 100 splits into about 61.8 and 38.2.
float GMath::goldenRatioMinor(float length)
{
    return length - length / PHI;
}

void GMath::printConstants()
{
    const auto line = [](const char *format, double v) {
        mathlog::debugf(format, v);
    };
    mathlog::debug("Mathematics constants:");
    mathlog::debug("  Basics:");
    line("    PI                 = %26.24f", PI);
    line("    TWO_PI             = %26.24f", TWO_PI);
    line("    HALF_PI            = %26.24f", HALF_PI);
    line("    MIN_FLOAT          = %26.24f", MIN_FLOAT);
    line("    MAX_FLOAT          = %26.24f", MAX_FLOAT);
    Logger::logFormatted<DEBUG>("    MIN_FLOAT          = $",
                                mathlog::formatFloatAsDouble(MIN_FLOAT, 24));
    Logger::logFormatted<DEBUG>("    MAX_FLOAT          = $",
                                mathlog::formatFloatAsDouble(MAX_FLOAT, 24));
    line("    RADIANS_TO_DEGREES = %26.24f", RADIANS_TO_DEGREES);
    line("    DEGREES_TO_RADIANS = %26.24f", DEGREES_TO_RADIANS);
    line("    EPSILON            = %26.24f", EPSILON);
    line("    MIN_ONE            = %26.24f", MIN_ONE);
    line("    MAX_ONE            = %26.24f", MAX_ONE);
    line("    MIN_ONE_ALLOWED    = %26.24f", MIN_ONE_ALLOWED);
    line("    MAX_ONE_ALLOWED    = %26.24f", MAX_ONE_ALLOWED);
    line("    EPSILON_DOUBLE     = %55.53f", EPSILON_DOUBLE);
    line("    PHI                = %26.24f", PHI);
    line("    INVERSE_PHI        = %26.24f", INVERSE_PHI);
    mathlog::debug("  Vector3:");
}

void GMath::printCounting()
{
    mathlog::debug("Counting mathematics objects - implement me - or delete me");
}

} // namespace orv
