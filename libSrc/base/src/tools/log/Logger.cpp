/*
 * Takes log messages from any thread and writes them on one consumer thread to the registered
 * outputs. logMessage filters, numbers and queues a message under the list mutex; messageLoop
 * takes it from the queue and calls append on each enabled output. ini sets up logger and outputs
 * and starts the consumer, quit queues an end marker and waits for it, and resetProcessState
 * returns to the state before ini. From hand-over on, a message belongs to the logger, which also
 * frees those it rejects. File rotation uses the same queue, so outputs are exchanged between two
 * messages.
 */
#include <orv/Logger.h>

#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/FailureChecks.h>
#include <orv/LogAttachment.h>
#include <orv/OrvVersion.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>
#include <orv/StringTools.h>
#include <orv/XScheduler.h>
#include <orv/XThreadPool.h>
#include <orv/XWorker.h>

#include "tools/text/TextBytes_p.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace orv {

std::atomic<bool> Logger::atomicPause {false};
std::atomic<bool> Logger::atomicFlagDeleteMessage {false};

namespace {

// Constant-initialised, so static objects of any library may log before this file's statics.
Logger *theLogger = nullptr;
// Set by startLogger and cleared only in resetProcessState, so it stays true after quit; stopped
// tells the two states apart.
std::atomic<bool> running {false};
// Set at the end of a successful ini; startLogger alone leaves it false.
std::atomic<bool> ready {false};
// Set when the first message is accepted, together with the header.
std::atomic<bool> initialized {false};
// Set once the quit marker is queued: later messages are freed at once, nothing outputs them.
std::atomic<bool> stopped {false};
std::atomic<bool> regression {false};
std::atomic<unsigned> threadIDMain {0};
std::atomic<unsigned long long> messageCounter {0};
// A single slot for saveLogLevel: a second save replaces the first, so saves do not nest.
std::atomic<unsigned> logLevelMaskOld {0x1FFE};
// Lets quit and getAppenderLimitMemory notice that they run on the consumer itself, where waiting
// for the consumer would never end.
std::atomic<std::thread::id> consumerThread {};
// Counts the messages put into retained; only the consumer raises it.
unsigned dispatchCounter = 0;

// Everything below lives until the process ends and is never destroyed: the consumer may still
// run while static destructors run at exit.
QMutex &singletonMutex()
{
    static auto *m = new QMutex;
    return *m;
}

QMutex &consoleMutex()
{
    static auto *m = new QMutex;
    return *m;
}

// Guards the appender list and serialises logMessage. Taken before the queue's mutex.
QMutex &listMutex()
{
    static auto *m = new QMutex;
    return *m;
}

std::vector<Appender *> &appenders()
{
    static auto *list = new std::vector<Appender *>;
    return *list;
}

// Messages kept for outputs that may still hold their pointers.
std::vector<LogMessage *> &retained()
{
    static auto *list = new std::vector<LogMessage *>;
    return *list;
}

// The console outputs ini made itself: they are the logger's, freed when its state is reset.
std::vector<Appender *> &ownConsoles()
{
    static auto *list = new std::vector<Appender *>;
    return *list;
}

// One thread that never expires. messageLoop occupies it until the quit marker, so two loops
// cannot run side by side, and waitForDone means that the loop has ended.
XThreadPool &pool()
{
    static auto *p = [] {
        auto *tp = new XThreadPool;
        tp->setMaxThreadCount(1);
        tp->setExpiryTimeout(-1);
        return tp;
    }();
    return *p;
}

// The queue between producers and the consumer: messages, and work that must run on the
// consumer's thread between two messages.
class MessageQueue
{
public:
    // Carries either a message or a task. messageLoop looks at the task first, so msg may be null
    // when a task is set.
    struct Item
    {
        LogMessage *msg = nullptr;
        std::function<void()> task;
    };

