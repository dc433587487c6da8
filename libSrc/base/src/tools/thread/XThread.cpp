#include <orv/XThread.h>

#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XWorker.h>

#include "FlagNames_p.h"
#include "SleepWhile_p.h"

#include <QMutexLocker>

namespace orv {

AbstractThread::AbstractThread() = default;

AbstractThread::AbstractThread(const AbstractThread &other)
    : state(other.state)
{ }

AbstractThread::AbstractThread(AbstractThread &&other) noexcept
    : state(std::move(other.state))
{ }

AbstractThread &AbstractThread::operator=(AbstractThread &&other) noexcept
{
    state = std::move(other.state);
    return *this;
}

AbstractThread::~AbstractThread() = default;

void AbstractThread::break_sleep(unsigned int ms)
{
    detail::sleepWhile(ms, 10, [this] { return isRunning(); });
}

QString AbstractThread::toString() const
{
    static const detail::FlagName names[] = {{INITIALIZED, "INITIALIZED"},
                                             {RUNNING, "RUNNING"},
                                             {FINISHED, "FINISHED"},
                                             {JOINED, "JOINED"}};
    return QLatin1Char('{') + detail::joinFlagNames(state.flags(), names) + QLatin1Char('}');
}

// ---------------------------------------------------------------------------------------------

XThread::XThread()
{
    state.set_flags(INITIALIZED, false);
}

XThread::~XThread()
{
    stopJoin();
}

QString XThread::toString() const
{
    return xprintF("XTHREAD [$]", threadId.load());
}

void XThread::start()
{
    QMutexLocker lock(&mutex);
    if (runThread.load())
        return;
    // Set here, not in the new thread: a stop right after start must find RUNNING set, and a
    // join must not take the JOINED of the run before for this one.
    setJoined(false);
    setRunning(true);
    auto *thread = new HelperThread(this);
    runThread.store(thread);
    thread->start(QThread::InheritPriority);
}

void XThread::stop()
{
    QMutexLocker lock(&mutex);
    if (runThread.load() && isRunning())
        setRunning(false);
}

void XThread::join()
{
    QMutexLocker lock(&joinMutex);
    HelperThread *thread = runThread.load();
    if (!thread || isRunning() || isJoined())
        return;
    // A run that joins itself would wait forever and free the thread it runs on.
    if (QThread::currentThread() == thread)
        return;
    thread->wait();
    // JOINED before the thread is forgotten: a start() that sees no thread clears it for its
    // own run, and must not have it set again behind its back.
    setJoined(true);
    runThread.store(nullptr);
    delete thread;
}

void XThread::stopJoin()
{
    {
        QMutexLocker lock(&mutex);
        if (!runThread.load())
            return;
        if (isRunning())
            setRunning(false);
        else if (isJoined())
            return;
    }
    // The wait runs without the lock, so a run that calls stop() on its own thread object
    // cannot hold its joiner up.
    join();
}

void XThread::run()
{
    Logger::logFormatted<DEBUG>("XThread::run - overwrite me");
    while (isRunning()) {
        break_sleep(1000);
        Logger::logFormatted<DEBUG>("XThread::run, *this thread has _threadId:$", threadId.load());
    }
    Logger::logFormatted<DEBUG>("XThread::~run - overwrite me");
}

void XThread::afterRun() { }

// ---------------------------------------------------------------------------------------------

HelperThread::HelperThread(XThread *owner)
    : owner(owner)
{ }

HelperThread::~HelperThread() = default;

void HelperThread::run()
{
    owner->threadId.store(getCurrentThreadID());
    owner->run();
    owner->setRunning(false);
    owner->setFinished(true);
    owner->afterRun();
}

// ---------------------------------------------------------------------------------------------

XFunctionRunner::XFunctionRunner(const std::function<void()> &fn)
    : function(fn)
{ }

XFunctionRunner::XFunctionRunner(const XFunctionRunner &other)
    : QRunnable()
    , function(other.function)
{ }

XFunctionRunner &XFunctionRunner::operator=(const XFunctionRunner &other)
{
    function = other.function;
    return *this;
}

XFunctionRunner::~XFunctionRunner() = default;

void XFunctionRunner::run()
{
    // An empty function would throw out of a pool thread.
    if (function)
        function();
}

} // namespace orv
