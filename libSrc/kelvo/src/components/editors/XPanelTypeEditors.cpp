/*
 * Builds and runs a panel of value editors, mostly from an XML description. fromXML creates one
 * editor per "Attr" child, fills it from the selected node and aligns the labels; updateContents
 * later refreshes the same editors from a node. The panel keeps no list of its own: getEditors
 * collects the editors from the child widgets on every call, and parsing, lookup and layout all
 * work on that result. The createEditor methods add single editors from code.
 */
#include <orv/XPanelTypeEditors.h>

#include <orv/EditorBool.h>
#include <orv/EditorCombo.h>
#include <orv/EditorDescription.h>
#include <orv/EditorQColor.h>
#include <orv/EditorQFont.h>
#include <orv/EditorQTimeZone.h>
#include <orv/EditorString64.h>
#include <orv/EditorStringEnum.h>
#include <orv/EditorUserDefined.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XLabel.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>
#include <orv/XTools.h>

namespace orv {

namespace {

bool isAttrDescription(const XNode *n)
{
    return n->isType(QStringLiteral("Attr"));
}

} // namespace

XPanelTypeEditors::XPanelTypeEditors(bool vertical)
    : XPanel(vertical)
{ }

XPanelTypeEditors::~XPanelTypeEditors() = default;

void XPanelTypeEditors::setFlagFocusNextChild(bool flag)
{
    flagFocusNextChild = flag;
}

bool XPanelTypeEditors::isFlagFocusNextChild() const
{
    return flagFocusNextChild;
}

// Parses the editors in panel order and stops at the first failure. If the second of three fails,
// the log names field 1, that editor flickers and gets the focus, and the third is not parsed. The
// first keeps what it has parsed, so false does not mean that nothing changed.
bool XPanelTypeEditors::parseAll()
{
    const std::vector<AbstractEditor *> editors = getEditors();
    Logger::logFormatted<DEBUG>("XPanelTypeEditors::parseAll, fields:$",
                                static_cast<unsigned long long>(editors.size()));
    for (std::size_t i = 0; i < editors.size(); ++i) {
        AbstractEditor *editor = editors[i];
        if (editor->parseField())
            continue;
        Logger::logFormatted<WARNING>(4, "'$': PARSE PROBLEM, field:$", editor->objectName(),
                                      static_cast<unsigned long long>(i));
        editor->flickerBackround(Qt::red, 1000);
        editor->setFocus();
        return false;
    }
    return true;
}

// Needs a description, but works without a selected node: the editors then keep the values they
// were created with. Editors are added to those already in the panel; nothing is removed first.
void XPanelTypeEditors::fromXML(const XNode *nDescription, XNode *nodeSelected)
{
    if (!nDescription) {
        Logger::logFormatted<ERROR>("XPanelTypeEditors::fromXML, nDescription == nullptr");
        return;
    }
    // Read before the loop, so the flag is already set while the children create their editors.
    flagAutoLabel = nDescription->getBool(QStringLiteral("autoLabel"), true);
    for (const XNode *child : nDescription->children()) {
        if (!child)
            nullPointerHandling("XPanelTypeEditors", __LINE__, QStringLiteral("n == NULL"));
        // A separator only draws a line, by default a horizontal one of width 1 in green, and
        // makes no editor. Children that are neither separator nor "Attr" are skipped.
        if (child->isType(QStringLiteral("Separator"))) {
            createLine(child->getBool(QStringLiteral("flagVertical"), false),
                       child->getUInt(QStringLiteral("width"), 1),
                       QColor(child->getString(QStringLiteral("color"), QStringLiteral("green"))));
            continue;
        }
        if (!isAttrDescription(child))
            continue;
        AbstractEditor *editor = EditorDescription::fromXML(child, 0).createEditor(this);
        if (!editor)
            continue;
        // The hooks take the catalogue's own attribute class; a description element made
        // without it gets no hook call.
        const auto *attr = dynamic_cast<const Attr *>(child);
        auto *userDefined = qobject_cast<EditorUserDefined *>(editor);
        // The hook runs before setStringCurrent below, so callables that it installs already
        // receive the attribute's value.
        if (userDefined && functionUserDefined) {
            if (attr)
                functionUserDefined(userDefined, attr);
            else
                Logger::logFormatted<DEBUG>(
                    "XPanelTypeEditors::fromXML, '$' is no Attr object, no hook", child->getName());
        }
        editor->setMargins(0, 0, 0, 0);
        const QString key = child->getName();
        // An attribute that the node lacks is not set to empty text; the editor keeps its initial
        // value.
        if (nodeSelected && nodeSelected->hasAttribute(key))
            editor->setStringCurrent(nodeSelected->getString(key, QString()));
        if (functionEditorExtension && child->hasAttribute(QStringLiteral("ext")) && attr)
            functionEditorExtension(editor, attr);
    }
    // Runs after the loop because the common width depends on all labels. Editors without a label
    // stay without one.
    adjustLabels(nDescription->getUInt(QStringLiteral("addDist"), 10), false);
}

// Changes only the text of existing editors and creates none. Editors are found by object name,
// which must equal the name of the description's child; a child without an editor or without an
// attribute in the node is passed over.
void XPanelTypeEditors::updateContents(const XNode *nDescription, XNode *nodeSelected)
{
    if (!nDescription) {
        Logger::logFormatted<ERROR>("XPanelTypeEditors::updateContents, nDescription == nullptr");
        return;
    }
    if (!nodeSelected) {
        Logger::logFormatted<ERROR>("XPanelTypeEditors::updateContents, nodeSelected == nullptr");
        return;
    }
    for (const XNode *child : nDescription->children()) {
        if (!child || !isAttrDescription(child))
            continue;
        const QString key = child->getName();
        AbstractEditor *editor = getEditorByName(key);
        if (editor && nodeSelected->hasAttribute(key)) {
            editor->setStringCurrent(nodeSelected->getString(key, QString()));
            editor->update();
        }
    }
}

std::vector<AbstractEditor *> XPanelTypeEditors::getEditors() const
{
    // Only direct children count, in the order of the panel. Separator lines and other widgets
    // fail the cast, so an index into this list is not a widget index.
    std::vector<AbstractEditor *> editors;
    for (int i = 0; i < countChildren(); ++i) {
        if (auto *editor = qobject_cast<AbstractEditor *>(widgetAt(i)))
            editors.push_back(editor);
    }
    return editors;
}

AbstractEditor *XPanelTypeEditors::getEditorByName(const QString &name) const
{
    // If two editors share a name, the first in the panel wins.
    for (AbstractEditor *editor : getEditors()) {
        if (editor->objectName() == name)
            return editor;
    }
    return nullptr;
}

bool XPanelTypeEditors::hasEditorByName(const QString &name) const
{
    return getEditorByName(name) != nullptr;
}

// Gives all labels one minimum width, so that the fields behind them line up. A label counts only
// if it is the first child of its editor.
void XPanelTypeEditors::adjustLabels(unsigned addDist, bool insertMissing)
{
    const std::vector<AbstractEditor *> editors = getEditors();
    const auto firstLabel = [](AbstractEditor *editor) -> XLabel * {
        return editor->countChildren() > 0 ? qobject_cast<XLabel *>(editor->widgetAt(0)) : nullptr;
    };
    if (insertMissing) {
        for (AbstractEditor *editor : editors) {
            // The editor's type name serves as text. This must come before the labels are
            // collected, so that the new ones are measured too.
            if (!firstLabel(editor))
                editor->insertLabel(editor->getType(), -1, 0);
        }
    }
    std::vector<XLabel *> labels;
    std::vector<QString> texts;
    for (AbstractEditor *editor : editors) {
        if (XLabel *label = firstLabel(editor)) {
            labels.push_back(label);
            texts.push_back(label->text());
        }
    }
    // Without labels there is nothing to measure or align.
    if (labels.empty())
        return;
    // If the longest label measures 80 and addDist is 10, every label becomes at least 90 wide.
    const int width = int(XTools::getLongestXLabel(texts) + addDist);
    for (XLabel *label : labels) {
        label->setMinimumWidth(width);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void XPanelTypeEditors::adjustPanelMargins(int left, int top, int right, int bottom)
{
    for (AbstractEditor *editor : getEditors())
        editor->setMargins(left, top, right, bottom);
}

void XPanelTypeEditors::setMinWidthLabels(unsigned width)
{
    for (AbstractEditor *editor : getEditors())
        editor->setMinWidthLabel(int(width));
}

EditorBool *XPanelTypeEditors::createEditorBool(bool value)
{
    return addEditor(new EditorBool, value);
}

EditorQColor *XPanelTypeEditors::createEditorQColor(const QColor &color)
{
    return addEditor(new EditorQColor, color);
}

EditorCombo *XPanelTypeEditors::createEditorCombo(const int &index)
{
    return addEditor(new EditorCombo, index);
}

EditorQFont *XPanelTypeEditors::createEditorQFont(const QFont &font)
{
    return addEditor(new EditorQFont, font);
}

EditorQTimeZone *XPanelTypeEditors::createEditorQTimeZone(const QTimeZone &zone)
{
    return addEditor(new EditorQTimeZone, zone);
}

EditorString64 *XPanelTypeEditors::createEditorString64(const String64 &value)
{
    return addEditor(new EditorString64, value);
}

EditorStringEnum *XPanelTypeEditors::createEditorStringEnum(const StringEnum &value)
{
    return addEditor(new EditorStringEnum, value);
}

EditorStringEnum *XPanelTypeEditors::createEditorStringEnum(const std::vector<QString> &items)
{
    // Wraps the strings in a StringEnum and uses the overload above, so all three variants create
    // the editor in one place.
    return createEditorStringEnum(StringEnum(items));
}

EditorStringEnum *XPanelTypeEditors::createEditorStringEnum(const QString &text)
{
    return createEditorStringEnum(StringEnum(text));
}

EditorUserDefined *XPanelTypeEditors::createEditorUserDefined(QWidget *widget)
{
    // The program gives the editor its behaviour through its callables and the hook.
    Q_UNUSED(widget)
    auto *editor = new EditorUserDefined;
    // This editor has no start value to pass, so it is added directly and takes over the panel's
    // focus flag here.
    add(editor);
    editor->setFlagFocusNextChild(isFlagFocusNextChild());
    return editor;
}

} // namespace orv
