/*
 * Checks a stopwatch that measures intervals between start and stop and adds them up, then the
 * sleeps that a flag can end. The stopwatch is either reset, started or stopped, and the texts and
 * elapsed values depend on that state. Expected texts are built from the measured numbers with the
 * library's own formatting functions, because the real durations differ from run to run. The tests
 * wait for a clock tick between calls so that no interval they compare comes out as zero.
 */
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/XStopwatch.h>

#include "../thread/ThreadTestSupport.h"

#include <gtest/gtest.h>

using orv::XStopwatch;

namespace {

// Whole milliseconds, cut off and not rounded: 1999 us becomes 1.
QString ms(unsigned long long us)
{
    return orv::format1000(static_cast<long long>(us / 1000));
}

} // namespace

TEST(XStopwatchTest, NewStopwatchIsReset)
{
    XStopwatch w;
    EXPECT_TRUE(w.isReset());
    EXPECT_FALSE(w.isStarted());
    EXPECT_FALSE(w.isStopped());
    EXPECT_EQ(w.toString(false), QStringLiteral("XStopwatch-RESET"));
    EXPECT_EQ(w.toStringMicroseconds(true), QStringLiteral("XStopwatch-RESET"));
    EXPECT_EQ(w.delta_now_microSeconds(), 0u);
    EXPECT_EQ(w.delta_now_milliSeconds(), 0u);
    // Even with nothing measured the text keeps its full width, with seconds before the point and
    // milliseconds after it.
    EXPECT_EQ(w.asStringDeltaSecond(), QStringLiteral("0,000.000"));

    w.stop(); // not started: warns and changes nothing
    EXPECT_TRUE(w.isReset());
}

TEST(XStopwatchTest, TwoRunsAddUp)
{
    XStopwatch w;
    w.start();
    // Stays the start of the first run through later starts; only getTimeStart() moves on.
    const unsigned long long first = w.getTimeFirst();
    EXPECT_EQ(first, w.getTimeStart());
    orvtest::waitForClockTick();
    w.stop();
    const unsigned long long one = w.elapsed_time_microSeconds();
    EXPECT_GT(one, 0u);
    EXPECT_EQ(one, w.getTimeStop() - w.getTimeStart());

    // This pause lies between the runs, so it must not appear in the total.
    orvtest::waitForClockTick();
    w.start();
    orvtest::waitForClockTick();
    w.stop();
    const unsigned long long two = w.elapsed_time_microSeconds();
    EXPECT_EQ(w.getTimeFirst(), first);
    EXPECT_EQ(two, w.getTimeStop() - w.getTimeStart());
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), one + two);
    // The sum is divided, not the parts: runs of 600 and 700 us give 1300 / 1000 = 1 ms, while
    // each alone would give 0.
    EXPECT_EQ(w.elapsed_time_milliSeconds_total(), (one + two) / 1000);
    EXPECT_EQ(w.elapsed_time_milliSeconds(), two / 1000);

    // With true the text holds only the last interval, with false also the total.
    EXPECT_EQ(w.toString(true), QStringLiteral("delta:%1 ms").arg(ms(two)));
    EXPECT_EQ(w.toString(false),
              QStringLiteral("elapsed:%1 ms, total elapsed:%2 ms").arg(ms(two), ms(one + two)));
    EXPECT_EQ(
        w.toStringMicroseconds(false),
        QStringLiteral("elapsed:%1 sec, total elapsed:%2 sec")
            .arg(orv::formatMicrosecond_as_Sec(two), orv::formatMicrosecond_as_Sec(one + two)));

    w.reset();
    EXPECT_TRUE(w.isReset());
}

// After a new start the last completed interval still shows, never start minus an older stop.
TEST(XStopwatchTest, NewStartKeepsTheLastInterval)
{
    XStopwatch w;
    w.start();
    orvtest::waitForClockTick();
    w.stop();
    const unsigned long long one = w.elapsed_time_microSeconds();
    orvtest::waitForClockTick();
    w.start();
    // Makes sure that the case is really there: the new start is later than the old stop, so
    // subtracting them as unsigned numbers would wrap round to a huge value.
    ASSERT_GT(w.getTimeStart(), w.getTimeStop());
    EXPECT_EQ(w.elapsed_time_microSeconds(), one);
    EXPECT_EQ(w.elapsed_time_milliSeconds(), one / 1000);
    EXPECT_EQ(w.asStringDeltaSecond(), orv::formatMicrosecond_as_Sec(one));
    EXPECT_EQ(w.toStringMicroseconds(true),
              QStringLiteral("delta:%1 sec").arg(orv::formatMicrosecond_as_Sec(one)));
    EXPECT_EQ(w.toString(true), QStringLiteral("delta:%1 ms").arg(ms(one)));
}

TEST(XStopwatchTest, StartedNotStopped)
{
    XStopwatch w;
    w.start();
    // No interval has been completed yet, so the elapsed values and totals are 0 although the
    // watch is running.
    EXPECT_EQ(w.elapsed_time_milliSeconds(), 0u); // warns
    EXPECT_EQ(w.elapsed_time_microSeconds(), 0u); // silent
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), 0u);
    EXPECT_EQ(w.elapsed_time_milliSeconds_total(), 0u);
    // The time shown in the middle keeps growing, so only the beginning and the end of the text
    // can be compared.
    EXPECT_TRUE(w.toString(false).startsWith(
        QStringLiteral("XStopwatch-started, not stopped, delta now:")));
    EXPECT_TRUE(w.toString(false).endsWith(QStringLiteral(" ms")));
    EXPECT_TRUE(w.toStringMicroseconds(true).endsWith(QStringLiteral(" sec")));

    // Copies and assignments take over a watch in the middle of a run, with the same start and
    // still not stopped.
    XStopwatch copy(w);
    EXPECT_EQ(copy.getTimeStart(), w.getTimeStart());
    EXPECT_EQ(copy.getTimeFirst(), w.getTimeFirst());
    XStopwatch assigned;
    assigned = w;
    EXPECT_EQ(assigned.getTimeStart(), w.getTimeStart());
    EXPECT_FALSE(assigned.isStopped());
}

TEST(XStopwatchTest, BreakableSleepEndsOnTheFlag)
{
    orv::XAtomic<bool> stop {true};
    orv::xSleep_breakable(600000, stop); // raised already: no sleep at all
    orv::xSleep_breakable(600000, 5, stop);

    orv::XAtomic<bool> later {false};
    // Raises the flag from another thread during the sleep; if the sleep did not look at it, the
    // test would hang for the full time.
    auto raiser = orvtest::startDelayed([&] { later = true; });
    orv::xSleep_breakable(600000, later);
    // The raiser writes to later, so it must have ended before that variable goes out of scope.
    raiser->wait();
    orv::xSleep_breakable(0, later);
}
