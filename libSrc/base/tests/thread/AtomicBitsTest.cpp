/*
 * Drives a 32-bit flag word through reading, changing, copying and moving, and pins down who hears
 * of each change. A change can reach three receivers: the change listeners, the GUI-thread
 * listeners and one info callback. Which of them hear it depends on the method called, on its fire
 * argument and on the word's own emit switch. Several tests attach a recorder to a word and
 * compare its counts after an operation. The others cover a transaction that folds changes into
 * one report, a watcher that threads wait on, and delivery to the GUI thread through the event
 * queue.
 */
#include <orv/AtomicBits.h>
#include <orv/GuiThread.h>

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <functional>
#include <memory>
#include <vector>

using orv::AtomicBits;
using orv::AtomicBitsWatcher;
using orv::BitFlags;
using orv::TransactionAtomicBits;

namespace {

// Counts what one flag word reports.
struct Recorder
{
    int listeners = 0;
    int gui = 0;
    int callbacks = 0;
    // A pair holds the word before the change and the word after it, in that order.
    std::vector<std::pair<unsigned, unsigned>> callbackWords;
    std::vector<std::pair<unsigned, unsigned>> listenerWords;

    // The three lambdas capture this, so the recorder must stay at its address for as long as the
    // word can report.
    void attach(AtomicBits &bits)
    {
        bits.changeListeners.add([this](const BitFlags<unsigned> &o, const BitFlags<unsigned> &n) {
            ++listeners;
            listenerWords.emplace_back(o.flags(), n.flags());
        });
        bits.guiThreadListeners.add([this](AtomicBits &) { ++gui; });
        bits.setInfoCallBack([this](unsigned o, unsigned n) {
            ++callbacks;
            callbackWords.emplace_back(o, n);
        });
    }
};

} // namespace

TEST(AtomicBitsTest, ReadingTheWord)
{
    AtomicBits bits(0x00070002u);
    EXPECT_FALSE(bits.isFlag(0));
    // Comparison with a number asks for shared bits, not for equality. The word 0x00070002 has bit
    // 0x2 in common with 0x3, so == holds; it has nothing in common with 0x1 or with 0, so !=
    // holds for both.
    EXPECT_TRUE(bits != 0u);
    EXPECT_TRUE(bits == 0x3u);
    EXPECT_TRUE(bits != 0x1u);
    EXPECT_EQ(bits.lowPart(), 2);
    EXPECT_EQ(bits.highPart(), 7);
    EXPECT_FALSE(bits.isZeroFlags());
    EXPECT_TRUE(AtomicBits().isZeroFlags());
    EXPECT_FALSE(bits.isEmitChanges());

    AtomicBits small(0x00010003u);
    EXPECT_TRUE(small.toString().endsWith(QStringLiteral(", (low:3,high:1)")))
        << qPrintable(small.toString());
    // The text starts with the lowest bit: 3 has bits 0 and 1 set, which gives 1100 and not 0011.
    EXPECT_TRUE(small.toString().startsWith(QStringLiteral("( 1100_0000")))
        << qPrintable(small.toString());
}

