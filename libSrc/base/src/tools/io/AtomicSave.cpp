#include "AtomicSave_p.h"

#include "srcPosix/OsLayer.h"

#include <orv/Logger.h>
#include <orv/StoredFile.h>

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstdio>

namespace orv::detail {

namespace {

const QLatin1String tempMark(".orvtmp-");

// "<name>.orvtmp-<pid>-<n>": the target's name and the writer's process id.
const QRegularExpression &tempForm()
{
    static const QRegularExpression form(QStringLiteral("^(.+)\\.orvtmp-(\\d{1,19})-\\d{1,10}$"));
    return form;
}

// The temporary names found in each folder, by the name of their target. A folder is listed
// once: leftovers of interrupted saves predate this process, so later listings find none.
class LeftoverIndex
{
public:
    QStringList take(const QString &folder, const QString &targetName)
    {
        QMutexLocker lock(&mutex);
        auto it = folders.find(folder);
        if (it == folders.end())
            it = folders.insert(folder, list(folder));
        return it->take(targetName);
    }

private:
    static QHash<QString, QStringList> list(const QString &folder)
    {
        QHash<QString, QStringList> byTarget;
        const QStringList names =
            QDir(folder).entryList({QLatin1Char('*') + tempMark + QLatin1Char('*')},
                                   QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QString &name : names) {
            const QRegularExpressionMatch m = tempForm().match(name);
            if (m.hasMatch())
                byTarget[m.captured(1)] << name;
        }
        return byTarget;
    }

    QMutex mutex;
    QHash<QString, QHash<QString, QStringList>> folders;
};

LeftoverIndex &leftoverIndex()
{
    static LeftoverIndex index;
    return index;
}

QString &lastError()
{
    thread_local QString text;
    return text;
}

// The system's reason for err ("No space left on device"); the file's own account only where
// the system gave no error number.
void fillFailure(SaveOutcome &outcome, SaveOutcome::Step step, int err, const QFile &file)
{
    outcome.step = step;
    outcome.err = err;
    outcome.errorText = err != 0 ? os::errnoText(err) : file.errorString();
    setLastSaveError(outcome.errorText);
}

} // namespace

void setLastSaveError(const QString &text)
{
    lastError() = text;
}

QString saveTarget(const QString &path)
{
    QFileInfo info(path);
    // A chain of links ends at the file they all stand for; a loop is left as it is.
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

int saveRefusal(const QString &target)
{
    const QFileInfo info(target);
    if (!info.exists())
        return 0;
    if (!info.isFile())
        return EISDIR;
    // The system's reason: a read-only file system is no permission the user could change.
    return os::writeRefusal(target);
}

QString saveTempPath(const QString &target)
{
    static QAtomicInteger<unsigned> counter(0);
    return target + tempMark + QString::number(os::processId()) + QLatin1Char('-')
        + QString::number(counter.fetchAndAddRelaxed(1));
}

void removeSaveLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QStringList names = leftoverIndex().take(folder, info.fileName());
    const qint64 started = os::processStartMsecs();
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        const QFileInfo leftover(path);
        const qint64 writer = tempForm().match(name).captured(2).toLongLong();
        // Only what a killed save left: never a link, a folder, a file of a live writer or
        // one written while this process runs.
        if (leftover.isSymLink() || !leftover.isFile()
            || leftover.lastModified().toMSecsSinceEpoch() >= started
            || os::processMayExist(writer))
            continue;
        if (QFile::remove(path))
            Logger::logFormatted<INFO>("save of '$': removed '$', left by an interrupted save",
                                       target, name);
    }
}

SaveOutcome saveAtomically(const QString &path, const char *data, qint64 count)
{
    SaveOutcome outcome;
    QFile file;
    const QString target = saveTarget(path);
    if (const int refusal = saveRefusal(target)) {
        fillFailure(outcome, SaveOutcome::NotOpened, refusal, file);
        return outcome;
    }
    removeSaveLeftovers(target);

    int openErr = 0;
    for (int attempt = 0; attempt < 8 && !file.isOpen(); ++attempt) {
        file.setFileName(saveTempPath(target));
        errno = 0;
        // NewOnly: never write into a file that is already there.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            openErr = errno;
            if (openErr != EEXIST)
                break;
        }
    }
    if (!file.isOpen()) {
        fillFailure(outcome, SaveOutcome::NotOpened, openErr, file);
        return outcome;
    }
    const QString tempPath = file.fileName();
    const auto discard = [&](SaveOutcome::Step step, int err) {
        fillFailure(outcome, step, err, file);
        file.close();
        QFile::remove(tempPath);
        return outcome;
    };
    // The new file keeps the access rights of the one it replaces.
    if (QFileInfo::exists(target))
        file.setPermissions(QFileInfo(target).permissions());

    // Straight to the file, past Qt's buffer: a full disk shows here, with the system's errno.
    errno = 0;
    outcome.written = os::writeAll(file.handle(), data, count);
    if (outcome.written != count) {
        const int err = errno;
        return discard(outcome.written == 0 ? SaveOutcome::WriteFailed : SaveOutcome::ShortWrite,
                       err);
    }
    // A file system that cannot sync still takes the save; one that lost the data does not.
    if (!os::syncToDisk(file.handle()) && (errno == EIO || errno == ENOSPC || errno == EDQUOT))
        return discard(SaveOutcome::NotCommitted, errno);
    errno = 0;
    file.close();
    if (file.error() != QFileDevice::NoError)
        return discard(SaveOutcome::NotCommitted, errno);
    // rename replaces the target in one step.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData())
        != 0)
        return discard(SaveOutcome::NotCommitted, errno);
    setLastSaveError(QString());
    return outcome;
}

} // namespace orv::detail

QString orv::lastSaveError()
{
    return detail::lastError();
}
