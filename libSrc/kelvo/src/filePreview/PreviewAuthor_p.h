#pragma once

#include <QString>

namespace orv {

// The author tag of the framework's own previews.
inline QString frameworkPreviewAuthor()
{
    return QStringLiteral("ORV");
}

} // namespace orv
