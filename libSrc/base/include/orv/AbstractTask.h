#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/XStopwatch.h>
#include <orv/base_export.h>

#include <QString>

#include <functional>
#include <future>
#include <memory>

namespace orv {

// Base of a job that runs asynchronously and reports back: a state word, an error code, a
// time limit, the job's future and progress listeners that run in the GUI thread.
class ORV_BASE_EXPORT AbstractTask
{
public:
    enum : unsigned {
        TIMEOUT = 1,
        SIZE,
        MEMORY,
        FILE_NOT_FOUND,
        READ,
        READ_RESOURCE,
        READ_EOF,
        WRITE,
        PARSER,
        CANCEL
    };

    static XAtomic<bool> atomicFlagDebug;

    virtual ~AbstractTask();
    AbstractTask(const AbstractTask &) = delete;
    AbstractTask &operator=(const AbstractTask &) = delete;

    unsigned taskState() const { return state.load(); }
    void setTaskState(unsigned s) { state.store(s); }
    bool isInitialized() const { return state.load() == 0; }
    bool isBusy() const { return state.load() == 1; }
    bool isFinished() const { return state.load() == 2; }
    void finish();

    unsigned error() const { return errorCode.load(); }
    void setError(int code);
    void setCancel();
    bool isError() const { return errorCode.load() != 0; }
    bool isCancelled() const { return errorCode.load() == CANCEL; }
    QString errorAsString() const { return errorToString(error()); }
    static QString errorToString(unsigned code);

    void setTimeout(unsigned long long ms) { timeoutMs.store(ms); }
    unsigned long long timeout() const { return timeoutMs.load(); }
    bool timeIsUP() const;
    unsigned long long elapsedTime() const;

    // Without a future to wait on, every wait answers false.
    bool isOK() const;
    bool wait_for_milliseconds(unsigned long long ms) const;
    bool wait_for_microseconds(unsigned long long us) const;

    // The listeners run in the GUI thread; a task destroyed before they run reaches none.
    void fireProgress(unsigned int value);
    void fireProgressString(QString text);

    virtual QString toString() const;

    XEventListener<std::function<void(unsigned int)>> listenerProgress;
    XEventListener<std::function<void(QString)>> listenerProgressString;

protected:
    AbstractTask();

    std::future<void> taskFuture;
    XStopwatch stopwatch;

private:
    struct Guard;
    bool readyWithin(unsigned long long us) const;
    // Runs call in the GUI thread while the task still exists.
    void postToGui(std::function<void(AbstractTask &)> call);

    XAtomic<unsigned> errorCode {0};
    XAtomic<unsigned long long> timeoutMs {0};
    XAtomic<unsigned> state {0};
    std::shared_ptr<Guard> guard;
};

} // namespace orv
