#pragma once

// Helpers of the GUI tests: waiting on the event loop and the user's folders of a test run.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace orvtest {

// Runs the event loop until done() holds or about ms milliseconds (two seconds) have passed.
template<typename F>
bool processUntil(F done, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

inline void processFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Points the user's data, configuration and cache folders into home and the platform offscreen
// unless the environment names one; false when home is no folder.
inline bool useTemporaryUserFolders(const QTemporaryDir &home)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!home.isValid())
        return false;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
    return true;
}

} // namespace orvtest
