/*
 * Drives the factory from a filled-in description to a finished editor, and the lookup of program
 * widgets by number. A test fills an EditorDescription, by hand or from an Attr, and createEditor
 * either puts a configured editor into the given panel or returns null and logs the reason. The
 * panel is the shared state: it owns the editors and makes their names unique, so the order of
 * calls on one panel matters. The last tests follow a user-defined widget from its registration to
 * the lookup through its number, also when the number comes from parsed XML.
 */
#include <orv/AbstractEditor.h>
#include <orv/EditorCombo.h>
#include <orv/EditorDescription.h>
#include <orv/EditorUserDefined.h>
#include <orv/TypeEditor.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>
#include <orv/XPanelTypeEditors.h>
#include <orv/XTypeInfo.h>

#include "LogRecorder.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets just the two fields the factory needs to pick and name an editor. Everything else keeps its
// default, so a test states only the settings it is about.
orv::EditorDescription described(const QString &name, const QString &type)
{
    orv::EditorDescription d;
    d.name = name;
    d.type = type;
    return d;
}

// Gives an empty text when the first widget is no label, so a missing label shows up as a failed
// comparison instead of a null dereference.
QString firstLabel(orv::AbstractEditor *editor)
{
    auto *label = qobject_cast<orv::XLabel *>(editor->widgetAt(0));
    return label ? label->text() : QString();
}

TEST(EditorFactory, EveryNameMakesAnEditorWithAReadableType)
{
    // Left is the name handed to the factory, right the text getType must return. Several names
    // may lead to one result: "long" and "long long" both give "int64", and "combo" gives "int32"
    // because its value is an index.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"bool", "bool"},
        {"short", "int16"},
        {"ushort", "uint16"},
        {"unsigned short", "uint16"},
        {"int", "int32"},
        {"uint", "uint32"},
        {"unsigned int", "uint32"},
        {"long", "int64"},
        {"long long", "int64"},
        {"ulong", "uint64"},
        {"unsigned long long", "uint64"},
        {"float", "float"},
        {"double", "double"},
        {"string", "QString"},
        {"QString", "QString"},
        {"string64", "String64"},
        {"String64", "String64"},
        {"Vector2", "Vector2"},
        {"Vector3", "Vector3"},
        {"Vector4", "Vector4"},
        {"QRect", "QRect"},
        {"QRectF", "QRectF"},
        {"QPoint", "QPoint"},
        {"QPointF", "QPointF"},
        {"QMargins", "QMargins"},
        {"QTimeZone", "QTimeZone"},
        {"QSize", "QSize"},
        {"QSizeF", "QSizeF"},
        {"QColor", "QColor"},
        {"QFont", "QFont"},
        {"arrayInt", "GuiArray<int>"},
        {"arrayUInt", "GuiArray<unsigned int>"},
        {"arrayLong", "GuiArray<long long>"},
        {"arrayULong", "GuiArray<unsigned long long>"},
        {"arrayFloat", "GuiArray<float>"},
        {"arrayDouble", "GuiArray<double>"},
        {"stringEnum", "StringEnum"},
        {"combo", "int32"},
        {"userDefined", "userDefined"},
    };
    // One panel serves all cases, so every editor made stays in it and the names have to differ.
    orv::XPanelTypeEditors panel(true);
    const orv::EditorDescription table;
    for (const auto &[typeName, expected] : cases) {
        SCOPED_TRACE(typeName);
        // The child count makes the name unique: the first editor is "e_0", and as each creation
        // adds a child, the next is "e_1". A fixed name would be refused from the second case on.
        orv::EditorDescription d = described(
            QStringLiteral("e_") + QString::number(panel.countChildren()), QLatin1String(typeName));
        // The editor becomes a child of the panel, which deletes it, so the test must not.
        orv::AbstractEditor *editor = d.createEditor(&panel);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->parent(), &panel);
        EXPECT_EQ(editor->objectName(), d.name);
        const QString type = editor->getType();
        EXPECT_EQ(type, QLatin1String(expected));
        // A raw typeid name under the Itanium ABI starts with a length, as in "6QColor", or with
        // "N3orv" for a class nested in the namespace. These checks catch a type that falls back
        // to such a name.
        EXPECT_FALSE(type.at(0).isDigit());
        EXPECT_FALSE(type.contains(QLatin1String("N3orv")));
        EXPECT_FALSE(type.startsWith(QLatin1String("int>")));
        // The four C spellings work but are no names of the table.
        EXPECT_EQ(table.hasType(QLatin1String(typeName)), !QByteArray(typeName).contains(' '));
    }
}

