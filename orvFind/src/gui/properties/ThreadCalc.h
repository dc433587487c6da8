#pragma once

#include <orv/CheckSum.h>
#include <orv/XAtomic.h>
#include <orv/XThreadPool.h>

namespace orvFinder {

// One checksum of the properties window, computed on the global pool. The window sets flagRun
// before it hands the worker over and clears it to cancel; a worker cancelled while still queued
// ends at once with the error "cancelled".
struct ThreadCalc : public orv::XLightweightThread
{
    ThreadCalc();
    ~ThreadCalc() override;

    orv::CheckSum checkSum;
    // The user's choice: compute this checksum.
    orv::XAtomic<bool> flagEnabled {false};
    orv::XAtomic<bool> flagRun {false};
    // 0 to 100, written by the computation.
    orv::XAtomic<int> percent {0};

protected:
    void runCustom() override;
};

} // namespace orvFinder
