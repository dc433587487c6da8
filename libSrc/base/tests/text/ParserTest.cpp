/*
 * Fixes what the float and integer parsers accept and how they report text they cannot read.
 * asciiToFloat is lenient: it reads as far as it can and returns a real NaN when there is nothing
 * to read. stof, stof_legacy and stoi refuse trailing letters and return a marker value of their
 * own. DEBUG_PARSE is a static switch, so the case that sets it must clear it again.
 */
#include <orv/Parser.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

using orv::FloatParser;
using orv::IntegerParser;

namespace {

// Results compared with a relative tolerance: the parsers sum digits as the reference did.
void expectNear(double actual, double expected)
{
    // The tolerance scales with the expected value: 1000 allows 1e-9, and 0 demands an exact 0.
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-12);
}

} // namespace

TEST(Parser, AsciiToFloat)
{
    // Reading stops at the first character that does not fit, so "12abc" is 12 and "+ 7" is 0. A
    // value beyond the range is capped at 1e308.
    const struct
    {
        const char *text;
        double value;
    } cases[] = {
        {" -12", -12},      {"-1.5", -1.5},   {"1,25", 1.25},    {"1E3", 1000},
        {"1.5e-3", 0.0015}, {"12abc", 12},    {"abc", 0},        {"\t+7.", 7},
        {"+ 7", 0},         {"1e400", 1e308}, {"2e-0005", 2e-5}, {"3e", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        expectNear(FloatParser::asciiToFloat(c.text), c.value);
    }
    for (const char *bad : {"", "-", "   "}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(bad)));
    }
    // The range ends the number; a range past the text's end is refused.
    const char *text = "123456";
    expectNear(FloatParser::asciiToFloat(text, text + 3), 123);
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(text + 3, text)));
    // The blank ends the octal escape; without it \034 would be one character. The range crosses
    // the terminator at index 2 and is refused.
    const char twoTexts[] = "12\0 34";
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(twoTexts, twoTexts + 6)));
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(nullptr)));
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(text, nullptr)));
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat(nullptr, text)));
}

TEST(Parser, AsciiToFloatTraceKeepsResults)
{
    FloatParser::DEBUG_PARSE = true;
    expectNear(FloatParser::asciiToFloat("-2.5e+2"), -250);
    // 5000 digits exceed the range of a double; the result must still be a large number, not NaN.
    const std::string longText(5000, '1');
    EXPECT_GT(FloatParser::asciiToFloat(longText.c_str()), 1e300);
    EXPECT_TRUE(std::isnan(FloatParser::asciiToFloat("")));
    FloatParser::DEBUG_PARSE = false;
}

TEST(Parser, StrictFloat)
{
    // This marker is the smallest normal double and no real NaN, so it compares equal to itself
    // and std::isnan does not detect it.
    EXPECT_EQ(FloatParser::NaN, 2.2250738585072014e-308);
    // stof_legacy also takes a sign without "e" as the start of an exponent: "1.5-3" is 1.5 times
    // 10 to the power -3, and "2+2" is 200.
    const struct
    {
        const char *text;
        double stof;
        double legacy;
    } cases[] = {
        {"1.5", 1.5, 1.5},
        {" 2e3 ", 2000, 2000},
        {"1e", 1, 1},
        {"-.5", -0.5, -0.5},
        {"5.", 5, 5},
        {"1,5", FloatParser::NaN, FloatParser::NaN},
        {"1.5x", FloatParser::NaN, FloatParser::NaN},
        {".", FloatParser::NaN, FloatParser::NaN},
        {"", FloatParser::NaN, FloatParser::NaN},
        {"e5", FloatParser::NaN, FloatParser::NaN},
        {"1.5-3", FloatParser::NaN, 0.0015},
        {"2+2", FloatParser::NaN, 200},
        {"1e999", 1e308, 1e308},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        expectNear(FloatParser::stof(c.text), c.stof);
        expectNear(FloatParser::stof_legacy(c.text), c.legacy);
    }
    EXPECT_EQ(FloatParser::stof(nullptr), FloatParser::NaN);
    EXPECT_EQ(FloatParser::stof_legacy(nullptr), FloatParser::NaN);
}

TEST(Parser, Integer)
{
    const std::int64_t nan = IntegerParser::NaN;
    // INT64_MIN marks unreadable text, so the valid text of that very number gives the same
    // result.
    EXPECT_EQ(nan, INT64_MIN);
    const struct
    {
        const char *text;
        std::int64_t value;
    } cases[] = {
        {" -42 ", -42},
        {"+7", 7},
        {"0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", nan}, // one above the largest: overflow, not a wrap
        {"-9223372036854775809", nan},
        {"18446744073709551617", nan}, // would wrap to 1
        {"99999999999999999999999", nan},
        {"42x", nan},
        {"-", nan},
        {"", nan},
        {"4 2", nan},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IntegerParser::stoi(c.text), c.value);
    }
    EXPECT_EQ(IntegerParser::stoi(nullptr), nan);
}
