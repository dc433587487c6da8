/*
 * Checks the state, waiting and progress reporting of orv::AbstractTask through a small subclass
 * that is handed a future instead of doing work. The tests move a task from initialized to started
 * to finished and read its flags and texts on the way. Progress fired from another thread has to
 * wait for the GUI thread's event loop, so that test needs an application object and pumps events
 * itself.
 */
#include "../thread/ThreadTestSupport.h"

#include <orv/AbstractTask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

namespace {

// Holds its own promise, so a test decides when the task's future becomes ready.
class Task : public orv::AbstractTask
{
public:
    // Takes over the future, starts the stopwatch and leaves the initialized state, which is what
    // finish() and isOK() build on in these tests.
    void start(std::future<void> f)
    {
        taskFuture = std::move(f);
        stopwatch.start();
        setTaskState(1);
    }
    std::promise<void> promise;
};

// The value is set before the promise dies, so the returned future stays ready. Without it the
// future would hold a broken_promise error.
std::future<void> readyFuture()
{
    std::promise<void> p;
    p.set_value();
    return p.get_future();
}

TEST(AbstractTask, StatesErrorsAndTexts)
{
    Task t;
    EXPECT_EQ(t.toString(), "TASK is initialized");
    EXPECT_TRUE(t.isInitialized());
    EXPECT_EQ(t.error(), 0u);
    // Codes 0 and 11 have no name and are printed with their number.
    EXPECT_EQ(t.errorAsString(), "UNKNOWN-TASK-ERROR:0");
    EXPECT_EQ(orv::AbstractTask::errorToString(4), "FILE_NOT_FOUND");
    EXPECT_EQ(orv::AbstractTask::errorToString(10), "CANCEL");
    EXPECT_EQ(orv::AbstractTask::errorToString(11), "UNKNOWN-TASK-ERROR:11");
    // Cancelling records an error but leaves the state alone: the task is still initialized.
    t.setCancel();
    EXPECT_TRUE(t.isCancelled());
    EXPECT_TRUE(t.isError());
    EXPECT_TRUE(t.isInitialized());

    Task done;
    done.start(readyFuture());
    done.finish();
    EXPECT_TRUE(done.isFinished());
    EXPECT_TRUE(done.isOK());
    done.setError(3);
    EXPECT_EQ(done.toString(), "TASK is ready:true, error code:3, error: 'MEMORY'");
    EXPECT_FALSE(done.isOK());
    // With -1 the error part disappears from the text again.
    done.setError(-1);
    EXPECT_EQ(done.toString(), "TASK is ready:true");
}

TEST(AbstractTask, WaitsAndTimeouts)
{
    Task t;
    // No future yet: nothing to wait on.
    EXPECT_FALSE(t.wait_for_milliseconds(0));
    t.setTaskState(2);
    EXPECT_EQ(t.toString(), "TASK is ready:false");
    EXPECT_TRUE(t.timeIsUP());

    Task running;
    // get_future may be called once per promise, so this task can be started this way a single
    // time.
    running.start(running.promise.get_future());
    // A wait of 0 merely polls: false while the promise is open, true once it is set.
    EXPECT_FALSE(running.wait_for_milliseconds(0));
    EXPECT_FALSE(running.isOK()); // not stopped yet
    running.promise.set_value();
    EXPECT_TRUE(running.wait_for_microseconds(0));

    Task never;
    never.finish(); // a stopwatch never started stays unstopped
    EXPECT_TRUE(never.isFinished());
    EXPECT_FALSE(never.isOK());
}

TEST(AbstractTask, ProgressReachesListenersInTheGuiThread)
{
    orvtest::KernelEventApp app;
    Task t;
    std::vector<unsigned> values;
    QStringList texts;
    t.listenerProgress += [&](unsigned v) {
        EXPECT_EQ(QThread::currentThread(), app.thread());
        values.push_back(v);
    };
    t.listenerProgressString += [&](QString s) {
        texts << s;
    };
    std::thread worker([&] {
        t.fireProgress(50);
        t.fireProgressString(QStringLiteral("half"));
    });
    // Joining first means that a listener wrongly called in the worker would already have filled
    // the list, and that the check does not race with it.
    worker.join();
    EXPECT_TRUE(values.empty()); // queued, not yet run
    QElapsedTimer waited;
    waited.start();
    // The loop ends when both listeners have run, or after ten seconds so that a lost event fails
    // the test instead of hanging it.
    while ((values.empty() || texts.isEmpty()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(values, std::vector<unsigned> {50});
    EXPECT_EQ(texts, QStringList {"half"});

    // In the GUI thread the listeners run at once; a disabled list calls nobody.
    t.listenerProgress.enable(false);
    t.fireProgress(60);
    EXPECT_EQ(values.size(), 1u);

    // A task gone before its queued progress runs is not reached.
    auto gone = std::make_unique<Task>();
    bool called = false;
    gone->listenerProgress += [&](unsigned) {
        called = true;
    };
    std::thread([&] { gone->fireProgress(1); }).join();
    // The order matters: the progress is queued, the task dies, and then the events are processed.
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
