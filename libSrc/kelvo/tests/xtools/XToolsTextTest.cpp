/*
 * Checks the texts XTools makes from Qt values and the values it makes from texts, with the
 * fallback for input it doesn't know. Event names are compared with Qt's own meta-object data, the
 * others with fixed strings. Colours and variants are also written to an XNode and read back,
 * where a missing name gives the caller's default.
 */
#include "QtPrinters.h"

#include <orv/KernelGUI.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XTools.h>

#include <QKeyEvent>
#include <QMetaEnum>
#include <QTimeZone>
#include <QWidget>

#include <gtest/gtest.h>

using orv::XTools;

TEST(XToolsText, EventNamesAreQtsIdentifiers)
{
    const QMetaEnum meta = QMetaEnum::fromType<QEvent::Type>();
    const auto &table = XTools::qevent_map_info();
    EXPECT_EQ(table.size(), 167u);
    // The map is sorted by event number, so these are its lowest and highest keys, 1 and 1000.
    EXPECT_EQ(table.begin()->first, QEvent::Timer);
    EXPECT_EQ(table.rbegin()->second, "User");
    // Every value Qt names from 1 to 218 and User, under one of Qt's identifiers for it.
    int named = 0;
    for (int v = 1; v <= 1000; ++v) {
        // Skips numbers Qt has no name for, and the range 219 to 999 even where Qt does name one.
        if (!meta.valueToKey(v) || (v > 218 && v != 1000))
            continue;
        ++named;
        SCOPED_TRACE(v);
        const auto it = table.find(static_cast<QEvent::Type>(v));
        // Ends the test on a missing entry, because the iterator is dereferenced below.
        ASSERT_NE(it, table.end());
        bool ok = false;
        // Goes from the name back to the number. Comparing with valueToKey would fail where Qt has
        // several identifiers for one value, since it returns just one of them.
        EXPECT_EQ(meta.keyToValue(it->second.toLatin1().constData(), &ok), v);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(named, 167);

    // There are two fallbacks, divided at User (1000): 150 and 219 lie below it, 1001 and 9100
    // above. 0 has its name although the table starts at 1.
    const struct
    {
        int type;
        const char *name;
    } cases[] = {
        {0, "None"},    {6, "KeyPress"},     {150, "Q-Other-Event"}, {219, "Q-Other-Event"},
        {1000, "User"}, {1001, "Q-X-Event"}, {9100, "Q-X-Event"}};
    for (const auto &c : cases)
        EXPECT_EQ(XTools::qEventToString(static_cast<QEvent::Type>(c.type)), c.name) << c.type;

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(XTools::toString(&key), "KeyPress (6)");
    EXPECT_EQ(XTools::toString(static_cast<const QEvent *>(nullptr)), "QEvent==nullptr");
}

TEST(XToolsText, EnumerationsHaveTheirNamesAndAFallback)
{
    EXPECT_EQ(XTools::role_to_string(Qt::CheckStateRole), "CheckStateRole");
    EXPECT_EQ(XTools::role_to_string(Qt::UserRole), "UserRole");
    // Qt has no role with the number 15, so the number itself goes into the text.
    EXPECT_EQ(XTools::role_to_string(15), "UNKNOWN-ROLE:15");
    EXPECT_EQ(XTools::drop_action_to_string(Qt::TargetMoveAction), "TargetMoveAction");
    // 3 is CopyAction (1) and MoveAction (2) combined, and a combination has no name.
    EXPECT_EQ(XTools::drop_action_to_string(Qt::DropAction(3)), "unknown action");

    // modifiers_as_string takes no argument and reads the state stored here. Setting it to 0
    // afterwards also keeps it from reaching later tests.
    orv::KernelGUI::set_modifier(Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(XTools::modifiers_as_string(), "SHIFT | CONTROL");
    orv::KernelGUI::set_modifier(0);
    EXPECT_EQ(XTools::modifiers_as_string(), "");

    QWidget w;
    w.setObjectName(QStringLiteral("box"));
    EXPECT_EQ(XTools::toString(&w), "QWidget@box");
    EXPECT_EQ(XTools::toString(static_cast<const QObject *>(nullptr)), "obj==nullptr");
    EXPECT_EQ(XTools::widgetInfo(nullptr), "widget==nullptr");
    EXPECT_EQ(XTools::widgetInfo(&w), "widget");
    const orv::XPanel panel(true);
    EXPECT_EQ(XTools::widgetInfo(&panel), panel.toString()) << "a panel describes itself";
}

TEST(XToolsText, ValuesInTheirTextForms)
{
    // QMargins takes left, top, right, bottom, but the text gives left, top, bottom, right, so the
    // last two numbers change places.
    EXPECT_EQ(XTools::marginAsString(QMargins(1, 2, 3, 4)), "1,2,4,3");
    EXPECT_EQ(XTools::colorAsString(QColor(Qt::red)), "(255, 0, 0, [255]) - #ff0000");
    EXPECT_EQ(XTools::lineAsString(QLine(1, 2, 3, 4)), "(1,2 <-> 3,4)");
    EXPECT_EQ(XTools::stringListAsString({"a", "b"}), "(a,b)");
    // The short form keeps what follows the slash. "UTC" has none and stays whole.
    EXPECT_EQ(XTools::timeZoneAsString(QTimeZone("Europe/Berlin"), true), "Berlin");
    EXPECT_EQ(XTools::timeZoneAsString(QTimeZone("Europe/Berlin"), false), "Europe/Berlin");
    EXPECT_EQ(XTools::timeZoneAsString(QTimeZone("UTC"), true), "UTC");
    EXPECT_EQ(XTools::iconToString(QIcon()), "isNull");
}

TEST(XToolsText, ColoursFromTexts)
{
    // 16711680 is 255 * 65536, which sets just the red byte. The alpha byte of that number is 0,
    // yet the colour must come out opaque.
    const struct
    {
        const char *text;
        QColor colour;
    } cases[] = {
        {"16711680", QColor(255, 0, 0)}, // decimal RGB, opaque
        {"red", QColor(Qt::red)},        {"#00ff00", QColor(0, 255, 0)},
        {"not a colour", QColor()},      {"", QColor()},
        {"99999999999", QColor()}, // no 32-bit number either
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QColor got = XTools::colorFromString(QLatin1String(c.text));
        EXPECT_EQ(got.isValid(), c.colour.isValid());
        // Two invalid colours already agree by the check above, so the channels are compared for
        // valid ones alone.
        if (c.colour.isValid()) {
            EXPECT_EQ(got.rgba(), c.colour.rgba());
        }
    }

    orv::XNode node;
    orv::colorToNode(&node, QStringLiteral("col"), QColor(Qt::blue));
    EXPECT_EQ(node.getString(QStringLiteral("col"), QString()), "#0000ff");
    EXPECT_EQ(orv::colorFromNode(&node, QStringLiteral("col"), Qt::black), QColor(Qt::blue));
    // Capturing starts just before the read that fails, which returns the default and also prints
    // a message.
    testing::internal::CaptureStdout();
    EXPECT_EQ(orv::colorFromNode(&node, QStringLiteral("none"), Qt::black), QColor(Qt::black));
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("::colorFromNode - color 'none' not found"),
        std::string::npos);
}

TEST(XToolsText, VariantsFromTexts)
{
    // An invalid variant is the answer both when no type is asked for and when the text doesn't
    // convert: "many" as Int must not turn into 0.
    EXPECT_FALSE(orv::variantFromString("x", QVariant::Invalid).isValid());
    EXPECT_EQ(orv::variantFromString("x", QVariant::String), QVariant("x"));
    EXPECT_EQ(orv::variantFromString("42", QVariant::Int), QVariant(42));
    EXPECT_FALSE(orv::variantFromString("many", QVariant::Int).isValid());

    orv::XNode node;
    orv::variantToNode(&node, QStringLiteral("n"), QVariant(7));
    // The stored 7 wins over the default 0, while the missing name below gives its default 3.
    EXPECT_EQ(orv::variantFromNode(&node, QStringLiteral("n"), QVariant(0)), QVariant(7));
    EXPECT_EQ(orv::variantFromNode(&node, QStringLiteral("none"), QVariant(3)), QVariant(3));
}
