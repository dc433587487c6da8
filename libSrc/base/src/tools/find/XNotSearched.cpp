#include <orv/XNotSearched.h>

#include <orv/Logger.h>

#include <QFileInfo>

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
    }
    return QStringLiteral("unknown");
}

NotSearched notSearchedEntry(const QFileInfo &entry, const char *who)
{
    if (entry.isFile() || entry.isDir())
        return NotSearched::None;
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
