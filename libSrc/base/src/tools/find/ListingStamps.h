#pragma once

// What a listing of a folder tree saw of its folders and links, so that a later search can tell
// whether the listing still holds before it takes it instead of walking the tree again.

#include "srcPosix/FolderList.h"

#include <QString>

#include <vector>

namespace orv::find {

struct ListingStamps
{
    struct Seen
    {
        QString path;
        os::Stamp stamp;
    };
    // The folders the walk listed, by the paths it listed them by.
    std::vector<Seen> folders;
    // The links among their entries, also those that led nowhere: only what each leads to counts.
    std::vector<Seen> links;
};

// The coarsest step of the file systems' times (two seconds on FAT): a folder whose last change
// lies within it of the start of its listing may change again without its time showing it.
constexpr qint64 kTimeStepNs = 2000000000;

// Whether a folder stamped so, in a walk that began at startNs, can tell a later change.
bool tellsLaterChanges(const os::Stamp &folder, qint64 startNs);

// Whether every folder and link is still as the listing saw it: no entry of a folder has been
// added, removed or renamed since, nor a folder replaced. Asked on a few threads.
bool stillAsListed(const ListingStamps &stamps);

} // namespace orv::find
