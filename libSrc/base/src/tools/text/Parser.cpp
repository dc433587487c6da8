/*
 * Reads numbers from C strings by hand, without the C library's locale-dependent functions.
 * FloatParser has two paths: asciiToFloat reads a bounded range and ignores what follows the
 * number, while stof and stof_legacy go through parseWhole and demand that the whole text is a
 * number. Both paths collect mantissa and exponent and leave the power of ten to scale.
 * IntegerParser::stoi is as strict as parseWhole and also checks the range. Failures are reported
 * through special return values, which differ between the paths.
 */
#include <orv/Parser.h>

#include <orv/Logger.h>

#include <cstring>
#include <limits>

namespace orv {

// Returned by asciiToFloat on failure. It does not compare equal even to itself, so callers need
// std::isnan.
const double FloatParser::NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
// Returned by stof and stof_legacy on failure. Despite its name it is an ordinary finite number,
// so it is found with == and std::isnan does not detect it.
const double FloatParser::NaN = 2.2250738585072014e-308;
bool FloatParser::DEBUG_PARSE = false;
const std::int64_t IntegerParser::NaN = std::numeric_limits<std::int64_t>::min();

namespace {

constexpr int maxExponent = 308;

// Builds the power of ten in large steps to save multiplications: exponent 60 takes one step of
// 1e50, one of 1e8 and two of 10. The exponent is passed without its sign; a negative one divides
// by the factor.
double scale(double mantissa, int exponent, bool negative)
{
    double factor = 1.0;
    // The cap keeps the factor itself finite, since 1e309 does not fit a double.
    int e = exponent > maxExponent ? maxExponent : exponent;
    while (e >= 50) {
        factor *= 1e50;
        e -= 50;
    }
    while (e >= 8) {
        factor *= 1e8;
        e -= 8;
    }
    while (e > 0) {
        factor *= 10.0;
        --e;
    }
    return negative ? mantissa / factor : mantissa * factor;
}

// Exponent digits beyond the cap change nothing; stopping there keeps the sum from overflowing.
inline int addExponentDigit(int exponent, char digit)
{
    return exponent > maxExponent ? exponent : exponent * 10 + (digit - '0');
}

} // namespace

double FloatParser::asciiToFloat(const char *p)
{
    if (!p) {
        Logger::logFormatted<ERROR>("FloatParser::asciiToFloat, p == NULL");
        return NOT_A_NUMBER;
    }
    return asciiToFloat(p, p + std::strlen(p));
}

// Reads only from p up to pEnd, so the range needs no terminating zero. A reversed range is
// rejected before its length is used, because the negative difference would turn into a huge size.
double FloatParser::asciiToFloat(const char *p, const char *pEnd)
{
    if (!p) {
        Logger::logFormatted<ERROR>("FloatParser::asciiToFloat, p == NULL");
        return NOT_A_NUMBER;
    }
    if (!pEnd) {
        Logger::logFormatted<ERROR>("FloatParser::asciiToFloat, pEnd == NULL");
        return NOT_A_NUMBER;
    }
    // The range must not reach behind the text's terminating zero; only the range itself is read.
    if (pEnd < p || std::memchr(p, '\0', static_cast<std::size_t>(pEnd - p))) {
        if (DEBUG_PARSE)
            Logger::logFormatted<ERROR>("FloatParser::asciiToFloat, pEnd not valid !");
        return NOT_A_NUMBER;
    }
    if (DEBUG_PARSE)
        debugPrint(p, pEnd);

    while (p < pEnd && is_white_space(*p))
        ++p;
    double sign = 1.0;
    if (p < pEnd && (*p == '-' || *p == '+')) {
        if (*p == '-')
            sign = -1.0;
        ++p;
    }
    // Nothing but white space or a sign was found, as in "" or " -".
    if (p >= pEnd) {
        if (DEBUG_PARSE)
            Logger::logFormatted<ERROR>("FloatParser::asciiToFloat, p >= pEnd");
        return NOT_A_NUMBER;
    }

    double value = 0.0;
    while (p < pEnd && is_digit(*p))
        value = value * 10.0 + (*p++ - '0');
    if (DEBUG_PARSE)
        Logger::logFormatted<DEBUG>("FloatParser::asciiToFloat, value before '.' is:$", value);
    if (p >= pEnd)
        return sign * value;

    if (*p == '.' || *p == ',') {
        // The comma counts as a decimal mark here, so "1,5" reads as 1.5; parseWhole accepts the
        // dot alone.
        ++p;
        double divisor = 10.0;
        while (p < pEnd && is_digit(*p)) {
            // Each fraction digit is added at its own weight: "12.34" goes from 12 to 12.3 with
            // divisor 10 and to 12.34 with divisor 100.
            value += (*p++ - '0') / divisor;
            divisor *= 10.0;
        }
        if (p >= pEnd)
            return sign * value;
    }

    if (*p == 'E' || *p == 'e') {
        ++p;
        bool negative = false;
        if (p < pEnd && *p == '-') {
            negative = true;
            ++p;
            if (DEBUG_PARSE)
                Logger::logFormatted<DEBUG>("FloatParser::asciiToFloat, found '-'");
        } else if (p < pEnd && *p == '+') {
            ++p;
            if (DEBUG_PARSE)
                Logger::logFormatted<DEBUG>("FloatParser::asciiToFloat, found '+'");
        }
        int exponent = 0;
        while (p < pEnd && is_digit(*p))
            exponent = addExponentDigit(exponent, *p++);
        if (DEBUG_PARSE)
            Logger::logFormatted<DEBUG>("FloatParser::asciiToFloat, expon: $", exponent);
        // An exponent mark without digits leaves the exponent at 0, so "5e" gives 5.
        return sign * scale(value, exponent, negative);
    }
    // Some other character follows the number; it is ignored, so "12abc" gives 12.
    return sign * value;
}

double FloatParser::stof(const char *text)
{
    return parseWhole(text, false, "FloatParser::stof, c_str == NULL");
}

double FloatParser::stof_legacy(const char *text)
{
    return parseWhole(text, true, "FloatParser::stof_legacy, c_str == NULL");
}

// Relies on the terminating zero: it is neither digit, sign nor mark, so it ends the scans without
// a length check. The caller supplies the message for a null pointer so that the log names the
// function that was used.
double FloatParser::parseWhole(const char *p, bool legacy, const char *nullMessage)
{
    if (!p) {
        Logger::logFormatted<ERROR>(nullMessage);
        return NaN;
    }
    while (is_white_space(*p))
        ++p;
    bool negativeValue = false;
    if (*p == '-' || *p == '+')
        negativeValue = *p++ == '-';

    // Tracks digits on either side of the dot, so "5." and ".5" are numbers while "." alone is
    // not.
    bool digitSeen = false;
    double mantissa = 0.0;
    while (is_digit(*p)) {
        mantissa = mantissa * 10.0 + (*p++ - '0');
        digitSeen = true;
    }
    if (*p == '.') {
        ++p;
        double divisor = 10.0;
        while (is_digit(*p)) {
            mantissa += (*p++ - '0') / divisor;
            divisor *= 10.0;
            digitSeen = true;
        }
    }

    int exponent = 0;
    bool negativeExponent = false;
    bool hasExponent = false;
    if (*p == 'E' || *p == 'e') {
        ++p;
        hasExponent = true;
        if (*p == '-' || *p == '+')
            negativeExponent = *p++ == '-';
    } else if (legacy && (*p == '-' || *p == '+')) {
        // The legacy form lets a sign start the exponent without an E: "1.5-3" means 1.5 divided
        // by 1000. In the normal form the same text fails at the end check.
        hasExponent = true;
        negativeExponent = *p++ == '-';
    }
    if (hasExponent) {
        while (is_digit(*p))
            exponent = addExponentDigit(exponent, *p++);
    }

    while (is_white_space(*p))
        ++p;
    if (*p != '\0' || !digitSeen)
        return NaN;
    const double value = scale(mantissa, exponent, negativeExponent);
    return negativeValue ? -value : value;
}

// The length is compared in its wide type before the cast, so a very long range cannot overflow
// the int. Longer text is cut and marked.
void FloatParser::debugPrint(const char *p, const char *pEnd)
{
    // Each call builds its own text, so tracing threads cannot garble each other's lines.
    constexpr std::ptrdiff_t maxChars = 4086;
    const std::ptrdiff_t count = pEnd - p;
    QString text = QString::fromLatin1(p, static_cast<int>(count > maxChars ? maxChars : count));
    if (count > maxChars)
        text += QLatin1String(" OVERFLOW");
    Logger::logFormatted<DEBUG>("FloatParser - DEBUG '$'", text);
}

// Unlike the float parsers, this one collects an unsigned magnitude and applies the sign last.
std::int64_t IntegerParser::stoi(const char *p)
{
    if (!p) {
        Logger::logFormatted<ERROR>("IntegerParser::stoi, c_str == NULL");
        return NaN;
    }
    while (is_white_space(*p))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';

    // The magnitude may reach 2^63 only for a negative number.
    const std::uint64_t limit = negative ? (std::uint64_t(1) << 63) : (std::uint64_t(1) << 63) - 1;
    std::uint64_t value = 0;
    bool digitSeen = false;
    while (is_digit(*p)) {
        const auto digit = static_cast<std::uint64_t>(*p++ - '0');
        // Tests before multiplying, so the sum never passes the limit. With the positive limit
        // 9223372036854775807, the value 922337203685477580 may still take a 7, but with an 8 the
        // quotient is one smaller and the text is refused.
        if (value > (limit - digit) / 10)
            return NaN;
        value = value * 10 + digit;
        digitSeen = true;
    }
    while (is_white_space(*p))
        ++p;
    if (*p != '\0' || !digitSeen)
        return NaN;
    // A magnitude of 2^63 has no positive 64-bit signed form, so it cannot be cast and negated
    // like the others.
    if (negative)
        return value == (std::uint64_t(1) << 63) ? std::numeric_limits<std::int64_t>::min()
                                                 : -static_cast<std::int64_t>(value);
    return static_cast<std::int64_t>(value);
}

} // namespace orv
