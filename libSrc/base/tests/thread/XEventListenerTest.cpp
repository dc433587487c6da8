/*
 * Checks a list of callables that are added under rising ids and called in that order by fire,
 * together with the scoped mutex lock. The tests settle what happens when the list changes during
 * a fire: a listener may alter its own list from the firing thread, while another thread has to
 * wait until the walk is over. Disabling, moving and copying out the callables are covered as
 * well. Some tests use helper threads, since a lock can only be observed from a thread that does
 * not hold it.
 */
#include <orv/XEventListener.h>
#include <orv/XMutexLocker.h>

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>
#include <vector>

using orv::XEventListener;
using orv::XMutexLocker;

namespace {

using IntList = XEventListener<std::function<void(int)>>;

// Lock from another thread: tryLock there tells whether the mutex is held here.
bool heldElsewhere(QMutex &mutex)
{
    bool locked = false;
    orvtest::runInThread([&] {
        locked = !mutex.tryLock();
        // A successful tryLock has to be undone here, in the thread that took it, or the mutex
        // would stay locked after the check.
        if (!locked)
            mutex.unlock();
    });
    return locked;
}

} // namespace

TEST(XMutexLockerTest, HoldsForItsScopeAndIgnoresNull)
{
    QMutex mutex;
    {
        XMutexLocker lock(&mutex);
        EXPECT_TRUE(heldElsewhere(mutex));
    }
    EXPECT_FALSE(heldElsewhere(mutex));
    {
        // A null mutex is allowed and makes the locker do nothing.
        XMutexLocker none(nullptr);
        EXPECT_FALSE(heldElsewhere(mutex));
    }
}

TEST(XEventListenerTest, IdsRiseFromOneAndAreNeverReused)
{
    IntList list;
    EXPECT_EQ(list.add([](int) {}), 1u);
    EXPECT_EQ(
        list += [](int) {}, 2u);
    // Removal reports whether the id was found. The number 1 is then free but is not handed out
    // again, so the next listener gets 3.
    EXPECT_TRUE(list -= 1);
    EXPECT_EQ(list.add([](int) {}), 3u);

    // Unknown and already removed ids change nothing.
    EXPECT_FALSE(list -= 1);
    EXPECT_FALSE(list -= 99);
    EXPECT_EQ(list.size(), 2u);

    list.add([](int) {});
    list.add([](int) {});
    // Last id 5: set drops all and goes on counting.
    EXPECT_EQ(list.set([](int) {}), 6u);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(
        list = [](int) {}, 7u);
    EXPECT_EQ(list.size(), 1u);
}

TEST(XEventListenerTest, FiresInIdOrderOnlyWhileEnabled)
{
    IntList list;
    std::vector<int> calls;
    list.add([&](int v) { calls.push_back(10 + v); });
    list.add([&](int v) { calls.push_back(20 + v); });
    list.add([&](int v) { calls.push_back(30 + v); });

    list.enable(false);
    EXPECT_FALSE(list.isEnabled());
    // A fire while disabled is dropped and not kept for later: the check below finds only the
    // values from the second fire.
    list.fire(1);
    EXPECT_TRUE(calls.empty());

    list.enable(true);
    list.fire(2);
    EXPECT_EQ(calls, (std::vector<int> {12, 22, 32}));

    IntList empty;
    empty.fire(3); // nothing to call, nothing to break
}

TEST(XEventListenerTest, ReferencesReachTheListenersAsReferences)
{
    XEventListener<std::function<void(int &)>> list;
    list.add([](int &v) { v += 1; });
    list.add([](int &v) { v *= 10; });
    int value = 1;
    list.fire(value);
    // The first listener turns 1 into 2 and the second makes it 20. Passing copies would leave 1,
    // and the reverse order would give 11.
    EXPECT_EQ(value, 20);
}