// Checks that a refused request adds no child and does not use up its name, and that each refusal
// logs its own reason.
TEST(EditorFactory, RefusalsLeaveThePanelAsItWas)
{
    orvtest::LogCapture log;
    orv::XPanelTypeEditors panel(true);
    // Three refusals in a row: an empty type, a known name in the wrong case, and an unknown name.
    // Each must return null.
    EXPECT_FALSE(described(QStringLiteral("a"), QString()).createEditor(&panel));
    EXPECT_FALSE(described(QStringLiteral("a"), QStringLiteral("Int")).createEditor(&panel));
    EXPECT_FALSE(described(QStringLiteral("a"), QStringLiteral("integer")).createEditor(&panel));
    EXPECT_EQ(panel.countChildren(), 0);
    // The name "a" was already part of three refused requests and must still be free here.
    EXPECT_TRUE(described(QStringLiteral("a"), QStringLiteral("int")).createEditor(&panel));
    // The type is valid, so only the name taken one line above can be the cause of the refusal.
    EXPECT_FALSE(described(QStringLiteral("a"), QStringLiteral("double")).createEditor(&panel));
    // Empty names are exempt from the uniqueness rule. Both calls succeed and bring the total to 1
    // + 2 = 3 editors.
    EXPECT_TRUE(described(QString(), QStringLiteral("int")).createEditor(&panel));
    EXPECT_TRUE(described(QString(), QStringLiteral("int")).createEditor(&panel));
    EXPECT_EQ(panel.getEditors().size(), 3u);
    const std::vector<std::string> lines = log.stop("EditorDescription");
    // The whole list is compared, so the order counts and the three successful calls must not add
    // a line here.
    EXPECT_EQ(lines,
              std::vector<std::string>({
                  "EditorDescription::createEditor - 'type' not set",
                  "EditorDescription::createEditor - type 'Int' is not supported",
                  "EditorDescription::createEditor - type 'integer' is not supported",
                  "EditorDescription::createEditor - name 'a' already exist",
              }));
}

