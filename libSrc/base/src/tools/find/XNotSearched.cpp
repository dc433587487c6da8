#include <orv/XNotSearched.h>

#include <orv/Logger.h>

#include "srcPosix/FolderList.h"
#include "srcPosix/OsLayer.h"

#include <QFileInfo>

#include <cerrno>

namespace orv {

QString notSearchedToString(NotSearched reason)
{
    switch (reason) {
    case NotSearched::None:
        return QStringLiteral("None");
    case NotSearched::Unreadable:
        return QStringLiteral("Unreadable");
    case NotSearched::Vanished:
        return QStringLiteral("Vanished");
    case NotSearched::TooLarge:
        return QStringLiteral("TooLarge");
    case NotSearched::MatcherFailed:
        return QStringLiteral("MatcherFailed");
    case NotSearched::NameNotCarried:
        return QStringLiteral("NameNotCarried");
    case NotSearched::FolderUnreadable:
        return QStringLiteral("FolderUnreadable");
    case NotSearched::NotRegularFile:
        return QStringLiteral("NotRegularFile");
    case NotSearched::LinkLoop:
        return QStringLiteral("LinkLoop");
    }
    return QStringLiteral("unknown");
}

NotSearched notSearchedEntry(const QFileInfo &entry, const char *who)
{
    if (entry.isFile() || entry.isDir())
        return NotSearched::None;
    if (!entry.exists() && os::isLinkLoop(entry.absoluteFilePath())) {
        Logger::logFormatted<WARNING>("$, <<<$>>> not searched: link loop ($)", who,
                                      entry.absoluteFilePath(), os::errnoText(ELOOP));
        return NotSearched::LinkLoop;
    }
    if (!entry.exists()) {
        Logger::logFormatted<WARNING>("$, <<<$>>> not searched: it is gone since the scan", who,
                                      entry.absoluteFilePath());
        return NotSearched::Vanished;
    }
    Logger::logFormatted<WARNING>("$, <<<$>>> not searched: not a regular file", who,
                                  entry.absoluteFilePath());
    return NotSearched::NotRegularFile;
}

} // namespace orv
