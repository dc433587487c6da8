// A program of its own that links only the GUI library and builds every editor of the type table
// itself: each editor class and template instance must be exported from the library, also those
// over value types Qt does not export (QMargins).
#include <orv/EditorBool.h>
#include <orv/EditorCombo.h>
#include <orv/EditorDescription.h>
#include <orv/EditorQColor.h>
#include <orv/EditorQFont.h>
#include <orv/EditorQTimeZone.h>
#include <orv/EditorString64.h>
#include <orv/EditorStringEnum.h>
#include <orv/EditorUserDefined.h>
#include <orv/GuiArray.h>
#include <orv/TypeEditor.h>
#include <orv/XPanelTypeEditors.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Describes one type name together with the means to build and recognise its editor. The
// std::function members hide the concrete class, so rows for unrelated editor types fit into one
// vector.
struct Row
{
    const char *name; // the type name of the table
    const char *text; // a value text that reads back unchanged; null: not tried
    std::function<orv::AbstractEditor *()> make;
    std::function<bool(orv::AbstractEditor *)> isSame; // the class the factory makes too
};

// Fixes the editor class at compile time. Because `new E` and the dynamic_cast are instantiated in
// this program, a constructor or type information that the library does not export breaks the
// build here.
template<typename E>
Row row(const char *name, const char *text = nullptr)
{
    return {name, text, [] { return new E; },
            [](orv::AbstractEditor *e) {
                return dynamic_cast<E *>(e) != nullptr;
            }};
}

// Shorthand for the types edited through the generic template. The text is required here, so each
// of these rows also takes part in the round trip.
template<typename T>
Row line(const char *name, const char *text)
{
    return row<orv::TypeEditor<T>>(name, text);
}

TEST(EditorLink, EveryTypeNameBuildsItsEditorOutsideTheLibrary)
{
    // The texts are written as the editor prints them, since they are compared literally. The
    // integer samples also need their full type: -70000 does not fit 16 bits, and 5000000000
    // exceeds the 32-bit maximum of 4294967295.
    const std::vector<Row> rows {
        row<orv::EditorBool>("bool", "true"),
        line<short>("short", "-7"),
        line<unsigned short>("ushort", "7"),
        line<int>("int", "-70000"),
        line<unsigned int>("uint", "70000"),
        line<long long>("long", "-5000000000"),
        line<unsigned long long>("ulong", "5000000000"),
        line<float>("float", "0.5"),
        line<double>("double", "0.25"),
        line<QString>("string", "abc"),
        row<orv::EditorString64>("string64"),
        row<orv::EditorString64>("String64"),
        line<QString>("QString", "abc"),
        line<orv::Vector2>("Vector2", "1,2"),
        line<orv::Vector3>("Vector3", "1,2,3"),
        line<orv::Vector4>("Vector4", "1,2,3,4.5"),
        line<QRect>("QRect", "10,20,300,200"),
        line<QRectF>("QRectF", "0.5,1,2,3"),
        line<QPoint>("QPoint", "1,2"),
        line<QPointF>("QPointF", "0.5,2"),
        line<QMargins>("QMargins", "1,2,3,4"),
        row<orv::EditorQTimeZone>("QTimeZone", "UTC"),
        line<QSize>("QSize", "3,4"),
        line<QSizeF>("QSizeF", "1.5,2"),
        row<orv::EditorQColor>("QColor", "#ff0000"),
        row<orv::EditorQFont>("QFont"),
        line<orv::GuiArray<int>>("arrayInt", "1,-2,3"),
        line<orv::GuiArray<unsigned int>>("arrayUInt", "1,2,3"),
        line<orv::GuiArray<long long>>("arrayLong", "-5000000000,1"),
        line<orv::GuiArray<unsigned long long>>("arrayULong", "5000000000,1"),
        line<orv::GuiArray<float>>("arrayFloat", "0.5,1"),
        line<orv::GuiArray<double>>("arrayDouble", "0.25,1"),
        row<orv::EditorStringEnum>("stringEnum"),
        row<orv::EditorCombo>("combo"),
        row<orv::EditorUserDefined>("userDefined"),
    };
    const orv::EditorDescription table;
    // A name added to the table without a row here fails at this point, before any editor is
    // built.
    ASSERT_EQ(rows.size(), 35u) << "one row per name of the table";
    orv::XPanelTypeEditors panel(true);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(table.hasType(QLatin1String(r.name)));
        // This editor has no parent, so the unique_ptr is its only owner. The one made by the
        // factory further down belongs to the panel.
        const std::unique_ptr<orv::AbstractEditor> editor(r.make());
        ASSERT_TRUE(editor);
        if (r.text) {
            // Text goes in and is read back through the base class, so the conversion runs inside
            // the concrete editor.
            editor->setStringCurrent(QLatin1String(r.text));
            EXPECT_EQ(editor->valueCurrentAsString(), QLatin1String(r.text));
        }
        // The library's factory makes the same class for the name.
        orv::EditorDescription d;
        // The name stays empty, which lets all rows share one panel without clashing.
        d.type = QLatin1String(r.name);
        orv::AbstractEditor *made = d.createEditor(&panel);
        ASSERT_TRUE(made);
        EXPECT_TRUE(r.isSame(made));
        EXPECT_EQ(made->getType(), editor->getType());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Applies only when the environment names no platform, so a caller can still choose one. It
    // has to happen before QApplication is constructed, because the platform plugin is chosen
    // there; "offscreen" needs no display.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets may exist only while a QApplication does, so it is created before the tests run and
    // lives until they have finished.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
