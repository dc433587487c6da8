/*
 * Checks calendar stamps, the scheduler that calls an action whenever its unit changes, and two
 * timers. A stamp is cut off at the chosen unit, so it stays equal within that unit and differs in
 * the next. The scheduler calls its action from its own thread, which is why the recording action
 * locks its data; the timers call their listeners from the event loop, so those tests need an
 * application and must process events.
 */
#include <orv/XScheduler.h>
#include <orv/XTimer.h>

#include "../thread/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <vector>

using orv::SCHEDULE;
using orv::XCalendarUTC;
using orv::XScheduler;

namespace {

// Takes the month as 1 to 12, the same number that month() and the stamps give back.
XCalendarUTC calendar(int y, int mo, int d, int h, int mi, int s)
{
    XCalendarUTC c;
    c.setYear(y);
    c.setMonth(mo);
    c.setDay(d);
    c.setHour(h);
    c.setMinute(mi);
    c.setSeconds(s);
    return c;
}

class RecordingAction : public orv::XSchedulerAction
{
public:
    // Called in the scheduler's thread. The counter goes up last, so a test that sees calls >= 2
    // finds two entries in both vectors.
    void schedule(SCHEDULE unit, const XCalendarUTC &now) override
    {
        QMutexLocker lock(&mutex);
        units.push_back(unit);
        seconds.push_back(now.sec());
        ++calls;
    }

    QMutex mutex;
    std::vector<SCHEDULE> units;
    std::vector<int> seconds;
    // Atomic so that a waiting test can poll it without taking the mutex.
    std::atomic<int> calls {0};
};

} // namespace

TEST(XCalendarUTCTest, StampsPerUnit)
{
    const XCalendarUTC c = calendar(2022, 11, 20, 14, 3, 7);
    struct Row
    {
        SCHEDULE unit;
        const char *stamp;
    };
    // Each unit adds its own field to the text of the unit before, padded to two digits, so minute
    // 3 becomes 03. The number 9 is no unit and gives an empty text.
    const Row rows[] = {
        {orv::SCHEDULE_YEAR, "2022"},
        {orv::SCHEDULE_MONTH, "2022_11"},
        {orv::SCHEDULE_DAY, "2022_11_20"},
        {orv::SCHEDULE_HOUR, "2022_11_20___14"},
        {orv::SCHEDULE_MINUTE, "2022_11_20___14_03"},
        {orv::SCHEDULE_SECOND, "2022_11_20___14_03_07"},
        {static_cast<SCHEDULE>(9), ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.unit);
        EXPECT_EQ(c.asString(row.unit), QString::fromLatin1(row.stamp));
    }
    // SCHEDULE_NONE gives an empty text as well but also prints a line, which is captured here and
    // compared.
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.asString(orv::SCHEDULE_NONE), QString());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "XScheduler::run - wrong place here !\n");

    const XCalendarUTC early = calendar(2022, 1, 5, 9, 3, 7);
    EXPECT_EQ(early.asString(orv::SCHEDULE_DAY), QStringLiteral("2022_01_05"));
    // Unlike the stamps, this text has no padding.
    EXPECT_EQ(early.toString(), QStringLiteral("2022/1/5, 9:3,7"));
    // In a fresh calendar the year reads 1900 and the month 1, while the day is 0, which is not a
    // real date.
    EXPECT_EQ(XCalendarUTC().toString(), QStringLiteral("1900/1/0, 0:0,0"));
}

TEST(XCalendarUTCTest, CopiesOwnTheirFields)
{
    XCalendarUTC a = calendar(2022, 1, 5, 9, 3, 7);
    XCalendarUTC b(a);
    // Changing a copy must not reach the original, whether the copy came from the constructor or,
    // as with c, from assignment.
    b.setYear(1999);
    XCalendarUTC c;
    c = a;
    c.setMonth(12);
    EXPECT_EQ(a.year(), 2022);
    EXPECT_EQ(a.month(), 1);
    EXPECT_EQ(b.year(), 1999);
    EXPECT_EQ(c.month(), 12);

    XCalendarUTC now;
    now.fromNow();
    EXPECT_GE(now.year(), 2024);
    EXPECT_GE(now.month(), 1);
    EXPECT_LE(now.month(), 12);
}

TEST(XSchedulerTest, UnitsFromText)
{
    struct Row
    {
        const char *text;
        SCHEDULE unit;
    };
    // The words must match exactly: a capital letter or an empty text gives SCHEDULE_NONE.
    const Row rows[] = {
        {"year", orv::SCHEDULE_YEAR},     {"month", orv::SCHEDULE_MONTH},
        {"day", orv::SCHEDULE_DAY},       {"hour", orv::SCHEDULE_HOUR},
        {"minute", orv::SCHEDULE_MINUTE}, {"second", orv::SCHEDULE_SECOND},
        {"Minute", orv::SCHEDULE_NONE},   {"", orv::SCHEDULE_NONE},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(XScheduler::fromString(QString::fromLatin1(row.text)), row.unit);
    }
}

TEST(XSchedulerTest, FiresAtEachNewSecond)
{
    // Declared before the scheduler, which gets only a pointer, so it is still there when the
    // scheduler's destructor runs.
    RecordingAction action;
    XScheduler scheduler;
    EXPECT_EQ(scheduler.getUnit(), orv::SCHEDULE_SECOND);
    scheduler.setSchedAction(&action);
    scheduler.start();
    ASSERT_TRUE(orvtest::waitUntil([&] { return action.calls >= 2; }));
    // Ends the calls before the vectors are read.
    scheduler.stopJoin();
    EXPECT_TRUE(scheduler.isJoined());
    QMutexLocker lock(&action.mutex);
    EXPECT_EQ(action.units[0], orv::SCHEDULE_SECOND);
    // Each call is a new second.
    EXPECT_NE(action.seconds[0], action.seconds[1]);
}

TEST(XSchedulerTest, EndsWithoutActionOrUnit)
{
    XScheduler withoutAction;
    withoutAction.start();
    XScheduler noUnit;
    noUnit.setUnit(orv::SCHEDULE_NONE);
    noUnit.start();
    // Gives both threads time to meet the missing action or unit before the destructors stop them.
    QThread::msleep(50);
    // The destructors stop and join.
}

TEST(XTimerTest, TimeoutsCallTheListInOrder)
{
    orvtest::KernelEventApp app;
    orv::XTimer timer;
    std::vector<int> calls;
    timer.listener += [&] {
        calls.push_back(1);
    };
    timer.listener += [&] {
        calls.push_back(2);
    };
    timer.setInterval(1);
    timer.start();
    // Four entries are two timeouts with two listeners each, recorded as 1, 2, 1, 2.
    ASSERT_TRUE(orvtest::processEventsUntil([&] { return calls.size() >= 4; }));
    timer.stop();
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 2);
    EXPECT_EQ(calls[2], 1);
}

TEST(XTimerTest, OneShotCallsOnceAfterItsOwnerStartsIt)
{
    orvtest::KernelEventApp app;
    int calls = 0;
    orv::XTimerOneTimeShot shot(1, [&] { ++calls; });
    EXPECT_TRUE(shot.timer.isSingleShot());
    EXPECT_EQ(shot.timer.interval(), 1);
    // The constructor sets the interval and the single-shot mode but does not start the timer;
    // that is left to the owner.
    EXPECT_FALSE(shot.timer.isActive());
    shot.timer.start();
    ASSERT_TRUE(orvtest::processEventsUntil([&] { return calls == 1; }));
    EXPECT_FALSE(shot.timer.isActive());
    // One more pass through the events gives an unwanted second call the chance to show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}
