#pragma once

#include <orv/AtomicBits.h>
#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>

class QObject;

namespace orv {

// The operating system's id of the calling thread, as log lines and time slots record it.
ORV_BASE_EXPORT unsigned int getCurrentThreadID();

// One unit of work that a worker thread calls again and again.
class ORV_BASE_EXPORT XWorker
{
public:
    XWorker();
    XWorker(const XWorker &other);
    XWorker &operator=(const XWorker &other);
    virtual ~XWorker();

    // Paces itself; the result is not looked at. The default sleeps one second.
    virtual int work();

    static XAtomic<bool> atomicDebugFlag;
};

// A thread that calls a function again and again while it runs, and sleeps while it has none.
// Setting the function or stopping always wakes it. The destructor stops and joins the thread.
class ORV_BASE_EXPORT XFunctionWorker : private QThread
{
public:
    XFunctionWorker();
    ~XFunctionWorker() override;

    void setWorker(std::function<int()> fn);
    std::function<int()> worker() const;
    void startThreadInitial();
    // Does not wait.
    void stopThread();
    bool isWorking() const;
    void setDebug(bool on) { debug.store(on); }

private:
    void run() override;
    bool hasWork() const;

    std::atomic<bool> debug {false};
    mutable QMutex mutex;
    std::function<int()> function;
    AtomicBitsWatcher watcher;
    std::atomic<bool> running {false};
};

// A thread that calls work() of an XWorker it does not own while it runs, and sleeps while it
// has none. Setting the worker or stopping always wakes it. The destructor stops and joins the
// thread; the worker must outlive it.
class ORV_BASE_EXPORT XThreadWorker : private QThread
{
public:
    XThreadWorker();
    ~XThreadWorker() override;

    void setWorker(XWorker *worker);
    XWorker *worker() const;
    void startThreadInitial();
    // Waits up to ms for the thread to end (0: not at all).
    void stopThread(unsigned long ms);
    bool isWorking() const;
    void moveQObject_to_this(QObject *object);
    void setDebug(bool on) { debug.store(on); }

protected:
    void run() override;

private:
    bool hasWork() const;

    mutable QMutex mutex;
    XWorker *currentWorker = nullptr;
    AtomicBitsWatcher watcher;
    std::atomic<bool> running {false};
    std::atomic<bool> debug {false};
};

} // namespace orv
