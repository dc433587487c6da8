#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace orvtest {

// A temporary folder that removes itself, with helpers to lay out fixtures inside it.
class TestDir : public QTemporaryDir
{
public:
    TestDir() : QTemporaryDir(QDir::tempPath() + QStringLiteral("/orvtest-XXXXXX")) {}

    // Absolute path of a relative name inside the folder.
    QString file(const QString &name) const { return QTemporaryDir::filePath(name); }

    // Writes a file (making its folders); returns its absolute path, or an empty string on failure.
    QString createFile(const QString &name, const QByteArray &contents = QByteArray()) const
    {
        const QString path = file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
            return QString();
        return path;
    }

    // Makes a folder (and its parents); returns its absolute path, or an empty string on failure.
    QString createDir(const QString &name) const
    {
        const QString path = file(name);
        return QDir().mkpath(path) ? path : QString();
    }

    // Dates the folder and every folder below it an hour back, as a tree last changed long before
    // it is searched: a scan keeps a listing only of folders whose time can tell a later change,
    // which a time of just now cannot. False when a time could not be set.
    bool ageFolders() const
    {
        struct timespec times[2];
        times[0].tv_nsec = UTIME_OMIT;
        ::clock_gettime(CLOCK_REALTIME, &times[1]);
        times[1].tv_sec -= 3600;
        QStringList folders {path()};
        QDirIterator it(path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            folders << it.next();
        for (const QString &folder : folders) {
            const QByteArray name = QFile::encodeName(folder);
            if (::utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
                return false;
        }
        return true;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace orvtest
