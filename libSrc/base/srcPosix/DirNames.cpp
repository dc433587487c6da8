/*
 * Finds the names in a folder that are lost when Qt turns them into text. It reads the raw
 * entries, decodes and encodes each again, and lists those that come back changed, in a readable
 * form.
 */
#include "srcPosix/DirNames.h"

#include "srcPosix/OsLayer.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace orv::os {

QString shownName(const QByteArray &raw)
{
    QString text;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

bool undecodableNames(const QString &folder, QStringList &names, QString &error)
{
    names.clear();
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        error = errnoText(errno);
        return false;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        // The result depends on the locale codec in force: a codec that carries raw bytes through
        // leaves nothing to list here.
        if (QFile::encodeName(QFile::decodeName(raw)) != raw)
            names.append(shownName(raw));
    }
    ::closedir(dir);
    return true;
}

} // namespace orv::os
