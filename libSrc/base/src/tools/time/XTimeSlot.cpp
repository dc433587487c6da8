/*
 * Records named time intervals from several threads in one registry and prints them as a table
 * with their shares of the total. XTimeStats hands out slots from slotStore and uses their storage
 * again after a clear; XTimeSlot is a light handle that pairs a slot's address with the generation
 * it was made for. Clearing raises the generation, which sends old handles to a shared dummy slot.
 * The registry's mutex is taken before a slot's mutex, and it must be recursive, since
 * startSlotImpl and getSortedStringArray call methods that lock it again.
 */
#include <orv/XTimeSlot.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/StringTools.h>
#include <orv/XThreadPool.h>
#include <orv/XWorker.h>

#include <QMutexLocker>
#include <QStringList>

#include <algorithm>

namespace orv {

namespace {

// Marks the shared dummy, so that start() can stay quiet about its repeated starts.
const char *const dummyName = "DUMMY-LOOP";

} // namespace

XAtomic<bool> XTimeSlot_Impl::atomicFlagDebug {false};

XTimeSlot_Impl::XTimeSlot_Impl() = default;

XTimeSlot_Impl::XTimeSlot_Impl(const XTimeSlot_Impl &other)
{
    copyFrom(other);
}

XTimeSlot_Impl &XTimeSlot_Impl::operator=(const XTimeSlot_Impl &other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

// The contents are copied and the source is then set back to "not started", so that only one of
// the two objects carries the measurement. Its texts, type and numbers stay.
XTimeSlot_Impl::XTimeSlot_Impl(XTimeSlot_Impl &&other)
{
    copyFrom(other);
    other.started.store(false);
    other.stopped.store(false);
    other.stopwatch.reset();
}

XTimeSlot_Impl &XTimeSlot_Impl::operator=(XTimeSlot_Impl &&other)
{
    if (this != &other) {
        copyFrom(other);
        other.started.store(false);
        other.stopped.store(false);
        other.stopwatch.reset();
    }
    return *this;
}

// The texts and the type pass through locals so that the two mutexes are not held together;
// otherwise a = b in one thread and b = a in another could block each other.
void XTimeSlot_Impl::copyFrom(const XTimeSlot_Impl &other)
{
    QString msg, msgEnd;
    SLOT::SLOT_TYPE type;
    {
        QMutexLocker lock(&other.mutex);
        msg = other.message;
        msgEnd = other.messageEndText;
        type = other.slotType;
    }
    QMutexLocker lock(&mutex);
    message = msg;
    messageEndText = msgEnd;
    slotType = type;
    // These are read without the other slot's lock, so the copy of a running slot can combine
    // values from slightly different moments.
    started.store(other.started.load());
    stopped.store(other.stopped.load());
    stopwatch = other.stopwatch;
    threadId.store(other.threadId.load());
    slotNumber.store(other.slotNumber.load());
    generation.store(other.generation.load());
}

void XTimeSlot_Impl::retire()
{
    QMutexLocker lock(&mutex);
    // From here on XTimeSlot::current() takes handles given out earlier as stale, so they no
    // longer reach the slot when it is used again.
    generation.fetch_add(1);
    message.clear();
    messageEndText.clear();
    slotType = SLOT::STANDARD;
    started.store(false);
    stopped.store(false);
    stopwatch.reset();
    threadId.store(0);
    slotNumber.store(0);
}

void XTimeSlot_Impl::start()
{
    // Setting and testing in one step lets just one of several threads start the stopwatch.
    if (!started.exchange(true)) {
        stopwatch.start();
        return;
    }
    // The dummy is started again for each rejected request, so a repeated start is an error only
    // for real slots.
    if (XTimeStats::atomicFlagEnabled && messageBegin() != QLatin1String(dummyName))
        Logger::logFormatted<ERROR>("XTimeSlot_Impl::start_global, already started!, msg '$'",
                                    messageBegin());
}

// A slot measures one interval: the first stop() counts, a later one logs an error and leaves the
// time as it is.
void XTimeSlot_Impl::stop()
{
    if (stopped.exchange(true)) {
        Logger::logFormatted<ERROR>("XTimeSlot_Impl::stop, already stopped!");
        return;
    }
    stopwatch.stop();
}

void XTimeSlot_Impl::setMessage(const QString &text)
{
    QMutexLocker lock(&mutex);
    message = text;
}

// Setting the end text also ends the measurement; on a slot already stopped it only changes the
// text.
void XTimeSlot_Impl::setMessageEnd(const QString &text)
{
    {
        QMutexLocker lock(&mutex);
        messageEndText = text;
    }
    if (!stopped.load())
        stop();
}

// Returned by value, so the caller's text stays valid when another thread sets a new one.
QString XTimeSlot_Impl::messageBegin() const
{
    QMutexLocker lock(&mutex);
    return message;
}

QString XTimeSlot_Impl::messageEnd() const
{
    QMutexLocker lock(&mutex);
    return messageEndText;
}

XTimeSlot_Impl &XTimeSlot_Impl::setSlotType(SLOT::SLOT_TYPE type)
{
    QMutexLocker lock(&mutex);
    slotType = type;
    return *this;
}

XTimeSlot_Impl::SLOT::SLOT_TYPE XTimeSlot_Impl::getSlotType() const
{
    QMutexLocker lock(&mutex);
    return slotType;
}

bool XTimeSlot_Impl::isValid() const
{
    return stopwatch.isStarted() && stopwatch.isStopped();
}

bool XTimeSlot_Impl::isStartedButNotStopped() const
{
    return stopwatch.isStarted() && !stopwatch.isStopped();
}

// A running slot counts as 0: it adds nothing to the sum and comes first when sorted by ascending
// delta.
unsigned long long XTimeSlot_Impl::delta() const
{
    return isValid() ? stopwatch.elapsed_time_microSeconds() : 0;
}

QString XTimeSlot_Impl::toString(unsigned long long totalMicroseconds) const
{
    QStringList parts;
    parts << formatFillZero(3, slotNumber.load()) << formatFillZero(6, threadId.load())
          << slotTypeToString(getSlotType());
    if (isValid()) {
        parts << OrvTime(stopwatch.getTimeStart()).getTimeString(0x170)
              << stopwatch.toStringMicroseconds(true);
        // A delta of 250 us in a total of 1000 us gives 25 percent. A total of 0, as show()
        // passes, means that no share is known and must not be divided by.
        const QString share = totalMicroseconds != 0
            ? formatPercent(double(delta()) / double(totalMicroseconds) * 100.0, 3)
            : QStringLiteral("??,000");
        parts << share + QStringLiteral(" %");
    } else if (isStartedButNotStopped()) {
        // The padding keeps the message column in line with slots that are not valid: 15
        // characters of time, 2 of separator and 29 here make 46, the same as the 14 + 32 below.
        parts << OrvTime(stopwatch.getTimeStart()).getTimeString(0x170)
              << QStringLiteral("RUNNING") + createSpace(22);
    } else {
        parts << QStringLiteral("SLOT-NOT-VALID") + createSpace(32);
    }
    const QString msg = messageBegin();
    const QString msgEnd = messageEnd();
    parts << (msg.isEmpty() ? QStringLiteral("*") : msg)
          << (msgEnd.isEmpty() ? QStringLiteral("~") : msgEnd);
    return parts.join(QStringLiteral(", "));
}

void XTimeSlot_Impl::show(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, toString(0));
}

// The type is the index, so the order must follow SLOT_TYPE, here and in slot_type_to_string. The
// underscores bring each name to 8 characters for the table; a type beyond the list is shown as a
// number.
QString XTimeSlot_Impl::slotTypeToString(unsigned int type)
{
    static const char *const names[] = {"STANDARD", "____READ", "___WRITE", "____CALC",
                                        "__CREATE", "___PARSE", "_CONVERT", "_____GUI",
                                        "__OPENGL", "_TESTING", "___SLEEP"};
    if (type < sizeof(names) / sizeof(names[0]))
        return QLatin1String(names[type]);
    return xprintF("UNKNOWN-SLOT:$", type);
}

QString XTimeSlot_Impl::slot_type_to_string(unsigned int type)
{
    static const char *const names[] = {"STANDARD", "READ", "WRITE",  "CALC",    "CREATE", "PARSE",
                                        "CONVERT",  "GUI",  "OPENGL", "TESTING", "SLEEP"};
    if (type < sizeof(names) / sizeof(names[0]))
        return QLatin1String(names[type]);
    return xprintF("SLOT:$ ?", type);
}

// ---------------------------------------------------------------------------------------------

XTimeSlot::XTimeSlot()
    : slot(nullptr)
    , generation(0)
{ }

// Remembers the generation at this moment. startSlotImpl builds the handle under the registry's
// lock, so the slot cannot be retired just before.
XTimeSlot::XTimeSlot(XTimeSlot_Impl *slot)
    : slot(slot)
    , generation(slot ? slot->generation.load() : 0)
{ }

// Copies share one slot, and the first of them to be destroyed stops it if it is still running.
XTimeSlot::XTimeSlot(const XTimeSlot &other)
    : slot(other.slot)
    , generation(other.generation)
{ }

// Does not stop the slot held so far. With chain_slot that is no matter, as it has stopped the
// previous slot before its result is assigned.
XTimeSlot &XTimeSlot::operator=(const XTimeSlot &other)
{
    slot = other.slot;
    generation = other.generation;
    return *this;
}

XTimeSlot::XTimeSlot(XTimeSlot &&other) noexcept
    : slot(other.slot)
    , generation(other.generation)
{
    // Leaves the source empty, so that its destructor does not stop the slot that now belongs to
    // the new handle.
    other.slot = nullptr;
}

XTimeSlot &XTimeSlot::operator=(XTimeSlot &&other) noexcept
{
    if (this != &other) {
        slot = other.slot;
        generation = other.generation;
        other.slot = nullptr;
    }
    return *this;
}

// Ends a measurement that is still open when its handle goes out of scope. A stale handle does
// nothing, so it cannot stop a newer interval in the same storage.
XTimeSlot::~XTimeSlot()
{
    XTimeSlot_Impl *s = current();
    if (s && s->started.load() && !s->stopped.load())
        s->stop();
}

// The address alone is not enough, because cleared storage is handed out again. A handle made at
// generation 3 gets null here once retire() has raised the slot to 4.
XTimeSlot_Impl *XTimeSlot::current() const
{
    if (!slot || slot->generation.load() != generation)
        return nullptr;
    return slot;
}

// A stale handle is sent to the dummy, so calls through it still have an object to work on and
// leave the newer owner's data alone.
XTimeSlot_Impl *XTimeSlot::operator->() const
{
    if (!slot)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("slot == NULL"));
    XTimeSlot_Impl *s = current();
    return s ? s : &XTimeStats::dummySlot();
}

