#pragma once

// How the directory scan hands the files of each folder it has listed to a search that runs while
// the scan goes on.

#include "srcPosix/FolderList.h"

#include <orv/XFileFilter.h>

#include <QString>

#include <memory>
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
    QString path; // the folder, with a trailing separator
    std::shared_ptr<os::FolderList> listing; // open while folderListed runs
    std::vector<File> files;
};

// The path of an entry of a listed folder, as the scan's list holds it (prefix: the folder's path
// with a trailing separator).
QString pathOfEntry(const QString &prefix, const char *raw, unsigned length);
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

// Sizes that the sink fills into slots of the walk, for files of the scan's list.
struct LaterSizes
{
    struct Slot
    {
        size_t at; // in the list
        const qint64 *size;
    };
    std::vector<Slot> pending;
    // The walks' storage of the slots, kept until the sink is done.
    std::vector<std::vector<qint64>> storage;
};

} // namespace orv::find
