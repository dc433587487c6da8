#pragma once

#include <orv/kelvo_export.h>

#include <QSet>
#include <QString>

namespace orv {

// The settings of one typed editor as a type description gives them, and the type names that
// the editors understand.
class ORV_KELVO_EXPORT EditorDescription
{
public:
    EditorDescription();

    // Exact, case-sensitive: "unsigned int" and the other C spellings are no members.
    bool hasType(const QString &typeName) const;

    QString name;
    QString type;
    QString value;
    QString combo;
    QString get_min;
    QString get_max;
    QString toolTip;
    QString readOnly;
    int minWidth = -1;
    // Qt::AlignLeft | Qt::AlignVCenter.
    int alignment = 129;
    QString label;
    QString _pointer_x_;
    QSet<QString> types;
};

} // namespace orv
