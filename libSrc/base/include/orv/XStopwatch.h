#pragma once

#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QString>

#include <atomic>

namespace orv {

// Measures elapsed time in microseconds and adds up the stopped intervals, so one stopwatch can
// time several runs of the same work. Each field is atomic, so another thread may read a running
// stopwatch. After a new start the texts keep showing the last completed interval until the
// next stop.
class ORV_BASE_EXPORT XStopwatch
{
public:
    XStopwatch();
    XStopwatch(const XStopwatch &other);
    XStopwatch &operator=(const XStopwatch &other);

    void start();
    void stop();
    void reset();

    bool isReset() const;
    bool isStarted() const { return timeStart.load() != 0; }
    bool isStopped() const { return timeStop.load() != 0; }
    unsigned long long getTimeFirst() const { return timeFirst.load(); }
    unsigned long long getTimeStart() const { return timeStart.load(); }
    unsigned long long getTimeStop() const { return timeStop.load(); }

    unsigned long long delta_now_microSeconds() const;
    unsigned long long delta_now_milliSeconds() const;
    // The last completed interval.
    unsigned long long elapsed_time_microSeconds() const;
    unsigned long long elapsed_time_milliSeconds() const;
    unsigned long long elapsed_time_microSeconds_total() const;
    unsigned long long elapsed_time_milliSeconds_total() const;

    QString asStringDeltaSecond() const;
    QString toString(bool deltaOnly) const;
    QString toStringMicroseconds(bool deltaOnly) const;
    void show(unsigned int indent) const;
    void showMicroseconds(unsigned int indent, bool deltaOnly) const;

    static XAtomic<bool> atomicFlagDebug;

private:
    // The last interval when stopped, else 0.
    unsigned long long lastOrZero() const { return isStopped() ? lastInterval.load() : 0; }

    std::atomic<unsigned long long> timeFirst {0};
    std::atomic<unsigned long long> timeStart {0};
    std::atomic<unsigned long long> timeStop {0};
    std::atomic<unsigned long long> timeTotal {0};
    // Kept apart from start and stop: a new start must not make stop - start underflow.
    std::atomic<unsigned long long> lastInterval {0};
};

// Sleeps `total` ms in steps, and returns early once stop is raised (read before each step).
ORV_BASE_EXPORT void xSleep_breakable(unsigned long long total, unsigned long long step,
                                      XAtomic<bool> &stop);
ORV_BASE_EXPORT void xSleep_breakable(unsigned long long total, XAtomic<bool> &stop);

} // namespace orv
