/*
 * Runs one content query over a list of files on several threads and adds up the results. Threads
 * draw from a shared index instead of fixed shares, so one large file holds up a single thread.
 * Totals gather in atomics and reach the result after the join.
 */
#include "SearchRun.h"

#include <orv/XLineReaderDA.h>
#include <orv/XNotSearched.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace orvbench {

SearchOutcome searchFiles(const orv::ArrayView<const QFileInfo *> &files,
                          const orv::find::XContentFilter &query, int threads)
{
    SearchOutcome out;
    std::mutex filesMutex;
    std::mutex resultsMutex;
    size_t next = 0;
    std::atomic<quint64> bytesRead {0};
    std::atomic<quint64> lines {0};
    std::atomic<quint64> marks {0};
    auto worker = [&]() {
        orv::find::XContentFilter filter = query;
        for (;;) {
            const QFileInfo *fi;
            {
                // Test and increment share one lock, so no entry is handed out twice; it ends with
                // this block, leaving the searches to run in parallel.
                std::lock_guard<std::mutex> lock(filesMutex);
                if (next >= files.size())
                    return;
                fi = files[next++];
            }
            if (!fi->isFile()) {
                out.notSearched.countNotSearched(orv::notSearchedEntry(*fi, "orv_search_bench"));
                continue;
            }
            // An empty file is not counted as unsearched either.
            if (fi->size() == 0)
                continue;
            orv::XLineReaderDA reader;
            if (!reader.openFile(fi->absoluteFilePath(), 0x10000, true)) {
                out.notSearched.countNotSearched(reader.openFailure());
                continue;
            }
            filter.seekHome();
            const orv::find::XRamLayer layer = filter.find(0, reader);
            filter.seekHome();
            out.notSearched.countNotSearched(filter.notSearched());
            bytesRead += reader.getMemorySize();
            lines += reader.countLines();
            if (layer.isValid()) {
                marks += layer.size();
                std::lock_guard<std::mutex> lock(resultsMutex);
                out.matched.push_back(fi->absoluteFilePath());
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the caller works too: 4 threads means 3 in the pool, and 1 or less means
    // the caller alone.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    // The workers refer to this function's locals, so all must end before it returns.
    for (std::thread &t : pool)
        t.join();
    out.bytesRead = bytesRead.load();
    out.lines = lines.load();
    out.marks = marks.load();
    return out;
}

} // namespace orvbench
