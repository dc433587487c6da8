/*
 * Lays out a list of notices as one plain text for a message box.
 */
#include "NoticeList_p.h"

namespace orv::detail {

QString noticeListText(const QString &head, const std::vector<Notice> &list,
                       QString (*after)(const Notice &))
{
    if (list.empty())
        return QString();
    // Each entry starts and ends with a line break, so a blank line separates the head and the
    // entries.
    QString text = head + QStringLiteral("\n");
    for (const Notice &n : list) {
        text += QStringLiteral("\n") + n.name + QStringLiteral("\n    ") + n.why;
        if (after)
            text += after(n);
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace orv::detail
