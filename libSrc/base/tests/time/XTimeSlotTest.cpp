/*
 * Exercises the time-slot registry: slots are started from an XTimeStats, stopped through
 * XTimeSlot handles, then read back as sorted copies or as text lines. Several cases build their
 * own small XTimeStats, while others use the static functions, which share the registry behind
 * getInstance(). The shared cases expect exact slot counts, so that registry must be empty when
 * they begin. A handle stops a slot that is still running when it is destroyed, so scopes and raw
 * pointers to the slot are used to look at its state afterwards.
 */
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/StringTools.h>
#include <orv/XThreadPool.h>
#include <orv/XTimeSlot.h>

#include "../thread/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using orv::XTimeSlot;
using orv::XTimeSlot_Impl;
using orv::XTimeStats;
using Slot = XTimeSlot_Impl::SLOT;
using Sort = XTimeStats::SORT;

// Known types come in two forms: one filled with leading underscores to eight characters, so that
// columns line up, and one bare. Type 11 has no name, so both functions fall back to a text that
// carries the number, and the padded form then exceeds eight characters.
TEST(XTimeSlotTest, TypeAndSortNames)
{
    struct Row
    {
        unsigned type;
        const char *padded, *plain;
    };
    const Row rows[] = {
        {0, "STANDARD", "STANDARD"}, {1, "____READ", "READ"},
        {6, "_CONVERT", "CONVERT"},  {7, "_____GUI", "GUI"},
        {10, "___SLEEP", "SLEEP"},   {11, "UNKNOWN-SLOT:11", "SLOT:11 ?"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(XTimeSlot_Impl::slotTypeToString(row.type), QLatin1String(row.padded));
        EXPECT_EQ(XTimeSlot_Impl::slot_type_to_string(row.type), QLatin1String(row.plain));
    }
    EXPECT_EQ(XTimeStats::sortTypeToString(Sort::DELTA_TIME), QStringLiteral("DELTA_TIME"));
    // The cast makes a value without a name of its own, to reach the fallback text.
    EXPECT_EQ(XTimeStats::sortTypeToString(static_cast<Sort::SORT_TYPE>(7)),
              QStringLiteral("SORT-UNKNOWN:7"));
}

TEST(XTimeSlotTest, SwitchedOffGivesTheDummy)
{
    // This flag is shared by the whole process, so it is set back at the end; otherwise later
    // static starts would get the dummy too.
    XTimeStats::atomicFlagEnabled = false;
    XTimeSlot a = XTimeStats::start_slot(QStringLiteral("x"));
    XTimeSlot b = XTimeStats::start_slot(QStringLiteral("y"));
    EXPECT_EQ(a->messageBegin(), QStringLiteral("DUMMY-LOOP"));
    // Both starts hand out one and the same dummy object, and the registry does not count it.
    EXPECT_EQ(a.operator->(), b.operator->());
    EXPECT_FALSE(XTimeStats::getInstance().hasTimeSlots());
    EXPECT_EQ(XTimeStats::getInstance().toString(), QStringLiteral("0 timeSlots"));
    XTimeStats::atomicFlagEnabled = true;
}

TEST(XTimeSlotTest, FullRegistryAndClear)
{
    // With room for two slots, the third start still returns a usable handle, but it leads to the
    // dummy. Callers therefore need no check for a full registry.
    XTimeStats stats(2);
    XTimeSlot a = stats.startSlot(QStringLiteral("a"));
    XTimeSlot b = stats.startSlot(QStringLiteral("b"));
    XTimeSlot c = stats.startSlot(QStringLiteral("c")); // warns with 2
    EXPECT_EQ(c->messageBegin(), QStringLiteral("DUMMY-LOOP"));
    EXPECT_EQ(a->getSlotNumber(), 0u);
    EXPECT_EQ(b->getSlotNumber(), 1u);
    EXPECT_EQ(stats.toString(), QStringLiteral("2 timeSlots"));

    // Clearing frees the places and restarts the numbering, so the next slot is number 0 again.
    stats.clear();
    EXPECT_FALSE(stats.hasTimeSlots());
    XTimeSlot d = stats.startSlot(QStringLiteral("d"));
    EXPECT_EQ(d->getSlotNumber(), 0u);
    EXPECT_EQ(d->messageBegin(), QStringLiteral("d"));

    // Slot d was registered until here, yet e gets the only place: d no longer counts against the
    // new maximum of 1. The next start, f, finds the registry full.
    stats.setMaxSlots(1);
    XTimeSlot e = stats.startSlot(QStringLiteral("e"));
    XTimeSlot f = stats.startSlot(QStringLiteral("f"));
    EXPECT_EQ(e->messageBegin(), QStringLiteral("e"));
    EXPECT_EQ(f->messageBegin(), QStringLiteral("DUMMY-LOOP"));
}

// Handles kept across clear() point into storage that lives on; they leave later slots alone.
TEST(XTimeSlotTest, HandlesOutliveAClear)
{
    XTimeStats stats(4);
    // The handle sits in a unique_ptr so that its destruction can be placed exactly, after the
    // clear and after the next start.
    auto old = std::make_unique<XTimeSlot>(stats.startSlot(QStringLiteral("old")));
    stats.clear();
    XTimeSlot fresh = stats.startSlot(QStringLiteral("fresh")); // same storage, new use
    EXPECT_EQ(fresh->messageBegin(), QStringLiteral("fresh"));
    // The two handles must lead to different objects, or dropping the old one would stop the new
    // measurement.
    EXPECT_NE((*old).operator->(), fresh.operator->());
    old.reset(); // must not stop the fresh slot
    EXPECT_TRUE(fresh->isStartedButNotStopped());
    fresh->stop();
    EXPECT_TRUE(fresh->isValid());
}

TEST(XTimeSlotTest, StopsOnceKeepsTheFirstStop)
{
    XTimeStats stats(8);
    XTimeSlot s = stats.startSlot(QStringLiteral("s"));
    // Without a clock tick between start and stop, both times could be equal and the delta would
    // be 0.
    orvtest::waitForClockTick();
    s->stop();
    const unsigned long long stopTime = s->getStopwatch().getTimeStop();
    // The second wait makes the clock differ from the first stop, so an overwritten stop time
    // would show in the comparison.
    orvtest::waitForClockTick();
    s->stop(); // logs "already stopped"
    EXPECT_EQ(s->getStopwatch().getTimeStop(), stopTime);
    EXPECT_TRUE(s->isValid());
    EXPECT_GT(s->delta(), 0u);

    // The slot belongs to stats and not to the handle, so this pointer can still be read after the
    // handle's scope has ended.
    XTimeSlot_Impl *ended = nullptr;
    {
        XTimeSlot t = stats.startSlot(QStringLiteral("t"));
        ended = t.operator->();
        // Setting the end message also stops the slot, which is why it is valid without a call to
        // stop().
        t->setMessageEnd(QStringLiteral("done"));
        EXPECT_TRUE(t->isValid());
    }
    // The handle found it stopped already.
    EXPECT_EQ(ended->messageEnd(), QStringLiteral("done"));
    {
        // Nothing stops this slot explicitly; leaving the scope destroys the handle, and that ends
        // the measurement.
        XTimeSlot running = stats.startSlot(QStringLiteral("r"));
        ended = running.operator->();
        EXPECT_TRUE(running->isStartedButNotStopped());
    }
    EXPECT_TRUE(ended->isValid());
}

// Chaining stops the given slot and starts the next one with the same type. An empty name is
// replaced by the previous end message, or by the previous begin message if there is none: "first
// done" passes from first to second, then on to third. An explicit name wins over both.
TEST(XTimeSlotTest, ChainingNamesAndTypes)
{
    XTimeSlot first = XTimeStats::start_slot(QStringLiteral("first"));
    first->setType_PARSE();
    first->setMessageEnd(QStringLiteral("first done"));
    XTimeSlot second = XTimeStats::chain_slot(first, QString()); // end message names it
    EXPECT_EQ(second->messageBegin(), QStringLiteral("first done"));
    EXPECT_EQ(second->getSlotType(), Slot::PARSE);
    XTimeSlot third = XTimeStats::chain_slot(second, QString()); // no end message: same name
    EXPECT_EQ(third->messageBegin(), QStringLiteral("first done"));
    EXPECT_TRUE(second->isValid());
    XTimeSlot fourth = XTimeStats::chain_slot(third, QStringLiteral("named"));
    EXPECT_EQ(fourth->messageBegin(), QStringLiteral("named"));
    EXPECT_EQ(XTimeStats::getInstance().toString(), QStringLiteral("4 timeSlots"));
}

TEST(XTimeSlotTest, SortedCopiesAndListing)
{
    XTimeStats stats(8);
    XTimeSlot longer = stats.startSlot(QStringLiteral("long"));
    XTimeSlot shorter = stats.startSlot(QStringLiteral("short"));
    shorter->setType_READ();
    // The ticks order the durations: the short slot spans at least one tick, the long one at least
    // two.
    orvtest::waitForClockTick();
    shorter->stop();
    orvtest::waitForClockTick();
    longer->stop();
    XTimeSlot running = stats.startSlot(QString());

    // The flag false sorts downwards, so the longest duration comes first.
    const auto byDelta = stats.getSortedSlotsCopy(Sort::DELTA_TIME, false);
    ASSERT_EQ(byDelta.size(), 3u);
    EXPECT_EQ(byDelta[0].messageBegin(), QStringLiteral("long"));
    EXPECT_EQ(byDelta[1].messageBegin(), QStringLiteral("short"));
    const auto byNumber = stats.getSortedSlotsCopy(Sort::NUMBER, false);
    // The numbers run 0, 1, 2 in order of starting, so sorting downwards puts the running slot
    // first.
    EXPECT_EQ(byNumber[0].getSlotNumber(), 2u);
    // Sorting upwards by type puts the two STANDARD slots (type 0) before READ (type 1), which
    // leaves "short" last.
    const auto byType = stats.getSortedSlotsCopy(Sort::TYPE_SLOT, true);
    EXPECT_EQ(byType[2].messageBegin(), QStringLiteral("short"));
    // The running slot is among the copies but adds nothing to the sum.
    EXPECT_EQ(XTimeStats::getSumOfDeltas(byDelta), longer->delta() + shorter->delta());

    unsigned long long total = 0;
    // The total comes back through the first argument, and the lines are ordered by rising slot
    // number: long, short, running.
    const std::vector<QString> lines = stats.getSortedStringArray(total, Sort::NUMBER);
    EXPECT_EQ(total, longer->delta() + shorter->delta());
    ASSERT_EQ(lines.size(), 3u);
    const QString tid = orv::formatFillZero(6, longer->getThreadID());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("000, %1, STANDARD, ").arg(tid)))
        << qPrintable(lines[0]);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(", delta:")
                                  + orv::formatMicrosecond_as_Sec(longer->delta())
                                  + QStringLiteral(" sec, ")));
    // A missing end message is shown as "~"; an empty begin message, as in the running slot below,
    // is shown as "*".
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" %, long, ~"))) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].contains(QStringLiteral(", ____READ, ")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(", RUNNING") + orv::createSpace(22)
                                  + QStringLiteral(", *, ~")))
        << qPrintable(lines[2]);

    // A total of 0 allows no percentage, so question marks take its place instead of a division by
    // zero.
    EXPECT_TRUE(longer->toString(0).contains(QStringLiteral(", ??,000 %, ")));
    EXPECT_EQ(XTimeSlot_Impl().toString(0),
              QStringLiteral("000, 000000, STANDARD, SLOT-NOT-VALID") + orv::createSpace(32)
                  + QStringLiteral(", *, ~"));
    stats.show(Sort::THREAD); // logs only while a logger runs
}

