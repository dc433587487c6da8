#pragma once

#include <QThread>

#include <functional>

namespace orvtest {

// Runs fn on a thread with a small stack: a walk that recursed once per tree level would
// overflow it long before the trees of these tests end.
// Returns whether fn ran.
inline bool runWithSmallStack(const std::function<void()> &fn, unsigned int stackBytes = 128 * 1024)
{
    bool ran = false;
    QThread *thread = QThread::create([&] {
        fn();
        ran = true;
    });
    thread->setStackSize(stackBytes);
    thread->start();
    thread->wait();
    delete thread;
    return ran;
}

} // namespace orvtest
