#pragma once

#include <orv/ArrayView.h>
#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>
#include <orv/XEventListener.h>
#include <orv/XRamLayer.h>

#include <QFileInfo>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace orv {
class XLineReaderDA;
class XOpenFolder;
class XThreadPool;
} // namespace orv

namespace orvFinder {

class ThreadControllerFind;

// A file the content query matched, with the marks of its hits.
struct FileResult
{
    orv::find::XRamLayer layer;
    // Empty when the file had no hit.
    QFileInfo file_info;

    // The number of hits as decimal text; "not-valid" without any.
    QString hits_as_string() const;
};

// The file's marks reached the per-file cap (XContentFilter::maxMarksPerFile): it has at least as
// many hits as counted, maybe more.
bool hits_capped(const orv::find::XRamLayer &layer);
// The hit count as the window shows it: "1.234", and "100.000+" where the marks reached the cap.
QString hits_text(quint64 hits, bool capped);
QString hits_text(const orv::find::XRamLayer &layer);

// Copies of the files the view points to, in view order.
std::vector<QFileInfo> files_from_view(const orv::ArrayView<const QFileInfo *> &files);

// The content stage of a search: a controller and count_threads workers on a pool of the driver's
// own search the files given to prepareFiles with their copies of content_filter; the end is
// told on the GUI thread through listener_finished, also after a stop. All operations are for
// the GUI thread and return at once.
class OrvFind
{
public:
    OrvFind();
    // Stops a running search and waits for it (a stop lands within a few milliseconds).
    virtual ~OrvFind();
    OrvFind(const OrvFind &) = delete;
    OrvFind &operator=(const OrvFind &) = delete;

    // The file infos must stay unchanged until the end of the search that uses them.
    void prepareFiles(std::vector<const QFileInfo *> &&files);
    // The same with the sizes the scan found, one per file; a negative one: not known for a
    // regular file. A file of known size is neither asked for its size here nor asked whether it
    // is a file before a worker opens it. Sizes not of now (a listing from the cache, whose files
    // may have been written to since) count until the files are searched, and an empty one is
    // opened all the same.
    void prepareFiles(std::vector<const QFileInfo *> &&files, std::vector<qint64> &&sizes,
                      bool sizesOfNow = true);
    // Starts a search; while one runs (until its end callbacks have run) it only asks that one to
    // stop.
    void start_search();
    void stop_search();
    // From start_search until the end callbacks of that search have run.
    bool is_busy() const { return busy.load(); }

    // Read or moved out after the end.
    std::vector<FileResult> &results();
    bool has_results() const;
    quint64 count_results() const;
    quint64 count_files() const { return arTextFiles.size(); }
    quint64 count_hits() const;
    // The sizes of the list's files: as given, and after the end of the search as the files had
    // them when they were searched.
    quint64 bytes_to_read() const { return bytesToRead + quint64(bytesChange); }
    // How far the search has come, in the sizes as given: the bytes of the files done so far
    // (those it could not read too), out of bytes_planned; equal once every file is done.
    quint64 bytes_done() const;
    quint64 bytes_planned() const { return bytesToRead; }
    quint64 bytes_read() const;
    // The counters of the workers of the last search: files, lines, bytes, files not searched;
    // after the end also the results at the mark cap.
    orv::XFindStats stats() const;
    // After the end: the files of the list that were read to their end (neither one the stop
    // cut short nor one that could not be searched, which stats counts), and whether a stop left
    // any of the list undone.
    quint64 files_searched() const;
    bool was_stopped() const;
    bool sizes_of_now() const { return sizesOfNow; }
    // After the end: a result whose marks reached the cap, so that count_hits is a lower bound;
    // how many results did.
    bool has_capped_hits() const;
    quint64 count_capped() const;

    // One file on the calling thread; the filter's stop check, when set, reaches the reader too.
    static FileResult find(const QFileInfo &file, orv::find::XContentFilter &filter);
    static std::vector<FileResult> find_sequential(const orv::ArrayView<const QFileInfo *> &files,
                                                   orv::find::XContentFilter &filter);

    // Opens the file in the reader as every search does (lines cut at 64 KiB) and evaluates the
    // filter over it; false, with failText as an ERROR line, when it could not be opened. With a
    // folder, the file is opened relative to its folder, which the folder then holds open.
    static bool open_and_find(const QFileInfo &file, orv::find::XContentFilter &filter,
                              orv::XLineReaderDA &reader, orv::find::XRamLayer &layer,
                              const char *failText, orv::XOpenFolder *folder = nullptr);

    // For the workers: the next run of files of the list, [from, to): consecutive files, which
    // mostly share a folder, at most 32 of them and, where the sizes are known, of about 1 MiB
    // together; false when the list is done.
    bool next_files(quint32 &from, quint32 &to);
    // A file of the list, with the size the scan found for it, or -1.
    const QFileInfo *file_at(quint32 i, qint64 &knownSize) const;
    bool stop_requested() const { return stopRequested.load(std::memory_order_relaxed); }

    orv::XEventListener<std::function<void()>> listener_finished;
    unsigned count_threads = 8;
    orv::find::XContentFilter content_filter;
    std::unique_ptr<ThreadControllerFind> controller;
    QMutex mutex_files;
    std::atomic<quint32> index_next_file {0};
    std::atomic<quint32> count_running {0};
    std::vector<const QFileInfo *> arTextFiles;
    quint64 bytesToRead = 0;
    // Per entry of arTextFiles, as given to prepareFiles; empty when none were given.
    std::vector<qint64> knownSizes;
    bool sizesOfNow = true;
    // Set at the end: how much the sizes of the files searched differ from those given.
    qint64 bytesChange = 0;

private:
    friend class ThreadControllerFind;
    void requestStop();
    void end_search();

    std::atomic<bool> busy {false};
    std::atomic<bool> stopRequested {false};
    // The controller and its workers; on the global pool a one-core machine would give the
    // polling controller the only thread while its workers wait.
    std::unique_ptr<orv::XThreadPool> pool;
    // The posted end finds no driver once it is gone.
    std::shared_ptr<OrvFind *> self;
};

} // namespace orvFinder
