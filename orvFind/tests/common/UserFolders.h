#pragma once

#include <QByteArray>
#include <QString>

// Points the user's folders (home, configuration, data, cache) into root, so no test touches the
// real user's files, and runs Qt offscreen unless the environment says otherwise.
inline void useTestUserFolders(const QString &root)
{
    const QByteArray path = root.toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/config");
    qputenv("XDG_DATA_HOME", path + "/data");
    qputenv("XDG_CACHE_HOME", path + "/cache");
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
