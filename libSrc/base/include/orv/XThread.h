#pragma once

#include <orv/AtomicBits.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QRunnable>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

namespace orv {

// The state of everything that runs work on another thread. Work ends cooperatively: a stop
// clears RUNNING and the running code polls it.
class ORV_BASE_EXPORT AbstractThread
{
public:
    enum STATE : unsigned int { INITIALIZED = 1, RUNNING = 2, FINISHED = 4, JOINED = 8 };

    AbstractThread();
    AbstractThread(const AbstractThread &other);
    AbstractThread(AbstractThread &&other) noexcept;
    AbstractThread &operator=(AbstractThread &&other) noexcept;
    ~AbstractThread();

    void setInitialized(bool on) { state.setFlag(INITIALIZED, on); }
    void setRunning(bool on) { state.setFlag(RUNNING, on); }
    void setFinished(bool on) { state.setFlag(FINISHED, on); }
    bool isInitialized() const { return state.isFlag(INITIALIZED); }
    bool isRunning() const { return state.isFlag(RUNNING); }
    bool isFinished() const { return state.isFlag(FINISHED); }
    bool isJoined() const { return state.isFlag(JOINED); }

    // Sleeps in steps of 10 ms while RUNNING is set, at most ms in all.
    void break_sleep(unsigned int ms);

    // "{INITIALIZED | RUNNING}", "{}" when no bit is set.
    virtual QString toString() const;

    AtomicBits state;

protected:
    void setJoined(bool on) { state.setFlag(JOINED, on); }
};

class HelperThread;

// A thread object that runs its virtual run() on a QThread of its own. start() sets RUNNING
// before the thread is launched, so a stop that follows at once is never lost. The destructor
// stops and joins; a subclass whose run() uses its own members calls stopJoin() in its own
// destructor, before those members go.
class ORV_BASE_EXPORT XThread : public AbstractThread
{
public:
    XThread();
    QString toString() const override;
    virtual ~XThread();

    XThread(const XThread &) = delete;
    XThread &operator=(const XThread &) = delete;

    // Does nothing while a run thread exists (started and not yet joined).
    virtual void start();
    // Clears RUNNING; does not wait.
    virtual void stop();
    // Waits for an ended run (RUNNING clear) and frees its thread; sets JOINED.
    virtual void join();
    virtual void stopJoin();

protected:
    virtual void run();

public:
    // Called in the run thread after run() and the state update.
    virtual void afterRun();

    unsigned int threadID() const { return threadId.load(); }

private:
    friend class HelperThread;

    std::atomic<unsigned int> threadId {0};
    std::atomic<HelperThread *> runThread {nullptr};
    QMutex mutex;
    QMutex joinMutex;
};

// The QThread that runs an XThread's work.
class ORV_BASE_EXPORT HelperThread : public QThread
{
public:
    explicit HelperThread(XThread *owner);
    ~HelperThread() override;

protected:
    void run() override;

private:
    XThread *owner;
};

// A pool runnable that calls one function.
class ORV_BASE_EXPORT XFunctionRunner : public QRunnable
{
public:
    explicit XFunctionRunner(const std::function<void()> &fn);
    XFunctionRunner(const XFunctionRunner &other);
    XFunctionRunner &operator=(const XFunctionRunner &other);
    ~XFunctionRunner() override;

    void run() override;

private:
    std::function<void()> function;
};

} // namespace orv
