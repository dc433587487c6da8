/*
 * Checks how work gets to the GUI thread and how the events that carry it are recognised and run.
 * A callable from another thread is queued as an event, and the test application's notify passes
 * events through filterOrvEvents, which runs them in the GUI thread. The first test needs a
 * process without an application, so the others create theirs as a local that is gone when the
 * test ends.
 */
#include <orv/GuiThread.h>
#include <orv/KernelEvents.h>

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

using orv::KernelEvents;
using orv::OrvKernelEvent;
using orv::XLambda_GUI_Event;

TEST(GuiThreadTest, WithoutApplicationEveryThreadIsTheGuiThread)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    bool gui = false;
    QThread *ranIn = nullptr;
    orvtest::runInThread([&] {
        gui = orv::qt::is_Gui_Thread();
        orv::qt::run_in_Gui_Thread([&] { ranIn = QThread::currentThread(); }, 0);
    });
    EXPECT_TRUE(gui);
    EXPECT_NE(ranIn, nullptr);
    // The worker's QThread object is already deleted here, so the pointer may be compared but not
    // followed.
    EXPECT_NE(ranIn, QThread::currentThread());
}

TEST(GuiThreadTest, OtherThreadsQueueTheGuiThreadRunsAtOnce)
{
    orvtest::KernelEventApp app;
    EXPECT_TRUE(orv::qt::is_Gui_Thread());

    // In the GUI thread with wait 0: done before the call returns.
    bool direct = false;
    orv::qt::run_in_Gui_Thread([&] { direct = true; }, 0);
    EXPECT_TRUE(direct);
    orv::qt::run_in_Gui_Thread(std::function<void()>(), 0); // empty: not called

    // From a worker: queued in order, run later in the GUI thread, the wait not applied.
    std::vector<int> order;
    std::vector<QThread *> threads;
    bool workerIsGui = true;
    orvtest::runInThread([&] {
        workerIsGui = orv::qt::is_Gui_Thread();
        // The middle call asks for 500 ms and still runs second, which shows that the wait is
        // dropped for calls from a worker. The index is captured by value because the loop is over
        // before the callables run.
        for (int i = 0; i < 3; ++i)
            orv::qt::run_in_Gui_Thread(
                [&, i] {
                    order.push_back(i);
                    threads.push_back(QThread::currentThread());
                },
                i == 1 ? 500u : 0u);
    });
    EXPECT_FALSE(workerIsGui);
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(orvtest::processEventsUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int> {0, 1, 2}));
    for (QThread *t : threads)
        EXPECT_EQ(t, app.thread());

    // In the GUI thread with a wait: later, from a timer.
    bool delayed = false;
    orv::qt::run_in_Gui_Thread([&] { delayed = true; }, 20);
    // Even in the GUI thread a wait above zero makes the call return first; the callable needs the
    // event loop to run.
    EXPECT_FALSE(delayed);
    EXPECT_TRUE(orvtest::processEventsUntil([&] { return delayed; }));
}

TEST(KernelEventsTest, TypesAreRecognised)
{
    XLambda_GUI_Event lambda([] {});
    OrvKernelEvent<std::string> data(std::string("x"), [](std::string &&) {});
    QEvent other(QEvent::Timer);
    QEvent foreign(static_cast<QEvent::Type>(9100));

    EXPECT_FALSE(KernelEvents::is_kernel_event(nullptr));
    EXPECT_FALSE(KernelEvents::is_event_lambda(nullptr));
    EXPECT_FALSE(KernelEvents::is_event_Orvane(nullptr));
    EXPECT_TRUE(KernelEvents::is_kernel_event(&lambda));
    EXPECT_TRUE(KernelEvents::is_event_lambda(&lambda));
    EXPECT_FALSE(KernelEvents::is_event_Orvane(&lambda));
    EXPECT_TRUE(KernelEvents::is_event_Orvane(&data));
    EXPECT_FALSE(KernelEvents::is_kernel_event(&other));
    // This check goes by the type number alone, so a plain QEvent with a fitting number passes it.
    EXPECT_TRUE(KernelEvents::is_kernel_event(&foreign));
    EXPECT_EQ(lambda.msWait, 0u);
}

TEST(KernelEventsTest, FilterRunsKernelEventsAndPassesTheRest)
{
    int calls = 0;
    XLambda_GUI_Event lambda([&] { ++calls; });
    QEvent other(QEvent::Timer);
    QEvent foreign(static_cast<QEvent::Type>(9100)); // right type, not a kernel event

    EXPECT_TRUE(KernelEvents::filterOrvEvents(nullptr, &lambda));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(KernelEvents::filterOrvEvents(nullptr, &other));
    // The filter must look beyond the type number: this event has no method to run, and the count
    // stays at 1. The result is true for handled, foreign and null events alike, so it does not
    // tell whether something ran.
    EXPECT_TRUE(KernelEvents::filterOrvEvents(nullptr, &foreign));
    EXPECT_TRUE(KernelEvents::filterOrvEvents(nullptr, nullptr));
    EXPECT_EQ(calls, 1);

    // Empty callables are logged and skipped.
    XLambda_GUI_Event empty {std::function<void()>()};
    // Calling an empty std::function would throw std::bad_function_call, so runMethod has to test
    // for it first.
    empty.runMethod();
    OrvKernelEvent<std::string> noConsumer(std::string("x"), nullptr);
    noConsumer.runMethod();
}

TEST(KernelEventsTest, DataMovesIntoItsConsumer)
{
    orvtest::KernelEventApp app;
    // A unique_ptr cannot be copied, so the event must move its data at each step; the address
    // kept in raw proves that the same object arrives.
    auto owned = std::make_unique<int>(42);
    int *raw = owned.get();
    std::unique_ptr<int> received;
    QThread *ranIn = nullptr;
    orvtest::runInThread([&] {
        KernelEvents::post(new OrvKernelEvent<std::unique_ptr<int>>(
            std::move(owned), [&](std::unique_ptr<int> &&p) {
                received = std::move(p);
                ranIn = QThread::currentThread();
            }));
    });
    ASSERT_TRUE(orvtest::processEventsUntil([&] { return received != nullptr; }));
    EXPECT_EQ(received.get(), raw);
    EXPECT_EQ(ranIn, app.thread());

    KernelEvents::setDebug(true);
    EXPECT_TRUE(KernelEvents::isDebug());
    // The debug setting is shared by the whole process, so it is switched off again for the tests
    // that follow.
    KernelEvents::setDebug(false);
}