TEST(XEventListenerTest, EmptyCallableIsSkipped)
{
    IntList list;
    int calls = 0;
    // The list accepts an empty callable, and fire has to step over it, since calling it would
    // throw.
    list.add(std::function<void(int)>());
    list.add([&](int) { ++calls; });
    list.fire(0);
    EXPECT_EQ(calls, 1);
}

TEST(XEventListenerTest, MovedListFiresTheListenersAndSourceNothing)
{
    IntList source;
    int calls = 0;
    source.add([&](int) { ++calls; });
    source.add([&](int) { ++calls; });

    IntList moved(std::move(source));
    EXPECT_TRUE(moved.isEnabled());
    moved.fire(0);
    source.fire(0);
    EXPECT_EQ(calls, 2);
    // The last id moved along.
    EXPECT_EQ(moved.add([](int) {}), 3u);
    // The source stays usable, but its counter starts again from one.
    EXPECT_EQ(source.add([](int) {}), 1u);
}

// Listeners that change their own list while it fires, in the firing thread.
TEST(XEventListenerTest, ListenersMayChangeTheirOwnListDuringFire)
{
    IntList list;
    std::vector<int> calls;
    // Both ids are captured by reference because they get their values only after the first lambda
    // has been created.
    unsigned int self = 0, later = 0;
    self = list.add([&](int) {
        calls.push_back(1);
        // The callable goes on using its captures after removing itself, so the list must keep it
        // alive until it returns.
        list -= self; // removes itself
        list -= later; // removes one not called yet
        list.add([&](int) { calls.push_back(4); });
    });
    list.add([&](int) { calls.push_back(2); });
    later = list.add([&](int) { calls.push_back(3); });

    list.fire(0);
    // The removed one is skipped; the added one waits for the next fire.
    EXPECT_EQ(calls, (std::vector<int> {1, 2}));
    calls.clear();
    list.fire(0);
    // Listener 1 removed itself and 3 was removed before its turn, which leaves 2 and the one
    // added during the first fire.
    EXPECT_EQ(calls, (std::vector<int> {2, 4}));
}

TEST(XEventListenerTest, AnotherThreadWaitsForTheWalk)
{
    IntList list;
    std::atomic<bool> inside {false}, release {false}, added {false};
    list.add([&](int) {
        inside = true;
        while (!release)
            QThread::msleep(1);
    });
    std::unique_ptr<QThread> firing(QThread::create([&] { list.fire(0); }));
    firing->start();
    // The second thread may start only once the listener is running, so that its add is sure to
    // meet a walk in progress.
    while (!inside)
        QThread::msleep(1);

    std::unique_ptr<QThread> adding(QThread::create([&] {
        list.add([](int) {});
        added = true;
    }));
    adding->start();
    QThread::msleep(20);
    EXPECT_FALSE(added.load());
    // The release must come before both waits, as the listener loops until it is set and the
    // adding thread is held up behind it.
    release = true;
    firing->wait();
    adding->wait();
    EXPECT_TRUE(added.load());
    EXPECT_EQ(list.size(), 2u);
}

TEST(XEventListenerTest, SnapshotCopiesInIdOrderAlsoWhenDisabled)
{
    IntList list;
    std::vector<int> seen;
    list += [&](int v) {
        seen.push_back(v);
    };
    const unsigned second = list += [&](int v) {
        seen.push_back(v * 10);
    };
    list += [&](int v) {
        seen.push_back(v * 100);
    };
    list -= second;
    list.enable(false);

    // The disabled state affects fire and not the snapshot, and the copies can be called without
    // the list.
    const std::vector<std::function<void(int)>> copies = list.snapshot();
    list += [&](int) {
        seen.push_back(-1);
    }; // later additions stay out of the copy
    for (const auto &f : copies)
        f(2);
    // The removed listener would have added 20 and the late one -1; their absence shows that the
    // copy holds the list as it was at the call.
    EXPECT_EQ(seen, (std::vector<int> {2, 200}));
}
