#pragma once

// Member definitions of orv::XEventListener<F>; included by <orv/XEventListener.h>.

#include <utility>

namespace orv {

template<typename F>
XEventListener<F>::XEventListener()
{
    enable(true);
}

template<typename F>
XEventListener<F>::XEventListener(XEventListener &&other)
{
    enable(true);
    swapListeners(other);
}

template<typename F>
XEventListener<F>::~XEventListener() = default;

template<typename F>
unsigned int XEventListener<F>::add(F f)
{
    XMutexLocker lock(&mutex);
    const unsigned int candidate = lastId + 1;
    // Only after the counter wrapped while an old listener is still there.
    if (listeners.count(candidate) != 0)
        return lastId;
    lastId = candidate;
    listeners.emplace(candidate, std::move(f));
    return candidate;
}

template<typename F>
unsigned int XEventListener<F>::set(F f)
{
    XMutexLocker lock(&mutex);
    listeners.clear();
    return add(std::move(f));
}

template<typename F>
bool XEventListener<F>::operator-=(unsigned int id)
{
    XMutexLocker lock(&mutex);
    return listeners.erase(id) != 0;
}

template<typename F>
template<typename... Args>
void XEventListener<F>::fire(Args &&...args)
{
    if (!isEnabled())
        return;
    XMutexLocker lock(&mutex);
    // Walk by id instead of by iterator: listeners may change the map under our feet.
    // Listeners added during the walk wait for the next fire. After the ids wrapped, the old
    // high ids are still due, so there is no limit then.
    const unsigned int lastAtStart =
        (listeners.empty() || listeners.rbegin()->first <= lastId) ? lastId : ~0u;
    unsigned int called = 0;
    for (auto it = listeners.begin(); it != listeners.end() && it->first <= lastAtStart;
         it = listeners.upper_bound(called)) {
        called = it->first;
        F copy = it->second;
        if (copy)
            copy(args...);
    }
}

template<typename F>
std::size_t XEventListener<F>::size() const
{
    XMutexLocker lock(&mutex);
    return listeners.size();
}

template<typename F>
std::vector<F> XEventListener<F>::snapshot() const
{
    XMutexLocker lock(&mutex);
    std::vector<F> copies;
    copies.reserve(listeners.size());
    for (const auto &entry : listeners)
        copies.push_back(entry.second);
    return copies;
}

template<typename F>
void XEventListener<F>::swapListeners(XEventListener &other)
{
    if (&other == this)
        return;
    // A fixed order keeps two threads swapping the same pair from locking each other out.
    QMutex *first = this < &other ? &mutex : &other.mutex;
    QMutex *second = this < &other ? &other.mutex : &mutex;
    XMutexLocker lockFirst(first);
    XMutexLocker lockSecond(second);
    listeners.swap(other.listeners);
    std::swap(lastId, other.lastId);
}

} // namespace orv
