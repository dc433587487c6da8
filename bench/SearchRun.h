#pragma once

#include <orv/ArrayView.h>
#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>

#include <QFileInfo>
#include <QString>

#include <vector>

namespace orvbench {

struct SearchOutcome
{
    std::vector<QString> matched; // paths of the files with marks, in no set order
    quint64 bytesRead = 0;
    quint64 lines = 0;
    quint64 marks = 0;
    // Files that could not be searched, by reason.
    orv::XFindStats notSearched;
};

// The search workers of the application: each takes the next file under a mutex, skips what is
// empty, opens it with the direct-access line reader (lines cut at 65,536 bytes) and evaluates its
// own copy of the query, counting what is no regular file and the files it could not search.
SearchOutcome searchFiles(const orv::ArrayView<const QFileInfo *> &files,
                          const orv::find::XContentFilter &query, int threads);

} // namespace orvbench
