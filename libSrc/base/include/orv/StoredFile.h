#pragma once

#include <orv/base_export.h>

#include <QString>
#include <QtGlobal>

namespace orv {

// A file the program keeps for its user (settings, bookmarks, tables, lists, cache entries) as
// it is before anything opens it: only a regular file within a bound is read, so that a FIFO in
// its place cannot block the reader and a device or a huge file cannot flood it.
class ORV_BASE_EXPORT StoredFile
{
public:
    enum State { Missing, Regular, NotRegular, TooLarge };

    // XML files and bookmarks.
    static constexpr qint64 maxTreeBytes = 64LL * 1024 * 1024;
    // Line lists.
    static constexpr qint64 maxListBytes = 1024LL * 1024;

    // Looks at path without opening it; a link is judged by what it points to (a dangling link
    // is no regular file).
    static State check(const QString &path, qint64 maxBytes);
    // Why a file found in that state is not read, for the user ("is a folder", "is no regular
    // file", "holds 104,857,600 bytes, more than 67,108,864"); empty for Missing and Regular.
    static QString reason(const QString &path, State state, qint64 maxBytes);

    // Moves what stands at path (a file, a link, a FIFO) to a name of its own beside it, so that
    // its bytes stay as they are and no earlier copy is replaced: "<path><mark>" when plainFirst
    // and that name is free, else "<path><mark>-<yyyyMMdd-hhmmss>", numbered "-2", "-3" ... past
    // the highest copy of that second. The copy's path, or empty when it could not be moved.
    static QString moveAside(const QString &path, const QString &mark, bool plainFirst);
    // Where a damaged file is kept: "<path>.bad", a later one dated beside it.
    static QString keepDamaged(const QString &path);
};

// Why the last whole-file save made on the calling thread failed (the system's words), empty
// after one that succeeded.
ORV_BASE_EXPORT QString lastSaveError();

} // namespace orv
