#pragma once

#include <orv/base_export.h>

#include <QString>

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
};

constexpr int notSearchedReasons = 7;

// The enumerator's name; "unknown" for other values.
ORV_BASE_EXPORT QString notSearchedToString(NotSearched reason);

} // namespace orv
