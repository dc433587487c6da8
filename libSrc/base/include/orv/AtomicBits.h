#pragma once

#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <functional>

namespace orv {

namespace detail {
class LifeGuard;
}

// A plain flag word; change listeners receive the old and the new word in this form.
template<typename T = unsigned>
class BitFlags
{
public:
    constexpr BitFlags(T value = 0) noexcept
        : word(value)
    { }

    constexpr T flags() const noexcept { return word; }
    constexpr bool isFlag(T bits) const noexcept { return (word & bits) != 0; }
    constexpr operator T() const noexcept { return word; }

private:
    T word;
};

// The framework's flag word: a 32-bit value that any thread reads and changes atomically. Changes
// are reported to change listeners (in the changing thread, under their list's lock), to GUI
// listeners (in the GUI thread) and to one change callback; which operation reports what is fixed
// per operation, most of them follow the emit-changes switch (off when built).
class ORV_BASE_EXPORT AtomicBits
{
public:
    using ChangeCallback = std::function<void(unsigned int oldWord, unsigned int newWord)>;
    using ChangeListener =
        std::function<void(const BitFlags<unsigned> &oldWord, const BitFlags<unsigned> &newWord)>;
    using GuiListener = std::function<void(AtomicBits &)>;

    AtomicBits(unsigned int value = 0);
    // The copy starts silent and without listeners.
    AtomicBits(const AtomicBits &other);
    // Takes word and switch; keeps this word's listeners and callback.
    AtomicBits &operator=(const AtomicBits &other);
    // Takes word, switch and listeners; the source is left zero, silent and without listeners.
    AtomicBits(AtomicBits &&other) noexcept;
    AtomicBits &operator=(AtomicBits &&other) noexcept;
    AtomicBits &operator=(unsigned int value);
    ~AtomicBits();

    bool isFlag(unsigned int bits) const { return (word.load() & bits) != 0; }
    bool operator==(unsigned int bits) const { return isFlag(bits); }
    bool operator!=(unsigned int bits) const { return !isFlag(bits); }
    bool isZeroFlags() const { return word.load() == 0; }
    unsigned int flags() const { return word.load(); }
    operator unsigned int() const { return word.load(); }
    unsigned short lowPart() const { return static_cast<unsigned short>(word.load() & 0xFFFFu); }
    unsigned short highPart() const { return static_cast<unsigned short>(word.load() >> 16); }
    bool isEmitChanges() const { return emitChanges.load(); }
    ChangeCallback infoCallBack() const { return callback; }
    QString toString() const;

    // Reported when the switch is on.
    bool setFlag(unsigned int bits, bool on);
    AtomicBits &operator+=(unsigned int bits);
    AtomicBits &operator-=(unsigned int bits);
    bool delFlag(unsigned int bits);
    bool toggleFlag(unsigned int bits);
    void resetFlags();

    // Reported to the lists when `fire` is set; never to the callback.
    bool set_flag(unsigned int bits, bool on, bool fire, bool onlyOnChange = false);
    bool toggle_flag(unsigned int bits, bool fire);
    void reset_flags(bool fire);

    // Bit n modulo 32; the callback (switch on) runs before the lists (`fire`).
    unsigned int setBitNumber(unsigned int n, bool on, bool fire);
    // Reported to the lists and the callback when `fire` is set, whatever the switch.
    void set_flags(unsigned int value, bool fire);
    AtomicBits &assignFlags(unsigned int value);

    // Only the callback hears of these (switch on).
    void setLowPart(unsigned short low);
    // Adds high << 16 to the word: over a zero high half this sets the half.
    void setHighPart(unsigned short high);

    void setEmitChanges(bool on) { emitChanges.store(on); }
    void setInfoCallBack(ChangeCallback cb) { callback = std::move(cb); }

private:
    ChangeCallback callback;

public:
    XEventListener<ChangeListener> changeListeners;
    XEventListener<GuiListener> guiThreadListeners;

private:
    void report(unsigned int oldWord, bool listeners, bool gui, bool callbackAfter);
    void callCallback(unsigned int oldWord);
    void postGuiListeners();
    void fireGuiListeners();

    std::atomic<unsigned int> word;
    std::atomic<bool> emitChanges;
    // Created with the first call queued for the GUI thread; tells such calls that this word is
    // gone.
    std::atomic<detail::LifeGuard *> guard {nullptr};
};

// Groups the changes of a scope into one report to the change callback at its end.
class ORV_BASE_EXPORT TransactionAtomicBits
{
public:
    explicit TransactionAtomicBits(AtomicBits &bits);
    ~TransactionAtomicBits();

    TransactionAtomicBits(const TransactionAtomicBits &) = delete;
    TransactionAtomicBits &operator=(const TransactionAtomicBits &) = delete;

    explicit operator bool() const { return true; }

private:
    AtomicBits &bits;
    unsigned int before;
    bool emitBefore;
};

// A flag word that threads can sleep on until it changes. Its own word reports nothing.
class ORV_BASE_EXPORT AtomicBitsWatcher
{
public:
    explicit AtomicBitsWatcher(unsigned int initial = 0);
    virtual ~AtomicBitsWatcher();

    AtomicBitsWatcher(const AtomicBitsWatcher &) = delete;
    AtomicBitsWatcher &operator=(const AtomicBitsWatcher &) = delete;

    unsigned int get_flags() const;
    bool is_flag(unsigned int bits) const;
    bool is_running() const { return !stopFlag.load(); }

    // Wakes all waiters, changed or not.
    void set_flag(unsigned int bits, bool on);
    // These two wake the waiters when the word changed.
    void set_flags(unsigned int value);
    void set_bit_number(unsigned int n, bool on);
    void reset();
    void stop();

    // Until the word differs from its value at the call, or until stop().
    void wait_stateChange();
    void wait_until_bit_is_set(unsigned int bits);
    // Until pred() holds or stop(); pred is evaluated under the watcher's mutex, so a change
    // followed by set_flag() is never missed.
    template<typename Pred>
    void wait_until(Pred pred)
    {
        QMutexLocker lock(&mutex);
        while (!stopFlag.load() && !pred())
            condition.wait(&mutex);
    }

    QMutex *get_mutex() { return &mutex; }
    QString toString() const;

private:
    AtomicBits word;
    std::atomic<bool> stopFlag {false};
    mutable QMutex mutex;
    QWaitCondition condition;
};

} // namespace orv
