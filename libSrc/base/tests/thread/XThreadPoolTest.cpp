/*
 * Queues lightweight threads on a pool and checks what their listeners, their state word and the
 * pool itself report afterwards. A thread's listeners have to be attached, prepared and enabled
 * before it is queued. Without an application the reports run in the pool thread, so waiting for
 * the pool is enough; with one they go through the GUI thread's event queue, and a test must pump
 * events to see them. Threads on the test's stack are queued with false, so the pool does not
 * delete them.
 */
#include <orv/GuiThread.h>
#include <orv/XThreadPool.h>

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

using orv::BaseThread;
using orv::BaseThreadState;
using orv::XLightweightThread;
using orv::XThreadPool;

namespace {

class CountingThread : public XLightweightThread
{
public:
    // Atomic because the pool thread increments it while the test's thread owns and reads the
    // object.
    std::atomic<int> runs {0};

protected:
    void runCustom() override { ++runs; }
};

// Counts the reports of a lightweight thread and the threads they arrive in.
struct Reports
{
    std::atomic<int> started {0};
    std::atomic<int> finished {0};
    std::vector<char> order;
    std::vector<QThread *> threads;

    // The lambdas keep a pointer to this object, so it must still exist whenever the thread's
    // lists fire. The two vectors have no lock: they are read only in the GUI test, by the thread
    // that also fills them.
    void attach(XLightweightThread &t)
    {
        t.startedListeners.add([this] {
            ++started;
            order.push_back('s');
            threads.push_back(QThread::currentThread());
        });
        t.finishedListeners.add([this] {
            ++finished;
            order.push_back('f');
            threads.push_back(QThread::currentThread());
        });
    }
};

} // namespace

