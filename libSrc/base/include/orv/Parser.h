#pragma once

#include <orv/base_export.h>

#include <cstdint>

namespace orv {

// Character tests shared by the number parsers.
class ORV_BASE_EXPORT Parser
{
public:
    Parser() = delete;

protected:
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool is_white_space(char c) { return c == ' ' || c == '\t'; }
};

// Floating-point numbers out of 8-bit texts, independent of the C locale. A failed parse gives a
// marker value instead of a status.
class ORV_BASE_EXPORT FloatParser : public Parser
{
public:
    static const double NOT_A_NUMBER; // quiet NaN: failure of asciiToFloat
    static const double NaN; // smallest positive normal double: failure of stof
    static bool DEBUG_PARSE;

    // Reads one number from p up to pEnd and stops at the first character that is not part of it.
    static double asciiToFloat(const char *p, const char *pEnd);
    static double asciiToFloat(const char *p);
    // The whole text must be one number; stof_legacy also takes a bare sign as the exponent mark.
    static double stof(const char *text);
    static double stof_legacy(const char *text);

private:
    static double parseWhole(const char *text, bool legacy, const char *caller);
    static void debugPrint(const char *p, const char *pEnd);
};

class ORV_BASE_EXPORT IntegerParser : public Parser
{
public:
    static const std::int64_t NaN; // the smallest 64-bit value: failure of stoi

    // The whole text must be one integer; an overflow is a failure, never a wrapped number.
    static std::int64_t stoi(const char *text);
};

} // namespace orv
