#pragma once

#include <orv/AtomicBits.h>
#include <orv/XEventListener.h>
#include <orv/XThread.h>
#include <orv/base_export.h>

#include <QRunnable>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>

namespace orv {

namespace detail {
class LifeGuard;
}

// Pooled work with the thread state, reporting in the GUI thread when it has started and when it
// has finished (after prepareListener(true) and enableListener(true)). Subclasses put their work
// into runCustom() and poll isRunning() for a stop request. Reports still queued when the object
// is destroyed are dropped.
class ORV_BASE_EXPORT XLightweightThread : public QRunnable, public AbstractThread
{
public:
    XLightweightThread();
    XLightweightThread(XLightweightThread &&other);
    XLightweightThread &operator=(XLightweightThread &&other);

private:
    void run() override;

public:
    ~XLightweightThread() override;
    // Prepares a finished object for another start.
    virtual void reuse();

protected:
    virtual void runCustom();

public:
    // On: one state handler replaces all change listeners of the state word; off: removes it.
    void prepareListener(bool on);
    // The handler sees changes only while this is on.
    void enableListener(bool on);
    QString toString() const override;

    XEventListener<std::function<void()>> startedListeners;
    XEventListener<std::function<void()>> finishedListeners;

private:
    void report(bool finished);

    unsigned int handlerId = 0;
    std::atomic<detail::LifeGuard *> guard {nullptr};
};

// Starts lightweight threads and functions on a pool of its own or on Qt's process-wide pool.
// The destructor waits for the work started on it.
class ORV_BASE_EXPORT XThreadPool : public QThreadPool
{
public:
    XThreadPool();
    ~XThreadPool() override;

    // The runner is deleted by the pool once it has run.
    XFunctionRunner *start(std::function<void()> fn);
    XLightweightThread *start_lwThread(XLightweightThread *lwThread, bool autoDelete);

    static XLightweightThread *start_global(XLightweightThread *lwThread, bool autoDelete);
    static XFunctionRunner *start_function_global(std::function<void()> fn);
    // Until the process-wide pool is idle or ms have passed (-1: no limit).
    static void wait_for_all(int ms);
};

// The second, simpler form of thread state.
struct ORV_BASE_EXPORT BaseThreadState : public AtomicBits
{
    enum STATE : unsigned int {
        INITIALIZED = 2,
        RUNNING = 4,
        CANCELLED = 8,
        ERROR = 16,
        FINISHED = 32
    };

    using AtomicBits::AtomicBits;
    using AtomicBits::operator=;

    void set_initialized(bool on) { setFlag(INITIALIZED, on); }
    void set_running(bool on) { setFlag(RUNNING, on); }
    void set_cancelled(bool on) { setFlag(CANCELLED, on); }
    void set_error(bool on) { setFlag(ERROR, on); }
    void set_finished(bool on) { setFlag(FINISHED, on); }
    bool is_initialized() const { return isFlag(INITIALIZED); }
    bool is_running() const { return isFlag(RUNNING); }
    bool is_cancelled() const { return isFlag(CANCELLED); }
    bool is_error() const { return isFlag(ERROR); }
    bool is_finished() const { return isFlag(FINISHED); }
    void reset_flags() { set_flags(0, false); }

    QString toString() const { return bit_flags_as_string(*this); }
    // The names of the set bits joined by " | ", in the order INITIALIZED, RUNNING, FINISHED,
    // ERROR, CANCELLED.
    static QString bit_flags_as_string(const AtomicBits &bits);
};

struct ORV_BASE_EXPORT BaseThread : public BaseThreadState
{
    using BaseThreadState::BaseThreadState;
    using BaseThreadState::operator=;

    // Sleeps in steps of 10 ms while RUNNING is set, at most ms in all.
    void sleep_breakable(unsigned int ms);
    static void wait_for_all(int ms) { XThreadPool::wait_for_all(ms); }
};

} // namespace orv