    void push(Item item)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            items.push_back(std::move(item));
        }
        // Wakes all waiters, because the consumer and waitDrained share this condition; waking
        // just one could pick the wrong one.
        changed.notify_all();
    }

    Item pop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // busy stays true from one pop to the next and so covers the time in which the outputs
        // write. Only a consumer that comes back and finds nothing reports itself idle, which is
        // what waitDrained waits for.
        if (items.empty()) {
            busy = false;
            changed.notify_all();
        }
        changed.wait(lock, [this] { return !items.empty(); });
        busy = true;
        Item item = std::move(items.front());
        items.pop_front();
        return item;
    }

    // Frees what is left; only while no consumer runs.
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (Item &item : items)
            delete item.msg;
        items.clear();
        busy = false;
    }

    // After the quit marker no further pop will reset busy; without this call waitDrained could
    // wait forever.
    void consumerEnded()
    {
        std::lock_guard<std::mutex> lock(mutex);
        busy = false;
        changed.notify_all();
    }

    // Until everything queued has been handed to the outputs.
    void waitDrained()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // A pause also ends the wait, because a paused consumer does not empty the queue.
        changed.wait(lock, [this] { return (items.empty() && !busy) || atomicPauseSet(); });
    }

private:
    static bool atomicPauseSet() { return Logger::atomicPause.load(); }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> items;
    bool busy = false;
};

MessageQueue &queue()
{
    static auto *q = new MessageQueue;
    return *q;
}

// For lines that bypass the queue, and so usable before the consumer starts and after it has
// ended.
void writeConsole(const QByteArray &bytes)
{
    QMutexLocker lock(&consoleMutex());
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

LogMessageString *infoLine(const QString &text)
{
    auto *msg = new LogMessageString(text);
    msg->setLogLevel(INFO);
    msg->setSpace(0);
    return msg;
}

// A copy, so the list mutex is free while the outputs write. An output that logs from append would
// otherwise block on that mutex, which is not recursive.
std::vector<Appender *> snapshot()
{
    QMutexLocker lock(&listMutex());
    return appenders();
}

// Asked under the list mutex: a rotation frees the old file output on the consumer thread, which
// takes that mutex first.
template<typename Pred>
Appender *firstAppender(Pred pred)
{
    // pred runs with the mutex held, so it must not log or call anything else that takes the list
    // mutex.
    QMutexLocker lock(&listMutex());
    for (Appender *a : appenders()) {
        if (pred(a))
            return a;
    }
    return nullptr;
}

AppenderConsole *firstConsole()
{
    return dynamic_cast<AppenderConsole *>(
        firstAppender([](Appender *a) { return dynamic_cast<AppenderConsole *>(a) != nullptr; }));
}

bool consumerLives()
{
    return running.load() && !stopped.load();
}

} // namespace

// ---- header

LogHeaderInfos::LogHeaderInfos()
{
    // The thread that builds the logger counts as the main thread until setThreadIDMain names
    // another.
    threadIDMain.store(getCurrentThreadID());
    addString(xprintF("PID:$", getCurrentProcessID()));
    if (is_running_inside_VM())
        addString(QStringLiteral("VM:true"));
    addString(xprintF("CPU, threads:$", std::thread::hardware_concurrency()));
    const QString os = getOSVersion();
    if (!os.isEmpty())
        addString(QStringLiteral("OS :") + os);
    addString(xprintF("lib:Qt $", qVersion()));
    addString(xprintF("lib:Orv $ - build at $ / $", OrvVersion::getVersion(),
                      OrvVersion::getTimestamp_Date(), OrvVersion::getTimestamp_Time()));
    // Copies: a queued line is freed by the consumer, the registered ones serve every logger.
    for (LogMessageString *msg : XAdditionalLibInfos::libLogInfos())
        addLogMessage(static_cast<LogMessageString *>(msg->createCopy()));
}

void LogHeaderInfos::addString(const QString &text)
{
    lines.append(infoLine(text));
}

// Takes ownership. The line is freed by the consumer once the header was queued, else by the
// logger's destructor.
void LogHeaderInfos::addLogMessage(LogMessageString *msg)
{
    lines.append(msg);
}

// Always returns true, which allows a call as the initialiser of a static variable. The second
// parameter is ignored.
bool XAdditionalLibInfos::addLibInfo(QString text, bool)
{
    libLogInfos().push_back(infoLine(text));
    return true;
}

std::vector<LogMessageString *> &XAdditionalLibInfos::libLogInfos()
{
    // Created on first use, so libraries can register lines while statics are still being
    // initialised.
    static auto *list = new std::vector<LogMessageString *>;
    return *list;
}

