#pragma once

#include "find/OrvFind.h"

#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>
#include <orv/XLineReaderDA.h>
#include <orv/XOpenFolder.h>
#include <orv/XThreadPool.h>

#include <QMutex>
#include <QSemaphore>

#include <atomic>
#include <memory>
#include <vector>

namespace orvFinder {

class ThreadControllerFind;

// One search worker: takes file after file from the driver and searches it with its own query.
class FindThread : public orv::XLightweightThread
{
public:
    FindThread() = default;
    ~FindThread() override;

    OrvFind *orvFind = nullptr;
    ThreadControllerFind *controller = nullptr;
    // Written by this worker only: files total, lines, bytes, files not searched.
    orv::XFindStats stats;
    // Files of the list this worker took and finished, those it could not read included; of
    // them, the files it read to their end (an empty one too).
    orv::XAtomic<quint64> files_done;
    orv::XAtomic<quint64> files_read;
    // Of the finished files: their sizes as the list gave them, and how much their sizes when
    // searched differ from those (a file written to since its listing, or gone).
    orv::XAtomic<quint64> bytes_done;
    orv::XAtomic<qint64> size_change;
    orv::find::XContentFilter content_filter;
    unsigned index_thread = ~0u;
    // The reader of a file the stop cut short: freed once the worker has reported, since unmapping
    // a large file and freeing its records take tens of milliseconds.
    std::unique_ptr<orv::XLineReaderDA> leftover;
    // The folder of the file searched last, held open for the next file of the same folder.
    orv::XOpenFolder folder;

protected:
    void runCustom() override;

private:
    enum class Done { Read, NotRead, Stopped };
    // Searches one file; size: as the list gives it (the scan's size of a regular file, or -1),
    // and then as the file had it when searched.
    Done searchFile(const QFileInfo &file, qint64 &size);
};

// Starts the workers of one search, waits until they are done and keeps their results.
class ThreadControllerFind : public orv::XLightweightThread
{
public:
    ThreadControllerFind() = default;
    ~ThreadControllerFind() override;

    // GUI thread, never while a search runs.
    void ini(OrvFind *driver);
    quint64 count_hits() const;
    quint64 bytes_read() const;
    void addResult(FileResult &&result);

    OrvFind *orvFind = nullptr;
    unsigned max_thread = 8;
    std::vector<FindThread> arThreads;
    std::vector<FileResult> ar_results;
    QMutex mutex_results;
    // Kept at each append, so that the counts may be read while workers append.
    std::atomic<quint64> countResults {0};
    std::atomic<quint64> countHits {0};

protected:
    void runCustom() override;

private:
    // One release per worker run that has wholly returned: its object is in use until then. The
    // controller waits on it rather than polling, so that the end is told as soon as it comes.
    QSemaphore workersReturned;
};

// Hits of a layer, with those past the offsets a mark can hold.
inline quint64 hitsOf(const orv::find::XRamLayer &layer)
{
    return layer.size() + layer.hitsWithoutMark;
}

} // namespace orvFinder