TEST(AtomicBitsTest, ChangingTheWord)
{
    struct Row
    {
        const char *what;
        unsigned start;
        std::function<void(AtomicBits &)> op;
        unsigned expected;
    };
    // The two half setters differ: setLowPart(5) on 0x00070002 leaves 5, so the upper half is
    // lost, whereas setHighPart(1) on 0x00018000 adds to the upper half and gives 0x00028000. Bit
    // numbers count modulo 32, so 33 means bit 1 with the mask 0x2. toggleFlag treats its mask as
    // a whole: if one of the bits is set it clears them all, otherwise it sets them all.
    const std::vector<Row> rows = {
        {"toggle clears both when one is set", 0x1,
         [](AtomicBits &b) { EXPECT_FALSE(b.toggleFlag(0x3)); }, 0x0},
        {"toggle sets both when none is set", 0x4,
         [](AtomicBits &b) { EXPECT_TRUE(b.toggleFlag(0x3)); }, 0x7},
        {"bit numbers wrap at 32", 0x0,
         [](AtomicBits &b) { EXPECT_EQ(b.setBitNumber(33, true, false), 0x2u); }, 0x2},
        {"low part replaces the word", 0x00070002, [](AtomicBits &b) { b.setLowPart(5); }, 5},
        {"high part over a zero half", 32768, [](AtomicBits &b) { b.setHighPart(7); }, 0x00078000},
        {"high part adds to an old half", 0x00018000, [](AtomicBits &b) { b.setHighPart(1); },
         0x00028000},
        {"operators set and clear", 0x1,
         [](AtomicBits &b) {
             // The word goes from 0x1 to 0x7 here and to 0x6 on the next line, so neither operator
             // replaces it.
             b += 0x6;
             b -= 0x1;
         },
         0x6},
        {"delFlag clears", 0x3, [](AtomicBits &b) { EXPECT_FALSE(b.delFlag(0x2)); }, 0x1},
        {"assignFlags replaces", 0x3, [](AtomicBits &b) { b.assignFlags(0x10); }, 0x10},
        {"plain assignment replaces", 0x3, [](AtomicBits &b) { b = 0x20u; }, 0x20},
        {"reset", 0xFF, [](AtomicBits &b) { b.resetFlags(); }, 0x0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        AtomicBits bits(row.start);
        row.op(bits);
        EXPECT_EQ(bits.flags(), row.expected);
    }
}

// Which operation reports to whom. Without an application every thread is the GUI thread, so GUI
// listeners run at once.
TEST(AtomicBitsTest, WhatEachOperationReports)
{
    struct Row
    {
        const char *what;
        bool emitSwitch;
        unsigned start;
        std::function<void(AtomicBits &)> op;
        int listeners, gui, callbacks;
    };
    // setFlag, toggleFlag and resetFlags follow the switch and reach all three receivers.
    // set_flag, toggle_flag and reset_flags follow their fire argument and leave the callback out,
    // but set_flags with fire includes it even with the switch off. setBitNumber splits the two:
    // fire decides about both listener lists, the switch about the callback. With the
    // only-on-change argument, an unchanged word still reports to the change listeners but not to
    // the GUI list. assignFlags stays silent even with the switch on.
    const std::vector<Row> rows = {
        {"setFlag, switch off", false, 0, [](AtomicBits &b) { b.setFlag(1, true); }, 0, 0, 0},
        {"setFlag, switch on", true, 0, [](AtomicBits &b) { b.setFlag(1, true); }, 1, 1, 1},
        {"toggleFlag, switch on", true, 0, [](AtomicBits &b) { b.toggleFlag(1); }, 1, 1, 1},
        {"resetFlags, switch on", true, 1, [](AtomicBits &b) { b.resetFlags(); }, 1, 1, 1},
        {"set_flag fire", false, 0, [](AtomicBits &b) { b.set_flag(1, true, true); }, 1, 1, 0},
        {"set_flag no fire, switch on", true, 0, [](AtomicBits &b) { b.set_flag(1, true, false); },
         0, 0, 0},
        {"set_flag only on change, unchanged", false, 1,
         [](AtomicBits &b) { b.set_flag(1, true, true, true); }, 1, 0, 0},
        {"set_flag only on change, changed", false, 0,
         [](AtomicBits &b) { b.set_flag(1, true, true, true); }, 1, 1, 0},
        {"toggle_flag fire", true, 0, [](AtomicBits &b) { b.toggle_flag(1, true); }, 1, 1, 0},
        {"set_flags fire, switch off", false, 0, [](AtomicBits &b) { b.set_flags(5, true); }, 1, 1,
         1},
        {"set_flags no fire, switch on", true, 0, [](AtomicBits &b) { b.set_flags(5, false); }, 0,
         0, 0},
        {"reset_flags fire", true, 1, [](AtomicBits &b) { b.reset_flags(true); }, 1, 1, 0},
        {"setBitNumber fire, switch off", false, 0,
         [](AtomicBits &b) { b.setBitNumber(3, true, true); }, 1, 1, 0},
        {"setBitNumber no fire, switch on", true, 0,
         [](AtomicBits &b) { b.setBitNumber(3, true, false); }, 0, 0, 1},
        {"setLowPart, switch on", true, 0, [](AtomicBits &b) { b.setLowPart(3); }, 0, 0, 1},
        {"setHighPart, switch off", false, 0, [](AtomicBits &b) { b.setHighPart(3); }, 0, 0, 0},
        {"assignFlags, switch on", true, 0, [](AtomicBits &b) { b.assignFlags(3); }, 0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        AtomicBits bits(row.start);
        Recorder rec;
        rec.attach(bits);
        // Rows with the switch on and three zeros also prove that turning the switch on is not
        // itself reported.
        bits.setEmitChanges(row.emitSwitch);
        row.op(bits);
        EXPECT_EQ(rec.listeners, row.listeners);
        EXPECT_EQ(rec.gui, row.gui);
        EXPECT_EQ(rec.callbacks, row.callbacks);
    }
}

TEST(AtomicBitsTest, ReportsCarryOldAndNewWord)
{
    AtomicBits bits(0x1);
    Recorder rec;
    rec.attach(bits);
    bits.setEmitChanges(true);
    bits.setFlag(0x4, true);
    // A failure has to end the test here, because the next line reads element 0.
    ASSERT_EQ(rec.listenerWords.size(), 1u);
    EXPECT_EQ(rec.listenerWords[0], std::make_pair(0x1u, 0x5u));
    EXPECT_EQ(rec.callbackWords[0], std::make_pair(0x1u, 0x5u));

    // The callback hears of a bit number before the listeners do.
    std::vector<char> order;
    AtomicBits ordered;
    ordered.setEmitChanges(true);
    ordered.setInfoCallBack([&](unsigned, unsigned) { order.push_back('c'); });
    ordered.changeListeners.add(
        [&](const BitFlags<unsigned> &, const BitFlags<unsigned> &) { order.push_back('l'); });
    ordered.setBitNumber(2, true, true);
    // setFlag reports the other way round, listeners first and callback second, which gives the
    // second half of c, l, l, c.
    ordered.setFlag(1, true);
    EXPECT_EQ(order, (std::vector<char> {'c', 'l', 'l', 'c'}));
}

TEST(AtomicBitsTest, DisabledListsStaySilent)
{
    AtomicBits bits;
    Recorder rec;
    rec.attach(bits);
    bits.changeListeners.enable(false);
    bits.guiThreadListeners.enable(false);
    // The callback belongs to neither list, so disabling both still leaves it one report.
    bits.set_flags(3, true);
    EXPECT_EQ(rec.listeners, 0);
    EXPECT_EQ(rec.gui, 0);
    EXPECT_EQ(rec.callbacks, 1);
}

TEST(AtomicBitsTest, CopiesStartSilentMovesTakeTheListeners)
{
    AtomicBits source(0x5);
    Recorder rec;
    rec.attach(source);
    source.setEmitChanges(true);

    // Copy construction takes the word alone. The switch is off in the copy, and firing it leaves
    // the recorder at zero, so neither the listeners nor the callback came along.
    AtomicBits copy(source);
    EXPECT_EQ(copy.flags(), 0x5u);
    EXPECT_FALSE(copy.isEmitChanges());
    copy.set_flags(1, true);
    EXPECT_EQ(rec.listeners, 0);
    EXPECT_EQ(rec.callbacks, 0);

    AtomicBits assigned;
    // Assignment differs from copy construction in that it takes the emit switch too.
    assigned = source;
    EXPECT_EQ(assigned.flags(), 0x5u);
    EXPECT_TRUE(assigned.isEmitChanges());

    AtomicBits moved(std::move(source));
    EXPECT_EQ(moved.flags(), 0x5u);
    EXPECT_TRUE(moved.isEmitChanges());
    // Reading the source after the move is intended: a move must leave it with a zero word and the
    // switch off, still usable.
    EXPECT_EQ(source.flags(), 0u);
    EXPECT_FALSE(source.isEmitChanges());
    // This fires into an empty list but still reaches the callback, and it is the one callback
    // counted below.
    source.set_flags(2, true);
    EXPECT_EQ(rec.listeners, 0);
    moved.set_flags(2, true);
    EXPECT_EQ(rec.listeners, 1);
    EXPECT_EQ(rec.gui, 1);
    // The callback stayed with the source.
    EXPECT_EQ(rec.callbacks, 1);

    AtomicBits target(0x9);
    // The old word 0x9 is overwritten. The new one is 0x2 and not 0x7, because set_flags above
    // replaced 0x5 instead of adding to it.
    target = std::move(moved);
    EXPECT_EQ(target.flags(), 0x2u);
    EXPECT_EQ(moved.flags(), 0u);
    target.set_flags(3, true);
    EXPECT_EQ(rec.listeners, 2);
}

TEST(AtomicBitsTest, ListenerMayChangeItsOwnWord)
{
    AtomicBits bits;
    int calls = 0;
    bits.changeListeners.add([&](const BitFlags<unsigned> &, const BitFlags<unsigned> &n) {
        ++calls;
        // This test ends the recursion. The first call sees 0x1 and sets 0x2, the nested call sees
        // 0x3 and stops, hence two calls. The nested fire must not block on a lock its own thread
        // already holds.
        if (!n.isFlag(0x2))
            bits.set_flag(0x2, true, true); // fires the same list again, same thread
    });
    bits.set_flag(0x1, true, true);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bits.flags(), 0x3u);
}

TEST(TransactionAtomicBitsTest, OneReportAtTheEnd)
{
    AtomicBits bits(0x1);
    Recorder rec;
    rec.attach(bits);
    bits.setEmitChanges(true);
    // The transaction lives until the end of the if block. It turns the emit switch off on entry
    // and on leaving restores it and reports the net change.
    if (TransactionAtomicBits t {bits}) {
        bits.setFlag(0x2, true);
        bits.setFlag(0x4, true);
        bits.setFlag(0x1, false);
        EXPECT_FALSE(bits.isEmitChanges());
        EXPECT_EQ(rec.callbacks, 0);
    }
    EXPECT_TRUE(bits.isEmitChanges());
    EXPECT_EQ(rec.callbacks, 1);
    // The word went from 0x1 through 0x3 and 0x7 to 0x6, and the report names just the first and
    // the last. It goes to the callback and not to the listeners.
    EXPECT_EQ(rec.callbackWords[0], std::make_pair(0x1u, 0x6u));
    EXPECT_EQ(rec.listeners, 0);

    {
        TransactionAtomicBits t(bits);
        bits.setFlag(0x8, true);
        bits.setFlag(0x8, false);
    }
    EXPECT_EQ(rec.callbacks, 1); // no net change

    AtomicBits silent;
    Recorder quiet;
    quiet.attach(silent);
    {
        // The switch was off before the transaction began, so even a net change goes unreported.
        TransactionAtomicBits t(silent);
        silent.setFlag(0x8, true);
    }
    EXPECT_EQ(quiet.callbacks, 0);
}

TEST(AtomicBitsWatcherTest, WaitsReturnWhenDueOrStopped)
{
    AtomicBitsWatcher watcher(0x4);
    watcher.wait_until_bit_is_set(0x4); // already set: at once
    EXPECT_TRUE(watcher.is_running());

    auto stopper = orvtest::startDelayed([&] { watcher.stop(); });
    // Nobody sets bit 0x1, so it is stop() in the other thread that ends this wait.
    watcher.wait_until_bit_is_set(0x1);
    stopper->wait();
    EXPECT_FALSE(watcher.is_running());

    // A stopped watcher no longer holds anyone in wait_stateChange.
    watcher.wait_stateChange();
    // A reset makes the watcher wait again and also clears the word, which still held 0x4.
    watcher.reset();
    EXPECT_TRUE(watcher.is_running());
    EXPECT_EQ(watcher.get_flags(), 0u);
}

TEST(AtomicBitsWatcherTest, ChangesWakeTheWaiter)
{
    AtomicBitsWatcher watcher;
    auto changer = orvtest::startDelayed([&] { watcher.set_bit_number(3, true); });
    watcher.wait_stateChange();
    changer->wait();
    EXPECT_TRUE(watcher.is_flag(0x8));
    EXPECT_EQ(watcher.toString(), AtomicBits(0x8).toString());

    // set_flags replaces the word, so bit 0x8 from the first half of the test is gone in the final
    // check.
    auto setter = orvtest::startDelayed([&] { watcher.set_flags(0x1); });
    watcher.wait_until_bit_is_set(0x1);
    setter->wait();
    EXPECT_EQ(watcher.get_flags(), 0x1u);
}

// With an application, a change made in another thread reaches the GUI listeners later, in the
// GUI thread; a word destroyed before that leaves its queued call without effect.
TEST(AtomicBitsGuiTest, GuiListenersRunInTheGuiThread)
{
    // The application has to exist before the change is made; without one the worker itself would
    // count as the GUI thread and call the listener directly.
    orvtest::KernelEventApp app;
    AtomicBits bits;
    QThread *guiThread = nullptr;
    int calls = 0;
    bits.guiThreadListeners.add([&](AtomicBits &b) {
        ++calls;
        guiThread = QThread::currentThread();
        EXPECT_EQ(&b, &bits);
    });
    orvtest::runInThread([&] { bits.set_flags(1, true); });
    // The worker has already finished, so zero calls here means that the report is waiting in the
    // queue.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(orvtest::processEventsUntil([&] { return calls == 1; }));
    EXPECT_EQ(guiThread, app.thread());

    // In the GUI thread the listeners run before the change returns.
    bits.set_flags(2, true);
    EXPECT_EQ(calls, 2);
}

TEST(AtomicBitsGuiTest, QueuedCallOfADestroyedWordDoesNothing)
{
    orvtest::KernelEventApp app;
    int calls = 0;
    auto bits = std::make_unique<AtomicBits>();
    bits->guiThreadListeners.add([&](AtomicBits &) { ++calls; });
    orvtest::runInThread([&] { bits->set_flags(1, true); });
    // This is the reset of the unique_ptr: it destroys the word while its call is still queued.
    bits.reset();
    // The marker call is queued behind the word's call. Once it has run, the earlier one has been
    // handled too, so zero calls is a final result and not an early look.
    ASSERT_TRUE(orvtest::drainGuiQueue());
    EXPECT_EQ(calls, 0);
}
