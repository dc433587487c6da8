#pragma once

#include "find/OrvFind.h"

#include <QFileInfo>
#include <QString>

namespace orvFinder {

// What tells one version of a file from the next: its size and the times of its last write and
// of its last change of any kind (a file put in its place by a rename changes them too), as one
// look at the file gives them. A path that names nothing has no version.
struct FileVersion
{
    qint64 size = -1;
    qint64 modified = 0;
    qint64 changed = 0;

    // As the file info saw the file when it was first asked about it.
    static FileVersion of(const QFileInfo &file);
    // As the file is now.
    static FileVersion now(const QString &path);

    bool is_valid() const { return size >= 0; }
    bool operator==(const FileVersion &o) const
    {
        return size == o.size && modified == o.modified && changed == o.changed;
    }
    bool operator!=(const FileVersion &o) const { return !(*this == o); }
};

// The search of one file as it is, on the calling thread (never the GUI thread): the version it
// read, none when the file changed while it was read.
FileVersion search_as_it_is(const QString &path, orv::find::XContentFilter &filter,
                            FileResult &result);

} // namespace orvFinder
