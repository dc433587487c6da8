/*
 * Counts refreshes and, once more than a second has gone by, works out the rate, stores it and
 * fires it to the listeners.
 */
#include <orv/FPS.h>

#include <orv/OrvTime.h>

namespace orv {

FPS::FPS() = default;

FPS::~FPS() = default;

void FPS::refresh()
{
    refreshAt(getMilliseconds());
}

void FPS::refreshAt(unsigned long long now)
{
    ++frameCount;
    if (periodStart == 0) {
        periodStart = now;
        return;
    }
    const unsigned long long elapsed = now - periodStart;
    if (elapsed < 1001)
        return;
    // For example, 61 frames in 1220 ms give 50.
    const float r = float(frameCount.load()) / (float(elapsed) / 1000.0f);
    rate.store(r);
    rateListeners.fire(r); // a disabled list fires nothing
    frameCount.store(0);
    periodStart = now;
}

} // namespace orv
