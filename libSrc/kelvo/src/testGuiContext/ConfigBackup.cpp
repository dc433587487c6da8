#include "testGuiContext/ConfigBackup_p.h"

#include <orv/StoredFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace orv::detail {

namespace {

struct Backup
{
    QString stamp;
    int number; // 1 for the first backup of a second, then 2, 3, ...
    QFileInfo file;
};

// Backups of one file, oldest first: by time stamp, then by the number added on a clash.
std::vector<Backup> backupsOf(const QFileInfo &file)
{
    const QRegularExpression pattern(QLatin1Char('^') + QRegularExpression::escape(file.fileName())
                                     + QStringLiteral("\\.bak-(\\d{8}-\\d{6})(?:-(\\d+))?$"));
    std::vector<Backup> found;
    const QFileInfoList entries =
        file.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch m = pattern.match(entry.fileName());
        // Only plain files of this pattern: a link could point at anything.
        if (!m.hasMatch() || entry.isSymLink())
            continue;
        found.push_back(
            {m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), entry});
    }
    std::sort(found.begin(), found.end(), [](const Backup &a, const Backup &b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    });
    return found;
}

} // namespace

QString moveConfigAside(const QString &file, int keep)
{
    const QString backup = StoredFile::moveAside(file, QStringLiteral(".bak"), false);
    if (backup.isEmpty())
        return QString();
    const QFileInfo info(file);
    const std::vector<Backup> backups = backupsOf(info);
    for (std::size_t i = 0; i + std::size_t(keep) < backups.size(); ++i)
        QFile::remove(backups[i].file.absoluteFilePath());
    return backup;
}

} // namespace orv::detail
