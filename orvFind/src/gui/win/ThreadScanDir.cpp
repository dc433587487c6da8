#include "gui/win/ThreadScanDir.h"

#include <orv/FailureChecks.h>

namespace orvFinder {

ThreadScanDir::~ThreadScanDir() = default;

void ThreadScanDir::cancel()
{
    cancelled.store(true);
    dirInfo.atomicStop = true;
}

void ThreadScanDir::runCustom()
{
    if (!pFilterCurrent)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pFilterCurrent == NULL"));
    searchFiles.clear();
    searchSizes.clear();
    if (cancelled.load())
        return;
    dirInfo.scan_dir(dirInfo.path);
    if (cancelled.load())
        return;
    stats = dirInfo.setup_filtered_files(pFilterCurrent->fileFilter, true);
    if (pFilterCurrent->has_content_filter())
        searchFiles = dirInfo.filtered_in_list_order(searchSizes);
}

} // namespace orvFinder
