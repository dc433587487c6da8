/*
 * Runs work on Qt thread pools, as plain functions or as XLightweightThread objects that report
 * start and finish. run() moves the state bits around runCustom(); once prepareListener() has
 * hooked into the state and enableListener() has turned reporting on, state changes lead to
 * report(), which fires the started or finished listeners in the GUI thread. A life guard covers
 * reports still queued when the object is destroyed. The start functions differ in the pool they
 * use, the global one or this instance.
 */
#include <orv/XThreadPool.h>

#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>

#include "FlagNames_p.h"
#include "LifeGuard_p.h"
#include "SleepWhile_p.h"

namespace orv {

XLightweightThread::XLightweightThread()
{
    state.set_flags(INITIALIZED, false);
}

// Only the two listener lists change hands. The state's own handler captures the source's this,
// and the guard holds its address, so neither may move along.
XLightweightThread::XLightweightThread(XLightweightThread &&other)
    : QRunnable()
    , AbstractThread()
{
    startedListeners.swapListeners(other.startedListeners);
    finishedListeners.swapListeners(other.finishedListeners);
}

XLightweightThread &XLightweightThread::operator=(XLightweightThread &&other)
{
    if (this != &other) {
        startedListeners.swapListeners(other.startedListeners);
        finishedListeners.swapListeners(other.finishedListeners);
    }
    return *this;
}

XLightweightThread::~XLightweightThread()
{
    // Done before the listener lists are destroyed: a report running in the GUI thread is waited
    // for, and queued ones become no-ops.
    detail::LifeGuard::releaseSlot(guard);
}

void XLightweightThread::run()
{
    // The order drives prepareListener()'s handler. A leftover FINISHED would be reported again
    // when RUNNING is set, and setting FINISHED before RUNNING is cleared would report a start
    // along with the finish.
    setFinished(false);
    setRunning(true);
    runCustom();
    setRunning(false);
    setFinished(true);
}

void XLightweightThread::runCustom()
{
    Logger::logFormatted<DEBUG>("XLightweightThread::run_custom, override me");
}

void XLightweightThread::reuse()
{
    setFinished(false);
    setRunning(false);
}

void XLightweightThread::prepareListener(bool on)
{
    if (on) {
        handlerId = state.changeListeners.set(
            [this](const BitFlags<unsigned> &, const BitFlags<unsigned> &) {
                // Looks at the current state, not at the values passed in, so the step in run()
                // where neither bit is set reports nothing.
                const unsigned int now = state.flags();
                if (now & FINISHED)
                    report(true);
                if (now & RUNNING)
                    report(false);
            });
        return;
    }
    if (state.changeListeners -= handlerId)
        Logger::logFormatted<DEBUG>("XLightweightThread::prepareListener, listener removed");
}

void XLightweightThread::enableListener(bool on)
{
    // Without this the handler from prepareListener() stays installed but is not called for
    // changes that depend on emitChanges.
    state.setEmitChanges(on);
}

void XLightweightThread::report(bool finished)
{
    // Captures only the flag and gets the object as an argument, so the queued copy holds no
    // pointer that could outlive the object.
    const auto fire = [finished](void *self) {
        auto *t = static_cast<XLightweightThread *>(self);
        (finished ? t->finishedListeners : t->startedListeners).fire();
    };
    if (qt::is_Gui_Thread()) {
        fire(this);
        return;
    }
    // Owners may destroy the object before the GUI thread gets to the report.
    detail::LifeGuardRef ref(detail::LifeGuard::of(guard, this));
    qt::run_in_Gui_Thread([ref, fire]() { ref.run(fire); }, 0);
}

QString XLightweightThread::toString() const
{
    return AbstractThread::toString();
}

// ---------------------------------------------------------------------------------------------

XThreadPool::XThreadPool() = default;

XThreadPool::~XThreadPool() = default;

XFunctionRunner *XThreadPool::start(std::function<void()> fn)
{
    auto *runner = new XFunctionRunner(fn);
    QThreadPool::start(runner, 0);
    // Qt deletes a runner after its run by default, so it may be gone already: use the pointer as
    // an identity and do not dereference it.
    return runner;
}

XLightweightThread *XThreadPool::start_lwThread(XLightweightThread *lwThread, bool autoDelete)
{
    if (lwThread) {
        // With autoDelete the pool frees the object after the run and the returned pointer may be
        // stale; without it the caller keeps ownership and must keep the object alive until the
        // run ends.
        lwThread->setAutoDelete(autoDelete);
        QThreadPool::start(lwThread, 0);
    }
    return lwThread;
}

XLightweightThread *XThreadPool::start_global(XLightweightThread *lwThread, bool autoDelete)
{
    if (!lwThread)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("lwThread == NULL"));
    lwThread->setAutoDelete(autoDelete);
    QThreadPool *daPool = QThreadPool::globalInstance();
    if (!daPool)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("daPool == NULL"));
    daPool->start(lwThread, 0);
    return lwThread;
}

XFunctionRunner *XThreadPool::start_function_global(std::function<void()> fn)
{
    QThreadPool *daPool = QThreadPool::globalInstance();
    if (!daPool)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("daPool == NULL"));
    auto *runner = new XFunctionRunner(fn);
    daPool->start(runner, 0);
    return runner;
}

void XThreadPool::wait_for_all(int ms)
{
    // Waits for the global pool, not for work started on this instance. A timeout goes unnoticed,
    // as the result is dropped; -1 waits without limit.
    if (QThreadPool *daPool = QThreadPool::globalInstance())
        daPool->waitForDone(ms);
}

// ---------------------------------------------------------------------------------------------

QString BaseThreadState::bit_flags_as_string(const AtomicBits &bits)
{
    static const detail::FlagName names[] = {{INITIALIZED, "INITIALIZED"},
                                             {RUNNING, "RUNNING"},
                                             {FINISHED, "FINISHED"},
                                             {ERROR, "ERROR"},
                                             {CANCELLED, "CANCELLED"}};
    // RUNNING and ERROR together give "RUNNING | ERROR"; bits outside the table are left out, and
    // no known bit gives an empty string.
    return detail::joinFlagNames(bits.flags(), names);
}

void BaseThread::sleep_breakable(unsigned int ms)
{
    // Checks is_running() before each step of at most 10 ms, so clearing it ends the sleep early.
    // With exact timing, 25 ms is slept as 10, 10 and 5.
    detail::sleepWhile(ms, 10, [this] { return is_running(); });
}

} // namespace orv
