#pragma once

#include <orv/base_export.h>

#include <QString>

#include <map>

namespace orv {

// The network layer's fixed table from file extensions (lower case, without the dot) to the
// MIME type texts of a "Content-Type" field, with a default for extensions it does not know.
struct ORV_BASE_EXPORT Mime
{
    Mime();

    // The row's type, or the default for an extension that is not a row (exact comparison).
    // Never adds a row: assigning through the reference changes that row or the default.
    QString &operator[](const QString &extension);
    // The first extension in key order whose type is mime exactly; empty when none.
    QString mimeToExtension(const QString &mime) const;

    QString defaultType;
    std::map<QString, QString> mapExtension;
};

} // namespace orv
