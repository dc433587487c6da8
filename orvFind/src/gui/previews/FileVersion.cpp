/*
 * Reads a file's size and two times as its version, and uses two such readings to tell whether a
 * search saw one unchanged file.
 */
#include "gui/previews/FileVersion.h"

#include <orv/XContentFilter.h>

#include <QDateTime>

namespace orvFinder {

FileVersion FileVersion::of(const QFileInfo &file)
{
    FileVersion v;
    // One look fills all three: the file info keeps what it was told then.
    if (file.filePath().isEmpty() || !file.exists())
        return v;
    v.size = file.size();
    v.modified = file.lastModified().toMSecsSinceEpoch();
    v.changed = file.metadataChangeTime().toMSecsSinceEpoch();
    return v;
}

FileVersion FileVersion::now(const QString &path)
{
    return path.isEmpty() ? FileVersion() : of(QFileInfo(path));
}

FileVersion search_as_it_is(const QString &path, orv::find::XContentFilter &filter,
                            FileResult &result)
{
    const FileVersion before = FileVersion::now(path);
    result = OrvFind::find(QFileInfo(path), filter);
    // A size of 10 before and 12 after gives an invalid version, while result still holds what the
    // search found.
    return FileVersion::now(path) == before ? before : FileVersion();
}

} // namespace orvFinder