TEST(XLightweightThreadTest, ReportsStartAndEndOnlyWhenListening)
{
    // Both switches are needed for a report: with either one off the run still happens and the
    // flags still change, but both lists stay silent.
    struct Row
    {
        const char *what;
        bool prepare, enable;
        int expected;
    };
    const Row rows[] = {
        {"listening", true, true, 1},
        {"prepared, not enabled", true, false, 0},
        {"enabled, not prepared", false, true, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        CountingThread t;
        Reports reports;
        reports.attach(t);
        t.prepareListener(row.prepare);
        t.enableListener(row.enable);
        XThreadPool::start_global(&t, false);
        // The run must be over before the flags are compared and before t and reports leave scope
        // at the end of this round.
        XThreadPool::wait_for_all(-1);
        EXPECT_EQ(t.runs, 1);
        EXPECT_TRUE(t.isFinished());
        EXPECT_FALSE(t.isRunning());
        // Without an application the reports run at once in the pool thread.
        EXPECT_EQ(reports.started, row.expected);
        EXPECT_EQ(reports.finished, row.expected);
    }
}

TEST(XLightweightThreadTest, OneStateHandlerAtATime)
{
    XLightweightThread t;
    EXPECT_EQ(t.toString(), QStringLiteral("{INITIALIZED}"));
    // A handler from outside takes the list first. prepareListener(true) replaces what is there
    // instead of adding to it, so the size goes 1, 1, 1 and not 1, 2, 3; prepareListener(false)
    // then empties the list, this handler included.
    t.state.changeListeners.add(
        [](const orv::BitFlags<unsigned> &, const orv::BitFlags<unsigned> &) {});
    t.prepareListener(true);
    t.prepareListener(true);
    EXPECT_EQ(t.state.changeListeners.size(), 1u);
    t.prepareListener(false);
    EXPECT_EQ(t.state.changeListeners.size(), 0u);
    // Switching off twice must work on a list that is already empty.
    t.prepareListener(false);
    EXPECT_EQ(t.state.changeListeners.size(), 0u);
}

TEST(XLightweightThreadTest, EarlyStopIsOverriddenAndReuseRunsAgain)
{
    CountingThread t;
    t.setRunning(false); // before the pool picks it up: the run sets RUNNING again
    XThreadPool::start_global(&t, false);
    XThreadPool::wait_for_all(-1);
    EXPECT_EQ(t.runs, 1);

    // Clears FINISHED from the first run, so that the same object can be queued again, this time
    // on a pool of its own.
    t.reuse();
    EXPECT_FALSE(t.isFinished());
    EXPECT_FALSE(t.isRunning());
    XThreadPool pool;
    EXPECT_EQ(pool.start_lwThread(&t, false), &t);
    pool.waitForDone(-1);
    EXPECT_EQ(t.runs, 2);
    EXPECT_FALSE(t.autoDelete());
}

TEST(XLightweightThreadTest, MovesTakeTheListeners)
{
    CountingThread source;
    Reports reports;
    reports.attach(source);
    // Only the base part moves. The new object takes the listeners but not the state: its word is
    // 0, without even INITIALIZED.
    XLightweightThread moved(std::move(source));
    EXPECT_EQ(moved.state.flags(), 0u);
    EXPECT_TRUE(moved.autoDelete());
    moved.finishedListeners.fire();
    // The source's list is empty after the move, so this adds nothing and finished stays at 1
    // instead of 2.
    source.finishedListeners.fire();
    EXPECT_EQ(reports.finished, 1);

    XLightweightThread target;
    target = std::move(moved);
    // Assignment leaves the target's own state alone: moved carries 0, yet target keeps the
    // INITIALIZED it was built with.
    EXPECT_EQ(target.state.flags(), unsigned(XLightweightThread::INITIALIZED));
    target.startedListeners.fire();
    moved.startedListeners.fire();
    EXPECT_EQ(reports.started, 1);
}

TEST(XLightweightThreadGuiTest, ReportsArriveInTheGuiThreadInOrder)
{
    orvtest::KernelEventApp app;
    CountingThread t;
    Reports reports;
    reports.attach(t);
    t.prepareListener(true);
    t.enableListener(true);
    XThreadPool::start_global(&t, false);
    // The reports only arrive while this thread processes events; waiting for the pool alone would
    // leave them queued.
    ASSERT_TRUE(orvtest::processEventsUntil([&] { return reports.finished == 1; }));
    EXPECT_EQ(reports.order, (std::vector<char> {'s', 'f'}));
    for (QThread *th : reports.threads)
        EXPECT_EQ(th, app.thread());
}

TEST(XLightweightThreadGuiTest, ReportsOfADestroyedThreadAreDropped)
{
    orvtest::KernelEventApp app;
    // Declared outside the inner scope so that a report delivered too late would still have a
    // counter to raise and would be noticed.
    std::atomic<int> reports {0};
    {
        CountingThread t;
        t.startedListeners.add([&] { ++reports; });
        t.finishedListeners.add([&] { ++reports; });
        t.prepareListener(true);
        t.enableListener(true);
        XThreadPool::start_global(&t, false);
        // Waits for the run but processes no events, which leaves the reports in the queue when t
        // is destroyed.
        XThreadPool::wait_for_all(-1);
    } // destroyed while its reports are still queued
    // Delivers whatever is still queued, so the zero below means dropped and not merely late.
    ASSERT_TRUE(orvtest::drainGuiQueue());
    EXPECT_EQ(reports, 0);
}

TEST(XThreadPoolTest, FunctionsRunOnPools)
{
    std::atomic<int> calls {0};
    {
        XThreadPool pool;
        pool.setMaxThreadCount(2);
        for (int i = 0; i < 10; ++i)
            EXPECT_NE(pool.start([&] { ++calls; }), nullptr);
    } // the pool waits for its work
    EXPECT_EQ(calls, 10);

    for (int i = 0; i < 10; ++i)
        XThreadPool::start_function_global([&] { ++calls; });
    // Called through BaseThread, yet it covers the functions started through XThreadPool: without
    // the wait, calls could still be below 20.
    BaseThread::wait_for_all(-1);
    EXPECT_EQ(calls, 20);

    // A pool that deletes its lightweight thread after the run.
    auto *owned = new CountingThread();
    XThreadPool::start_global(owned, true);
    XThreadPool::wait_for_all(-1);
}

TEST(BaseThreadStateTest, BitsAndTheirText)
{
    struct Row
    {
        unsigned word;
        const char *text;
    };
    // 36 is 4 + 32 and holds two named bits; 2 | 8 | 16 is 26 and holds the other three. Bits 1
    // and 64 have no name and add no text.
    const Row rows[] = {
        {0, ""},
        {36, "RUNNING | FINISHED"},
        {2 | 8 | 16, "INITIALIZED | ERROR | CANCELLED"},
        {1 | 64, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(BaseThreadState::bit_flags_as_string(orv::AtomicBits(row.word)),
                  QString::fromLatin1(row.text));
    }

    BaseThreadState s;
    s.set_initialized(true);
    s.set_running(true);
    s.set_cancelled(true);
    s.set_error(true);
    s.set_finished(true);
    // All five named bits together: 36 + 26 = 62.
    EXPECT_EQ(s.flags(), 62u);
    EXPECT_TRUE(s.is_initialized() && s.is_running() && s.is_cancelled() && s.is_error()
                && s.is_finished());
    s.set_error(false);
    EXPECT_FALSE(s.is_error());
    // The text has a fixed order, not the order of setting: CANCELLED was set before FINISHED but
    // is written after it.
    EXPECT_EQ(s.toString(), QStringLiteral("INITIALIZED | RUNNING | FINISHED | CANCELLED"));
    s.reset_flags();
    EXPECT_EQ(s.flags(), 0u);

    BaseThread b;
    b.sleep_breakable(600000); // not running: at once
    b.set_running(true);
    // Clears RUNNING from another thread while this one sleeps. Nothing is compared afterwards:
    // the early return of the long sleep is the check.
    auto stopper = orvtest::startDelayed([&] { b.set_running(false); });
    b.sleep_breakable(600000);
    stopper->wait();
}
