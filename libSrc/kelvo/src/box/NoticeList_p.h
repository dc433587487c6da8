#pragma once

#include <QString>

#include <vector>

namespace orv::detail {

// One line of a box that names several things the program could not do: what it names, why, and
// for a stored file set aside the copy kept of it.
struct Notice
{
    QString name;
    QString copy;
    QString why;
};

// The head, then each notice's name with its why indented below; after, when given, adds to the
// why line. Empty for no notices.
QString noticeListText(const QString &head, const std::vector<Notice> &list,
                       QString (*after)(const Notice &) = nullptr);

} // namespace orv::detail