// ---- the logger object

Logger::Logger(unsigned mask)
    : levelMask(mask)
{
    atomicFlagDeleteMessage.store(false);
    atomicPause.store(false);
    dispatchCounter = 0;
    // The object registers itself, which is why getLogger and ini ignore the result of new. Both
    // hold the singleton mutex at that point.
    theLogger = this;
}

Logger::~Logger()
{
    // The scheduler's thread ends first: it calls the rotation action.
    delete scheduler;
    // After the scheduler, since its thread could still be using the action.
    delete rotation;
    // Once logged, the header lines belong to the queue, and freeing them here would delete them
    // twice.
    if (!headerLogged.load())
        qDeleteAll(header.begin(), header.end());
    if (theLogger == this)
        theLogger = nullptr;
}

// Creates a logger with all levels on if there is none. The mutex is not recursive, so code that
// holds it must not log or call this. The reference ends when ini or resetProcessState deletes the
// object.
Logger &Logger::getLogger()
{
    QMutexLocker lock(&singletonMutex());
    if (!theLogger)
        new Logger(0x1FFE);
    return *theLogger;
}

void Logger::standardIni()
{
    // Only creates the object. Without startLogger there is no consumer, and messages are still
    // freed unseen.
    getLogger();
}

// Outputs come either from the list or, without a list, from the logConsole option. False is
// returned only for an unknown rotation unit, and then the consumer is not started.
bool Logger::ini(const CommandLine &cmd, QList<Appender *> *list, unsigned mask)
{
    {
        QMutexLocker lock(&singletonMutex());
        // A running logger is kept as it is: the new options and outputs are ignored and the
        // result is true.
        if (theLogger && running.load()) {
            lock.unlock();
            writeConsole(
                (AppenderConsole::trailerSimple() + QLatin1String("Logger::ini, already called\n"))
                    .toLocal8Bit());
            return true;
        }
        // Replaces a logger that getLogger created earlier; header lines added to that one go with
        // it.
        delete theLogger;
        new Logger(mask);
    }
    Logger &logger = getLogger();
    if (list) {
        for (Appender *a : *list)
            logger.addAppender(a);
    } else if (cmd.getBool(QStringLiteral("logConsole"), true)) {
        auto *console = new AppenderConsole(true);
        {
            QMutexLocker lock(&listMutex());
            ownConsoles().push_back(console);
        }
        logger.addAppender(console);
    }
    // A file output needs both keys; one of them alone has no effect.
    if (cmd.hasKey(QStringLiteral("logFile")) && cmd.hasKey(QStringLiteral("logDir"))) {
        if (!iniFileAppender(cmd))
            return false;
    }
    // Started after the outputs are in the list, so the first message reaches them all.
    logger.startLogger();
    setIncludeTraillerConsole(cmd.getBool(QStringLiteral("logTrailler"), true));
    ready.store(true);
    return true;
}

bool Logger::iniFileAppender(const CommandLine &cmd)
{
    const QString file = cmd.getString(QStringLiteral("logFile"), QString());
    const QString dir = cmd.getString(QStringLiteral("logDir"), QString());
    const QString path = QDir::toNativeSeparators(dir + QLatin1Char('/') + file);
    const unsigned long long maxLen = cmd.getULong(QStringLiteral("logFileLen"), 0);
    Logger &logger = getLogger();
    // Without rotation one fixed file is used. If it cannot be opened, the result is still true
    // and logging goes on without it.
    if (!cmd.hasKey(QStringLiteral("logRotate"))) {
        if (AppenderFile *appender = AppenderFile::createAppenderFile(dir, file, maxLen)) {
            logger.addAppender(appender);
            addHeaderString(xprintF("Logger::iniFileAppender => '$'", path));
        }
        return true;
    }
    const SCHEDULE unit =
        XScheduler::fromString(cmd.getString(QStringLiteral("logRotate"), QString()));
    if (unit == SCHEDULE_NONE) {
        logFormatted<DEBUG>("logRotate can be: second, minute, hour, day, month or year");
        return false;
    }
    // Rotation is set up only if the first file opens.
    if (AppenderFile *appender =
            SchedulerFileSystemAction::createAppenderFile(unit, dir, file, maxLen)) {
        logger.addAppender(appender);
        // Scheduler before action, as in the destructor: its thread calls the action.
        delete logger.scheduler;
        delete logger.rotation;
        logger.scheduler = new XScheduler;
        logger.scheduler->setUnit(unit);
        // Remembers this output as the one to hand to replaceAppender at the first rotation.
        logger.rotation = new SchedulerFileSystemAction(&logger, appender, dir, file, maxLen);
        logger.scheduler->setSchedAction(logger.rotation);
        logger.scheduler->start();
    }
    return true;
}

