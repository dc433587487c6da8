#pragma once

#include <QAtomicInt>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace orv::detail {

// Lets a call queued for the GUI thread find out whether the object it reports on still lives.
// The object owns one reference and drops it in its destructor; every queued call holds another.
// A call runs under the guard's lock, so an object being destroyed in another thread waits for a
// call that is running and stops later ones.
class LifeGuard
{
public:
    explicit LifeGuard(void *object)
        : object(object)
    { }

    LifeGuard(const LifeGuard &) = delete;
    LifeGuard &operator=(const LifeGuard &) = delete;

    void ref() { refs.ref(); }
    void deref()
    {
        if (!refs.deref())
            delete this;
    }

    template<typename Fn>
    void run(Fn &&fn)
    {
        QMutexLocker lock(&mutex);
        if (object)
            fn(object);
    }

    // Called by the object's destructor.
    void release()
    {
        {
            QMutexLocker lock(&mutex);
            object = nullptr;
        }
        deref();
    }

    // The guard of an object, made on first use; the slot keeps the object's reference.
    static LifeGuard *of(std::atomic<LifeGuard *> &slot, void *object)
    {
        LifeGuard *g = slot.load();
        if (g)
            return g;
        auto *made = new LifeGuard(object);
        if (slot.compare_exchange_strong(g, made))
            return made;
        delete made;
        return g;
    }

    static void releaseSlot(std::atomic<LifeGuard *> &slot)
    {
        if (LifeGuard *g = slot.exchange(nullptr))
            g->release();
    }

private:
    ~LifeGuard() = default;

    QAtomicInt refs {1};
    QMutex mutex {QMutex::Recursive};
    void *object;
};

// A counted reference to a guard, copyable into queued callables.
class LifeGuardRef
{
public:
    explicit LifeGuardRef(LifeGuard *g)
        : guard(g)
    {
        guard->ref();
    }
    LifeGuardRef(const LifeGuardRef &other)
        : guard(other.guard)
    {
        guard->ref();
    }
    LifeGuardRef &operator=(const LifeGuardRef &) = delete;
    ~LifeGuardRef() { guard->deref(); }

    template<typename Fn>
    void run(Fn &&fn) const
    {
        guard->run(std::forward<Fn>(fn));
    }

private:
    LifeGuard *guard;
};

} // namespace orv::detail
