#pragma once

#include <orv/XThreadPool.h>
#include <orv/XTools.h>

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace orvFinder {

// Work on the framework's global pool whose result reaches the GUI thread only when it is still
// the newest of its kind: a later run, a drop or the end of the guard object discards it.
class LatestOnly
{
public:
    LatestOnly() = default;
    LatestOnly(const LatestOnly &) = delete;
    LatestOnly &operator=(const LatestOnly &) = delete;

    // work runs on a pool thread; done runs on the GUI thread with its result.
    template<typename T>
    void run(QObject *guard, std::function<T()> work, std::function<void(T)> done)
    {
        const unsigned mine = ++*ticket;
        std::shared_ptr<std::atomic<unsigned>> shared = ticket;
        QPointer<QObject> alive(guard);
        orv::XThreadPool::start_function_global([shared, mine, alive, work, done] {
            if (shared->load() != mine)
                return;
            T result = work();
            if (shared->load() != mine)
                return;
            orv::XTools::run_in_gui_thread(
                [shared, mine, alive, done, result = std::move(result)] {
                    if (alive && shared->load() == mine)
                        done(result);
                },
                0);
        });
    }

    // Results of runs started before are dropped.
    void drop() { ++*ticket; }
    // The number of the newest run; tests and callers compare it to tell runs apart.
    unsigned newest() const { return ticket->load(); }

private:
    std::shared_ptr<std::atomic<unsigned>> ticket = std::make_shared<std::atomic<unsigned>>(0);
};

} // namespace orvFinder
