#pragma once

#include <orv/base_export.h>

#include <QString>

#include <functional>

namespace orv {

// Version facts of the base library.
class ORV_BASE_EXPORT OrvVersion
{
public:
    OrvVersion() = delete;

    static QString getVersion();
    static double getVersionNumber();
    static QString getTimestamp_Date();
    static QString getTimestamp_Time();
    // "orv <version> <build date> <build time>"
    static QString all();

    // Maps a library ident to its name; a program may replace it.
    static std::function<const char *(unsigned)> getOrvLibName;
};

} // namespace orv
