#pragma once

#include <QThread>

#include <functional>

namespace orvtest {

// Runs fn on a thread with a small stack: a walk that recursed once per tree level would
// overflow it long before the trees of these tests end.
inline void runWithSmallStack(const std::function<void()> &fn, unsigned int stackBytes = 64 * 1024)
{
    QThread *thread = QThread::create(fn);
    thread->setStackSize(stackBytes);
    thread->start();
    thread->wait();
    delete thread;
}

} // namespace orvtest
