/*
 * Turns a description of an editor, read as text from an XNode, into a live editor in a panel.
 * fromXML fills the fields; createEditor looks up the type in factoryTable, lets the matching
 * entry add the editor, and then applies the other fields to it. A text field left empty is
 * skipped, so the editor keeps what the factory gave it. hasType answers from a separate set of
 * names filled by the constructor, so a new type has to be entered both there and in the table.
 */
#include <orv/EditorDescription.h>

#include <orv/EditorBool.h>
#include <orv/EditorCombo.h>
#include <orv/EditorQColor.h>
#include <orv/EditorQFont.h>
#include <orv/EditorQTimeZone.h>
#include <orv/EditorString64.h>
#include <orv/EditorStringEnum.h>
#include <orv/EditorUserDefined.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/TypeEditor.h>
#include <orv/XNode.h>
#include <orv/XPanelTypeEditors.h>
#include <orv/XTypeInfo.h>

#include <functional>
#include <utility>

namespace orv {

namespace {

bool isTrueText(const QString &text)
{
    // Only these three spellings count as true; texts such as 1, yes or tRUE give false.
    return text == QLatin1String("true") || text == QLatin1String("True")
        || text == QLatin1String("TRUE");
}

// A line-edit editor added as the factory adds them: no stretch, the initial value, the panel's
// focus flag.
template<typename T>
AbstractEditor *lineEditor(XPanelTypeEditors *panel, const T &initial = T())
{
    // The default T() starts numbers at zero and a QString empty, until createEditor applies a
    // default from the description.
    return panel->addEditor(new TypeEditor<T>, initial);
}

using Make = std::function<AbstractEditor *(EditorDescription &, XPanelTypeEditors *)>;

// The type names in the order they are tested, with the editor each makes.
const std::vector<std::pair<QStringList, Make>> &factoryTable()
{
    // Built once, on the first call, and then shared by all descriptions. The search takes the
    // first entry that lists the type, so a name repeated further down would have no effect. Each
    // function gets the description as well as the panel, because combo and userDefined need more
    // than the type name.
    static const std::vector<std::pair<QStringList, Make>> table = {
        {{"bool"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             // Types with an editor class of their own go through a create method of the panel,
             // while the plain ones share lineEditor.
             return p->createEditorBool(false);
         }},
        {{"string64", "String64"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return p->createEditorString64(String64());
         }},
        {{"stringEnum"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return p->createEditorStringEnum(StringEnum());
         }},
        {{"short"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<short>(p);
         }},
        {{"ushort", "unsigned short"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<unsigned short>(p);
         }},
        {{"int"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<int>(p);
         }},
        {{"uint", "unsigned int"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<unsigned int>(p);
         }},
        {{"long", "long long"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             // Both names edit a long long, because long has only 32 bits on some platforms.
             return lineEditor<long long>(p);
         }},
        {{"ulong", "unsigned long long"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             // Unsigned long long for both names, for the same reason as with long.
             return lineEditor<unsigned long long>(p);
         }},
        {{"float"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<float>(p);
         }},
        {{"double"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<double>(p);
         }},
        {{"Vector2"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<Vector2>(p);
         }},
        {{"Vector3"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<Vector3>(p);
         }},
        {{"Vector4"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<Vector4>(p);
         }},
        {{"QMargins"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<QMargins>(p);
         }},
        {{"QRect"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<QRect>(p);
         }},
        {{"QRectF"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<QRectF>(p);
         }},
        {{"QPoint"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<QPoint>(p);
         }},
        {{"QPointF"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<QPointF>(p);
         }},
        {{"QSize"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<QSize>(p);
         }},
        {{"QSizeF"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<QSizeF>(p);
         }},
        {{"QColor"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             // A default QColor is invalid, so the editor starts without a real colour unless the
             // description brings one.
             return p->createEditorQColor(QColor());
         }},
        {{"QFont"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return p->createEditorQFont(QFont());
         }},
        {{"QTimeZone"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             // A default QTimeZone is invalid as well, so a usable zone has to come from the
             // description or the user.
             return p->createEditorQTimeZone(QTimeZone());
         }},
        {{"string", "QString"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<QString>(p);
         }},
        {{"arrayInt"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<GuiArray<int>>(p);
         }},
        {{"arrayUInt"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<GuiArray<unsigned int>>(p);
         }},
        {{"arrayLong"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             // The element is long long, in line with the plain long entry above.
             return lineEditor<GuiArray<long long>>(p);
         }},
        {{"arrayULong"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<GuiArray<unsigned long long>>(p);
         }},
        {{"arrayFloat"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<GuiArray<float>>(p);
         }},
        {{"arrayDouble"},
         [](EditorDescription &, XPanelTypeEditors *p) {
             return lineEditor<GuiArray<double>>(p);
         }},
        {{"combo"},
         [](EditorDescription &d, XPanelTypeEditors *p) {
             // Index 0 is set while the box is still empty. The items are added here, before
             // createEditor passes on the default value, because EditorCombo can select only an
             // index that already has an item.
             EditorCombo *editor = p->createEditorCombo(0);
             editor->buildByString(d.combo);
             return editor;
         }},
        {{"userDefined"},
         [](EditorDescription &d, XPanelTypeEditors *p) {
             // The widget is looked up from the text in _pointer_x_, so this type depends on that
             // field where others depend on the type name alone.
             return p->createEditorUserDefined(XTypeInfo::userDefinedWidget(d._pointer_x_));
         }},
    };
    return table;
}

} // namespace

EditorDescription::EditorDescription()
{
    // hasType knows these names only. The table also accepts spelled-out forms such as unsigned
    // int, which are not in this list.
    static const char *const names[] = {
        "bool",       "short",       "ushort",     "int",       "uint",        "long",
        "ulong",      "float",       "double",     "string",    "string64",    "String64",
        "QString",    "Vector2",     "Vector3",    "Vector4",   "QRect",       "QRectF",
        "QPoint",     "QPointF",     "QMargins",   "QTimeZone", "QSize",       "QSizeF",
        "QColor",     "QFont",       "arrayInt",   "arrayUInt", "arrayLong",   "arrayULong",
        "arrayFloat", "arrayDouble", "stringEnum", "combo",     "userDefined",
    };
    types.reserve(int(std::size(names)));
    for (const char *typeName : names)
        types.insert(QLatin1String(typeName));
}

EditorDescription::~EditorDescription() = default;

// Copies the texts of a node into a new description without checking them: an unknown type or a
// name already in use comes to light only in createEditor. minWidth is not read from the node but
// given by the caller, so that one width can serve the labels of many editors.
EditorDescription EditorDescription::fromXML(const XNode *nDescription, unsigned minWidth)
{
    if (!nDescription)
        nullPointerHandling("EditorDescription", __LINE__, QStringLiteral("nDescription == NULL"));
    EditorDescription d;
    d.minWidth = int(minWidth);
    // The name of the node itself becomes the name of the editor and later its Qt object name.
    d.name = nDescription->getName();
    // The fallback for each text the node lacks. createEditor takes an empty text to mean that
    // nothing was set.
    const QString none;
    d.type = nDescription->getString(QStringLiteral("type"), none);
    d.get_min = nDescription->getString(QStringLiteral("get_min"), none);
    d.get_max = nDescription->getString(QStringLiteral("get_max"), none);
    // The node calls this text default, while the field is called value.
    d.value = nDescription->getString(QStringLiteral("default"), none);
    d.combo = nDescription->getString(QStringLiteral("combo"), none);
    d.label = nDescription->getString(QStringLiteral("label"), none);
    d.toolTip = nDescription->getString(QStringLiteral("toolTip"), none);
    d.readOnly = nDescription->getString(QStringLiteral("readOnly"), none);
    d._pointer_x_ = nDescription->getString(QStringLiteral("_pointer_x_"), none);
    return d;
}

// Returns the new editor, which the factory has already added to the panel, or null after a log
// entry. Null means that the type is empty or unknown, or that the name is taken. These tests come
// before anything is added, so a refused description leaves the panel as it was.
AbstractEditor *EditorDescription::createEditor(XPanelTypeEditors *panEditor)
{
    if (!panEditor)
        nullPointerHandling("EditorDescription", __LINE__, QStringLiteral("panEditor == NULL"));
    if (type.isEmpty()) {
        Logger::logFormatted<ERROR>("EditorDescription::createEditor - 'type' not set");
        return nullptr;
    }
    // Only direct children are compared, so a name used deeper down, such as that of the check box
    // inside an EditorBool, does not get in the way. Editors without a name are not compared at
    // all, and a panel may hold several of them.
    if (!name.isEmpty() && panEditor->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly)) {
        Logger::logFormatted<ERROR>("EditorDescription::createEditor - name '$' already exist",
                                    name);
        return nullptr;
    }
    AbstractEditor *editor = nullptr;
    for (const auto &[names, make] : factoryTable()) {
        // The comparison respects case: int is found, Int is not.
        if (names.contains(type)) {
            editor = make(*this, panEditor);
            break;
        }
    }
    if (!editor) {
        Logger::logFormatted<WARNING>("EditorDescription::createEditor - type '$' is not supported",
                                      type);
        return nullptr;
    }