// Follows the optional fields of a description into the finished editor: label, tool tip, start
// value, limits, read-only state and combo entries. All editors share one panel, hence the
// different names.
TEST(EditorFactory, ConfiguresTheEditor)
{
    orvtest::LogCapture log;
    orv::XPanelTypeEditors panel(true);
    // Must be set before the editors are made, since the label "count (uint)" is built during
    // creation. It shows the type name as requested, not the "uint32" of getType.
    panel.setFlagAutoLabel(true);

    orv::EditorDescription count = described(QStringLiteral("count"), QStringLiteral("uint"));
    // A bar in the tool tip text stands for a line break.
    count.toolTip = QStringLiteral("how|many");
    count.value = QStringLiteral("7");
    count.get_min = QStringLiteral("1");
    count.get_max = QStringLiteral("9");
    // The cast checks the class as well: a wrong editor type and a refused creation both give null
    // and stop at the assertion.
    auto *editor = dynamic_cast<orv::TypeEditor<unsigned int> *>(count.createEditor(&panel));
    ASSERT_TRUE(editor);
    EXPECT_EQ(firstLabel(editor), "count (uint)");
    EXPECT_EQ(editor->getLineEditor()->toolTip(), "how\nmany");
    EXPECT_EQ(editor->valueCurrent(), 7u);
    EXPECT_EQ(editor->valueMin(), 1u);
    EXPECT_EQ(editor->valueMax(), 9u);

    orv::EditorDescription labelled = described(QStringLiteral("w"), QStringLiteral("QSize"));
    // An explicit label replaces the automatic one, so no "(QSize)" is appended.
    labelled.label = QStringLiteral("Width");
    // The flag is read without regard to case, but "yes" further down does not count as true.
    labelled.readOnly = QStringLiteral("TRUE");
    orv::AbstractEditor *size = labelled.createEditor(&panel);
    ASSERT_TRUE(size);
    EXPECT_EQ(firstLabel(size), "Width");
    // A default-constructed QSize is invalid, with width and height -1, and that is what an editor
    // without a start value shows.
    EXPECT_EQ(size->getLineEditor()->text(), "-1,-1");
    EXPECT_TRUE(size->getLineEditor()->isShortcutsDisabled());
    EXPECT_TRUE(size->getLineEditor()->isReadOnly());

    orv::EditorDescription yes = described(QStringLiteral("y"), QStringLiteral("string"));
    yes.readOnly = QStringLiteral("yes");
    orv::AbstractEditor *editable = yes.createEditor(&panel);
    EXPECT_FALSE(editable->getLineEditor()->isReadOnly());

    // Defaults and limits that do not read leave the type's own values.
    orv::EditorDescription bad = described(QStringLiteral("f"), QStringLiteral("float"));
    // Three ways to be unreadable: a number beyond even the range of double, no number at all, and
    // a list where one number is expected.
    bad.value = QStringLiteral("1e999");
    bad.get_min = QStringLiteral("abc");
    bad.get_max = QStringLiteral("1,,2");
    auto *real = dynamic_cast<orv::TypeEditor<float> *>(bad.createEditor(&panel));
    ASSERT_TRUE(real);
    EXPECT_EQ(real->valueCurrent(), 0.0f);
    EXPECT_EQ(real->valueMin(), std::numeric_limits<float>::lowest());
    EXPECT_EQ(real->valueMax(), std::numeric_limits<float>::max());

    orv::EditorDescription big = described(QStringLiteral("s"), QStringLiteral("short"));
    // 40000 lies above the short maximum of 32767. It has to be refused and leave 0, not wrap
    // round to -25536.
    big.value = QStringLiteral("40000");
    auto *shortEditor = dynamic_cast<orv::TypeEditor<short> *>(big.createEditor(&panel));
    ASSERT_TRUE(shortEditor);
    EXPECT_EQ(shortEditor->valueCurrent(), 0);

    orv::EditorDescription combo = described(QStringLiteral("c"), QStringLiteral("combo"));
    // The entries are separated here by a comma with a blank and by a tab, and still give exactly
    // three. The value is a zero-based index, so "2" selects "high".
    combo.combo = QStringLiteral("low, mid\thigh");
    combo.value = QStringLiteral("2");
    auto *comboEditor = dynamic_cast<orv::EditorCombo *>(combo.createEditor(&panel));
    ASSERT_TRUE(comboEditor);
    EXPECT_EQ(comboEditor->comboBox()->count(), 3);
    EXPECT_EQ(comboEditor->comboBox()->currentText(), "high");
    log.stop();
}

// Checks the visible reaction to bad input: text that does not parse turns the background red once
// the entry is confirmed.
TEST(EditorFactory, AParseErrorFlashesTheEditor)
{
    orvtest::LogCapture log;
    orv::XPanelTypeEditors panel(true);
    orv::AbstractEditor *editor =
        described(QStringLiteral("n"), QStringLiteral("int")).createEditor(&panel);
    ASSERT_TRUE(editor);
    // Looked at first, so the red found later must come from the failed parse.
    EXPECT_FALSE(editor->styleSheet().contains(QLatin1String("#ff0000")));
    editor->getLineEditor()->setText(QStringLiteral("x"));
    // Emitting the signal directly stands in for the Return key, so the test needs neither focus
    // nor key events.
    emit editor->getLineEditor()->returnPressed();
    EXPECT_TRUE(editor->styleSheet().contains(QLatin1String("background-color:#ff0000")));
    log.stop();
}

TEST(EditorFactory, FromXmlReadsTheAttributesOfAnAttr)
{
    orv::Attr attr;
    attr.setType(QStringLiteral("Attr"));
    attr.setName(QStringLiteral("speed"));
    // The keys are attribute names as they stand in XML. Most match the field of the same name,
    // but "default" ends up in the field value.
    for (const auto &[key, value] :
         std::vector<std::pair<const char *, const char *>> {{"type", "double"},
                                                             {"get_min", "0"},
                                                             {"get_max", "10"},
                                                             {"default", "5"},
                                                             {"combo", "a b"},
                                                             {"label", "Speed"},
                                                             {"toolTip", "t"},
                                                             {"readOnly", "true"},
                                                             {"_pointer_x_", "42"}})
        attr.setString(QLatin1String(key), QLatin1String(value));
    // The second argument arrives as minWidth. No attribute here sets the alignment, so it keeps
    // its default of 129.
    const orv::EditorDescription d = orv::EditorDescription::fromXML(&attr, 3);
    EXPECT_EQ(d.name, "speed");
    EXPECT_EQ(d.type, "double");
    EXPECT_EQ(d.get_min, "0");
    EXPECT_EQ(d.get_max, "10");
    EXPECT_EQ(d.value, "5");
    EXPECT_EQ(d.combo, "a b");
    EXPECT_EQ(d.label, "Speed");
    EXPECT_EQ(d.toolTip, "t");
    EXPECT_EQ(d.readOnly, "true");
    EXPECT_EQ(d._pointer_x_, "42");
    EXPECT_EQ(d.minWidth, 3);
    EXPECT_EQ(d.alignment, 129);
    // A copy must carry the type table along with the text fields, or hasType would answer
    // differently on it.
    const orv::EditorDescription copy = d;
    EXPECT_EQ(copy.types, d.types);
    EXPECT_EQ(copy.label, d.label);
}