void Logger::startLogger()
{
    bool wasRunning;
    {
        // Under the list mutex, so a file swap sees either no consumer or a running one.
        QMutexLocker lock(&listMutex());
        // exchange lets only one of several simultaneous callers see false, so a single loop is
        // started.
        wasRunning = running.exchange(true);
    }
    if (wasRunning) {
        writeConsole((AppenderConsole::trailerSimple()
                      + QLatin1String("Logger::startLogger, already running !\n"))
                         .toLocal8Bit());
        return;
    }
    pool().start([this] { messageLoop(); });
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

bool Logger::isStopped()
{
    return stopped.load();
}

void Logger::resetProcessState()
{
    // Must come before quit: a paused consumer would not reach the marker, and quit would give up
    // after its bounded wait.
    atomicPause.store(false);
    quit();
    pool().waitForDone();
    // The scheduler's thread logs while it ends, which needs the singleton: join it first.
    Logger *old = nullptr;
    {
        // Only the pointer is read under the lock; the scheduler is joined after its release, or
        // its thread would block on this mutex.
        QMutexLocker lock(&singletonMutex());
        old = theLogger;
    }
    if (old) {
        delete old->scheduler;
        old->scheduler = nullptr;
    }
    {
        QMutexLocker lock(&singletonMutex());
        delete theLogger;
    }
    {
        QMutexLocker lock(&listMutex());
        // The outputs belong to whoever made them; only the list forgets them, and the logger
        // frees its own.
        appenders().clear();
        qDeleteAll(ownConsoles());
        ownConsoles().clear();
        // Safe to free only now that the consumer has ended and the list has forgotten the
        // outputs.
        qDeleteAll(retained());
        retained().clear();
        queue().clear();
        running.store(false);
        ready.store(false);
        initialized.store(false);
        stopped.store(false);
        regression.store(false);
        messageCounter.store(0);
        logLevelMaskOld.store(0x1FFE);
        consumerThread.store(std::thread::id());
        dispatchCounter = 0;
    }
    atomicFlagDeleteMessage.store(false);
}

void Logger::quit()
{
    auto *msg = new LogMessageQuit();
    // Without a consumer there is nobody to take the marker, so it is freed here. After an earlier
    // quit, running is still true: logMessage then frees the second marker and the wait below
    // returns at once.
    if (!isRunning()) {
        delete msg;
        return;
    }
    msg->setLogLevel(DEBUG);
    msg->setSpace(0);
    getLogger().logMessage(msg);
    // The consumer ends at the marker, after every message queued before it. A paused consumer
    // may never get there: then give it the bounded wait and go on.
    if (consumerThread.load() != std::this_thread::get_id()) {
        // Waits in slices of 20 ms so that a pause set meanwhile is noticed; then at most 600 ms
        // more are given.
        while (!pool().waitForDone(20)) {
            if (atomicPause.load()) {
                pool().waitForDone(600);
                break;
            }
        }
    }
    // Nothing is written any more: no more files to rotate to.
    if (theLogger && theLogger->scheduler)
        theLogger->scheduler->stop();
}

void Logger::logMessage(LogMessage *msg)
{
    if (!msg)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("msg == NULL"));
    // One lock covers filtering, numbering and queueing, so messages enter the queue in the order
    // of their numbers.
    QMutexLocker lock(&listMutex());
    const bool quitMarker = msg->isQuitMessage();
    // The marker is exempt from the level mask; otherwise a mask of 0 would make quit wait for an
    // end that never comes.
    if (!quitMarker && !isLogLevelMatching(msg->getLogLevel())) {
        delete msg;
        return;
    }
    if (!running.load() || stopped.load()) {
        delete msg;
        return;
    }
    // The header goes out before the first accepted message, so a run that logs nothing prints no
    // header either.
    if (!headerLogged.load()) {
        initialized.store(true);
        _logHeaderMessages();
        // In regression mode the first real message gets number 0, however many lines the header
        // has.
        if (regression.load())
            messageCounter.store(0);
    }
    msg->setNumber(static_cast<unsigned>(messageCounter.fetch_add(1)));
    // Set under the same lock that guards each push, so nothing can be queued behind the marker,
    // where no one would take it.
    if (quitMarker)
        stopped.store(true);
    queue().push({msg, {}});
}

