#pragma once

#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

// Version facts of the GUI library; its one-line summary heads every log output.
class ORV_KELVO_EXPORT KelvoVersion
{
public:
    KelvoVersion() = delete;

    // "lib:Kelvo <version> - build at <date> / <time>"
    static QString all();
    static QString getVersion();
    static double getVersionNumber();
    // The compiler's forms, such as "Nov 20 2022" and "15:18:34".
    static QString getTimestamp_Date();
    static QString getTimestamp_Time();

private:
    static const QString version;
    static const QString versionSuffix;
    static const QString buildDate;
    static const QString buildTime;
};

} // namespace orv
