/*
 * Compares the stamps kept from an earlier walk with fresh ones taken by path; any difference
 * makes the listing stale. Links are checked first, one by one, for identity alone; folders follow
 * in parts, with their times compared too.
 */
#include "ListingStamps.h"

#include "SplitWork.h"

#include <atomic>

namespace orv::find {

namespace {

bool sameThing(const os::Stamp &then, const os::Stamp &now)
{
    return then.type == now.type && then.device == now.device && then.inode == now.inode;
}

bool sameFolder(const os::Stamp &then, const os::Stamp &now)
{
    return sameThing(then, now) && then.modified == now.modified && then.changed == now.changed;
}

} // namespace

bool tellsLaterChanges(const os::Stamp &folder, qint64 startNs)
{
    // For a walk begun at 10 s, a folder modified at 8 s fails, as 8 < 10 - 2 is false; one
    // modified at 7 s passes.
    return folder.type != 0 && folder.modified < startNs - kTimeStepNs;
}

bool stillAsListed(const ListingStamps &stamps)
{
    for (const ListingStamps::Seen &link : stamps.links)
        if (!sameThing(link.stamp, os::stampOfPath(link.path)))
            return false;
    const std::vector<ListingStamps::Seen> &folders = stamps.folders;
    std::atomic<bool> changed {false};
    // The flag only ever turns true, so a stale relaxed read costs a few more stamps, not a wrong
    // answer.
    inParts(folders.size(), partsFor(folders.size(), 512), [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to && !changed.load(std::memory_order_relaxed); ++i)
            // By its path, as the walk went: a link on the way may lead elsewhere now.
            if (!sameFolder(folders[i].stamp, os::stampOfPath(folders[i].path)))
                changed = true;
    });
    return !changed;
}

} // namespace orv::find