TEST(XTimeSlotTest, CopiesAndMoves)
{
    XTimeStats stats(4);
    XTimeSlot s = stats.startSlot(QStringLiteral("s"));
    s->setType_GUI();
    s->stop();
    // Copying the slot itself gives a separate object with the same name, type and times, whereas
    // copying a handle further down only adds another way to the same slot.
    XTimeSlot_Impl copy(*s.operator->());
    EXPECT_EQ(copy.messageBegin(), QStringLiteral("s"));
    EXPECT_EQ(copy.getSlotType(), Slot::GUI);
    EXPECT_TRUE(copy.isValid());
    XTimeSlot_Impl moved(std::move(copy));
    EXPECT_TRUE(moved.isValid());
    EXPECT_FALSE(copy.isValid());

    XTimeSlot other(s);
    EXPECT_EQ(other.operator->(), s.operator->());
    XTimeSlot taken(std::move(other));
    EXPECT_EQ(taken.operator->(), s.operator->());
}

TEST(XTimeSlotTest, StupidThreadTestLeavesThreeSlots)
{
    orv::someStupidThreadTest();
    // The slots must be finished before they are read, so the pool is waited for first; a slot
    // still running would fail the isValid() check.
    orv::XThreadPool::wait_for_all(-1);
    const auto all = XTimeStats::getInstance().getSortedSlotsCopy(Sort::NUMBER, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].messageBegin(), QStringLiteral("READ DB test"));
    for (const auto &s : all) {
        EXPECT_EQ(s.getSlotType(), Slot::TESTING);
        EXPECT_TRUE(s.isValid());
    }
    EXPECT_EQ(all[2].messageEnd(), QStringLiteral("finish of all stupid tests"));
}
