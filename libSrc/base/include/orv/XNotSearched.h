#pragma once

#include <orv/base_export.h>

#include <QString>

class QFileInfo;

namespace orv {

// Why a file that a search should have looked into was not searched.
enum class NotSearched : quint32 {
    None = 0,
    Unreadable = 1, // it could not be opened or read
    Vanished = 2, // it was gone when its turn came
    TooLarge = 3, // it is larger than a structure of the search can hold
    MatcherFailed = 4, // the regular expression gave up on it
    NameNotCarried = 5, // its name cannot be passed on to open it
    FolderUnreadable = 6, // a folder of the scan could not be listed: one count per folder
    NotRegularFile = 7, // it is listed but is no regular file (a link to a device or a pipe)
    LinkLoop = 8, // it is a link that leads round in a loop of links
};

constexpr int notSearchedReasons = 9;

// The enumerator's name; "unknown" for other values.
ORV_BASE_EXPORT QString notSearchedToString(NotSearched reason);

// The reason a search gives for a listed entry it does not read: NotRegularFile for one that is
// there but is no regular file, LinkLoop for a link in a loop of links, Vanished for one that is
// gone, None for a regular file or a folder.
// A reason other than None gets a WARNING line that names the entry after who.
ORV_BASE_EXPORT NotSearched notSearchedEntry(const QFileInfo &entry, const char *who);

} // namespace orv
