#pragma once

// How the directory scan hands the files of each folder it has listed to a search that runs while
// the scan goes on, and the memory the scan keeps its records of folders in.

#include "ListingStamps.h"
#include "srcPosix/FolderList.h"

#include <orv/FileTools.h>
#include <orv/XFileFilter.h>

#include <QSet>
#include <QString>

#include <QStringView>

#include <deque>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace orv::find {

// The files of one listed folder.
struct FolderFiles
{
    struct File
    {
        unsigned entry = 0; // in listing->entries()
        qint64 *size = nullptr; // the file's size, for the sink to fill
        bool regular = true; // false: a link to something that is neither file nor folder
    };
    std::pmr::u16string path; // the folder, with a trailing separator
    std::shared_ptr<os::FolderList> listing; // open while folderListed runs
    std::pmr::vector<File> files;
    // Where files and what the sink keeps of them come from: the listing thread's memory.
    std::pmr::memory_resource *memory = nullptr;
};

// The path of an entry of a listed folder, as the scan's list holds it (prefix: the folder's path
// with a trailing separator).
QString pathOfEntry(QStringView prefix, const char *raw, unsigned length);
inline QStringView viewOf(const std::pmr::u16string &s)
{
    return QStringView(s.data(), qsizetype(s.size()));
}
// The filter passes every file without looking at it.
bool matchesEveryFile(const XFileFilter &filter);

class ScanSink
{
public:
    virtual ~ScanSink() = default;
    // Called on a listing thread. The sink fills every size slot, at once or before drain returns.
    virtual void folderListed(FolderFiles &&folder) = 0;
    // Every folder has been handed over and the scan's list is laid out; its sizes are not all
    // known yet.
    virtual void listed() = 0;
    // Returns when the sink is done with every folder it was given; no more will come.
    virtual void drain() = 0;
};

// What one scan keeps until its search is done. The records of folders come from large blocks,
// one set per listing thread, given back all at once at the end: a thread that grew the heap for
// each of its small records would stop every other thread at each step.
class WalkMemory
{
public:
    WalkMemory();
    WalkMemory(const WalkMemory &) = delete;
    WalkMemory &operator=(const WalkMemory &) = delete;

    // Memory for the calling thread alone.
    std::pmr::memory_resource *forThisThread();
    // Memory for what a walk keeps under its lock.
    std::pmr::memory_resource *shared() { return &sharedBlocks; }

private:
    std::pmr::monotonic_buffer_resource sharedBlocks;
    std::mutex mutex;
    std::deque<std::pmr::monotonic_buffer_resource> threadBlocks;

public:
    // Folders entered so far, by canonical path with a trailing separator.
    std::pmr::unordered_set<std::pmr::u16string> visited;
    // The folders the walk leaves out, with entries of the walk's own; read under its lock.
    FileInfoSet leftOut;
    // Their paths as the set finds them, lower-cased: read by every lister without the lock, so
    // that only a folder named there is looked up in the set.
    QSet<QString> leftOutKeys;
    // Sizes that the sink fills into slots of the walk, for files of the scan's list.
    struct Slot
    {
        size_t at; // in the list
        const qint64 *size;
    };
    std::vector<Slot> pending;
    // The walks' storage of the slots.
    std::vector<std::pmr::vector<qint64>> storage;
    // When the walk began, and what it saw of its folders and links, under the walk's lock;
    // unsure: some folder's time cannot tell a change that comes after its listing.
    qint64 startNs = 0;
    ListingStamps stamps;
    bool unsure = false;
    // By device, whether its folders' times change with their entries; asked once each.
    std::map<quint64, bool> timesFollowEntries;
};

} // namespace orv::find
