#pragma once

#include <orv/kelvo_export.h>

#include <QSet>
#include <QString>

namespace orv {

class AbstractEditor;
class XNode;
class XPanelTypeEditors;

// The settings of one typed editor as a type description gives them, the type names that the
// editors understand, and the factory that makes the editor of a description.
class ORV_KELVO_EXPORT EditorDescription
{
public:
    EditorDescription();
    EditorDescription(const EditorDescription &) = default;
    EditorDescription(EditorDescription &&) = default;
    EditorDescription &operator=(const EditorDescription &) = default;
    EditorDescription &operator=(EditorDescription &&) = default;
    virtual ~EditorDescription();

    // The description of an attribute description element; a null element stops the program.
    static EditorDescription fromXML(const XNode *nDescription, unsigned minWidth);

    // Makes the editor of this description in the panel, configured; null with an ERROR or
    // WARNING line for an empty or unknown type or a name the panel already holds.
    virtual AbstractEditor *createEditor(XPanelTypeEditors *panEditor);

    // Exact, case-sensitive: "unsigned int" and the other C spellings are no members.
    bool hasType(const QString &typeName) const;
    // The description at DEBUG.
    void show(unsigned int indent) const;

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
    // The number under which XTypeInfo::createUserDefined keeps its widget; never an address.
    QString _pointer_x_;
    QSet<QString> types;
};

} // namespace orv
