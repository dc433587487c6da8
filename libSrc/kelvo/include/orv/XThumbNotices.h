#pragma once

#include <orv/kelvo_export.h>

#include <cstddef>
#include <functional>

namespace orv {

// The loaded notices of thumbnails, handed from the workers to the GUI thread. A page of
// thumbnails often finishes at once: each turn of the event loop handles notices only until a
// count or a time budget is spent and leaves the rest to the next turn, so timers, input and
// painting get their turns in between. Notices run in the order they were posted.
class ORV_KELVO_EXPORT XThumbNotices
{
public:
    static constexpr int maxPerTurn = 16;
    static constexpr int budgetMs = 6;

    // From any thread; the notice runs later on the GUI thread.
    static void post(std::function<void()> notice);
    // Notices posted and not yet run.
    static size_t waiting();
    // How many notices the last turn ran.
    static int lastTurnCount();

private:
    static void runTurn();
};

} // namespace orv
