#pragma once
// Log calls of the math types (temporary until the log front ends are available).
#include <orv/GMath.h>

#include <QString>
namespace orv {
// A length within the window that counts as unit length.
inline bool isUnitLength(float length)
{
    return length >= GMath::MIN_ONE_ALLOWED && length <= GMath::MAX_ONE_ALLOWED;
}
}
namespace orv::mathlog {
template <typename... A>
void error(const char*, A...) {}
template <typename... A>
void warning(const char*, A...) {}
template <typename... A>
void debugf(const char*, A...) {}
inline void debugIndent(unsigned, const QString&) {}
inline void testIndent(unsigned, const QString&) {}
template <typename... A>
QString format(const char* f, A...) { return QString::fromLatin1(f); }
inline QString formatFloat(float v) { return QString::number(v); }
inline QString format1000(long long v) { return QString::number(v); }
inline void checkText(const char*, const char*, int) {}
inline void nullPointer(const char*, int, const char*) {}
inline void debug(const char*) {}
}
