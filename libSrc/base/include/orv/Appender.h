#pragma once

#include <orv/XScheduler.h>
#include <orv/base_export.h>

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

namespace orv {

class LogMessage;
class Logger;

// One output of the logger. append runs on the logger's consumer thread only.
class ORV_BASE_EXPORT Appender
{
public:
    Appender();
    Appender(const Appender &other);
    Appender &operator=(const Appender &other);

    virtual void append(LogMessage *msg) = 0;
    virtual ~Appender();
    virtual bool isAppenderConsole() const;
    virtual bool isAppenderGUI() const;
    virtual bool isAppenderFile() const;

    bool isEnabled() const { return enabled.load(); }
    void setEnabled(bool on) { enabled.store(on); }
    QString getName() const { return name; }

protected:
    std::atomic<bool> enabled {true};
    QString name;
};

// Standard output in UTF-8, each line behind a trailer of number, level, time and thread.
class ORV_BASE_EXPORT AppenderConsole : public Appender
{
public:
    explicit AppenderConsole(bool includeTrailer = true);
    ~AppenderConsole() override;

    void append(LogMessage *msg) override;
    bool isAppenderConsole() const override;

    bool isIncludeTrailler() const { return includeTrailer.load(); }
    void setIncludeTrailler(bool on) { includeTrailer.store(on); }

    static QString trailerFromLogMessage(LogMessage *msg);
    // The trailer of a line written straight to the console.
    static QString trailerSimple();

    // Time column: 0 "%M:%S" and 1 "%H:%M:%S" with milliseconds, 2 and 3 the same with
    // microseconds, anything else empty.
    static std::atomic<unsigned> atomicTimeFormat;

private:
    std::atomic<bool> includeTrailer;
};

// One Latin-1 line per message, flushed, up to an optional size limit.
class ORV_BASE_EXPORT AppenderFile : public Appender
{
public:
    ~AppenderFile() override;

    void append(LogMessage *msg) override;
    bool isAppenderFile() const override;

    bool isFull() const { return full.load(); }
    unsigned long long getMaxLen() const { return maxLen; }
    QString fileName() const { return file.fileName(); }
    void close();

    // Makes the folder and the file (truncated); null when either cannot be made.
    static AppenderFile *createAppenderFile(const QString &dir, const QString &file,
                                            unsigned long long maxLen);

protected:
    friend class SchedulerFileSystemAction;
    AppenderFile(const QString &path, unsigned long long maxLen);
    // Opens path for writing (truncated); null, after the complaint and the path on Qt's debug
    // output, when that fails.
    static AppenderFile *open(const QString &path, unsigned long long maxLen,
                              const char *complaint);
    void setFull(bool on) { full.store(on); }

private:
    QFile file;
    std::atomic<bool> full {false};
    unsigned long long maxLen;
};

// Copies of the first and the latest messages and of every error, for a look after a failure.
class ORV_BASE_EXPORT AppenderLimitMemory : public Appender
{
public:
    AppenderLimitMemory(unsigned keepFirst = 10, unsigned maxCount = 100, unsigned third = 10);
    // A copy holds copies of its own (without attachments).
    AppenderLimitMemory(const AppenderLimitMemory &other);
    AppenderLimitMemory &operator=(const AppenderLimitMemory &other);
    ~AppenderLimitMemory() override;

    void append(LogMessage *msg) override;
    bool isAppenderConsole() const override;

    const QList<LogMessage *> &getLogMessages() const { return messages; }
    const QList<LogMessage *> &getLogErrorMessages() const { return errors; }
    void getLogMessagesAsStrings(QStringList &out) const;
    void getLogErrorMessagesAsStrings(QStringList &out) const;

private:
    void clear();
    void copyFrom(const AppenderLimitMemory &other);

    unsigned keepFirst;
    unsigned maxCount;
    unsigned third;
    QList<LogMessage *> messages;
    QList<LogMessage *> errors;
};

// Rotation: at each new unit the logger's file output is replaced by a new, time-stamped file
// "<dir>/<file>_<UTC stamp>.txt". Runs on the scheduler's thread; the swap itself happens on the
// logger's consumer thread.
class ORV_BASE_EXPORT SchedulerFileSystemAction : public XSchedulerAction
{
public:
    SchedulerFileSystemAction(Logger *logger, AppenderFile *current, const QString &dir,
                              const QString &file, unsigned long long maxLen);
    SchedulerFileSystemAction(const SchedulerFileSystemAction &) = default;
    ~SchedulerFileSystemAction() override;

    static AppenderFile *createAppenderFile(SCHEDULE unit, const QString &dir, const QString &file,
                                            unsigned long long maxLen);
    void schedule(SCHEDULE unit, const XCalendarUTC &now) override;

private:
    Logger *logger;
    AppenderFile *current;
    QString dir;
    QString file;
    unsigned long long maxLen;
};

} // namespace orv
