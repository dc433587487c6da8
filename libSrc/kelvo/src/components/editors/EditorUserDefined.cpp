/*
 * An editor whose behaviour comes from callables that the program sets: parsing, reading the value
 * as text or XML and setting it are handed to them. Each callable is tested before the call, so an
 * editor with none set still works as a field without content. Minimum, maximum and tooltip are
 * ignored.
 */
#include <orv/EditorUserDefined.h>

#include <orv/Logger.h>

namespace orv {

EditorUserDefined::EditorUserDefined()
    : AbstractEditor(false)
{
    Logger::logFormatted<TEST>("EditorUserDefined::EditorUserDefined");
}

EditorUserDefined::~EditorUserDefined() = default;

bool EditorUserDefined::parseField()
{
    Logger::logFormatted<DEBUG>("EditorUserDefined::parseField");
    // Without a callable the field counts as parsed, so that it does not stop
    // XPanelTypeEditors::parseAll.
    return funcParseField ? funcParseField() : true;
}

QString EditorUserDefined::valueCurrentAsXMLString() const
{
    Logger::logFormatted<DEBUG>("EditorUserDefined::valueCurrentAsXMLString");
    // An empty string stands for a value that no callable supplies.
    return funcValueAsXMLString ? funcValueAsXMLString() : QString();
}

QString EditorUserDefined::valueCurrentAsString() const
{
    Logger::logFormatted<DEBUG>("EditorUserDefined::setFunction_val_xml");
    return funcValueAsString ? funcValueAsString() : QString();
}

void EditorUserDefined::setStringCurrent(QString text)
{
    Logger::logFormatted<DEBUG>("EditorUserDefined::setStringCurrent, sValue:'$'", text);
    if (funcSetStringCurrent)
        funcSetStringCurrent(text);
}

void EditorUserDefined::setStringMin(QString) { }

void EditorUserDefined::setStringMax(QString) { }

XLabel *EditorUserDefined::insertLabel(const QString &text, int minWidth, int alignment)
{
    return insertLabelInFront("EditorUserDefined", text, minWidth, alignment);
}

QString EditorUserDefined::getType() const
{
    return QStringLiteral("userDefined");
}

void EditorUserDefined::setToolTip(const QString &) { }

QString EditorUserDefined::toString() const
{
    return QStringLiteral("EditorUserDefined");
}

} // namespace orv
