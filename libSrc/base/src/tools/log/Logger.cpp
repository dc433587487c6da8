#include <orv/Logger.h>

#include <orv/XWorker.h>

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace orv {

namespace {

// Constant-initialised, so static objects of any library may log before this file's statics.
Logger *theLogger = nullptr;
std::atomic<bool> running {false};
std::atomic<bool> ready {false};
std::atomic<bool> initialized {false};
std::atomic<unsigned> threadIDMain {0};

QMutex &singletonMutex()
{
    static QMutex m;
    return m;
}

QMutex &consoleMutex()
{
    static QMutex m;
    return m;
}

} // namespace

Logger::Logger(unsigned mask)
    : levelMask(mask)
{
    theLogger = this;
}

Logger::~Logger()
{
    if (theLogger == this)
        theLogger = nullptr;
}

Logger &Logger::getLogger()
{
    QMutexLocker lock(&singletonMutex());
    if (!theLogger)
        new Logger(0x1FFE);
    return *theLogger;
}

void Logger::standardIni()
{
    getLogger();
}

bool Logger::isRunning()
{
    return running.load();
}

bool Logger::isReady()
{
    return ready.load();
}

bool Logger::isInitialized()
{
    return initialized.load();
}

void Logger::quit()
{
    auto *msg = new LogMessageQuit();
    if (!isRunning()) {
        delete msg;
        return;
    }
    msg->setLogLevel(DEBUG);
    msg->setSpace(0);
    getLogger().logMessage(msg);
}

unsigned Logger::getLogLevel()
{
    return getLogger().getLogLevelMask();
}

void Logger::setLogLevel(unsigned mask)
{
    getLogger().setLogLevelMask(mask);
}

unsigned Logger::getLogLevelMask() const
{
    return levelMask.load();
}

void Logger::setLogLevelMask(unsigned mask)
{
    levelMask.store(mask);
}

bool Logger::isLogLevelMatching(unsigned word) const
{
    return (levelMask.load() & word) != 0;
}

void Logger::setThreadIDMain()
{
    threadIDMain.store(getCurrentThreadID());
}

unsigned Logger::getThreadIDMain()
{
    return threadIDMain.load();
}

bool Logger::isMainThread(unsigned id)
{
    return id == threadIDMain.load();
}

void Logger::printToCout(const QString &text)
{
    QMutexLocker lock(&consoleMutex());
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Logger::printToCout(const char *text)
{
    if (!text) {
        QMutexLocker lock(&consoleMutex());
        std::fputs("ppCout(nullptr)\n", stdout);
        std::fflush(stdout);
        return;
    }
    printToCout(QString::fromLocal8Bit(text));
}

void Logger::log(LogMessage *msg, unsigned level, unsigned space)
{
    if (!msg)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("msg == NULL"));
    if (!isRunning()) {
        delete msg;
        return;
    }
    msg->setLogLevel(level);
    msg->setSpace(space);
    getLogger().logMessage(msg);
}

void Logger::logPreparedMessage(LogMessage *msg)
{
    if (!msg)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("msg == NULL"));
    getLogger().logMessage(msg);
}

void Logger::logMessage(LogMessage *msg)
{
    if (!msg)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("msg == NULL"));
    if (!msg->isQuitMessage() && !isLogLevelMatching(msg->getLogLevel())) {
        delete msg;
        return;
    }
    if (!isRunning()) {
        delete msg;
        return;
    }
    // Nothing takes messages yet: the consumer and its outputs are not part of this logger.
    delete msg;
}

void loggerQuit()
{
    Logger::quit();
}

} // namespace orv
