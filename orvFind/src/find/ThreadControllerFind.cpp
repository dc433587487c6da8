#include "find/ThreadControllerFind.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XLineReaderDA.h>
#include <orv/XNotSearched.h>

#include <QMutexLocker>

namespace orvFinder {

using orv::DEBUG;
using orv::ERROR;
using orv::Logger;

FindThread::~FindThread() = default;

void FindThread::runCustom()
{
    if (!orvFind)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("orvFind == NULL"));
    quint32 from = 0;
    quint32 to = 0;
    bool stopped = false;
    while (!stopped && !orvFind->stop_requested() && orvFind->next_files(from, to)) {
        for (quint32 i = from; i < to && !stopped; ++i) {
            qint64 knownSize;
            const QFileInfo *file = orvFind->file_at(i, knownSize);
            // The share of the list's bytes this file stands for, as the list was given.
            const quint64 listed =
                quint64(qMax<qint64>(0, knownSize < 0 ? file->size() : knownSize));
            qint64 size = knownSize;
            const Done done = orvFind->stop_requested() ? Done::Stopped : searchFile(*file, size);
            stopped = done == Done::Stopped;
            if (stopped)
                break;
            ++files_done;
            if (done == Done::Read)
                ++files_read;
            bytes_done += listed;
            if (size >= 0)
                size_change += size - qint64(listed);
        }
    }
    folder.close();
    orvFind->count_running.fetch_sub(1);
}

FindThread::Done FindThread::searchFile(const QFileInfo &file, qint64 &size)
{
    content_filter.seekHome();
    const qint64 knownSize = size;
    size = -1;
    // What the scan found a regular file is not asked again: the question costs as much as the
    // search of a small file.
    if (knownSize < 0 && !file.isFile()) {
        stats.countNotSearched(orv::notSearchedEntry(file, "FindThread::runCustom"));
        return Done::NotRead;
    }
    ++stats.filesTotal;
    // A size of the list's that may be old says nothing of an empty file: it is opened.
    if (knownSize < 0 ? file.size() == 0 : knownSize == 0 && orvFind->sizes_of_now()) {
        size = 0;
        return Done::Read;
    }
    auto reader = std::make_unique<orv::XLineReaderDA>();
    orv::find::XRamLayer layer;
    if (!OrvFind::open_and_find(file, content_filter, *reader, layer,
                                "FindThread::runCustom, problems with <<<$>>>", &folder)) {
        const orv::NotSearched why = reader->openFailure();
        if (why == orv::NotSearched::None) {
            // Empty when opened.
            size = 0;
            return Done::Read;
        }
        if (why == orv::NotSearched::Vanished)
            size = 0;
        stats.countNotSearched(why);
        return Done::NotRead;
    }
    // A file the stop cut short gives no result and no counts.
    if (content_filter.wasStopped()) {
        leftover = std::move(reader);
        return Done::Stopped;
    }
    size = qint64(reader->getMemorySize());
    const orv::NotSearched why = content_filter.notSearched();
    stats.countNotSearched(why);
    stats.bytes += reader->getMemorySize();
    stats.lines += reader->countLines();
    if (layer.isValid()) {
        // The result's row shows its size and date: asked here once, not by the GUI thread at
        // each paint and sort.
        (void)file.lastModified();
        controller->addResult(FileResult {std::move(layer), file});
    }
    return why == orv::NotSearched::None ? Done::Read : Done::NotRead;
}

ThreadControllerFind::~ThreadControllerFind() = default;

void ThreadControllerFind::ini(OrvFind *driver)
{
    arThreads.clear();
    orvFind = driver;
    ar_results.clear();
    countResults = 0;
    countHits = 0;
    max_thread = driver->count_threads;
    Logger::logFormatted<DEBUG>("ThreadControllerFind::ini, max_thread:$", max_thread);
    if (max_thread == 0)
        return;
    // Built in place: the workers are never moved.
    arThreads = std::vector<FindThread>(max_thread);
    for (unsigned i = 0; i < max_thread; ++i) {
        FindThread &t = arThreads[i];
        t.orvFind = driver;
        t.controller = this;
        t.content_filter = driver->content_filter;
        t.content_filter.setStopCheck([driver]() { return driver->stop_requested(); });
        t.index_thread = i;
    }
}

void ThreadControllerFind::runCustom()
{
    Logger::logFormatted<DEBUG>("ThreadControllerFind::runCustom");
    Logger::logFormatted<DEBUG>("ThreadControllerFind::runCustom, arThreads.size():$",
                                quint64(arThreads.size()));
    if (!orvFind)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("orvFind == NULL"));
    orvFind->index_next_file = 0;
    orvFind->count_running = quint32(arThreads.size());
    for (FindThread &t : arThreads) {
        FindThread *worker = &t;
        QSemaphore *returned = &workersReturned;
        orvFind->pool->start([worker, returned]() {
            static_cast<QRunnable *>(worker)->run();
            // Freed after the release: the end need not wait for it.
            const std::unique_ptr<orv::XLineReaderDA> rest = std::move(worker->leftover);
            returned->release();
        });
    }
    // The workers' runs set their state after their loop: their objects stay theirs until then.
    workersReturned.acquire(int(arThreads.size()));
    Logger::logFormatted<DEBUG>("ThreadControllerFind::~runCustom, file hits:$",
                                quint64(ar_results.size()));
}

void ThreadControllerFind::addResult(FileResult &&result)
{
    const quint64 hits = hitsOf(result.layer);
    QMutexLocker lock(&mutex_results);
    ar_results.push_back(std::move(result));
    ++countResults;
    countHits += hits;
}

quint64 ThreadControllerFind::count_hits() const
{
    if (orvFind && orvFind->is_busy())
        return countHits.load();
    quint64 hits = 0;
    for (const FileResult &r : ar_results)
        hits += hitsOf(r.layer);
    return hits;
}

quint64 ThreadControllerFind::bytes_read() const
{
    quint64 bytes = 0;
    for (const FindThread &t : arThreads)
        bytes += t.stats.bytes;
    return bytes;
}

} // namespace orvFinder