// ---------------------------------------------------------------------------------------------

XAtomic<bool> XTimeStats::atomicFlagEnabled {true};

XTimeStats::XTimeStats(unsigned int maximum)
    : maximum(maximum)
{ }

XTimeStats::~XTimeStats() = default;

XTimeStats &XTimeStats::getInstance()
{
    static XTimeStats instance(65536);
    return instance;
}

XTimeSlot_Impl &XTimeStats::dummySlot()
{
    // Never freed: handles of any thread may still refer to it at exit.
    static auto *dummy = new XTimeSlot_Impl();
    return *dummy;
}

// Returns the shared dummy instead of null when recording is off or the maximum is reached, so
// callers need no check. With a maximum of 2, slots 0 and 1 are handed out and the third request
// gets the dummy.
XTimeSlot_Impl *XTimeStats::createSlotImpl()
{
    QMutexLocker lock(&mutex);
    if (!atomicFlagEnabled)
        return &dummySlot();
    const unsigned int n = count.load();
    if (n >= maximum.load()) {
        Logger::logFormatted<WARNING>("XTimeStats::createSlotImpl - maximum Slots size_range is:$",
                                      maximum.load());
        return &dummySlot();
    }
    // Storage of cleared slots is used again; it is retired already.
    if (n >= slotStore.size())
        slotStore.emplace_back();
    // Handles keep this address, so slotStore must be a container whose elements stay in place
    // when it grows at the end.
    XTimeSlot_Impl &slot = slotStore[n];
    slot.slotNumber.store(n);
    const unsigned int tid = getCurrentThreadID();
    // The main thread is recorded as 0, which makes it easy to find in the table.
    slot.threadId.store(tid == Logger::getThreadIDMain() ? 0 : tid);
    count.store(n + 1);
    return &slot;
}

