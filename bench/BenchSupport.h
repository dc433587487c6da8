#pragma once

// Helpers of the benchmarks that run the GUI library.

#include <QByteArray>
#include <QTemporaryDir>

namespace orvbench {

// Nothing of the user's: data, configuration and cache folders inside home, the platform
// offscreen unless the environment names one.
inline void useOwnUserFolders(const QTemporaryDir &home)
{
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace orvbench
