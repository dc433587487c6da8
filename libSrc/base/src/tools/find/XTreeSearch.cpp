#include <orv/XTreeSearch.h>

#include "ContentSearch.h"
#include "ScanSink.h"

#include <orv/XLineReaderDA.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace orv {
namespace find {

namespace {

// Files of one folder handed out at once, so that a large folder is shared by the threads.
const size_t kFilesPerBatch = 64;

} // namespace

struct XTreeSearch::Run : ScanSink
{
    struct Batch
    {
        // The listed folder, shared by its batches; null: files of a listing from the cache.
        std::shared_ptr<const FolderFiles> folder;
        size_t from = 0;
        size_t to = 0;
        std::vector<const QFileInfo *> byPath;
    };

    Run(const XContentFilter &q, const XFileFilter &f, XDirInfo &d, bool s)
        : query(q)
        , filter(f)
        , everyFile(matchesEveryFile(f))
        , dir(d)
        , shuffle(s)
    { }

    void folderListed(FolderFiles &&folder) override
    {
        // Files that are not searched still need their sizes.
        const os::FolderList &listing = *folder.listing;
        auto skipped = [&](const FolderFiles::File &f) {
            if (f.regular && everyFile)
                return false;
            const os::FolderEntry &e = listing.entries()[f.entry];
            const char *name = listing.nameOf(e);
            const QFileInfo entry(pathOfEntry(viewOf(folder.path), name, e.length));
            const bool wanted = everyFile || filter.match(entry);
            if (f.regular && wanted)
                return false;
            // As the scan keeps them: sizes of regular files only.
            *f.size = f.regular ? os::sizeAt(listing.fd(), name) : -1;
            if (!f.regular && wanted)
                passedOver(entry);
            return true;
        };
        folder.files.erase(std::remove_if(folder.files.begin(), folder.files.end(), skipped),
                           folder.files.end());
        if (folder.files.empty())
            return;
        // The scan closes the folder; its files are opened relative to it again when they are
        // searched. Holding thousands of folders open meanwhile would make the system grow its
        // table of descriptors, which holds up every thread that opens a file.
        std::pmr::memory_resource *mem = folder.memory;
        std::shared_ptr<const FolderFiles> shared = std::allocate_shared<FolderFiles>(
            std::pmr::polymorphic_allocator<FolderFiles>(mem), std::move(folder));
        const size_t n = shared->files.size();
        std::unique_lock<std::mutex> lock(mutex);
        for (size_t from = 0; from < n; from += kFilesPerBatch)
            queue.push_back(Batch {shared, from, qMin(n, from + kFilesPerBatch), {}});
        lock.unlock();
        if (n <= kFilesPerBatch)
            wake.notify_one();
        else
            wake.notify_all();
    }

