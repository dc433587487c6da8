#include "prog/OutputCache.h"

#include <orv/BlockingCalls.h>
#include <orv/Logger.h>
#include <orv/ProcessGroup.h>
#include <orv/XByteArray.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace orv;

namespace orvFinder {

namespace {

constexpr QFileDevice::Permissions ownerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

struct State
{
    QMutex mutex;
    bool checked = false;
    QString folder;
};

State &state()
{
    static State s;
    return s;
}

// The folder when it is a real folder of this user with no access for others, else empty.
QString usableFolder(const QString &path)
{
    QFileInfo info(path);
    if (info.isSymLink()) {
        Logger::logFormatted<WARNING>(
            "OutputCache::folder, <<<$>>> is a link, program output is not cached", path);
        return QString();
    }
    if (!info.exists() && !QDir().mkpath(path)) {
        Logger::logFormatted<WARNING>(
            "OutputCache::folder, cannot make <<<$>>>, program output is not cached", path);
        return QString();
    }
    info.refresh();
    if (!info.isDir() || info.isSymLink() || info.ownerId() != currentUserId()) {
        Logger::logFormatted<WARNING>(
            "OutputCache::folder, <<<$>>> is not a folder of this user, program output is not "
            "cached",
            path);
        return QString();
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    if (((info.permissions() & others) != 0 || (info.permissions() & ownerOnly) != ownerOnly)
        && !QFile::setPermissions(path, ownerOnly)) {
        Logger::logFormatted<WARNING>(
            "OutputCache::folder, cannot restrict <<<$>>> to its owner, program output is not "
            "cached",
            path);
        return QString();
    }
    return info.absoluteFilePath();
}

void removeEarlierOutput(const QString &folder)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile()
            || !OutputCache::is_output_file_name(entry.fileName()))
            continue;
        if (!QFile::remove(entry.absoluteFilePath()))
            Logger::logFormatted<WARNING>("OutputCache::folder, cannot remove <<<$>>>",
                                          entry.absoluteFilePath());
    }
}

} // namespace

QString OutputCache::folder()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    const QString wanted =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/open-with";
    if (s.checked && s.folder == QFileInfo(wanted).absoluteFilePath()) {
        // Checked before: only make sure nobody swapped it meanwhile.
        const QFileInfo info(s.folder);
        if (info.isDir() && !info.isSymLink() && info.ownerId() == currentUserId())
            return s.folder;
    }
    s.folder = usableFolder(wanted);
    s.checked = !s.folder.isEmpty();
    if (s.checked)
        removeEarlierOutput(s.folder);
    return s.folder;
}

QString OutputCache::path_for(const QString &name)
{
    const QString dir = folder();
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    return dir + QLatin1Char('/') + name;
}

bool OutputCache::is_output_file_name(const QString &fileName)
{
    static const QRegularExpression form(QStringLiteral("^.+-[0-9A-F]{32}-[0-9A-F]{32}\\.txt$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return form.match(fileName).hasMatch();
}

QString OutputCache::read(const QString &path)
{
    BlockingCalls::note();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<ERROR>("OutputCache::read, cannot read <<<$>>>", path);
        return QString();
    }
    return QString::fromUtf8(in.readAll());
}

bool OutputCache::write(const QString &path, const QString &text)
{
    BlockingCalls::note();
    if (path.isEmpty())
        return false;
    // The library's save also clears what killed saves of this file left behind.
    if (!XByteArray(text.toUtf8()).saveToFile(path, 0)) {
        Logger::logFormatted<ERROR>("OutputCache::write, cannot write <<<$>>>", path);
        return false;
    }
    return true;
}

void OutputCache::reset()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.checked = false;
    s.folder.clear();
}

} // namespace orvFinder
