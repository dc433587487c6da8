/*
 * Keeps 32 flag bits in one atomic word and reports changes along three routes: change listeners
 * fired from the writing thread, GUI listeners run in the GUI thread, and a single callback. A
 * writer takes the old word, changes the word, then hands the old value to report() or fires the
 * routes itself; some writers let emitChanges decide, others a fire argument.
 * TransactionAtomicBits folds a run of changes into one callback, and AtomicBitsWatcher adds a
 * mutex and a condition so that threads can sleep until the word changes.
 */
#include <orv/AtomicBits.h>

#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XStringStream.h>

#include "LifeGuard_p.h"

namespace orv {

AtomicBits::AtomicBits(unsigned int value)
    : word(value)
    , emitChanges(false)
{ }

// Takes over only the word: the copy starts with reporting off, and listeners and callback stay
// with the source.
AtomicBits::AtomicBits(const AtomicBits &other)
    : word(other.word.load())
    , emitChanges(false)
{ }

AtomicBits &AtomicBits::operator=(const AtomicBits &other)
{
    if (this != &other) {
        word.store(other.word.load());
        emitChanges.store(other.emitChanges.load());
    }
    return *this;
}

// Leaves the source at 0 with reporting off. The guard is not moved, because it holds the source's
// address and GUI calls already queued refer to that object.
AtomicBits::AtomicBits(AtomicBits &&other) noexcept
    : word(other.word.exchange(0))
    , emitChanges(other.emitChanges.exchange(false))
{
    changeListeners.swapListeners(other.changeListeners);
    guiThreadListeners.swapListeners(other.guiThreadListeners);
}

AtomicBits &AtomicBits::operator=(AtomicBits &&other) noexcept
{
    if (this != &other) {
        word.store(other.word.exchange(0));
        emitChanges.store(other.emitChanges.exchange(false));
        changeListeners.swapListeners(other.changeListeners);
        guiThreadListeners.swapListeners(other.guiThreadListeners);
    }
    return *this;
}

// Stores silently: neither listeners nor the callback hear of it, whatever emitChanges says.
AtomicBits &AtomicBits::operator=(unsigned int value)
{
    word.store(value);
    return *this;
}

AtomicBits::~AtomicBits()
{
    // Must come before the members go: it waits for a GUI call running in another thread under the
    // guard's lock, and later queued calls then find no object.
    detail::LifeGuard::releaseSlot(guard);
}

QString AtomicBits::toString() const
{
    const unsigned int w = word.load();
    // A word of 0x00030005 has the low half 5 and the high half 3.
    return xprintF("$, (low:$,high:$)", bitsToString(w, true), unsigned(w & 0xFFFFu),
                   unsigned(w >> 16));
}

void AtomicBits::callCallback(unsigned int oldWord)
{
    if (callback)
        callback(oldWord, word.load());
}

// Runs the chosen routes in a fixed order, the callback last. The new value is read afresh for
// each route, so it may already include a later write by another thread or by a listener.
void AtomicBits::report(unsigned int oldWord, bool listeners, bool gui, bool callbackAfter)
{
    if (listeners)
        changeListeners.fire(BitFlags<unsigned>(oldWord), BitFlags<unsigned>(word.load()));
    if (gui)
        postGuiListeners();
    if (callbackAfter)
        callCallback(oldWord);
}

void AtomicBits::fireGuiListeners()
{
    if (!guiThreadListeners.isEnabled())
        return;
    // Listeners get the object rather than an old and a new value, so a queued call shows the word
    // as it is when the call runs.
    guiThreadListeners.fire(*this);
}

void AtomicBits::postGuiListeners()
{
    if (qt::is_Gui_Thread()) {
        fireGuiListeners();
        return;
    }
    // The call may run after this word is gone: it goes through the word's guard.
    detail::LifeGuardRef ref(detail::LifeGuard::of(guard, this));
    qt::run_in_Gui_Thread(
        [ref]() {
            ref.run([](void *self) { static_cast<AtomicBits *>(self)->fireGuiListeners(); });
        },
        0);
}

// Reports whenever emitChanges is on, even if the bits already had the wanted value. The result is
// the requested state, not the previous one.
bool AtomicBits::setFlag(unsigned int bits, bool on)
{
    const unsigned int oldWord = word.load();
    if (on)
        word.fetch_or(bits);
    else
        word.fetch_and(~bits);
    const bool due = emitChanges.load();
    report(oldWord, due, due, due);
    return on;
}

AtomicBits &AtomicBits::operator+=(unsigned int bits)
{
    setFlag(bits, true);
    return *this;
}

AtomicBits &AtomicBits::operator-=(unsigned int bits)
{
    setFlag(bits, false);
    return *this;
}

bool AtomicBits::delFlag(unsigned int bits)
{
    return setFlag(bits, false);
}

bool AtomicBits::toggleFlag(unsigned int bits)
{
    return setFlag(bits, !isFlag(bits));
}

void AtomicBits::resetFlags()
{
    const unsigned int oldWord = word.exchange(0);
    const bool due = emitChanges.load();
    report(oldWord, due, due, due);
}

// Here the fire argument decides instead of emitChanges, and the callback is not called. With
// onlyOnChange an unchanged word spares the GUI post, but the change listeners fire all the same.
bool AtomicBits::set_flag(unsigned int bits, bool on, bool fire, bool onlyOnChange)
{
    const unsigned int oldWord = word.load();
    if (on)
        word.fetch_or(bits);
    else
        word.fetch_and(~bits);
    if (!fire)
        return on;
    changeListeners.fire(BitFlags<unsigned>(oldWord), BitFlags<unsigned>(word.load()));
    if (onlyOnChange) {
        if (oldWord != word.load())
            postGuiListeners();
    } else {
        Logger::logFormatted<DEBUG>(4u, "AtomicBits::set_flag - fire in gui thread");
        postGuiListeners();
    }
    return on;
}

bool AtomicBits::toggle_flag(unsigned int bits, bool fire)
{
    return set_flag(bits, !isFlag(bits), fire, false);
}

void AtomicBits::reset_flags(bool fire)
{
    const unsigned int oldWord = word.exchange(0);
    // The last argument keeps the callback out, unlike resetFlags(), which includes it when
    // emitChanges is on.
    report(oldWord, fire, fire, false);
}

unsigned int AtomicBits::setBitNumber(unsigned int n, bool on, bool fire)
{
    // The remainder keeps the shift within the word, since shifting by 32 or more is undefined: n
    // = 33 gives bit 1, the value 2.
    const unsigned int bit = 1u << (n % 32u);
    const unsigned int oldWord = word.load();
    if (on)
        word.fetch_or(bit);
    else
        word.fetch_and(~bit);
    // The two switches are independent: emitChanges governs the callback, fire the listeners, so
    // one call may trigger both or neither.
    if (emitChanges.load())
        callCallback(oldWord);
    if (fire) {
        changeListeners.fire(BitFlags<unsigned>(oldWord), BitFlags<unsigned>(word.load()));
        Logger::logFormatted<TEST>("EMIT ?");
        postGuiListeners();
    }
    return word.load();
}

// Replaces the whole word, so bits absent from value are cleared. The fire argument alone decides
// on all three routes; emitChanges is not consulted.
void AtomicBits::set_flags(unsigned int value, bool fire)
{
    const unsigned int oldWord = word.exchange(value);
    report(oldWord, fire, fire, fire);
}

AtomicBits &AtomicBits::assignFlags(unsigned int value)
{
    set_flags(value, false);
    return *this;
}

void AtomicBits::setLowPart(unsigned short low)
{
    // Exchanges the whole word, so the high half becomes 0 as well. XError::setOrvError() builds
    // on this.
    const unsigned int oldWord = word.exchange(low);
    if (emitChanges.load())
        callCallback(oldWord);
}

void AtomicBits::setHighPart(unsigned short high)
{
    // Adds to the high half instead of replacing it, so the result equals high only if that half
    // was 0, as it is right after setLowPart().
    const unsigned int oldWord = word.fetch_add(static_cast<unsigned int>(high) << 16);
    if (emitChanges.load())
        callCallback(oldWord);
}

// ---------------------------------------------------------------------------------------------

TransactionAtomicBits::TransactionAtomicBits(AtomicBits &bits)
    : bits(bits)
    , before(bits.flags())
    , emitBefore(bits.isEmitChanges())
{
    // Comes after emitBefore has been read, otherwise the destructor would restore the wrong
    // setting. A nested transaction sees reporting off and stays silent, leaving the report to the
    // outer one.
    bits.setEmitChanges(false);
}

TransactionAtomicBits::~TransactionAtomicBits()
{
    bits.setEmitChanges(emitBefore);
    const unsigned int now = bits.flags();
    // Compares only the end states: 1 to 3 and back to 1 calls nothing, while 1 to 3 to 7 makes
    // one call with 1 and 7. Listeners are not fired here.
    if (emitBefore && now != before) {
        const AtomicBits::ChangeCallback cb = bits.infoCallBack();
        if (cb)
            cb(before, now);
    }
}

// ---------------------------------------------------------------------------------------------

AtomicBitsWatcher::AtomicBitsWatcher(unsigned int initial)
    : word(initial)
{ }

AtomicBitsWatcher::~AtomicBitsWatcher() = default;

unsigned int AtomicBitsWatcher::get_flags() const
{
    QMutexLocker lock(&mutex);
    return word.flags();
}

bool AtomicBitsWatcher::is_flag(unsigned int bits) const
{
    QMutexLocker lock(&mutex);
    return word.isFlag(bits);
}

void AtomicBitsWatcher::set_flag(unsigned int bits, bool on)
{
    QMutexLocker lock(&mutex);
    word.setFlag(bits, on);
    // Wakes all waiters even without a change; they test their own condition again, so a needless
    // wake-up does no harm.
    condition.wakeAll();
}

void AtomicBitsWatcher::set_flags(unsigned int value)
{
    QMutexLocker lock(&mutex);
    const unsigned int oldWord = word.flags();
    word.set_flags(value, false);
    if (oldWord != value)
        condition.wakeAll();
}

void AtomicBitsWatcher::set_bit_number(unsigned int n, bool on)
{
    QMutexLocker lock(&mutex);
    const unsigned int oldWord = word.flags();
    // The mutex keeps other watcher calls out between the two reads, so a difference can only come
    // from this bit.
    if (word.setBitNumber(n, on, false) != oldWord)
        condition.wakeAll();
}

void AtomicBitsWatcher::reset()
{
    QMutexLocker lock(&mutex);
    stopFlag.store(false);
    word.set_flags(0, false);
}

void AtomicBitsWatcher::stop()
{
    QMutexLocker lock(&mutex);
    // Stays set until reset(), so later waits return at once too. Setting it under the mutex keeps
    // a waiter from missing the wake-up between its test and its sleep.
    stopFlag.store(true);
    condition.wakeAll();
}

void AtomicBitsWatcher::wait_stateChange()
{
    QMutexLocker lock(&mutex);
    // The reference value is the word at entry; a change made before the call does not end the
    // wait.
    const unsigned int remembered = word.flags();
    while (word.flags() == remembered && !stopFlag.load())
        condition.wait(&mutex);
}

void AtomicBitsWatcher::wait_until_bit_is_set(unsigned int bits)
{
    {
        QMutexLocker lock(&mutex);
        while (!word.isFlag(bits) && !stopFlag.load())
            condition.wait(&mutex);
    }
    // A return does not prove that the bits are set, as stop() ends the wait too; callers have to
    // check.
    if (stopFlag.load())
        Logger::logFormatted<DEBUG>(
            "AtomicBitsWatcher::wait_until_bit_is_set - atomicFlagStop == true !");
}

QString AtomicBitsWatcher::toString() const
{
    QMutexLocker lock(&mutex);
    return word.toString();
}

} // namespace orv
