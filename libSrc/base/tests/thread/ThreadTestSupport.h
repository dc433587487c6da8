#pragma once

#include <orv/KernelEvents.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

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

} // namespace orvtest
