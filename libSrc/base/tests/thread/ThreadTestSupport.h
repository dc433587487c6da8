#pragma once

#include <orv/GuiThread.h>
#include <orv/KernelEvents.h>
#include <orv/OrvTime.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <memory>

namespace orvtest {

// An application whose notify runs kernel events, as the framework's kernels do.
class KernelEventApp : public QCoreApplication
{
public:
    KernelEventApp()
        : QCoreApplication(argc, argv)
    { }

    bool notify(QObject *receiver, QEvent *event) override
    {
        orv::KernelEvents::filterOrvEvents(receiver, event);
        return QCoreApplication::notify(receiver, event);
    }

private:
    static inline int argc = 1;
    static inline char name[] = "orvtest";
    static inline char *argv[] = {name, nullptr};
};

// Processes the GUI thread's events until pred holds; false when it still fails after a long
// grace period (a hang, never a measure of speed).
inline bool processEventsUntil(const std::function<bool()> &pred)
{
    QDeadlineTimer deadline(20000);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Waits (without an event loop) until pred holds, with the same grace period.
inline bool waitUntil(const std::function<bool()> &pred)
{
    QDeadlineTimer deadline(20000);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Runs fn in a thread of its own and waits for it.
inline void runInThread(const std::function<void()> &fn)
{
    std::unique_ptr<QThread> t(QThread::create(fn));
    t->start();
    t->wait();
}

// Starts fn in a thread of its own after a short pause; the caller waits for the thread.
inline std::unique_ptr<QThread> startDelayed(const std::function<void()> &fn)
{
    std::unique_ptr<QThread> t(QThread::create([fn] {
        QThread::msleep(10);
        fn();
    }));
    t->start();
    return t;
}

// Processes the GUI thread's events until a call queued now from another thread has run, so
// that everything queued before it has been handled.
inline bool drainGuiQueue()
{
    bool marker = false;
    runInThread([&] { orv::qt::run_in_Gui_Thread([&] { marker = true; }, 0); });
    return processEventsUntil([&] { return marker; });
}

// Returns once the microsecond clock has moved on, so that an interval timed around it is never
// empty.
inline void waitForClockTick()
{
    const unsigned long long t = orv::getMicroseconds();
    while (orv::getMicroseconds() == t)
        orv::xSleep(1);
}

} // namespace orvtest
