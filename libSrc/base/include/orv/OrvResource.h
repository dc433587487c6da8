#pragma once

#include <orv/base_export.h>

#include <QString>

namespace orv {

// The framework's source folder, found upwards from the running program, and texts below it.
class ORV_BASE_EXPORT OrvResource
{
public:
    OrvResource() = delete;

    // The first folder upwards whose path ends in "orv"; empty when there is none.
    static QString getOrvSourcePath();
    // Its "data" subfolder when that exists, else the folder itself; empty when there is none.
    static QString getOrvSourceDataPath();
    static QString buildOrvPath(const QString &rel);
    static QString buildOrvDataPath(const QString &rel);
    // The file's bytes up to the first zero byte, as Latin-1; empty when it cannot be read.
    static QString load(const QString &rel);
    static QString loadOrvData(const QString &rel);
};

} // namespace orv
