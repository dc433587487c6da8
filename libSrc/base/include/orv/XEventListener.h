#pragma once

#include <orv/XMutexLocker.h>
#include <orv/base_export.h>

#include <QMutex>

#include <atomic>
#include <map>
#include <vector>

namespace orv {

// Common part of every listener list: the enabled switch, read without the list's lock.
class ORV_BASE_EXPORT AbstractXEventListener
{
public:
    AbstractXEventListener();
    virtual ~AbstractXEventListener();

    void enable(bool on) { enabled.store(on ? 1u : 0u); }
    bool isEnabled() const { return enabled.load() != 0; }

private:
    std::atomic<unsigned int> enabled;
};

// A list of callables of type F (a std::function<void(...)>) keyed by ids that start at 1, rise by
// one per addition and are never reused. `fire` calls them in ascending id order in the firing
// thread while the list's lock is held. The lock is recursive, so a listener may add or remove
// listeners of its own list: a removed listener that has not been called yet is skipped, one added
// during the walk is first called by the next `fire`. Empty callables are skipped.
template<typename F>
class XEventListener : public AbstractXEventListener
{
public:
    XEventListener();
    XEventListener(XEventListener &&other);
    ~XEventListener() override;

    XEventListener(const XEventListener &) = delete;
    XEventListener &operator=(const XEventListener &) = delete;

    unsigned int add(F f);
    unsigned int operator+=(F f) { return add(std::move(f)); }
    // Removes every listener, then adds f; ids keep counting from the last one.
    unsigned int set(F f);
    unsigned int operator=(F f) { return set(std::move(f)); }
    bool operator-=(unsigned int id);

    template<typename... Args>
    void fire(Args &&...args);

    // Number of listeners held.
    std::size_t size() const;
    // Copies of the listeners in ascending id order, taken under the lock; the enabled switch is
    // not asked. For callers that run them later, away from the list.
    std::vector<F> snapshot() const;
    // Exchanges listeners and last ids with another list (both enabled switches stay).
    void swapListeners(XEventListener &other);

private:
    std::map<unsigned int, F> listeners;
    unsigned int lastId = 0;
    mutable QMutex mutex {QMutex::Recursive};
};

} // namespace orv

#include <orv/inline/XEventListener_inline.h>
