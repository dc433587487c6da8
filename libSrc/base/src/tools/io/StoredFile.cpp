/*
 * Judges whether a path is a regular file within a size limit, and moves files aside without
 * overwriting others. check sorts a path into a State, which reason puts into words. moveAside
 * renames the file within its folder, first to the plain mark if asked, else to a name with a time
 * stamp and, if needed, a number. os::renameNoReplace settles races: EEXIST leads to another name,
 * while a different error ends the attempt with an empty string.
 */
#include <orv/StoredFile.h>

#include "srcPosix/OsLayer.h"

#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

namespace orv {

StoredFile::State StoredFile::check(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    // exists follows links, so a link with a missing target lands here and is NotRegular, not
    // Missing.
    if (!info.exists())
        return info.isSymLink() ? NotRegular : Missing;
    if (!info.isFile())
        return NotRegular;
    // A file of exactly maxBytes is still Regular.
    return info.size() > maxBytes ? TooLarge : Regular;
}

// The path is looked up anew, so the size named may differ from the one check saw.
QString StoredFile::reason(const QString &path, State state, qint64 maxBytes)
{
    switch (state) {
    case Missing:
    case Regular:
        return QString();
    case NotRegular:
        return QFileInfo(path).isDir() ? QStringLiteral("is a folder")
                                       : QStringLiteral("is no regular file");
    case TooLarge:
        return xprintF("holds $ bytes, more than $", format1000(QFileInfo(path).size()),
                       format1000(maxBytes));
    }
    return QString();
}

namespace {

bool taken(const QString &path)
{
    const QFileInfo info(path);
    // A dangling link occupies its name although exists denies it.
    return info.exists() || info.isSymLink();
}

// The highest number among the copies named dated or "dated-<n>" beside path (dated itself
// counts 1), or 0 when there is none.
int highestOfSecond(const QFileInfo &path, const QString &dated)
{
    const QString name = QFileInfo(dated).fileName();
    // escape makes the dots in the name literal. With dated and dated-3 present the result is 3,
    // and moveAside goes on with dated-4.
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(name)
                                  + QStringLiteral("(?:-(\\d+))?$"));
    int highest = 0;
    const QStringList names = path.absoluteDir().entryList(
        {name + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &entry : names) {
        const QRegularExpressionMatch m = form.match(entry);
        if (m.hasMatch())
            highest = std::max(highest, m.captured(1).isEmpty() ? 1 : m.captured(1).toInt());
    }
    return highest;
}

} // namespace

QString StoredFile::moveAside(const QString &path, const QString &mark, bool plainFirst)
{
    const QFileInfo info(path);
    const QString plain = info.absoluteFilePath() + mark;
    if (plainFirst && !taken(plain)) {
        const int err = os::renameNoReplace(info.absoluteFilePath(), plain);
        if (err == 0)
            return plain;
        if (err != EEXIST)
            return QString();
    }
    const QString dated = plain + QLatin1Char('-')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // Copies of the same second take higher numbers, so they never sort before older ones; a
    // name another process takes meanwhile is passed over.
    int number = highestOfSecond(info, dated);
    for (int attempt = 0; attempt < 100; ++attempt) {
        ++number;
        const QString copy =
            number == 1 ? dated : dated + QLatin1Char('-') + QString::number(number);
        const int err = os::renameNoReplace(info.absoluteFilePath(), copy);
        if (err == 0)
            return copy;
        if (err != EEXIST)
            return QString();
    }
    return QString();
}

QString StoredFile::keepDamaged(const QString &path)
{
    return moveAside(path, QStringLiteral(".bad"), true);
}

} // namespace orv