XTimeSlot XTimeStats::startSlotImpl(const QString &name)
{
    // Under the registry's lock, so that a clear cannot come between creation and start.
    QMutexLocker lock(&mutex);
    XTimeSlot_Impl *slot = createSlotImpl();
    const bool dummy = slot == &dummySlot();
    // The dummy may have been given another text through a handle; naming it again before start()
    // keeps its repeated start from being logged as an error.
    slot->setMessage(dummy ? QString::fromLatin1(dummyName) : name);
    slot->start();
    return XTimeSlot(slot);
}

XTimeSlot XTimeStats::startSlot(const QString &name)
{
    return startSlotImpl(name);
}

XTimeSlot XTimeStats::start_slot(const QString &name)
{
    return getInstance().startSlot(name);
}

// Ends one slot and starts the next with the same type. The name falls back from the given text to
// the previous end text and then to its begin text: after a slot "load" without an end text, an
// empty text gives "load" again. The previous handle itself still refers to the ended slot.
XTimeSlot XTimeStats::chain_slot(XTimeSlot &previous, const QString &text)
{
    XTimeSlot_Impl *prev = previous.operator->();
    QString name = text;
    if (name.isEmpty())
        name = prev->messageEnd();
    if (name.isEmpty())
        name = prev->messageBegin();
    const XTimeSlot_Impl::SLOT::SLOT_TYPE type = prev->getSlotType();
    // Stopped before the next one starts, so the two intervals do not overlap and no time is
    // counted twice.
    prev->stop();
    XTimeSlot next = getInstance().startSlot(name);
    next->setSlotType(type);
    return next;
}