    void searchByPath(const std::vector<const QFileInfo *> &list)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t from = 0; from < list.size(); from += kFilesPerBatch) {
            Batch b;
            b.byPath.assign(list.begin() + qint64(from),
                            list.begin() + qint64(qMin(list.size(), from + kFilesPerBatch)));
            queue.push_back(std::move(b));
        }
        wake.notify_all();
    }

    void listed() override
    {
        dir.filterView(filter, shuffle);
        viewMade = true;
    }

    void drain() override
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The search threads end as soon as they run out of files.
        closed = true;
        wake.notify_all();
        idle.wait(lock, [&] { return queue.empty() && active == 0; });
    }

    void close()
    {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
        wake.notify_all();
    }

    void work()
    {
        XContentFilter own = query;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !queue.empty() || closed; });
            if (queue.empty())
                return;
            Batch b = std::move(queue.front());
            queue.pop_front();
            ++active;
            lock.unlock();
            if (b.folder)
                searchListed(own, b);
            else
                for (const QFileInfo *fi : b.byPath)
                    if (!fi->isFile())
                        passedOver(*fi);
                    else if (fi->size() > 0)
                        searchFile(own, fi->absoluteFilePath(), fi, -1, nullptr, nullptr);
            b = Batch();
            lock.lock();
            --active;
            if (queue.empty() && active == 0)
                idle.notify_all();
        }
    }

    // An entry the filter lets through that is no regular file is left unread, and says so.
    void passedOver(const QFileInfo &entry)
    {
        notSearched.countNotSearched(notSearchedEntry(entry, "XTreeSearch::run"));
    }

    void searchListed(XContentFilter &own, const Batch &b)
    {
        const FolderFiles &folder = *b.folder;
        const os::FolderList &listing = *folder.listing;
        // Where the folder cannot be opened any more, each file is opened by its path and fails
        // for its own reason.
        const int fd = os::openFolder(viewOf(folder.path).toString());
        for (size_t i = b.from; i < b.to; ++i) {
            const FolderFiles::File &f = folder.files[i];
            const os::FolderEntry &e = listing.entries()[f.entry];
            const char *name = listing.nameOf(e);
            searchFile(own, pathOfEntry(viewOf(folder.path), name, e.length), nullptr, fd, name,
                       f.size);
        }
        os::closeFolder(fd);
    }

    // The way of the application's search threads with one file; relative to the open folder fd
    // when there is one. info: the scan's entry, when there is one already.
    void searchFile(XContentFilter &own, const QString &path, const QFileInfo *info, int fd,
                    const char *name, qint64 *size)
    {
        if (dir.atomicStop)
            return;
        XLineReaderDA reader;
        const bool opened = fd >= 0 ? ReaderAccess::openAt(reader, fd, name, path, 0x10000, true)
                                    : reader.openFile(path, 0x10000, true);
        if (size) {
            const qint64 at = ReaderAccess::openedSize(reader);
            *size = at >= 0 || fd < 0 ? at : os::sizeAt(fd, name);
        }
        if (!opened) {
            notSearched.countNotSearched(reader.openFailure());
            return;
        }
        own.seekHome();
        XRamLayer layer = own.find(0, reader);
        own.seekHome();
        notSearched.countNotSearched(own.notSearched());
        bytesRead += reader.getMemorySize();
        lines += reader.countLines();
        if (layer.isValid()) {
            hits += layer.size();
            std::lock_guard<std::mutex> lock(resultsMutex);
            results.push_back(XTreeHit {info ? *info : QFileInfo(path), std::move(layer)});
        }
    }

    const XContentFilter &query;
    const XFileFilter &filter;
    const bool everyFile;
    XDirInfo &dir;
    const bool shuffle;
    bool viewMade = false;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Batch> queue;
    int active = 0;
    bool closed = false;
    std::mutex resultsMutex;
    std::vector<XTreeHit> results;
    std::atomic<quint64> bytesRead {0};
    std::atomic<quint64> lines {0};
    std::atomic<quint64> hits {0};
    XFindStats notSearched;
};

XTreeSearch::XTreeSearch(const XContentFilter &q, int n)
    : query(q)
    , threads(qMax(1, n))
{ }

XTreeSearch::~XTreeSearch() = default;

XFindStats XTreeSearch::run(XDirInfo &dir, const XFileFilter &filter, bool shuffle)
{
    Run r(query, filter, dir, shuffle);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&r] { r.work(); });
    dir.scanInto(dir.path, &r);
    if (!r.viewMade) {
        // A listing from the cache was not listed now: its filtered files are searched by path.
        dir.filterView(filter, shuffle);
        r.searchByPath(dir.filteredFiles);
    }
    r.close();
    XFindStats stats = dir.viewStats();
    for (std::thread &t : pool)
        t.join();
    stats.lines = r.lines.load();
    stats.hits = r.hits.load();
    for (int i = 1; i < notSearchedReasons; ++i)
        stats.notSearched[i] += r.notSearched.notSearched[i].load();
    found = std::move(r.results);
    bytes = r.bytesRead.load();
    return stats;
}

const std::vector<XTreeHit> &XTreeSearch::hits() const
{
    return found;
}

std::vector<XTreeHit> XTreeSearch::takeHits()
{
    return std::move(found);
}

quint64 XTreeSearch::bytesRead() const
{
    return bytes;
}

} // namespace find
} // namespace orv
