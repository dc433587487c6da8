/*
 * Drives worker threads that repeat a unit of work until it is taken away or the thread is
 * stopped. One kind runs a function, the other an XWorker object held by pointer. A worker counts
 * as working only when it has been started and has work; otherwise it sleeps, and setting work has
 * to wake it. stopThread asks for the end and can wait for a limited time, while the destructor
 * joins, so a missed wake-up appears as a hang.
 */
#include <orv/XWorker.h>

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

using orv::XFunctionWorker;
using orv::XThreadWorker;
using orv::XWorker;

namespace {

// Its unit can be held open: while block is set, work() stays in its loop and inside tells the
// test that the thread is there.
class CountingWorker : public XWorker
{
public:
    std::atomic<int> calls {0};
    std::atomic<bool> block {false};
    std::atomic<bool> inside {false};

    int work() override
    {
        // Counted before inside is raised, so a test that sees inside also sees this call in the
        // count.
        ++calls;
        inside = true;
        while (block)
            QThread::msleep(1);
        inside = false;
        QThread::yieldCurrentThread();
        return 0;
    }
};

} // namespace

TEST(XFunctionWorkerTest, SleepsWithoutWorkAndRunsWorkRepeatedly)
{
    std::atomic<int> calls {0}, second {0}; // outlive the worker that writes them
    XFunctionWorker w;
    EXPECT_FALSE(w.isWorking());
    // Started without work: the thread exists but sleeps, and isWorking() stays false until
    // setWorker.
    w.startThreadInitial();
    EXPECT_FALSE(w.isWorking()); // no work yet

    w.setWorker([&] {
        ++calls;
        QThread::yieldCurrentThread();
        return 0;
    });
    EXPECT_TRUE(w.isWorking());
    EXPECT_TRUE(bool(w.worker()));
    ASSERT_TRUE(orvtest::waitUntil([&] { return calls >= 3; }));

    // An empty function sends it back to sleep; new work wakes it again.
    w.setWorker(std::function<int()>());
    EXPECT_FALSE(w.isWorking());
    const int before = calls;
    w.setWorker([&] {
        ++second;
        return 0;
    });
    // Two calls show that the new work is repeated too and not run just once on waking.
    ASSERT_TRUE(orvtest::waitUntil([&] { return second >= 2; }));
    EXPECT_GE(calls.load(), before);

    w.stopThread();
    EXPECT_FALSE(w.isWorking());
}

// Work set while the wake-up word is already up must still wake the worker.
TEST(XFunctionWorkerTest, NoWakeUpIsLost)
{
    XFunctionWorker w;
    w.startThreadInitial();
    // Starts at -1 so that round 0 cannot pass before its work has run.
    std::atomic<int> seen {-1};
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        // Taking the work away and setting new work at once hits the thread at varying points on
        // its way to sleep. Each round waits for its own number, so the value left by the round
        // before cannot satisfy it.
        w.setWorker(std::function<int()>());
        w.setWorker([&seen, i] {
            seen = i;
            return 0;
        });
        ASSERT_TRUE(orvtest::waitUntil([&] { return seen.load() == i; }));
        w.setWorker(std::function<int()>());
    }
    w.stopThread();
}

TEST(XFunctionWorkerTest, StopEndsASleepingOrWorkingWorker)
{
    {
        XFunctionWorker sleeping;
        sleeping.startThreadInitial();
        sleeping.stopThread();
    } // the destructor joins: a stop that did not wake the thread would hang here
    {
        auto busy = std::make_unique<XFunctionWorker>();
        std::atomic<int> calls {0};
        busy->setWorker([&] { return ++calls; });
        busy->startThreadInitial();
        ASSERT_TRUE(orvtest::waitUntil([&] { return calls > 0; }));
        // Has to come before the end of the block: calls was declared after busy and would
        // otherwise be destroyed first, while the thread still increments it.
        busy.reset(); // stops and joins without a stopThread of its own
    }
    {
        // The destructor must also cope with a thread that was never started.
        XFunctionWorker never; // never started
    }
    SUCCEED();
}

TEST(XThreadWorkerTest, RunsItsWorkerUntilStopped)
{
    // Declared before w, which keeps only the pointer, so the worker outlives the thread that
    // calls it.
    CountingWorker worker;
    XThreadWorker w;
    EXPECT_FALSE(w.isWorking());
    w.startThreadInitial();
    EXPECT_FALSE(w.isWorking());
    w.setWorker(&worker);
    EXPECT_EQ(w.worker(), &worker);
    EXPECT_TRUE(w.isWorking());
    ASSERT_TRUE(orvtest::waitUntil([&] { return worker.calls >= 3; }));

    w.setWorker(nullptr);
    EXPECT_FALSE(w.isWorking());
    CountingWorker other;
    w.setWorker(&other);
    ASSERT_TRUE(orvtest::waitUntil([&] { return other.calls >= 1; }));

    w.stopThread(0);
    EXPECT_FALSE(w.isWorking());
}

TEST(XThreadWorkerTest, StopWaitsOnlyAsLongAsAsked)
{
    CountingWorker worker;
    // Set before the start so that the very first unit is caught inside work().
    worker.block = true;
    XThreadWorker w;
    w.setWorker(&worker);
    w.startThreadInitial();
    ASSERT_TRUE(orvtest::waitUntil([&] { return worker.inside.load(); }));
    w.stopThread(0); // never waits
    w.stopThread(20); // gives up while the work still runs
    // Both stops have returned, yet the unit is still running: stopping does not interrupt work in
    // progress.
    EXPECT_TRUE(worker.inside.load());
    worker.block = false;
    // The count can be read after block is released because the stop is already requested: the
    // unit in progress ends and no further one begins.
    const int calls = worker.calls;
    w.stopThread(600000); // ends after the current unit
    EXPECT_EQ(worker.calls.load(), calls);
}

TEST(XThreadWorkerTest, MovesObjectsIntoItsThread)
{
    CountingWorker worker;
    XThreadWorker w;
    QObject object;
    w.moveQObject_to_this(&object);
    // The object belongs to the worker's thread even before that thread is started.
    EXPECT_NE(object.thread(), QThread::currentThread());
    w.setWorker(&worker);
    w.startThreadInitial();
    ASSERT_TRUE(orvtest::waitUntil([&] { return worker.calls >= 1; }));
    w.stopThread(600000);
    object.moveToThread(nullptr);
}

TEST(XWorkerTest, DebugSwitchIsOffAtStart)
{
    EXPECT_FALSE(XWorker::atomicDebugFlag);
    // The flag is static and shared by all workers, so it is set back at the end for the tests
    // that follow. The inner block lets construction, copying, assignment and destruction all
    // happen while it is on.
    XWorker::atomicDebugFlag = true;
    {
        XWorker a;
        XWorker b(a);
        b = a;
    }
    XWorker::atomicDebugFlag = false;
}
