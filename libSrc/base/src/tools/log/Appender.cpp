/*
 * Writes log messages to their destinations: standard output, a file with an optional size limit,
 * or a bounded list in memory. The logger's consumer passes each message to append as a plain
 * pointer; an output does not own the message, so the memory output stores copies. Attachments are
 * different: the console takes one off the message and frees it, and a copy takes it along. The
 * scheduler action at the end opens a new file per time unit and lets the logger exchange it for
 * the old one.
 */
#include <orv/Appender.h>

#include <orv/LogAttachment.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/XStringStream.h>
#include <orv/XWorker.h>

#include <QDir>
#include <QtDebug>

#include <cstdio>

namespace orv {

namespace {

QString sixDigits(unsigned long long n)
{
    // 42 becomes "000042"; a number with more than six digits is not cut.
    return QString::number(n).rightJustified(6, '0');
}

// Numbers the lines made by trailerSimple, independent of the message counter in the logger.
std::atomic<unsigned> &simpleTrailerCounter()
{
    static std::atomic<unsigned> counter {0};
    return counter;
}

} // namespace

// ---- Appender

Appender::Appender() = default;

// Written by hand because the atomic flag cannot be copied; its value is loaded instead.
Appender::Appender(const Appender &other)
    : enabled(other.enabled.load())
    , name(other.name)
{ }

Appender &Appender::operator=(const Appender &other)
{
    enabled.store(other.enabled.load());
    name = other.name;
    return *this;
}

Appender::~Appender() = default;

// The three kind queries answer false in the base class. An output overrides the one for its kind,
// and the logger searches its list with them.
bool Appender::isAppenderConsole() const
{
    return false;
}

bool Appender::isAppenderGUI() const
{
    return false;
}

bool Appender::isAppenderFile() const
{
    return false;
}

// ---- AppenderConsole

std::atomic<unsigned> AppenderConsole::atomicTimeFormat {1};

AppenderConsole::AppenderConsole(bool withTrailer)
    : includeTrailer(withTrailer)
{
    name = QStringLiteral("console");
}

AppenderConsole::~AppenderConsole() = default;

bool AppenderConsole::isAppenderConsole() const
{
    return true;
}

// Builds the prefix of a line from what the message recorded at its creation, so it may run later
// on another thread. Message 42 at level INFO from the main thread gives "[000042] [INFO#] [time]
// [000000] ".
QString AppenderConsole::trailerFromLogMessage(LogMessage *msg)
{
    QString time;
    const OrvTime &t = msg->getTime();
    // Formats 0 and 2 leave out the hours, 2 and 3 show microseconds. Any other value leaves the
    // time field empty.
    switch (atomicTimeFormat.load()) {
    case 0:
        time = t.getTheTimeString("%M:%S", OrvTime::MILLISECONDS);
        break;
    case 1:
        time = t.getTheTimeString("%H:%M:%S", OrvTime::MILLISECONDS);
        break;
    case 2:
        time = t.getTheTimeString("%M:%S", OrvTime::MICROSECONDS);
        break;
    case 3:
        time = t.getTheTimeString("%H:%M:%S", OrvTime::MICROSECONDS);
        break;
    default:
        break;
    }
    const QString thread =
        msg->isMainThread() ? QStringLiteral("000000") : formatFillZero(6, msg->getThreadID());
    return QLatin1Char('[') + sixDigits(msg->getNumber()) + QLatin1String("] [")
        + QLatin1String(logLevelToString(msg->getLogLevel())) + QLatin1String("] [") + time
        + QLatin1String("] [") + thread + QLatin1String("] ");
}

// Prefix for lines that are written directly, without a message: it uses its own counter, the
// calling thread and angle brackets, which set such lines apart from queued ones. The first line
// gets number 000000.
QString AppenderConsole::trailerSimple()
{
    const unsigned n = simpleTrailerCounter().fetch_add(1);
    return QLatin1Char('<') + sixDigits(n) + QLatin1String("> <")
        + OrvTime(true).getTheTimeString("%H:%M:%S", OrvTime::MILLISECONDS) + QLatin1String("> <")
        + formatFillZero(6, getCurrentThreadID()) + QLatin1String("> ");
}

void AppenderConsole::append(LogMessage *msg)
{
    QString line;
    if (includeTrailer.load())
        line = trailerFromLogMessage(msg);
    if (msg->getSpace() > 0)
        line += QString(static_cast<int>(msg->getSpace()), QLatin1Char(' '));
    // The attachment is only announced here and freed; later outputs see the message without it.
    if (msg->hasAttachment()) {
        // detach passes ownership to this method, so it must delete the attachment, and only after
        // both tests have read it.
        LogAttachment *attachment = msg->detach();
        const bool usable = attachment->length() > 0 && attachment->isOK();
        line += usable ? QLatin1String("{mem:1}") : QLatin1String("{mem:0}");
        delete attachment;
    }
    line += msg->toString();
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    // Text and line end go out in one call, so that a direct line from another thread does not
    // land between them.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    // Without the flush, lines would stay in the buffer when standard output is a pipe or file.
    std::fflush(stdout);
}

// ---- AppenderFile

AppenderFile::AppenderFile(const QString &path, unsigned long long limit)
    : file(path)
    , maxLen(limit)
{
    name = QStringLiteral("file");
}

AppenderFile::~AppenderFile() = default;

bool AppenderFile::isAppenderFile() const
{
    return true;
}

void AppenderFile::close()
{
    file.close();
}

void AppenderFile::append(LogMessage *msg)
{
    if (full.load())
        return;
    // The size is tested before the write, so the last line may pass the limit: at 990 of 1000
    // bytes an 80-byte line is still written, and the next message finds 1070 and closes the
    // output for good. A limit of 0 means no limit.
    if (maxLen != 0 && static_cast<unsigned long long>(file.size()) >= maxLen) {
        // Said once: every later message would only repeat it.
        setFull(true);
        // Goes to Qt's debug output; a message through the logger would come back to this same
        // output.
        qDebug() << "AppenderFile::append, file is full";
        return;
    }
    QString line = QLatin1Char('[') + sixDigits(msg->getNumber()) + QLatin1String("] [")
        + QLatin1String(logLevelToString(msg->getLogLevel())) + QLatin1String("] [")
        + msg->getTime().getTimeString(0x170) + QLatin1String("] [")
        + QString::number(msg->getThreadID()) + QLatin1String("] ") + msg->toString();
    // The file gets Latin-1, one byte per character, while the console output writes UTF-8.
    QByteArray bytes = line.toLatin1();
    bytes.append('\n');
    file.write(bytes);
    // Hands each line to the system at once, so it is not lost in the buffer if the program
    // crashes.
    file.flush();
}

// Returns an opened output that the caller owns, or null after printing the complaint. An existing
// file of that path is emptied.
AppenderFile *AppenderFile::open(const QString &path, unsigned long long maxLen,
                                 const char *complaint)
{
    auto *appender = new AppenderFile(path, maxLen);
    if (!appender->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug().noquote() << complaint << path << appender->file.errorString();
        delete appender;
        return nullptr;
    }
    return appender;
}

AppenderFile *AppenderFile::createAppenderFile(const QString &dir, const QString &file,
                                               unsigned long long maxLen)
{
    // mkpath also creates missing parent folders. A failure is printed directly, since the logger
    // may not be running yet.
    if (!QDir(dir).exists() && !QDir().mkpath(dir)) {
        Logger::printToCout(xprintF("AppenderFile::createAppenderFile, dir '$', file: '$', "
                                    "maxLen:$ - PROBLEM creating directory",
                                    dir, file, maxLen));
        return nullptr;
    }
    return open(dir + QLatin1Char('/') + file, maxLen, "cannot log to file:");
}

// ---- AppenderLimitMemory

AppenderLimitMemory::AppenderLimitMemory(unsigned first, unsigned count, unsigned thirdCount)
    : keepFirst(first)
    , maxCount(count)
    , third(thirdCount)
{
    name = QStringLiteral("limitMemory");
}

AppenderLimitMemory::AppenderLimitMemory(const AppenderLimitMemory &other)
    : Appender(other)
{
    copyFrom(other);
}

AppenderLimitMemory &AppenderLimitMemory::operator=(const AppenderLimitMemory &other)
{
    // Assigning to itself would free the messages in clear before they could be copied.
    if (this != &other) {
        Appender::operator=(other);
        clear();
        copyFrom(other);
    }
    return *this;
}

AppenderLimitMemory::~AppenderLimitMemory()
{
    clear();
}

void AppenderLimitMemory::clear()
{
    // The lists own their copies. They are emptied right after, so no reader meets a freed
    // pointer.
    qDeleteAll(messages);
    qDeleteAll(errors);
    messages.clear();
    errors.clear();
}

// Appends to the lists, so they must be empty on entry: the copy constructor starts that way, the
// assignment calls clear first.
void AppenderLimitMemory::copyFrom(const AppenderLimitMemory &other)
{
    keepFirst = other.keepFirst;
    maxCount = other.maxCount;
    third = other.third;
    // createCopy moves an attachment into the copy; give it back, so the source keeps its own.
    auto copyList = [](const QList<LogMessage *> &from, QList<LogMessage *> &to) {
        for (LogMessage *m : from) {
            LogMessage *c = m->createCopy();
            if (c->hasAttachment())
                m->attach(c->detach());
            to.append(c);
        }
    };
    copyList(other.messages, messages);
    copyList(other.errors, errors);
}

bool AppenderLimitMemory::isAppenderConsole() const
{
    return false;
}

void AppenderLimitMemory::append(LogMessage *msg)
{
    // Keeps the first keepFirst messages and the newest ones, dropping from between. With
    // keepFirst 2 and maxCount 5, the sixth message removes index 2, which leaves 1, 2, 4, 5, 6.
    // While keepFirst is not below the list size, nothing is dropped.
    if (static_cast<unsigned>(messages.size()) >= maxCount
        && keepFirst < static_cast<unsigned>(messages.size())) {
        delete messages.takeAt(static_cast<int>(keepFirst));
    }
    messages.append(msg->createCopy());
    // Errors also go to a list that drops nothing, so they stay readable after leaving the main
    // list. An attachment went into the first copy, so this one has none.
    if (msg->isError() || msg->isFatal())
        errors.append(msg->createCopy());
}

void AppenderLimitMemory::getLogMessagesAsStrings(QStringList &out) const
{
    unsigned previous = 0;
    for (LogMessage *m : messages) {
        // Marks a gap in the numbers: 1, 2, 6 gives two lines, "..", then the line of 6. Numbers 0
        // and 1 at the start count as no gap.
        if (m->getNumber() > previous + 1)
            out.append(QStringLiteral(".."));
        previous = m->getNumber();
        out.append(AppenderConsole::trailerFromLogMessage(m)
                   + QString(static_cast<int>(m->getSpace()), QLatin1Char(' ')) + m->toString());
    }
}

void AppenderLimitMemory::getLogErrorMessagesAsStrings(QStringList &out) const
{
    for (LogMessage *m : errors) {
        out.append(AppenderConsole::trailerFromLogMessage(m)
                   + QString(static_cast<int>(m->getSpace()), QLatin1Char(' ')) + m->toString());
    }
}

// ---- SchedulerFileSystemAction

SchedulerFileSystemAction::SchedulerFileSystemAction(Logger *owner, AppenderFile *appender,
                                                     const QString &folder, const QString &name,
                                                     unsigned long long limit)
    : logger(owner)
    , current(appender)
    , dir(folder)
    , file(name)
    , maxLen(limit)
{ }

SchedulerFileSystemAction::~SchedulerFileSystemAction() = default;

// For the folder "logs" and the name "app" the path is "logs/app_", the current UTC time as text
// for the unit, and ".txt". Null means that the folder or the file could not be made.
AppenderFile *SchedulerFileSystemAction::createAppenderFile(SCHEDULE unit, const QString &dir,
                                                            const QString &file,
                                                            unsigned long long maxLen)
{
    if (!QDir().mkpath(dir)) {
        qDebug() << "SchedulerFileSystemAction::createAppenderFile, mkdir failed, NIX";
        return nullptr;
    }
    XCalendarUTC now;
    now.fromNow();
    const QString path = dir + QLatin1Char('/') + file + QLatin1Char('_') + now.asString(unit)
        + QLatin1String(".txt");
    return AppenderFile::open(path, maxLen,
                              "SchedulerFileSystemAction::createAppenderFile, cannot log to file:");
}

void SchedulerFileSystemAction::schedule(SCHEDULE unit, const XCalendarUTC &now)
{
    Logger::logFormatted<DEBUG>("SchedulerFileSystemAction::schedule, *** schedule:$", int(unit));
    Logger::logFormatted<DEBUG>("SchedulerFileSystemAction::schedule, *** cal:$", now.toString());
    // After quit nothing is written any more, so no new and empty file is created.
    if (!logger || Logger::isStopped())
        return;
    // A failed file leaves the logger without one until the next rotation tries again.
    AppenderFile *fresh = createAppenderFile(unit, dir, file, maxLen);
    // The logger takes over both pointers and may free the old output at any moment from here on,
    // so current must move to the new one. If that is null, the next rotation passes null as the
    // old output, which removes and frees nothing.
    logger->replaceAppender(current, fresh);
    current = fresh;
}

} // namespace orv