// The caller must hold the registry's lock. The slots are emptied but stay in slotStore, so old
// handles still point to existing objects and can compare generations.
void XTimeStats::retireAll()
{
    const unsigned int n = count.load();
    for (unsigned int i = 0; i < n && i < slotStore.size(); ++i)
        slotStore[i].retire();
    count.store(0);
}

void XTimeStats::clear()
{
    QMutexLocker lock(&mutex);
    Logger::logFormatted<INFO>("XTimeStats::clear, maxCountSlots:$", maximum.load());
    retireAll();
}

// Drops the slots recorded so far as well, so the new maximum applies to an empty registry;
// storage already allocated is kept.
void XTimeStats::setMaxSlots(unsigned int newMaximum)
{
    QMutexLocker lock(&mutex);
    Logger::logFormatted<INFO>("XTimeStats::setMaxSlots, maxSlots:$", newMaximum);
    maximum.store(newMaximum);
    retireAll();
}

bool XTimeStats::hasTimeSlots() const
{
    QMutexLocker lock(&mutex);
    return count.load() > 0;
}

std::vector<XTimeSlot_Impl> XTimeStats::getSortedSlotsCopy(SORT::SORT_TYPE sort,
                                                           bool ascending) const
{
    QMutexLocker lock(&mutex);
    std::vector<XTimeSlot_Impl> copy(slotStore.begin(), slotStore.begin() + count.load());
    // Sorting needs only the copies, so the registry is released for other threads here. When
    // getSortedStringArray is the caller, its own lock still holds it.
    lock.unlock();

    // Descending order swaps the operands instead of negating the result, because std::sort needs
    // equal keys to compare as not less. Slots with equal keys come out in no particular order.
    const auto sortBy = [&](auto key) {
        if (ascending)
            std::sort(
                copy.begin(), copy.end(),
                [&](const XTimeSlot_Impl &a, const XTimeSlot_Impl &b) { return key(a) < key(b); });
        else
            std::sort(
                copy.begin(), copy.end(),
                [&](const XTimeSlot_Impl &a, const XTimeSlot_Impl &b) { return key(b) < key(a); });
    };
    switch (sort) {
    case SORT::NUMBER:
        sortBy([](const XTimeSlot_Impl &s) { return s.getSlotNumber(); });
        break;
    case SORT::THREAD:
        sortBy([](const XTimeSlot_Impl &s) { return static_cast<int>(s.getThreadID()); });
        break;
    case SORT::DELTA_TIME:
        sortBy([](const XTimeSlot_Impl &s) { return s.delta(); });
        break;
    case SORT::TYPE_SLOT:
        sortBy([](const XTimeSlot_Impl &s) { return static_cast<int>(s.getSlotType()); });
        break;
    }
    return copy;
}

