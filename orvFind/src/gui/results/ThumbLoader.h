#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace orvFinder {

class PanThumb;

// Loads the thumbnails of listed tiles on a pool of its own, at most five at a time. It keeps no
// tile alive: its owner deletes tiles only once the loader is idle (whenIdle). The state is
// shared with the run, so a loader may go while a run still ends.
class ThumbLoader
{
public:
    static constexpr int maxJobs = 5;
    static constexpr int poolThreads = 6;

    ThumbLoader();
    ~ThumbLoader();
    ThumbLoader(const ThumbLoader &) = delete;
    ThumbLoader &operator=(const ThumbLoader &) = delete;

    void add(PanThumb *tile);
    // The tile is no longer handed out; a job already under way on it still ends.
    void remove(PanThumb *tile);
    void clear();
    uint64_t size();
    // One run at a time; a run takes the tiles added while it goes on.
    void start();
    bool isRunning() const;
    // The run under way ends after its current step; jobs handed out still finish.
    void stop();
    // On the GUI thread once no run is under way (at once when idle).
    void whenIdle(std::function<void()> fn);

    struct State;

private:
    std::shared_ptr<State> state;
};

} // namespace orvFinder
