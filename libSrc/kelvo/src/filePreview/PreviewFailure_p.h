#pragma once

#include <orv/Preview.h>

#include <QString>

namespace orv {

// The one line a preview shows in place of a file it could not read: which file, and why.
inline QString previewFailureLine(const QString &path, const QString &reason)
{
    return Preview::failure_line(path, reason);
}

} // namespace orv