    // The next call searches for this object name to detect a duplicate.
    editor->setObjectName(name);
    if (!value.isEmpty())
        editor->setStringCurrent(value);
    if (!get_min.isEmpty())
        editor->setStringMin(get_min);
    if (!get_max.isEmpty())
        editor->setStringMax(get_max);
    // A | in the description stands for a line break, so Width|in pixels shows as two lines. The
    // change is made on a copy, and toolTip keeps its text.
    if (!toolTip.isEmpty())
        editor->setToolTip(QString(toolTip).replace(QLatin1Char('|'), QLatin1Char('\n')));
    // A label from the description comes first. Without one, a panel with the auto label flag
    // builds it from name and type: width of type int is labelled width (int). If neither applies,
    // the editor gets no label.
    if (!label.isEmpty())
        editor->insertLabel(label, minWidth, alignment);
    else if (panEditor->isFlagAutoLabel())
        editor->insertLabel(name + QStringLiteral(" (") + type + QLatin1Char(')'), minWidth,
                            alignment);
    // Text that is present but not a true spelling, such as no, calls setReadOnly with false; an
    // empty text makes no call.
    if (!readOnly.isEmpty())
        editor->setReadOnly(isTrueText(readOnly));
    // The listener is a member of the editor it captures, so the bare pointer stays valid for as
    // long as the listener exists.
    editor->listenerParseError += [editor] {
        editor->flickerBackround(Qt::red, 1000);
    };
    return editor;
}

bool EditorDescription::hasType(const QString &typeName) const
{
    // An exact comparison with the constructor's list; it does not look into factoryTable.
    return types.contains(typeName);
}

void EditorDescription::show(unsigned int indent) const
{
    // The fields stand four columns further in than the heading. combo, toolTip, readOnly and
    // _pointer_x_ are not logged, so a problem with one of those will not show here.
    const unsigned int in = indent + 4;
    Logger::logFormatted<DEBUG>(indent, "EditorDescription");
    Logger::logFormatted<DEBUG>(in, "    name: '$'", name);
    Logger::logFormatted<DEBUG>(in, "    type: '$'", type);
    Logger::logFormatted<DEBUG>(in, "     get_min: '$'", get_min);
    Logger::logFormatted<DEBUG>(in, "     get_max: '$'", get_max);
    Logger::logFormatted<DEBUG>(in, "   value: '$'", value);
    Logger::logFormatted<DEBUG>(in, "   label: '$'", label);
    Logger::logFormatted<DEBUG>(in, "minWidth: '$'", minWidth);
}

} // namespace orv
