/*
 * Keeps the outcome of a task and lets other threads wait for it and follow its progress. The
 * error code and state are atomics, the stopwatch measures the run, and the waiting methods all go
 * through readyWithin on the task's future. Progress is not delivered directly but posted to the
 * GUI thread, where the shared Guard decides whether the task still exists.
 */
#include <orv/AbstractTask.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/XStringStream.h>

#include <QMutex>

#include <chrono>

namespace orv {

XAtomic<bool> AbstractTask::atomicFlagDebug(false);

// Posted progress calls reach the task through this, so a task that is gone is not touched.
struct AbstractTask::Guard
{
    QMutex mutex;
    AbstractTask *task;
};

AbstractTask::AbstractTask()
    : guard(std::make_shared<Guard>())
{
    // No lock is needed yet, because no posted call can hold the guard before the constructor has
    // set it up.
    guard->task = this;
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("AbstractTask::AbstractTask()");
}

AbstractTask::~AbstractTask()
{
    {
        // Waits for a posted call that is just running on this task. Calls that come later find
        // null and do nothing.
        QMutexLocker lock(&guard->mutex);
        guard->task = nullptr;
    }
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("AbstractTask::~AbstractTask()");
}

void AbstractTask::finish()
{
    stopwatch.stop();
    state.store(2);
}

void AbstractTask::setError(int code)
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("AbstractTask::setError:$", code);
    errorCode.store(static_cast<unsigned>(code));
}

void AbstractTask::setCancel()
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("AbstractTask::setCancel");
    // Cancelling only records an error code; nothing here interrupts the work, so the running code
    // has to look at error() itself.
    setError(CANCEL);
}

QString AbstractTask::errorToString(unsigned code)
{
    // The order must follow the error codes, since code - 1 is the index: code 1 picks the first
    // text.
    static const char *const texts[] = {"TIMEOUT", "SIZE",          "MEMORY",   "FILE_NOT_FOUND",
                                        "READ",    "READ_RESOURCE", "READ_EOF", "WRITE",
                                        "PARSER",  "CANCEL"};
    if (code >= TIMEOUT && code <= CANCEL)
        return QString::fromLatin1(texts[code - 1]);
    return xprintF("UNKNOWN-TASK-ERROR:$", code);
}

bool AbstractTask::timeIsUP() const
{
    return stopwatch.delta_now_milliSeconds() >= timeout();
}

unsigned long long AbstractTask::elapsedTime() const
{
    return stopwatch.elapsed_time_milliSeconds();
}

bool AbstractTask::readyWithin(unsigned long long us) const
{
    // Waiting on a future without shared state is undefined, so a task without a valid one counts
    // as not ready.
    if (!taskFuture.valid())
        return false;
    const auto until = std::chrono::system_clock::now() + std::chrono::microseconds(us);
    return taskFuture.wait_until(until) == std::future_status::ready;
}

bool AbstractTask::wait_for_milliseconds(unsigned long long ms) const
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("AbstractTask::wait_for_milliseconds, ms:$", ms);
    return readyWithin(ms * 1000);
}

bool AbstractTask::wait_for_microseconds(unsigned long long us) const
{
    return readyWithin(us);
}

bool AbstractTask::isOK() const
{
    // The result is asked for only after the stopwatch has stopped. An earlier call is logged as
    // an error and answered with false.
    if (!stopwatch.isStopped()) {
        Logger::logFormatted<ERROR>("AbstractTask::isOK(), !stopwatch.isStopped()");
        stopwatch.show(4);
        return false;
    }
    // Waits at most 3 microseconds, so a future that is not ready by then gives false even without
    // an error code.
    return readyWithin(3) && error() == 0;
}

void AbstractTask::postToGui(std::function<void(AbstractTask &)> call)
{
    // The posted call holds its own share of the guard and no pointer to the task, so the mutex
    // outlives the task.
    std::shared_ptr<Guard> g = guard;
    qt::run_in_Gui_Thread(
        [g, call]() {
            // The lock is held during the whole call, which keeps the destructor waiting. A
            // listener must therefore not delete the task: the destructor would wait for a mutex
            // its own thread holds.
            QMutexLocker lock(&g->mutex);
            if (g->task)
                call(*g->task);
        },
        0);
}

void AbstractTask::fireProgress(unsigned int value)
{
    postToGui([value](AbstractTask &t) { t.listenerProgress.fire(value); });
}

void AbstractTask::fireProgressString(QString text)
{
    postToGui([text](AbstractTask &t) { t.listenerProgressString.fire(text); });
}

QString AbstractTask::toString() const
{
    if (isInitialized())
        return QStringLiteral("TASK is initialized");
    // A short wait of one microsecond, so that building the text hardly delays the caller.
    const bool ready = readyWithin(1);
    const int code = static_cast<int>(error());
    if (code <= 0)
        return xprintF("TASK is ready:$", ready);
    return xprintF("TASK is ready:$, error code:$, error: '$'", ready, code,
                   errorToString(static_cast<unsigned>(code)));
}

} // namespace orv
