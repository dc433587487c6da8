#pragma once

#include <orv/XDirInfo.h>
#include <orv/XFilter.h>
#include <orv/XThreadPool.h>

#include <atomic>
#include <vector>

namespace orvFinder {

// The directory scan of a search on the pool: lists the folder tree and filters it with the
// current filter. Reused for every search of a window.
class ThreadScanDir : public orv::XLightweightThread
{
public:
    ThreadScanDir() = default;
    ~ThreadScanDir() override;

    // Stops the scan, also one that has not started yet (the listing clears its own stop flag when
    // it starts).
    void cancel();
    bool is_cancelled() const { return cancelled.load(); }
    // Before each start.
    void reset_cancel() { cancelled.store(false); }

    orv::XDirInfo dirInfo;
    orv::XFindStats stats;
    // For a content search: the filtered files in the order of the scan's list, so that the
    // search opens each folder once for the files of it that come together (the view is
    // shuffled); and per file its size as the scan found it (-1: not known), so that neither the
    // GUI thread nor the search asks every file again.
    std::vector<const QFileInfo *> searchFiles;
    std::vector<qint64> searchSizes;
    const orv::find::XFilter *pFilterCurrent = nullptr;

protected:
    void runCustom() override;

private:
    std::atomic<bool> cancelled {false};
};

} // namespace orvFinder
