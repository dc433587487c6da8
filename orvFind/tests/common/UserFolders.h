#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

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

// The temporary user folder of a test executable. The child a death test starts runs main()
// again: it takes its parent's folder, which the parent removes; a child that gave up root
// could not remove a folder of its own.
class TestHome
{
public:
    TestHome()
    {
        const QByteArray inherited = qgetenv("ORVFIND_TEST_HOME");
        if (!inherited.isEmpty() && QDir(QString::fromLocal8Bit(inherited)).exists()) {
            folder = QString::fromLocal8Bit(inherited);
            return;
        }
        own = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                              + QStringLiteral("/orvfind-home-XXXXXX"));
        if (!own->isValid())
            return;
        folder = own->path();
        qputenv("ORVFIND_TEST_HOME", folder.toLocal8Bit());
    }
    bool isValid() const { return !folder.isEmpty(); }
    QString path() const { return folder; }

private:
    std::unique_ptr<QTemporaryDir> own;
    QString folder;
};
