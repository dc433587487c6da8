#pragma once

#include "TestDir.h"

#include <QProcessEnvironment>

namespace orvtest {

// The environment of a real program started as a user starts it, with the user's folders (home,
// configuration, data, cache) in home and none of the switches that change a start: the program
// takes its scale from its own configuration.
inline QProcessEnvironment programUserEnvironment(const TestDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"ORVTESTING", "CONSOLEONLY", "NOCONSOLE", "ORV_CLOSE_AFTER_MS",
                             "ORV_NEW_CONFIG", "ORVALWAYS", "orvShowState", "ORVSTYLE",
                             "ORVDEBUG_EVENT", "ORVDEBUG_DRAW_LAYOUT", "QT_SCALE_FACTOR"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home.file(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.file(QStringLiteral("cache")));
    return env;
}

} // namespace orvtest
