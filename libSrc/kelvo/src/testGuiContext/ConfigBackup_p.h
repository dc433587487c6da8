#pragma once

#include <QString>

namespace orv::detail {

// Moves a configuration file aside to "<file>.bak-<yyyyMMdd-hhmmss>" (StoredFile::moveAside),
// so its bytes stay as they were; then removes all but the newest `keep` backups of that file.
// The backup's path, or empty when the file could not be moved.
QString moveConfigAside(const QString &file, int keep);

} // namespace orv::detail
