#pragma once

// Helpers of the benchmarks that run the GUI library.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace orvbench {

inline double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The longest time between two ticks of a 10-ms timer on the GUI thread.
struct GapWatch
{
    GapWatch()
    {
        last.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, msSince(last));
            last.restart();
        });
        timer.start(10);
    }
    void reset()
    {
        longest = 0;
        last.restart();
    }
    QTimer timer;
    QElapsedTimer last;
    double longest = 0;
};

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