void Logger::_logHeaderMessages()
{
    // Runs once per logger; logMessage calls it with the list mutex held. The lines belong to the
    // queue afterwards.
    if (headerLogged.exchange(true))
        return;
    for (LogMessageString *msg : header) {
        msg->setNumber(static_cast<unsigned>(messageCounter.fetch_add(1)));
        queue().push({msg, {}});
    }
}

void Logger::messageLoop()
{
    consumerThread.store(std::this_thread::get_id());
    MessageQueue &q = queue();
    MessageQueue::Item item = q.pop();
    for (;;) {
        // Tasks are handled before the pause is looked at, so a file swap at the front of the
        // queue runs even while writing is paused.
        if (item.task) {
            item.task();
            item = q.pop();
            continue;
        }
        LogMessage *msg = item.msg;
        // Also ahead of the pause test: once taken from the queue, the marker ends the loop even
        // during a pause.
        if (msg->isQuitMessage()) {
            delete msg;
            q.consumerEnded();
            return;
        }
        // Keeps the same item and tries again after 10 ms, so a pause delays messages but loses
        // none.
        if (atomicPause.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Rotation frees a file output in a task on this same thread, so it cannot vanish during
        // this loop.
        for (Appender *a : snapshot()) {
            if (a->isEnabled())
                a->append(msg);
        }
        if (!atomicFlagDeleteMessage.load()) {
            // The first 501 messages are kept: the 501st raises the counter above 500 and sets the
            // flag, but is itself still stored. Later ones are deleted after writing.
            if (++dispatchCounter > 500)
                atomicFlagDeleteMessage.store(true);
            retained().push_back(msg);
        } else {
            delete msg;
        }
        item = q.pop();
    }
}

void Logger::replaceAppender(Appender *oldAppender, Appender *newAppender)
{
    // Needs the list mutex, which each caller below takes. A null new output only removes the old
    // one.
    auto swapInList = [oldAppender, newAppender] {
        auto &list = appenders();
        list.erase(std::remove(list.begin(), list.end(), oldAppender), list.end());
        if (newAppender)
            list.push_back(newAppender);
    };
    QMutexLocker lock(&listMutex());
    // After the marker no task would run any more. The new output is freed, and the old one
    // remains in the list.
    if (stopped.load()) {
        lock.unlock();
        delete newAppender;
        return;
    }
    // The list mutex is still held, so no quit marker can slip in between the test above and this
    // push.
    if (running.load()) {
        // Between two messages on the consumer thread: no write can race the swap.
        queue().push({nullptr, [swapInList, oldAppender] {
                          {
                              QMutexLocker inner(&listMutex());
                              swapInList();
                          }
                          // Deleted outside the inner lock, so closing the file does not hold up
                          // threads that want to log.
                          delete oldAppender;
                      }});
        return;
    }
    // No consumer has run yet, so no one else holds the old output.
    swapInList();
    // Released first, so the old output is closed without the mutex held.
    lock.unlock();
    delete oldAppender;
}

// ---- outputs

void Logger::addAppender(Appender *appender)
{
    if (!appender)
        return;
    QMutexLocker lock(&listMutex());
    // The list does not take ownership. An output added twice gets each message twice, and
    // removeAppender takes out one entry per call.
    appenders().push_back(appender);
}

// The caller keeps ownership. The consumer works on a copy of the list, so a removed output can
// still be given the message in progress.
bool Logger::removeAppender(Appender *appender)
{
    QMutexLocker lock(&listMutex());
    auto &list = appenders();
    const auto it = std::find(list.begin(), list.end(), appender);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

bool Logger::hasAppenderConsole() const
{
    return firstAppender([](Appender *a) { return a->isAppenderConsole(); }) != nullptr;
}

bool Logger::hasAppenderFile() const
{
    return firstAppender([](Appender *a) { return a->isAppenderFile(); }) != nullptr;
}

bool Logger::hasAppenderGUI() const
{
    return firstAppender([](Appender *a) { return a->isAppenderGUI(); }) != nullptr;
}

Appender *Logger::getAppenderGUI()
{
    return firstAppender([](Appender *a) { return a->isAppenderGUI(); });
}

AppenderLimitMemory *Logger::getAppenderLimitMemory()
{
    // Waits until the messages queued so far are written, so that the caller finds them in memory.
    // Skipped without a live consumer, since nothing would empty the queue, and on the consumer
    // itself, which would wait for its own end.
    if (consumerLives() && consumerThread.load() != std::this_thread::get_id())
        queue().waitDrained();
    return dynamic_cast<AppenderLimitMemory *>(firstAppender(
        [](Appender *a) { return dynamic_cast<AppenderLimitMemory *>(a) != nullptr; }));
}

void Logger::enableConsoleAppender(bool on)
{
    if (AppenderConsole *console = firstConsole())
        console->setEnabled(on);
    // Done whether or not a console output is registered.
    if (!on)
        hideWindowsConsole();
}

bool Logger::IsConsoleAppenderEnabled() const
{
    const AppenderConsole *console = firstConsole();
    return console && console->isEnabled();
}

bool Logger::isIncludeTraillerConsole()
{
    auto *console = dynamic_cast<AppenderConsole *>(firstAppender(
        [](Appender *a) { return a->isAppenderConsole() && dynamic_cast<AppenderConsole *>(a); }));
    return console && console->isIncludeTrailler();
}

void Logger::setIncludeTraillerConsole(bool on)
{
    auto *console = dynamic_cast<AppenderConsole *>(firstAppender(
        [](Appender *a) { return a->isAppenderConsole() && dynamic_cast<AppenderConsole *>(a); }));
    if (console)
        console->setIncludeTrailler(on);
}

// ---- masks and counters

unsigned Logger::getLogLevel()
{
    // Goes through getLogger, so merely asking for the level creates a logger if there is none.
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
    // One common bit is enough. A mask of 0 refuses everything except the quit marker.
    return (levelMask.load() & word) != 0;
}

void Logger::setLogLevelSimple(SIMPLE_LOG_LEVEL n)
{
    setLogLevel(mapToLogLevelFlags(n));
}

void Logger::saveLogLevel()
{
    logLevelMaskOld.store(getLogLevel());
}

void Logger::restoreLogLevel()
{
    setLogLevel(logLevelMaskOld.load());
}

void Logger::showLogLevel()
{
    // Printed directly, so it appears whatever the mask is.
    printToCout(QStringLiteral("Logger::llogLevel:")
                + QString::fromLatin1(logLevelToStringAllBits(getLogLevel())));
}

void Logger::resetLogMessageCounter()
{
    messageCounter.store(0);
}

void Logger::prepareForRegressionTests(bool on)
{
    // Only looked at when the header is logged, so it has to be set before the first message.
    regression.store(on);
}

void Logger::addHeaderString(const QString &text)
{
    // The header is queued once, at the first message; lines must be added before that to appear.
    getLogger().header.addString(text);
}

void Logger::setThreadIDMain()
{
    // Messages note their thread when they are created, so only later ones are affected.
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

// ---- direct console lines and printf-style messages

void Logger::printToCout(const QString &text)
{
    QByteArray bytes = AppenderConsole::trailerSimple().toLocal8Bit();
    bytes += text.toLocal8Bit();
    bytes += '\n';
    // Bypasses the queue: the line can appear ahead of messages that were logged earlier and are
    // still waiting.
    writeConsole(bytes);
}

void Logger::printToCout(const char *text)
{
    // A null text prints a fixed line in its place, as it cannot be converted.
    if (!text) {
        writeConsole(AppenderConsole::trailerSimple().toLocal8Bit() + "ppCout(nullptr)\n");
        return;
    }
    printToCout(QString::fromLocal8Bit(text));
}

namespace {

// The printf text behind indent blanks, cut to 4095 bytes without splitting a character. Qt's
// printf writes numbers the same whatever the C locale is.
QString debugLine(unsigned indent, const char *format, va_list ap)
{
    constexpr int limit = 4095;
    // The limit includes the blanks: an indent of 4 leaves 4091 bytes for text, an indent of 5000
    // leaves none. Comparing as unsigned keeps a huge indent from becoming negative in the
    // conversion to int.
    const int blanks = int(std::min<unsigned>(indent, limit));
    QByteArray bytes(blanks, ' ');
    bytes += QString::vasprintf(format ? format : "", ap).toUtf8();
    utf8::truncate(bytes, limit);
    return QString::fromUtf8(bytes);
}

} // namespace

void Logger::debug(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = debugLine(0, format, args);
    va_end(args);
    logFormatted<DEBUG>(0u, text);
}

void Logger::debug(unsigned indent, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = debugLine(indent, format, args);
    va_end(args);
    // The blanks are already part of the text, so the message itself gets an indent of 0.
    logFormatted<DEBUG>(0u, text);
}

// ---- messages with memory

void Logger::logMem(XMemFile &mem, bool copy, unsigned level, const QString &text)
{
    auto *msg = new LogMessageString(text);
    // With copy false the contents are moved out of mem, and the caller must not count on them
    // afterwards, even if the message is then dropped for its level or because the logger does not
    // run.
    msg->attach(copy ? new LogAttachment(static_cast<const XMemFile &>(mem))
                     : new LogAttachment(std::move(mem)));
    log(msg, level, 0);
}

void Logger::logMemCommand(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, COMMAND, text);
}

void Logger::logMemDebug(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, DEBUG, text);
}

void Logger::logMemError(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, ERROR, text);
}

