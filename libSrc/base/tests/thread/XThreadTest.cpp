/*
 * Takes a joinable thread object through start, stop, join and restart and checks its flags after
 * each step. The run loops for as long as RUNNING is set, so a stop that gets lost shows up as a
 * join that hangs. stopJoin clears RUNNING and waits for the end, after which FINISHED and JOINED
 * are set; a new start clears JOINED but leaves FINISHED. Several tests aim at the short windows
 * between a start and a stop made from different threads.
 */
#include <orv/XThread.h>
#include <orv/XWorker.h>

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>

using orv::AbstractThread;
using orv::XThread;

namespace {

// Runs until stopped; records what it saw.
class LoopThread : public XThread
{
public:
    // Joins here and not only in the base class: by the time a base destructor runs, the members
    // that run() and afterRun() write are gone.
    ~LoopThread() override { stopJoin(); }

    std::atomic<int> runs {0};
    std::atomic<int> afterRuns {0};
    std::atomic<bool> finishedSeenInRun {false};
    std::atomic<bool> finishedBeforeAfterRun {false};
    std::atomic<unsigned> runThreadId {0};

protected:
    void run() override
    {
        ++runs;
        runThreadId = orv::getCurrentThreadID();
        // True only on a restarted thread, where FINISHED is left over from the earlier run while
        // RUNNING is set again.
        finishedSeenInRun = isFinished() && isRunning();
        while (isRunning())
            QThread::msleep(1);
    }

public:
    void afterRun() override
    {
        // Records that the flags have already switched from RUNNING to FINISHED when this hook is
        // called.
        finishedBeforeAfterRun = isFinished() && !isRunning();
        ++afterRuns;
    }
};

} // namespace

TEST(XThreadTest, NewThreadTexts)
{
    XThread t;
    // The qualified call bypasses the override in XThread, which prints the thread id instead of
    // the flags.
    EXPECT_EQ(t.AbstractThread::toString(), QStringLiteral("{INITIALIZED}"));
    EXPECT_EQ(t.toString(), QStringLiteral("XTHREAD [0]"));
    EXPECT_EQ(AbstractThread().toString(), QStringLiteral("{}"));

    AbstractThread all;
    // 0xF sets the four lowest bits, and each of them has a name in the text.
    all.state.set_flags(0xF, false);
    EXPECT_EQ(all.toString(), QStringLiteral("{INITIALIZED | RUNNING | FINISHED | JOINED}"));
}

TEST(XThreadTest, StopWithoutStartChangesNothing)
{
    XThread t;
    t.stop();
    t.join();
    t.stopJoin();
    // No run took place, so neither FINISHED nor JOINED may appear.
    EXPECT_EQ(t.state.flags(), unsigned(AbstractThread::INITIALIZED));
}

TEST(XThreadTest, StartRunsOnceStopJoinEndsIt)
{
    LoopThread t;
    t.start();
    // A start during a run is ignored; runs is still 1 after the join below.
    t.start();
    ASSERT_TRUE(orvtest::waitUntil([&] { return t.runs == 1; }));
    EXPECT_TRUE(t.isRunning());
    t.join(); // still running: returns without waiting
    EXPECT_FALSE(t.isJoined());

    t.stopJoin();
    EXPECT_EQ(t.runs, 1);
    EXPECT_EQ(t.afterRuns, 1);
    EXPECT_TRUE(t.finishedBeforeAfterRun);
    EXPECT_FALSE(t.isRunning());
    EXPECT_TRUE(t.isFinished());
    EXPECT_TRUE(t.isJoined());
    EXPECT_NE(t.threadID(), 0u);
    EXPECT_EQ(t.threadID(), t.runThreadId.load());
    EXPECT_NE(t.threadID(), orv::getCurrentThreadID());
    EXPECT_EQ(t.toString(), QStringLiteral("XTHREAD [%1]").arg(t.threadID()));
}

TEST(XThreadTest, StopRightAfterStartIsNotLost)
{
    // Repeated because the stop has to fall between start() and the first look at RUNNING. If the
    // new thread set the flag again after the stop, run() would loop forever and the join would
    // not return.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        LoopThread t;
        t.start();
        t.stopJoin(); // must not wait for a run that never sees the stop
        EXPECT_TRUE(t.isJoined());

        LoopThread u;
        u.start();
        u.stop();
        u.join();
        EXPECT_TRUE(u.isJoined());
    }
}

TEST(XThreadTest, RestartAfterJoinKeepsFinished)
{
    LoopThread t;
    t.start();
    t.stopJoin();
    t.start();
    ASSERT_TRUE(orvtest::waitUntil([&] { return t.runs == 2; }));
    EXPECT_TRUE(t.finishedSeenInRun);
    EXPECT_FALSE(t.isJoined());
    t.stopJoin();
    EXPECT_EQ(t.afterRuns, 2);
    EXPECT_TRUE(t.isJoined());
}

TEST(XThreadTest, StartRacingAJoinLeavesNoRunUnjoined)
{
    // One thread keeps starting while another keeps ending the runs. A join that marked the
    // thread JOINED after a new run had begun would make every later stopJoin skip that run: it
    // would never be joined, and no start would run anything again.
    LoopThread t;
    std::atomic<bool> done {false};
    std::unique_ptr<QThread> starter(QThread::create([&] {
        while (!done)
            t.start();
    }));
    starter->start();
    // Ends at 300 runs or when waitUntil gives up. The result is checked only after the starter
    // has ended, because a failed ASSERT returns at once and would destroy t while the starter
    // still uses it.
    const bool manyRuns = orvtest::waitUntil([&] {
        t.stopJoin();
        return t.runs >= 300;
    });
    done = true;
    starter->wait();
    ASSERT_TRUE(manyRuns);
    // The starter's last start may have left a run going, so one more stopJoin is needed before
    // the final flags are read.
    t.stopJoin();
    EXPECT_TRUE(t.isJoined());
    EXPECT_FALSE(t.isRunning());
}

TEST(XThreadTest, DestructorStopsAndJoinsTheDefaultRun)
{
    auto t = std::make_unique<XThread>();
    t->start();
    // The id is 0 until the thread runs, so this makes sure that the destructor meets a live
    // thread.
    ASSERT_TRUE(orvtest::waitUntil([&] { return t->threadID() != 0; }));
    t.reset(); // a running QThread destroyed would abort the process
    SUCCEED();
}

TEST(XThreadTest, StopJoinEndsTheDefaultRun)
{
    XThread t;
    t.start();
    t.stopJoin();
    EXPECT_TRUE(t.isFinished());
    EXPECT_TRUE(t.isJoined());
}

TEST(XThreadTest, BreakSleepEndsWhenRunningIsCleared)
{
    AbstractThread s;
    s.break_sleep(600000); // RUNNING not set: at once

    s.setRunning(true);
    // With RUNNING left set, a short sleep ends by its own time.
    s.break_sleep(1);
    auto stopper = orvtest::startDelayed([&] { s.setRunning(false); });
    s.break_sleep(600000);
    stopper->wait();
    EXPECT_FALSE(s.isRunning());
}

TEST(XFunctionRunnerTest, RunsItsFunction)
{
    int calls = 0;
    orv::XFunctionRunner r([&] { ++calls; });
    EXPECT_TRUE(r.autoDelete());
    r.run();
    orv::XFunctionRunner copy(r);
    copy.run();
    EXPECT_EQ(calls, 2);
    // Calling an empty std::function throws, so run() must skip it.
    orv::XFunctionRunner empty {std::function<void()>()};
    empty.run();
}
