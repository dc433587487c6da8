/*
 * Runs thumbnail jobs off the GUI thread, with the shared State as the link between loader and
 * run. start claims the running flag and launches run, which picks listed tiles one after another
 * and hands them to a local pool. When its jobs are done, the run clears the flag and either
 * starts a successor for tiles still waiting or has the idle callbacks called on the GUI thread.
 * An owner must remove a tile and wait for idle before deleting it.
 */
#include "gui/results/ThumbLoader.h"

#include "gui/results/PanThumb.h"

#include <orv/FailureChecks.h>
#include <orv/XThreadPool.h>
#include <orv/XThumb.h>
#include <orv/XTools.h>

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>

#include <atomic>
#include <set>
#include <vector>

namespace orvFinder {

struct ThumbLoader::State
{
    // A tile stays listed after it is loaded, until remove or clear, so size is not the number
    // left to load.
    std::set<PanThumb *> pending;
    QMutex mutex;
    std::atomic<bool> running {false};
    std::atomic<bool> stopRequested {false};
    // GUI thread only.
    std::vector<std::function<void()>> idleCallbacks;
};

namespace {

// The first listed tile, by address, still to load and not yet handed to this run's pool.
PanThumb *nextTile(ThumbLoader::State &st, const std::set<PanThumb *> &handed)
{
    QMutexLocker lock(&st.mutex);
    for (PanThumb *tile : st.pending) {
        if (!handed.count(tile) && tile->thumb && tile->thumb->is_ini())
            return tile;
    }
    return nullptr;
}

bool hasWork(ThumbLoader::State &st)
{
    return nextTile(st, {}) != nullptr;
}

void runIdle(const std::shared_ptr<ThumbLoader::State> &st)
{
    orv::XTools::run_in_gui_thread(
        [st] {
            if (st->running.load())
                return; // a new run began; it calls back when it ends
            std::vector<std::function<void()>> callbacks;
            // Swapped out first, so a callback may register another without disturbing the loop.
            callbacks.swap(st->idleCallbacks);
            for (auto &fn : callbacks)
                fn();
        },
        0);
}

void run(const std::shared_ptr<ThumbLoader::State> &st);

void startRun(const std::shared_ptr<ThumbLoader::State> &st)
{
    orv::XThreadPool::start_function_global([st] { run(st); });
}

void run(const std::shared_ptr<ThumbLoader::State> &st)
{
    {
        orv::XThreadPool pool;
        pool.setMaxThreadCount(ThumbLoader::poolThreads);
        // A free slot per job: the run waits on it instead of polling the pool.
        QSemaphore freeSlots(ThumbLoader::maxJobs);
        // A tile may still count as unloaded while its job waits or works; this set keeps it from
        // being handed out twice in one run.
        std::set<PanThumb *> handed;
        while (!st->stopRequested.load()) {
            PanThumb *tile = nextTile(*st, handed);
            if (!tile)
                break;
            freeSlots.acquire();
            // acquire may have blocked until a job ended, and stop may have been called in the
            // meantime.
            if (st->stopRequested.load()) {
                freeSlots.release();
                break;
            }
            handed.insert(tile);
            pool.start([tile, &freeSlots] {
                tile->work();
                freeSlots.release();
            });
        }
        // The jobs use freeSlots by reference, so they must end before this block does.
        pool.waitForDone();
    }
    // Only now: two runs never overlap.
    st->running.store(false);
    // Tiles added after the loop ended get a run of their own.
    bool idle = false;
    // start may claim the flag at the same moment; the exchange lets only one of the two launch a
    // run.
    if (!st->stopRequested.load() && hasWork(*st)
        && st->running.compare_exchange_strong(idle, true)) {
        startRun(st);
        return;
    }
    runIdle(st);
}

} // namespace

ThumbLoader::ThumbLoader()
    : state(std::make_shared<State>())
{ }

ThumbLoader::~ThumbLoader()
{
    state->stopRequested.store(true);
}

void ThumbLoader::add(PanThumb *tile)
{
    QMutexLocker lock(&state->mutex);
    if (!tile)
        ::nullPointerHandling("orvFind/src/gui/results/ThumbLoader", __LINE__,
                              QStringLiteral("panThumb == NULL"));
    if (tile->thumb && tile->thumb->is_ini())
        state->pending.insert(tile);
}

void ThumbLoader::remove(PanThumb *tile)
{
    QMutexLocker lock(&state->mutex);
    state->pending.erase(tile);
}

void ThumbLoader::clear()
{
    QMutexLocker lock(&state->mutex);
    state->pending.clear();
}

uint64_t ThumbLoader::size()
{
    QMutexLocker lock(&state->mutex);
    return state->pending.size();
}

void ThumbLoader::start()
{
    bool expected = false;
    if (!state->running.compare_exchange_strong(expected, true))
        return;
    state->stopRequested.store(false);
    startRun(state);
}

bool ThumbLoader::isRunning() const
{
    return state->running.load();
}

void ThumbLoader::stop()
{
    state->stopRequested.store(true);
}

// Call it on the GUI thread, as idleCallbacks has no lock. A run that ends just after the check
// loses nothing, because the callbacks are drained later on that same thread.
void ThumbLoader::whenIdle(std::function<void()> fn)
{
    if (!state->running.load()) {
        fn();
        return;
    }
    state->idleCallbacks.push_back(std::move(fn));
}

} // namespace orvFinder
