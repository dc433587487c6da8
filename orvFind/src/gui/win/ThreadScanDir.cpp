#include "gui/win/ThreadScanDir.h"

#include <orv/FailureChecks.h>

namespace orvFinder {

ThreadScanDir::~ThreadScanDir() = default;

void ThreadScanDir::runCustom()
{
    if (!pFilterCurrent)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pFilterCurrent == NULL"));
    dirInfo.scan_dir(dirInfo.path);
    stats = dirInfo.setup_filtered_files(pFilterCurrent->fileFilter, true);
}

} // namespace orvFinder
