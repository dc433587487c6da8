/*
 * Measures intervals in microseconds of the system clock and adds them up over several rounds of
 * start and stop. start() notes the begin; stop() derives the last interval from it and adds that
 * to the total, which the elapsed and text functions then read. The values are atomics that are
 * read and written one by one, so a reader in another thread can see some of them before and
 * others after a stop(). A begin of 0 stands for "not started". Two sleeps that a flag can end
 * early follow at the end.
 */
#include <orv/XStopwatch.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>

#include "tools/thread/SleepWhile_p.h"

namespace orv {

namespace {

// a - b, or 0 when the clock went back.
unsigned long long since(unsigned long long a, unsigned long long b)
{
    // Without the test, 5 - 8 would wrap to a number near 2^64 and spoil the total.
    return a > b ? a - b : 0;
}

} // namespace

XAtomic<bool> XStopwatch::atomicFlagDebug {false};

XStopwatch::XStopwatch() = default;

// Atomics cannot be copied as such, so each value is loaded by itself; a copy taken during a
// stop() may mix old and new values.
XStopwatch::XStopwatch(const XStopwatch &other)
    : timeFirst(other.timeFirst.load())
    , timeStart(other.timeStart.load())
    , timeStop(other.timeStop.load())
    , timeTotal(other.timeTotal.load())
    , lastInterval(other.lastInterval.load())
{ }

XStopwatch &XStopwatch::operator=(const XStopwatch &other)
{
    timeFirst.store(other.timeFirst.load());
    timeStart.store(other.timeStart.load());
    timeStop.store(other.timeStop.load());
    timeTotal.store(other.timeTotal.load());
    lastInterval.store(other.lastInterval.load());
    return *this;
}

void XStopwatch::start()
{
    const unsigned long long now = getMicroseconds();
    timeStart.store(now);
    unsigned long long unset = 0;
    // Succeeds only while timeFirst is still 0, so the first start since a reset is kept: starts
    // at 100 and 900 leave timeFirst at 100 and timeStart at 900.
    timeFirst.compare_exchange_strong(unset, now);
}

// Every stop() needs a start() of its own, since the begin is left in place and a second stop()
// would count from it again. Rounds from 1000 to 1400 and from 2000 to 2100 leave a last interval
// of 100 and a total of 500.
void XStopwatch::stop()
{
    const unsigned long long start = timeStart.load();
    if (start == 0) {
        Logger::logFormatted<WARNING>("XStopwatch::stop - not started before");
        return;
    }
    const unsigned long long now = getMicroseconds();
    const unsigned long long interval = since(now, start);
    lastInterval.store(interval);
    timeStop.store(now);
    timeTotal.fetch_add(interval);
}

void XStopwatch::reset()
{
    timeFirst.store(0);
    timeStart.store(0);
    timeStop.store(0);
    timeTotal.store(0);
    lastInterval.store(0);
}

bool XStopwatch::isReset() const
{
    return timeFirst.load() == 0 && timeStart.load() == 0 && timeStop.load() == 0
        && timeTotal.load() == 0;
}

unsigned long long XStopwatch::delta_now_microSeconds() const
{
    const unsigned long long start = timeStart.load();
    if (start == 0) {
        Logger::logFormatted<WARNING>("XStopwatch::delta_now_microSeconds - not started");
        return 0;
    }
    return since(getMicroseconds(), start);
}

unsigned long long XStopwatch::delta_now_milliSeconds() const
{
    const unsigned long long start = timeStart.load();
    if (start == 0) {
        Logger::logFormatted<WARNING>("XStopwatch::delta_now_milliSeconds - not started");
        return 0;
    }
    // Both sides are cut to whole milliseconds before the subtraction, so the result can be up to
    // 1 ms too high: a start at 1999 us read at 2001 us gives 2 - 1 = 1.
    return since(getMilliseconds(), start / 1000);
}

unsigned long long XStopwatch::elapsed_time_microSeconds() const
{
    return lastOrZero();
}

unsigned long long XStopwatch::elapsed_time_milliSeconds() const
{
    if (!isStopped()) {
        Logger::logFormatted<WARNING>("XStopwatch::elapsed_time_milliSeconds - not stopped");
        return 0;
    }
    return lastInterval.load() / 1000;
}

unsigned long long XStopwatch::elapsed_time_microSeconds_total() const
{
    if (!isStopped()) {
        Logger::logFormatted<WARNING>("XStopwatch::elapsed_time_microSeconds_total - not stopped");
        return 0;
    }
    // Holds finished intervals only; the time of a running one is added by its stop().
    return timeTotal.load();
}

// Unlike the microsecond form, this gives 0 without a warning when the watch is not stopped.
unsigned long long XStopwatch::elapsed_time_milliSeconds_total() const
{
    return isStopped() ? timeTotal.load() / 1000 : 0;
}

QString XStopwatch::asStringDeltaSecond() const
{
    return formatMicrosecond_as_Sec(lastOrZero());
}

QString XStopwatch::toString(bool deltaOnly) const
{
    if (isReset())
        return QStringLiteral("XStopwatch-RESET");
    // Handled before the elapsed functions are reached, as those would log a warning and return 0
    // for a watch that still runs.
    if (isStarted() && !isStopped())
        return xprintF("XStopwatch-started, not stopped, delta now:$ ms",
                       format1000(static_cast<long long>(delta_now_milliSeconds())));
    const QString delta = format1000(static_cast<long long>(elapsed_time_milliSeconds()));
    if (deltaOnly)
        return xprintF("delta:$ ms", delta);
    return xprintF("elapsed:$ ms, total elapsed:$ ms", delta,
                   format1000(static_cast<long long>(elapsed_time_milliSeconds_total())));
}

QString XStopwatch::toStringMicroseconds(bool deltaOnly) const
{
    if (isReset())
        return QStringLiteral("XStopwatch-RESET");
    if (isStarted() && !isStopped())
        return xprintF("XStopwatch-started, not stopped, delta now:$ sec",
                       formatMicrosecond_as_Sec(delta_now_microSeconds()));
    const QString delta = formatMicrosecond_as_Sec(lastOrZero());
    if (deltaOnly)
        return xprintF("delta:$ sec", delta);
    return xprintF("elapsed:$ sec, total elapsed:$ sec", delta,
                   formatMicrosecond_as_Sec(elapsed_time_microSeconds_total()));
}

void XStopwatch::show(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, toString(false));
}

void XStopwatch::showMicroseconds(unsigned int indent, bool deltaOnly) const
{
    Logger::logFormatted<DEBUG>(indent, toStringMicroseconds(deltaOnly));
}

// The flag is captured by reference, so that a change made by another thread during the sleep is
// seen at the next check. The condition is negated because it says when to go on sleeping.
void xSleep_breakable(unsigned long long total, unsigned long long step, XAtomic<bool> &stop)
{
    detail::sleepWhile(total, step, [&stop] { return !stop.load(); });
}

void xSleep_breakable(unsigned long long total, XAtomic<bool> &stop)
{
    xSleep_breakable(total, 10, stop);
}

} // namespace orv
