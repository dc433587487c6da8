#pragma once

#include <orv/base_export.h>

#include <orv/LogMessage.h>

#include <QList>
#include <QString>

#include <atomic>
#include <type_traits>
#include <vector>

namespace orv {

class Appender;
class AppenderLimitMemory;
class CommandLine;
class SchedulerFileSystemAction;
class XMemFile;
class XScheduler;

// The simple log levels 1 to 4 (see mapToLogLevelFlags); any other value lets all levels through.
enum SIMPLE_LOG_LEVEL : unsigned {
    SIMPLE_LOG_ALL = 0,
    SIMPLE_LOG_1 = 1,
    SIMPLE_LOG_2 = 2,
    SIMPLE_LOG_3 = 3,
    SIMPLE_LOG_4 = 4,
};

// The header lines queued before the first message: process id, processor threads, system and
// library versions. Built with the logger object.
class ORV_BASE_EXPORT LogHeaderInfos
{
public:
    LogHeaderInfos();
    LogHeaderInfos(const LogHeaderInfos &) = default;
    LogHeaderInfos(LogHeaderInfos &&) = default;
    LogHeaderInfos &operator=(const LogHeaderInfos &) = default;
    LogHeaderInfos &operator=(LogHeaderInfos &&) = default;

    // An INFO line of the base library.
    void addString(const QString &text);
    void addLogMessage(LogMessageString *msg);
    QList<LogMessageString *>::iterator begin() { return lines.begin(); }
    QList<LogMessageString *>::iterator end() { return lines.end(); }
    int size() const { return lines.size(); }

private:
    QList<LogMessageString *> lines;
};

// Header lines of other libraries, added from the initialisers of their static variables.
class ORV_BASE_EXPORT XAdditionalLibInfos
{
public:
    static bool addLibInfo(QString text, bool);
    static std::vector<LogMessageString *> &libLogInfos();
};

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

    // Sets the logger up from the command line (console, file, rotation, trailer) and starts it.
    static bool ini(const CommandLine &cmd, QList<Appender *> *appenders, unsigned mask);
    // Starts the consumer once.
    void startLogger();

    static bool isRunning();
    static bool isReady();
    static bool isInitialized();
    // Ends the consumer after everything queued before has reached the outputs. Messages handed
    // over afterwards are freed at once.
    static void quit();

    void addAppender(Appender *appender);
    bool removeAppender(Appender *appender);
    bool hasAppenderConsole() const;
    bool hasAppenderFile() const;
    bool hasAppenderGUI() const;
    Appender *getAppenderGUI();
    // Answers once everything queued so far has reached the outputs.
    AppenderLimitMemory *getAppenderLimitMemory();
    void enableConsoleAppender(bool on);
    bool IsConsoleAppenderEnabled() const;
    static bool isIncludeTraillerConsole();
    static void setIncludeTraillerConsole(bool on);

    static unsigned getLogLevel();
    static void setLogLevel(unsigned mask);
    unsigned getLogLevelMask() const;
    void setLogLevelMask(unsigned mask);
    bool isLogLevelMatching(unsigned word) const;
    static void setLogLevelSimple(SIMPLE_LOG_LEVEL n);
    static void saveLogLevel();
    static void restoreLogLevel();
    static void showLogLevel();
    static void resetLogMessageCounter();
    static void prepareForRegressionTests(bool on);
    static void addHeaderString(const QString &text);

    static void setThreadIDMain();
    static unsigned getThreadIDMain();
    static bool isMainThread(unsigned id);

    // A line straight to standard output, under the console lock.
    static void printToCout(const QString &text);
    static void printToCout(const char *text);

    // A message with a memory attachment: a copy of mem, or its contents taken over (mem is
    // left empty).
    static void logMem(XMemFile &mem, bool copy, unsigned level, const QString &text);
    static void logMemCommand(XMemFile &mem, bool copy, const QString &text);
    static void logMemDebug(XMemFile &mem, bool copy, const QString &text);
    static void logMemError(XMemFile &mem, bool copy, const QString &text);
    static void logMemInfo(XMemFile &mem, bool copy, const QString &text);
    static void logMemRequest(XMemFile &mem, bool copy, const QString &text);
    static void logMemResponse(XMemFile &mem, bool copy, const QString &text);
    static void logMemState(XMemFile &mem, bool copy, const QString &text);
    static void logMemTest(XMemFile &mem, bool copy, const QString &text);
    static void logMemWarning(XMemFile &mem, bool copy, const QString &text);

    // printf formatting (numbers independent of the C locale) into a DEBUG line of at most
    // 4095 bytes.
    static void debug(const char *format, ...) __attribute__((format(printf, 1, 2)));
    static void debug(unsigned indent, const char *format, ...)
        __attribute__((format(printf, 2, 3)));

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

    // While set, the consumer holds the current message and waits.
    static std::atomic<bool> atomicPause;
    // While clear, dispatched messages stay allocated (the first 501 after a logger is built), so
    // an output that is not ready yet may keep their pointers.
    static std::atomic<bool> atomicFlagDeleteMessage;

protected:
    static bool iniFileAppender(const CommandLine &cmd);
    static void logPreparedMessage(LogMessage *msg);
    // Filters a message by the mask, numbers it and queues it.
    void logMessage(LogMessage *msg);
    // The consumer: hands every queued message to the enabled outputs.
    void messageLoop();
    void _logHeaderMessages();
    // Swaps a file output on the consumer thread, so no write races the swap; frees the old one.
    // Either may be null.
    void replaceAppender(Appender *oldAppender, Appender *newAppender);
    // Back to the state of a fresh process: the logger stopped and gone, no outputs listed (the
    // consoles ini made freed), counters and flags as at start. For programs that run many separate
    // cases in one process (unit tests); no other thread may log meanwhile.
    static void resetProcessState();

private:
    friend class SchedulerFileSystemAction;
    friend class RegTest; // hands over result lines with an ident of their own
    static void handOver(LogMessageString *msg, unsigned word, unsigned space);
    // After quit: nothing reaches the outputs any more.
    static bool isStopped();

    std::atomic<unsigned> levelMask;
    LogHeaderInfos header;
    XScheduler *scheduler = nullptr;
    SchedulerFileSystemAction *rotation = nullptr;
    std::atomic<bool> headerLogged {false};
};

// Opens the mask for a stretch of code and puts it back at the end of the scope.
class ORV_BASE_EXPORT RESOURCE_LOGGER_DEBUG
{
public:
    explicit RESOURCE_LOGGER_DEBUG(const QString &text = QString());
    RESOURCE_LOGGER_DEBUG(const RESOURCE_LOGGER_DEBUG &) = default;
    RESOURCE_LOGGER_DEBUG &operator=(const RESOURCE_LOGGER_DEBUG &) = default;
    ~RESOURCE_LOGGER_DEBUG();

private:
    unsigned savedMask;
    QString text;
};

// Stops the logger; it has nothing to stop while it does not run.
ORV_BASE_EXPORT void loggerQuit();

} // namespace orv

#include <orv/inline/Logger_inline.h>
