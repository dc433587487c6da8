/*
 * Runs the content stage of a search over a prepared list of files. prepareFiles takes the list
 * and sums its bytes, start_search puts the controller on the pool, and the controller's workers
 * then draw runs of the list through next_files and search each file with open_and_find. Matches
 * gather in the controller; once its run has returned, end_search is posted to the GUI thread and
 * fires listener_finished. The busy flag spans all of this: it keeps the list unchanged under the
 * workers and decides whether counts come from running totals or from the results.
 */
#include "find/OrvFind.h"

#include "find/ThreadControllerFind.h"

#include <orv/BlockingCalls.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/XLineReaderDA.h>
#include <orv/XOpenFolder.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>

#include <QMutexLocker>

#include <algorithm>

namespace orvFinder {

using orv::DEBUG;
using orv::ERROR;
using orv::Logger;

QString FileResult::hits_as_string() const
{
    return layer.isValid() ? QString::number(hitsOf(layer)) : QStringLiteral("not-valid");
}

// Compares marks only, without hitsWithoutMark. A file with exactly as many hits as the cap counts
// as capped too, since the marks cannot tell the two cases apart.
bool hits_capped(const orv::find::XRamLayer &layer)
{
    return layer.size() >= orv::find::XContentFilter::maxMarksPerFile;
}

QString hits_text(quint64 hits, bool capped)
{
    const QString count = orv::format1000((long long)hits);
    return capped ? count + QLatin1Char('+') : count;
}

QString hits_text(const orv::find::XRamLayer &layer)
{
    return hits_text(hitsOf(layer), hits_capped(layer));
}

// Every pointer in the view is dereferenced, so none may be null.
std::vector<QFileInfo> files_from_view(const orv::ArrayView<const QFileInfo *> &files)
{
    std::vector<QFileInfo> out;
    out.reserve(files.size());
    for (const QFileInfo *fi : files)
        out.push_back(*fi);
    return out;
}

OrvFind::OrvFind()
    : controller(new ThreadControllerFind)
    , pool(new orv::XThreadPool)
    , self(std::make_shared<OrvFind *>(this))
{ }

OrvFind::~OrvFind()
{
    // The workers hold plain pointers to this driver and its controller, so they must have
    // returned before any member goes. Asking for the stop first keeps the wait short.
    requestStop();
    pool->waitForDone();
    self.reset();
}

void OrvFind::prepareFiles(std::vector<const QFileInfo *> &&files)
{
    prepareFiles(std::move(files), std::vector<qint64>());
}

void OrvFind::prepareFiles(std::vector<const QFileInfo *> &&files, std::vector<qint64> &&sizes,
                           bool sizesOfNow)
{
    if (busy) {
        // The running workers read the list.
        Logger::logFormatted<ERROR>("OrvFind2::prepareFiles, a search still runs, list of $ "
                                    "files not taken",
                                    quint64(files.size()));
        // Nothing has been moved yet: the caller keeps both vectors, and the earlier list stays in
        // force.
        return;
    }
    arTextFiles = std::move(files);
    // A moved-from vector has no promised content; clearing leaves the caller's one surely empty.
    files.clear();
    knownSizes.clear();
    // Sizes are matched to files by index, so a vector of another length is dropped whole and each
    // file is asked instead.
    if (sizes.size() == arTextFiles.size())
        knownSizes = std::move(sizes);
    sizes.clear();
    this->sizesOfNow = sizesOfNow || knownSizes.empty();
    bytesChange = 0;
    Logger::logFormatted<DEBUG>("OrvFind2::prepareFiles, arTextFiles:$",
                                quint64(arTextFiles.size()));
    bytesToRead = 0;
    for (size_t i = 0; i < arTextFiles.size(); ++i) {
        // Sizes 100, -1 and 0, where the second file reports 50, give 100 + 50 = 150 bytes to
        // read.
        const bool known = !knownSizes.empty() && knownSizes[i] >= 0;
        const qint64 size = known ? knownSizes[i] : arTextFiles[i]->size();
        if (size > 0)
            bytesToRead += quint64(size);
    }
    Logger::logFormatted<DEBUG>("OrvFind2::prepareFiles, bytesToRead:$",
                                orv::format1000((long long)bytesToRead));
}

void OrvFind::start_search()
{
    Logger::logFormatted<DEBUG>("OrvFind2::start_search, arTextFiles:$",
                                quint64(arTextFiles.size()));
    if (busy) {
        Logger::logFormatted<DEBUG>("OrvFind2::start_search - RUNNING");
        requestStop();
        return;
    }
    Logger::logFormatted<DEBUG>("OrvFind2::start_search()");
    // Busy before the pool has the controller: a second start in between only asks for a stop.
    busy = true;
    // Must be cleared before the workers start, or the stop of an earlier search would end them at
    // their first check.
    stopRequested = false;
    // Drops the results of the last search and gives each worker a copy of content_filter; later
    // changes to the filter do not reach this search.
    controller->ini(this);
    // One thread more than the workers, because the controller occupies one while it waits for
    // them: 8 workers need 9.
    pool->setMaxThreadCount(int(qMin(controller->max_thread, 1024u)) + 1);
    // A plain pointer is enough inside the pool, whose end the destructor awaits. The posted end
    // may outlive the driver and therefore holds only a weak one.
    ThreadControllerFind *ctl = controller.get();
    std::weak_ptr<OrvFind *> guard = self;
    pool->start([ctl, guard]() {
        static_cast<QRunnable *>(ctl)->run();
        // Posted once the controller's run has wholly returned, so that the end callbacks may
        // start the next search at once.
        orv::XTools::run_in_gui_thread(
            [guard]() {
                if (const std::shared_ptr<OrvFind *> driver = guard.lock())
                    (*driver)->end_search();
            },
            0);
    });
    Logger::logFormatted<DEBUG>("OrvFind2::~start_search");
}

void OrvFind::stop_search()
{
    if (!busy) {
        Logger::logFormatted<DEBUG>("OrvFind::stop_search - not running");
        return;
    }
    Logger::logFormatted<DEBUG>("OrvFind::stop_search - will stop now");
    requestStop();
}

void OrvFind::requestStop()
{
    // Read by the workers between files and, through the stop check of their filters, within a
    // file.
    stopRequested = true;
    controller->setRunning(false);
}

void OrvFind::end_search()
{
    // Must be summed before the callbacks, as a search started there rebuilds arThreads. A file
    // listed with 100 bytes and searched with 150 adds 50.
    bytesChange = 0;
    for (const FindThread &t : controller->arThreads)
        bytesChange += t.size_change.load();
    // Not busy before the callbacks, so that one of them can start the next search.
    busy = false;
    listener_finished.fire();
}

bool OrvFind::next_files(quint32 &from, quint32 &to)
{
    // Large enough that a worker keeps its folder for several files, small enough that the
    // workers still share a large folder and end together.
    const quint32 maxFiles = 32;
    const qint64 maxBytes = qint64(1) << 20;
    // Reading the index and advancing it must be one step, or two workers could get the same
    // files.
    QMutexLocker lock(&mutex_files);
    from = index_next_file.load();
    const quint32 n = quint32(arTextFiles.size());
    if (from >= n)
        return false;
    to = from;
    qint64 bytes = 0;
    // Both limits are tested before a file is added, so a run has at least one file and may pass 1
    // MiB by its last one: sizes of 700, 700 and 10 KiB end the run after the second. Without
    // known sizes only the 32 files limit it.
    while (to < n && to - from < maxFiles && bytes < maxBytes) {
        if (!knownSizes.empty())
            bytes += qMax<qint64>(0, knownSizes[to]);
        ++to;
    }
    index_next_file = to;
    return true;
}

// The index must come from a run given by next_files; it is not checked. A list without sizes and
// a single unknown size both read as -1.
const QFileInfo *OrvFind::file_at(quint32 i, qint64 &knownSize) const
{
    // The list does not change while a search runs: read without the lock.
    knownSize = knownSizes.empty() ? -1 : knownSizes[i];
    return arTextFiles[i];
}

// Refers to the controller's own vector, which the next start_search empties: take what is needed
// before that.
std::vector<FileResult> &OrvFind::results()
{
    return controller->ar_results;
}

bool OrvFind::has_results() const
{
    return count_results() > 0;
}

quint64 OrvFind::count_results() const
{
    // While workers append, the vector is theirs; afterwards it may have been moved out.
    return busy ? controller->countResults.load() : controller->ar_results.size();
}

// Follows the same choice as count_results: the running total while busy, afterwards a sum over
// the results still held.
quint64 OrvFind::count_hits() const
{
    return controller->count_hits();
}

quint64 OrvFind::bytes_read() const
{
    return controller->bytes_read();
}

orv::XFindStats OrvFind::stats() const
{
    orv::XFindStats sum;
    for (const FindThread &t : controller->arThreads) {
        sum.filesTotal += t.stats.filesTotal;
        sum.lines += t.stats.lines;
        sum.bytes += t.stats.bytes;
        for (int i = 1; i < orv::notSearchedReasons; ++i)
            sum.notSearched[i] += t.stats.notSearched[i];
    }
    sum.filesMatched = count_results();
    sum.hits = count_hits();
    // Counting capped results walks the vector the workers append to, so it has to wait for the
    // end.
    if (!busy)
        sum.filesCapped = count_capped();
    return sum;
}

// Grows by whole files, since a worker adds a file's listed size only when done with it.
quint64 OrvFind::bytes_done() const
{
    quint64 done = 0;
    for (const FindThread &t : controller->arThreads)
        done += t.bytes_done.load();
    return done;
}

quint64 OrvFind::files_searched() const
{
    quint64 read = 0;
    for (const FindThread &t : controller->arThreads)
        read += t.files_read.load();
    return read;
}

// A stop that comes after the last file changes nothing: with 10 files, 9 done gives true and 10
// done gives false. Unreadable files count as done.
bool OrvFind::was_stopped() const
{
    quint64 done = 0;
    for (const FindThread &t : controller->arThreads)
        done += t.files_done.load();
    return stop_requested() && done < count_files();
}

bool OrvFind::has_capped_hits() const
{
    return count_capped() > 0;
}

quint64 OrvFind::count_capped() const
{
    return quint64(std::count_if(controller->ar_results.begin(), controller->ar_results.end(),
                                 [](const FileResult &r) { return hits_capped(r.layer); }));
}

bool OrvFind::open_and_find(const QFileInfo &file, orv::find::XContentFilter &filter,
                            orv::XLineReaderDA &reader, orv::find::XRamLayer &layer,
                            const char *failText, orv::XOpenFolder *folder)
{
    // A whole file is read and searched: work the GUI thread must never do.
    orv::BlockingCalls::note();
    // Set before the opening, so that a stop reaches the reader's work too.
    reader.setStopCheck(filter.getStopCheck());
    bool opened;
    if (folder) {
        // The path as the entry holds it: asking for the absolute one would build it anew.
        const QString path = file.filePath();
        folder->holdFolderOf(path);
        opened = reader.openFile(*folder, path, 0x10000, true);
    } else {
        opened = reader.openFile(file.absoluteFilePath(), 0x10000, true);
    }
    if (!opened) {
        // An empty file has nothing to read: no problem.
        if (reader.openFailure() != orv::NotSearched::None)
            Logger::logFormatted<ERROR>(failText, file.absoluteFilePath());
        // An empty file also ends here; a caller that must tell it from a failure asks the
        // reader's openFailure, as the workers do.
        return false;
    }
    layer = filter.find(0, reader);
    filter.seekHome();
    // The layer must not point at the reader, which ends with the search.
    layer.pLineAccess = nullptr;
    // Also true when a stop cut the evaluation short, so a caller with a stop check has to ask the
    // filter's wasStopped before it uses the layer.
    return true;
}

FileResult OrvFind::find(const QFileInfo &file, orv::find::XContentFilter &filter)
{
    filter.seekHome();
    FileResult result;
    if (!file.isFile())
        Logger::logFormatted<DEBUG>("OrvFind::find, IS NOT A FILE <<<$>>>",
                                    orv::qt::toString(file));
    if (file.size() == 0)
        return result;
    orv::XLineReaderDA reader;
    if (!open_and_find(file, filter, reader, result.layer, "OrvFind::find, problems with <<<$>>>"))
        return result;
    if (result.layer.isValid())
        result.file_info = file;
    return result;
}

// Files without a hit are left out, so an index into the results is not an index into the view.
std::vector<FileResult> OrvFind::find_sequential(const orv::ArrayView<const QFileInfo *> &files,
                                                 orv::find::XContentFilter &filter)
{
    std::vector<FileResult> results;
    for (const QFileInfo *fi : files) {
        filter.seekHome();
        FileResult r = find(*fi, filter);
        if (r.layer.isValid())
            results.push_back(std::move(r));
    }
    return results;
}

} // namespace orvFinder
