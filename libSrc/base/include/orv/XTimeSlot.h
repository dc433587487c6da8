#pragma once

#include <orv/XAtomic.h>
#include <orv/XStopwatch.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QString>

#include <atomic>
#include <deque>
#include <vector>

namespace orv {

class XTimeStats;

// One named, typed time slot; owned by its registry.
class ORV_BASE_EXPORT XTimeSlot_Impl
{
public:
    struct SLOT
    {
        enum SLOT_TYPE : unsigned int {
            STANDARD = 0,
            READ = 1,
            WRITE = 2,
            CALC = 3,
            CREATE = 4,
            PARSE = 5,
            CONVERT = 6,
            GUI = 7,
            OPENGL = 8,
            TESTING = 9,
            SLEEP = 10
        };
    };

    XTimeSlot_Impl();
    // Copies take every field but the mutex; moves also leave the source not started.
    XTimeSlot_Impl(const XTimeSlot_Impl &other);
    XTimeSlot_Impl &operator=(const XTimeSlot_Impl &other);
    XTimeSlot_Impl(XTimeSlot_Impl &&other);
    XTimeSlot_Impl &operator=(XTimeSlot_Impl &&other);

    void start();
    void stop();

    void setMessage(const QString &text);
    // Also ends the slot when it still runs.
    void setMessageEnd(const QString &text);
    QString messageBegin() const;
    QString messageEnd() const;

    XTimeSlot_Impl &setSlotType(SLOT::SLOT_TYPE type);
    XTimeSlot_Impl &setType_STANDARD() { return setSlotType(SLOT::STANDARD); }
    XTimeSlot_Impl &setType_READ() { return setSlotType(SLOT::READ); }
    XTimeSlot_Impl &setType_WRITE() { return setSlotType(SLOT::WRITE); }
    XTimeSlot_Impl &setType_CALC() { return setSlotType(SLOT::CALC); }
    XTimeSlot_Impl &setType_CREATE() { return setSlotType(SLOT::CREATE); }
    XTimeSlot_Impl &setType_PARSE() { return setSlotType(SLOT::PARSE); }
    XTimeSlot_Impl &setType_CONVERT() { return setSlotType(SLOT::CONVERT); }
    XTimeSlot_Impl &setType_GUI() { return setSlotType(SLOT::GUI); }
    XTimeSlot_Impl &setType_OPENGL() { return setSlotType(SLOT::OPENGL); }
    XTimeSlot_Impl &setType_TESTING() { return setSlotType(SLOT::TESTING); }
    XTimeSlot_Impl &setType_SLEEP() { return setSlotType(SLOT::SLEEP); }
    SLOT::SLOT_TYPE getSlotType() const;

    bool isValid() const;
    bool isStartedButNotStopped() const;
    // Microseconds of the slot when it is valid, else 0.
    unsigned long long delta() const;
    unsigned int getThreadID() const { return threadId.load(); }
    unsigned int getSlotNumber() const { return slotNumber.load(); }
    const XStopwatch &getStopwatch() const { return stopwatch; }

    QString toString(unsigned long long totalMicroseconds) const;
    void show(unsigned int indent) const;

    static QString slotTypeToString(unsigned int type);
    static QString slot_type_to_string(unsigned int type);

    static XAtomic<bool> atomicFlagDebug;

private:
    friend class XTimeStats;
    friend class XTimeSlot;

    void copyFrom(const XTimeSlot_Impl &other);
    // Empties the slot for another use; handles to its former use go stale.
    void retire();

    QString message;
    QString messageEndText;
    std::atomic<bool> started {false};
    std::atomic<bool> stopped {false};
    mutable QMutex mutex;
    XStopwatch stopwatch;
    std::atomic<unsigned int> threadId {0};
    std::atomic<unsigned int> slotNumber {0};
    SLOT::SLOT_TYPE slotType = SLOT::STANDARD;
    // Which use of the storage this is; handles of an older use leave it alone.
    std::atomic<unsigned int> generation {0};
};

// What callers keep of a slot. Destroying a handle ends a slot that still runs. A handle whose
// slot was cleared from its registry meanwhile reaches the shared dummy slot instead.
class ORV_BASE_EXPORT XTimeSlot
{
public:
    XTimeSlot();
    explicit XTimeSlot(XTimeSlot_Impl *slot);
    XTimeSlot(const XTimeSlot &other);
    XTimeSlot &operator=(const XTimeSlot &other);
    XTimeSlot(XTimeSlot &&other) noexcept;
    XTimeSlot &operator=(XTimeSlot &&other) noexcept;
    virtual ~XTimeSlot();

    XTimeSlot_Impl *operator->() const;

private:
    // The slot, or null when there is none or it now serves another use.
    XTimeSlot_Impl *current() const;

    XTimeSlot_Impl *slot;
    unsigned int generation;
};

// A registry of time slots with a fixed maximum; when it is full or switched off, requests get
// one shared dummy slot. Slot storage never moves and is never freed while the registry lives,
// so handles stay safe across clear() and setMaxSlots().
class ORV_BASE_EXPORT XTimeStats
{
public:
    struct SORT
    {
        enum SORT_TYPE : unsigned int { NUMBER = 0, THREAD = 1, DELTA_TIME = 2, TYPE_SLOT = 3 };
    };

    explicit XTimeStats(unsigned int maximum = 65536);
    ~XTimeStats();

    XTimeStats(const XTimeStats &) = delete;
    XTimeStats &operator=(const XTimeStats &) = delete;

    static XTimeStats &getInstance();

    XTimeSlot startSlot(const QString &name);
    static XTimeSlot start_slot(const QString &name);
    // Ends previous and opens the next slot of the same job, of the same type.
    static XTimeSlot chain_slot(XTimeSlot &previous, const QString &text);

    void clear();
    void setMaxSlots(unsigned int maximum);
    bool hasTimeSlots() const;

    std::vector<XTimeSlot_Impl> getSortedSlotsCopy(SORT::SORT_TYPE sort, bool ascending) const;
    static unsigned long long getSumOfDeltas(const std::vector<XTimeSlot_Impl> &list);
    std::vector<QString> getSortedStringArray(unsigned long long &total,
                                              SORT::SORT_TYPE sort) const;

    void show(unsigned int indent, SORT::SORT_TYPE sort) const;
    void show(SORT::SORT_TYPE sort) const { show(0, sort); }
    static void show_slots(unsigned int indent, SORT::SORT_TYPE sort);
    static void show_slots(SORT::SORT_TYPE sort) { show_slots(0, sort); }

    QString toString() const;
    static QString sortTypeToString(SORT::SORT_TYPE sort);

    static XAtomic<bool> atomicFlagEnabled;

private:
    friend class XTimeSlot;

    static XTimeSlot_Impl &dummySlot();
    XTimeSlot_Impl *createSlotImpl();
    XTimeSlot startSlotImpl(const QString &name);
    void retireAll();

    mutable QMutex mutex {QMutex::Recursive};
    std::atomic<unsigned int> count {0};
    std::deque<XTimeSlot_Impl> slotStore;
    std::atomic<unsigned int> maximum;
};

// A developer check of the profiler on the process-wide pool; returns at once.
ORV_BASE_EXPORT void someStupidThreadTest();

} // namespace orv
