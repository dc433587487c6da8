#pragma once

#include <orv/base_export.h>

#include <orv/LogMessage.h>

#include <QString>

#include <atomic>
#include <type_traits>

namespace orv {

// The process-wide logger. Messages handed to it become its own: while it does not run, or when
// a message's level fails the mask, the message is freed at once.
class ORV_BASE_EXPORT Logger
{
public:
    explicit Logger(unsigned mask = 0x1FFE);
    virtual ~Logger();
    Logger(const Logger &) = delete;
    Logger &operator=(const Logger &) = delete;

    // The singleton, made with the default mask when there is none.
    static Logger &getLogger();
    static void standardIni();

    static bool isRunning();
    static bool isReady();
    static bool isInitialized();
    static void quit();

    static unsigned getLogLevel();
    static void setLogLevel(unsigned mask);
    unsigned getLogLevelMask() const;
    void setLogLevelMask(unsigned mask);
    bool isLogLevelMatching(unsigned word) const;

    static void setThreadIDMain();
    static unsigned getThreadIDMain();
    static bool isMainThread(unsigned id);

    // A line straight to standard output, under the console lock.
    static void printToCout(const QString &text);
    static void printToCout(const char *text);

    // Hands a message over with the level (plus the base library's ident) and indent.
    static void log(LogMessage *msg, unsigned level, unsigned space);

    // Front ends: one instance per level and argument kinds.
    template<unsigned LEVEL>
    static void logFormatted(const char *text);
    template<unsigned LEVEL, typename T, typename... Rest>
    static void logFormatted(const char *format, const T &first, const Rest &...rest);
    template<unsigned LEVEL, typename I, typename... Args,
             typename = std::enable_if_t<std::is_integral_v<I>>>
    static void logFormatted(I indent, const char *format, const Args &...args);
    template<unsigned LEVEL, typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
    static void logFormatted(I indent, const QString &text);
    template<typename... Args>
    static void logFormatted(unsigned level, unsigned indent, const char *format,
                             const Args &...args);
    template<unsigned LEVEL>
    static void logFormatted();

protected:
    static void logPreparedMessage(LogMessage *msg);
    // Filters a message by the mask and takes it over.
    void logMessage(LogMessage *msg);

private:
    static void handOver(LogMessageString *msg, unsigned word, unsigned space);

    std::atomic<unsigned> levelMask;
    std::atomic<bool> headerLogged {false};
};

// Stops the logger; it has nothing to stop while it does not run.
ORV_BASE_EXPORT void loggerQuit();

} // namespace orv

#include <orv/inline/Logger_inline.h>
