#pragma once

#include <orv/OrvTime.h>

#include <QElapsedTimer>

#include <algorithm>

namespace orv::detail {

// Sleeps in steps of `step` ms while keepSleeping() holds, `total` ms at the most.
template<typename Pred>
void sleepWhile(unsigned long long total, unsigned long long step, Pred keepSleeping)
{
    if (step == 0)
        step = 1;
    QElapsedTimer clock;
    clock.start();
    while (keepSleeping()) {
        const qint64 passed = clock.elapsed();
        if (passed < 0 || static_cast<unsigned long long>(passed) >= total)
            return;
        xSleep(std::min(step, total - static_cast<unsigned long long>(passed)));
    }
}

} // namespace orv::detail
