/*
 * Builds one heap-allocated LogMessageString from the arguments of a log call and passes it to
 * log() through handOver(). The overloads differ in where the level comes from, a template
 * argument or a runtime value, and use an indent of 0 where the caller gives none.
 */
#pragma once

// Log front ends: header templates instantiated in every unit that logs.

#include <orv/FailureChecks.h>
#include <orv/LogMessage.h>

#include <new>

namespace orv {

inline void Logger::handOver(LogMessageString *msg, unsigned word, unsigned space)
{
    // Callers allocate with nothrow new, so a failed allocation of the message object arrives here
    // as null, not as std::bad_alloc.
    if (!msg)
        nullPointerHandling(__FILE__, 88, QStringLiteral("msg == NULL"));
    log(msg, word, space);
}

template<unsigned LEVEL>
void Logger::logFormatted(const char *text)
{
    handOver(new (std::nothrow) LogMessageString(xprintF(text)), LEVEL, 0);
}

template<unsigned LEVEL, typename T, typename... Rest>
void Logger::logFormatted(const char *format, const T &first, const Rest &...rest)
{
    handOver(new (std::nothrow) LogMessageString(format, first, rest...), LEVEL, 0);
}

template<unsigned LEVEL, typename I, typename... Args, typename>
void Logger::logFormatted(I indent, const char *format, const Args &...args)
{
    // The indent must not be negative: the cast turns -1 into 4294967295.
    handOver(new (std::nothrow) LogMessageString(format, args...), LEVEL, unsigned(indent));
}

template<unsigned LEVEL, typename I, typename>
void Logger::logFormatted(I indent, const QString &text)
{
    handOver(new (std::nothrow) LogMessageString(text), LEVEL, unsigned(indent));
}

template<typename... Args>
void Logger::logFormatted(unsigned level, unsigned indent, const char *format, const Args &...args)
{
    handOver(new (std::nothrow) LogMessageString(format, args...), level, indent);
}

template<unsigned LEVEL>
void Logger::logFormatted()
{
    handOver(new (std::nothrow) LogMessageString(), LEVEL, 0);
}

} // namespace orv
