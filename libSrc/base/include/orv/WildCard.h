#pragma once

#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>

namespace orv {

// Whether text fits pattern, ignoring case. "*" stands for any run of characters and is the only
// wildcard; a pattern without a star only has to end the text.
ORV_BASE_EXPORT bool pattern_match_wild_card(const QString &text, QString pattern);
// The same test against the file's absolute path.
ORV_BASE_EXPORT bool pattern_match_wild_card(const QFileInfo &file, QString pattern);

} // namespace orv
