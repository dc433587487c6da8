#pragma once

// Shared helpers of the math types: the unit-length window and their log calls.

#include <orv/FailureChecks.h>
#include <orv/GMath.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>

#include <QString>

namespace orv {

// A length within the window that counts as unit length.
inline bool isUnitLength(float length)
{
    return length >= GMath::MIN_ONE_ALLOWED && length <= GMath::MAX_ONE_ALLOWED;
}

namespace mathlog {

template<typename... A>
void error(const char *format, const A &...args)
{
    Logger::logFormatted<ERROR>(format, args...);
}

template<typename... A>
void warning(const char *format, const A &...args)
{
    Logger::logFormatted<WARNING>(format, args...);
}

inline void debug(const char *text)
{
    Logger::logFormatted<DEBUG>(text);
}

// printf-style, as the logger's debug front end formats.
template<typename... A>
void debugf(const char *format, A... args)
{
    Logger::logFormatted<DEBUG>(0u, prf(format, args...));
}

inline void debugIndent(unsigned indent, const QString &text)
{
    Logger::logFormatted<DEBUG>(indent, text);
}

inline void testIndent(unsigned indent, const QString &text)
{
    Logger::logFormatted<TEST>(indent, text);
}

template<typename... A>
QString format(const char *f, const A &...args)
{
    return xprintF(f, args...);
}

inline void nullPointer(const char *file, int line, const char *text)
{
    nullPointerHandling(file, line, QString::fromLatin1(text));
}

inline void checkText(const char *text, const char *file, int line)
{
    if (!text)
        nullPointer(file, line, "pStr == NULL");
}

using orv::format1000;
using orv::formatFloat;
using orv::formatFloatAsDouble;

} // namespace mathlog
} // namespace orv
