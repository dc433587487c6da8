/*
 * Calls a piece of work again and again on a QThread until it is told to stop. One worker holds a
 * std::function, the other a pointer to an XWorker, and both follow the same pattern: the run loop
 * fetches the current work under the mutex, calls it with the mutex released, and sleeps on the
 * watcher while there is none. Setters and stopThread change the state first and raise the
 * watcher's flag afterwards, so a woken loop finds the new state. Stopping is cooperative: a call
 * in progress is finished before the loop ends.
 */
#include <orv/XWorker.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>

#include "srcPosix/OsLayer.h"

#include <QMutexLocker>
#include <QObject>

namespace orv {

unsigned int getCurrentThreadID()
{
    return os::currentThreadId();
}

// ---------------------------------------------------------------------------------------------

XAtomic<bool> XWorker::atomicDebugFlag {false};

XWorker::XWorker()
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("XWorker::XWorker");
}

// Takes nothing over from the source and, unlike the default constructor, logs nothing, so with
// the debug flag set the log can show more destructions than constructions.
XWorker::XWorker(const XWorker &) { }

XWorker &XWorker::operator=(const XWorker &)
{
    return *this;
}

XWorker::~XWorker()
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("XWorker::~XWorker");
}

int XWorker::work()
{
    // Keeps a run loop that calls this fallback over and over from flooding the log: at most about
    // one line a second.
    xSleep(1000);
    Logger::logFormatted<DEBUG>("XWork::work - overwrite me!");
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Both workers wait for "stopped or work set", checked under the watcher's mutex, and every
// setWorker/stopThread wakes them whatever the word was: no wake-up gets lost.

namespace {

// The wait of a run loop without work: until stopped or given work. The word is set back so that
// the next change shows.
template<typename HasWork>
void sleepUntilWoken(AtomicBitsWatcher &watcher, const std::atomic<bool> &running, HasWork hasWork,
                     bool debug, const char *text)
{
    watcher.wait_until([&] { return !running.load() || hasWork(); });
    if (debug)
        Logger::logFormatted<DEBUG>(text);
    watcher.set_flags(0);
}

} // namespace

XFunctionWorker::XFunctionWorker() = default;

// run() uses members of this object, so the thread has to end before they go. The wait has no time
// limit: a function that does not return blocks here.
XFunctionWorker::~XFunctionWorker()
{
    stopThread();
    wait();
}

void XFunctionWorker::setWorker(std::function<int()> fn)
{
    {
        QMutexLocker lock(&mutex);
        function = std::move(fn);
    }
    // The wait condition takes this mutex while the watcher's own is held, so the flag is raised
    // only after the mutex is released; nesting them the other way round could deadlock.
    watcher.set_flag(1, true);
}

std::function<int()> XFunctionWorker::worker() const
{
    QMutexLocker lock(&mutex);
    return function;
}

bool XFunctionWorker::hasWork() const
{
    QMutexLocker lock(&mutex);
    return bool(function);
}

void XFunctionWorker::startThreadInitial()
{
    // Set before the thread starts, or run() could still read false and return at once.
    running.store(true);
    start(QThread::InheritPriority);
}

void XFunctionWorker::stopThread()
{
    running.store(false);
    watcher.set_flag(1, true);
}

// Tells that the loop is meant to run and has work, not that a call is in progress at this moment.
bool XFunctionWorker::isWorking() const
{
    return running.load() && hasWork();
}

void XFunctionWorker::run()
{
    if (debug)
        Logger::logFormatted<DEBUG>("XFunctionWorker::run");
    while (running.load()) {
        // A copy of its own, so setWorker can replace the function during the call; the new one is
        // used from the next round on.
        const std::function<int()> fn = worker();
        if (fn) {
            fn();
        } else {
            sleepUntilWoken(
                watcher, running, [this] { return hasWork(); }, debug,
                "XFunctionWorker::run, after state change");
        }
        if (debug)
            Logger::logFormatted<DEBUG>("XFunctionWorker::run, after 'work'");
    }
    if (debug)
        Logger::logFormatted<DEBUG>("XFunctionWorker::~run");
}

// ---------------------------------------------------------------------------------------------

XThreadWorker::XThreadWorker() = default;

XThreadWorker::~XThreadWorker()
{
    stopThread(0);
    wait();
}

// Stores the bare pointer, which run() uses outside the lock: the object must live until a call in
// progress has returned, even after another worker was set.
void XThreadWorker::setWorker(XWorker *worker)
{
    {
        QMutexLocker lock(&mutex);
        currentWorker = worker;
    }
    watcher.set_flag(1, true);
}

XWorker *XThreadWorker::worker() const
{
    QMutexLocker lock(&mutex);
    return currentWorker;
}

bool XThreadWorker::hasWork() const
{
    return worker() != nullptr;
}

void XThreadWorker::startThreadInitial()
{
    running.store(true);
    start(QThread::InheritPriority);
}

// With 0 it only signals and returns at once; otherwise it waits up to ms milliseconds and logs a
// warning if the thread still runs.
void XThreadWorker::stopThread(unsigned long ms)
{
    running.store(false);
    watcher.set_flag(1, true);
    if (ms != 0 && !wait(ms))
        Logger::logFormatted<WARNING>("XThreadWorker::stopThread, thread not really finished");
}

bool XThreadWorker::isWorking() const
{
    return running.load() && hasWork();
}

void XThreadWorker::moveQObject_to_this(QObject *object)
{
    if (!object)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("object == NULL"));
    // Qt requires that the object has no parent and that the call comes from the thread the object
    // lives in.
    object->moveToThread(this);
}

void XThreadWorker::run()
{
    if (debug)
        Logger::logFormatted<DEBUG>("XThreadWorker::run");
    while (running.load()) {
        XWorker *w = worker();
        if (w) {
            w->work();
        } else {
            sleepUntilWoken(
                watcher, running, [this] { return hasWork(); }, debug,
                "XThreadWorker::run, after state change");
        }
    }
    if (debug)
        Logger::logFormatted<DEBUG>("XThreadWorker::~run");
}

} // namespace orv
