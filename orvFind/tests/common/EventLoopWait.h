#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <functional>

namespace orvtest {

// Runs the event loop (calls posted to the GUI thread run there) until pred holds or ms have
// passed; pred's last answer.
inline bool waitFor(const std::function<bool()> &pred, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

inline void spin(int ms)
{
    waitFor([] { return false; }, ms);
}

// Runs deferred deletions until the object is gone or ms have passed; whether it is gone.
template<typename T>
bool waitDeleted(const QPointer<T> &object, int ms = 3000)
{
    return waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return object.isNull();
        },
        ms);
}

} // namespace orvtest
