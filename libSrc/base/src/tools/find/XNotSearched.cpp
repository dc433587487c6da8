#include <orv/XNotSearched.h>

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
    }
    return QStringLiteral("unknown");
}

} // namespace orv