// Checks the register of program widgets: a widget is entered with createUserDefined and found
// again through the number stored in its attribute, until the widget dies.
TEST(XTypeInfo, ProgramWidgetsStandUnderANumberNeverAnAddress)
{
    orv::XTypeInfo info;
    // The fallback passed is false, so a true result proves that the attribute is really there.
    EXPECT_TRUE(info.getBool(QStringLiteral("autoLabel"), false));
    // Held by a unique_ptr so that the test can destroy the widget halfway through.
    auto widget = std::make_unique<QWidget>();
    orv::Attr *attr = info.createUserDefined(widget.get(), QStringLiteral("pick"),
                                             QStringLiteral("Pick"), QStringLiteral("one|two"));
    ASSERT_TRUE(attr);
    EXPECT_EQ(attr->getString(QStringLiteral("type"), QString()), "userDefined");
    EXPECT_EQ(attr->getString(QStringLiteral("label"), QString()), "Pick");
    EXPECT_EQ(widget->toolTip(), "one\ntwo");
    // The attribute holds text only, and this text is the sole link back to the widget.
    const QString number = attr->getString(QStringLiteral("_pointer_x_"), QString());
    EXPECT_NE(number, QString::number(reinterpret_cast<quintptr>(widget.get())));
    EXPECT_EQ(orv::XTypeInfo::userDefinedWidget(number), widget.get());

    // Covers empty text, a non-number, a negative number, zero, the largest 64-bit value 2^64 - 1
    // and a number that was not handed out. Each must give null.
    for (const char *text : {"", "abc", "-1", "0", "18446744073709551615", "12345678901234"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(orv::XTypeInfo::userDefinedWidget(QLatin1String(text)));
    }
    // The number outlives the widget, so the lookup has to notice the deletion and return null
    // rather than a dangling pointer.
    widget.reset();
    EXPECT_FALSE(orv::XTypeInfo::userDefinedWidget(number)) << "a widget that is gone";

    orv::XNode *separator = info.createSeparator();
    ASSERT_TRUE(separator);
    EXPECT_EQ(separator->getType(), "Separator");
}

TEST(XTypeInfo, APointerTextReadFromAFileNamesNoWidget)
{
    orvtest::LogCapture log;
    QWidget other;
    // The address of a live widget written into a file is no key of the table.
    const QString text = QStringLiteral("<XOrvaneTypes><T><Attr name=\"u\" type=\"userDefined\" "
                                        "_pointer_x_=\"%1\"/></T></XOrvaneTypes>")
                             .arg(reinterpret_cast<quintptr>(&other));
    const orv::XOrvaneTypeCreator creator;
    std::unique_ptr<orv::XNode> root(orv::XNode::parseString(text, &creator));
    ASSERT_TRUE(root);
    const orv::XNode *type = root->children().at(0);
    orv::XPanelTypeEditors panel(true);
    // Starts as a non-null pointer, so the null expected at the end can only come from the lookup
    // inside the hook.
    QWidget *seen = &other;
    int calls = 0;
    // The hook receives the attribute the editor was made from and does the lookup a program would
    // do to fetch its widget.
    panel.functionUserDefined = [&](orv::EditorUserDefined *, const orv::Attr *a) {
        ++calls;
        seen = orv::XTypeInfo::userDefinedWidget(
            a->getString(QStringLiteral("_pointer_x_"), QString()));
    };
    // Building the panel from the description is what calls the hook, once for the single
    // userDefined attribute.
    panel.fromXML(type, nullptr);
    ASSERT_EQ(panel.getEditors().size(), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, nullptr);
    log.stop();
}

} // namespace