void Logger::logMemInfo(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, INFO, text);
}

void Logger::logMemRequest(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, REQUEST, text);
}

void Logger::logMemResponse(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, RESPONSE, text);
}

void Logger::logMemState(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, STATE, text);
}

void Logger::logMemTest(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, TEST, text);
}

void Logger::logMemWarning(XMemFile &mem, bool copy, const QString &text)
{
    logMem(mem, copy, WARNING, text);
}

// ---- hand-over

void Logger::log(LogMessage *msg, unsigned level, unsigned space)
{
    if (!msg)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("msg == NULL"));
    // Tested before getLogger, so that no logger is created just to throw a message away.
    if (!isRunning()) {
        delete msg;
        return;
    }
    // Level and indent must be set before the hand-over, because the consumer may have freed the
    // message by the time logMessage returns.
    msg->setLogLevel(level);
    msg->setSpace(space);
    getLogger().logMessage(msg);
}

void Logger::logPreparedMessage(LogMessage *msg)
{
    if (!msg)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("msg == NULL"));
    // Level and indent are used as the caller set them, and the level decides whether the message
    // passes the mask.
    getLogger().logMessage(msg);
}

void loggerQuit()
{
    Logger::quit();
}

// ---- scoped mask

RESOURCE_LOGGER_DEBUG::RESOURCE_LOGGER_DEBUG(const QString &t)
    : savedMask(Logger::getLogLevel())
    , text(t)
{
    // Raised before the opening line, which a narrower mask might refuse. The mask belongs to the
    // logger, so other threads also log at all levels meanwhile.
    Logger::setLogLevel(0x1FFE);
    if (!text.isEmpty())
        Logger::logFormatted<DEBUG>("DEBUG-CONTEXT: <<< $ >>>", text);
}

RESOURCE_LOGGER_DEBUG::~RESOURCE_LOGGER_DEBUG()
{
    // Logged while the mask is still open; restoring it first could suppress the closing line.
    if (!text.isEmpty())
        Logger::logFormatted<DEBUG>("DEBUG-CONTEXT: <<< ~$ >>>", text);
    Logger::setLogLevel(savedMask);
}

} // namespace orv
