#pragma once

#include <orv/XDirInfo.h>
#include <orv/XFilter.h>
#include <orv/XThreadPool.h>

namespace orvFinder {

// The directory scan of a search on the pool: lists the folder tree and filters it with the
// current filter. Reused for every search of a window.
class ThreadScanDir : public orv::XLightweightThread
{
public:
    ThreadScanDir() = default;
    ~ThreadScanDir() override;

    orv::XDirInfo dirInfo;
    orv::XFindStats stats;
    const orv::find::XFilter *pFilterCurrent = nullptr;

protected:
    void runCustom() override;
};

} // namespace orvFinder
