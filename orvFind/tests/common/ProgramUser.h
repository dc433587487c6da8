#pragma once

#include "TestDir.h"

#include <QProcessEnvironment>

namespace orvtest {

// The environment of the real program started as a user starts it, with the user's folders
// (home, configuration, data, cache) in home and none of the switches that change a start: the
// program takes its scale from its own configuration.
inline QProcessEnvironment programUserEnvironment(const TestDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"ORVTESTING", "CONSOLEONLY", "ORV_CLOSE_AFTER_MS", "ORV_NEW_CONFIG",
                             "ORVALWAYS", "QT_SCALE_FACTOR"})
        env.remove(QLatin1String(name));
    for (const char *folder : {"HOME=home", "XDG_DATA_HOME=data", "XDG_CONFIG_HOME=config",
                               "XDG_CACHE_HOME=cache"}) {
        const QString pair = QString::fromLatin1(folder);
        env.insert(pair.section('=', 0, 0), home.file(pair.section('=', 1)));
    }
    return env;
}

} // namespace orvtest