// Adds up the intervals of all threads, so overlapping ones count more than once and the sum can
// exceed the time that really passed.
unsigned long long XTimeStats::getSumOfDeltas(const std::vector<XTimeSlot_Impl> &list)
{
    unsigned long long sum = 0;
    for (const XTimeSlot_Impl &s : list)
        sum += s.delta();
    return sum;
}

std::vector<QString> XTimeStats::getSortedStringArray(unsigned long long &total,
                                                      SORT::SORT_TYPE sort) const
{
    QMutexLocker lock(&mutex);
    const std::vector<XTimeSlot_Impl> sorted = getSortedSlotsCopy(sort, true);
    // Needed before the first line is built, as each line shows its share of it: deltas of 300 and
    // 100 give a total of 400 and shares of 75 and 25 percent.
    total = getSumOfDeltas(sorted);
    std::vector<QString> lines;
    lines.reserve(sorted.size());
    for (const XTimeSlot_Impl &s : sorted)
        lines.push_back(s.toString(total));
    return lines;
}

void XTimeStats::show(unsigned int indent, SORT::SORT_TYPE sort) const
{
    Logger::logFormatted<DEBUG>(indent, "XTimeSlots:$, sorted by $", count.load(),
                                sortTypeToString(sort));
    unsigned long long total = 0;
    for (const QString &line : getSortedStringArray(total, sort))
        Logger::logFormatted<DEBUG>(indent + 4, line);
    // The total was filled in by getSortedStringArray when the loop above began.
    Logger::logFormatted<DEBUG>(indent, "XTimeSlots, deltas total:$",
                                formatMicrosecond_as_Sec(total));
}

void XTimeStats::show_slots(unsigned int indent, SORT::SORT_TYPE sort)
{
    getInstance().show(indent, sort);
}

QString XTimeStats::toString() const
{
    return xprintF("$ timeSlots", count.load());
}

QString XTimeStats::sortTypeToString(SORT::SORT_TYPE sort)
{
    switch (sort) {
    case SORT::NUMBER:
        return QStringLiteral("NUMBER");
    case SORT::THREAD:
        return QStringLiteral("THREAD");
    case SORT::DELTA_TIME:
        return QStringLiteral("DELTA_TIME");
    case SORT::TYPE_SLOT:
        return QStringLiteral("TYPE_SLOT");
    }
    return xprintF("SORT-UNKNOWN:$", static_cast<unsigned int>(sort));
}

// ---------------------------------------------------------------------------------------------

void someStupidThreadTest()
{
    Logger::logFormatted<TEST>("someStupidThreadTest");
    XThreadPool::start_function_global([] {
        XTimeSlot slot = XTimeStats::start_slot(QStringLiteral("READ DB test"));
        slot->setType_TESTING();
        xSleep(50);
        // The right side stops the first slot before its handle is replaced, and the type set
        // above is passed on along the chain. With recording on, this makes three slots of at
        // least 50, 60 and 80 ms.
        slot = XTimeStats::chain_slot(slot, QStringLiteral("stupid 2"));
        xSleep(60);
        slot = XTimeStats::chain_slot(slot, QStringLiteral("stupid 3"));
        xSleep(80);
        // Also stops the last slot, so the handle's destructor finds nothing left to end.
        slot->setMessageEnd(QStringLiteral("finish of all stupid tests"));
    });
    Logger::logFormatted<TEST>("~someStupidThreadTest");
}

} // namespace orv
