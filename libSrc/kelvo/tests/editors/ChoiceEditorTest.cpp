/*
 * Exercises the editors that offer a choice or hold a special value: combo box, enumeration, time
 * zone, check box, colour swatch and encoded text. Each test compares the editor's current value
 * with the widget inside it and records what the listeners hear. A value set by the program is
 * silent and a user's choice fires listenerAccept, except in EditorCombo, where a change of index
 * made by the program is heard as well.
 */
#include <orv/EditorBool.h>
#include <orv/EditorCombo.h>
#include <orv/EditorQColor.h>
#include <orv/EditorQTimeZone.h>
#include <orv/EditorString64.h>
#include <orv/EditorStringEnum.h>
#include <orv/XCheckBox.h>
#include <orv/XColorLabel.h>
#include <orv/XComboBox.h>
#include <orv/XTextEdit.h>

#include <QTest>

#include "LogRecorder.h"

#include <gtest/gtest.h>

namespace {

QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

TEST(EditorCombo, BuildSelectAndAccept)
{
    orvtest::LogCapture log;
    orv::EditorCombo editor;
    QStringList accepted;
    editor.listenerAccept += [&](const QString &t) {
        accepted << t;
    };

    // Comma, blank and tab all separate, and a comma followed by a blank counts once, so this
    // gives three items and not four.
    editor.buildByString(QStringLiteral("red, green\tblue"));
    EXPECT_EQ(items(editor.comboBox()), QStringList({"red", "green", "blue"}));
    // Listeners get the index as text, not the item. Filling an empty combo box moves its index
    // from -1 to 0, which is heard as "0".
    EXPECT_EQ(accepted, QStringList({"0"})) << "the first item becomes current";

    // A second call appends, so 3 + 1 = 4 items. The index stays 0 and nothing is fired.
    editor.buildByString(QStringLiteral("cyan"));
    EXPECT_EQ(editor.comboBox()->count(), 4);
    EXPECT_EQ(editor.comboBox()->currentIndex(), 0);

    editor.setValueCurrent(2);
    EXPECT_EQ(editor.comboBox()->currentIndex(), 2);
    // Beyond the last index, 3. The combo box stays at 2 while the editor's value becomes 5, so
    // the two can differ.
    editor.setValueCurrent(5);
    EXPECT_EQ(editor.comboBox()->currentIndex(), 2);
    EXPECT_EQ(editor.valueCurrentAsString(), "5");
    editor.setStringCurrent(QStringLiteral("1"));
    EXPECT_EQ(editor.comboBox()->currentIndex(), 1);
    // The 5 is missing because only real changes of the combo box's index are heard.
    EXPECT_EQ(accepted, QStringList({"0", "2", "1"}));
    EXPECT_TRUE(editor.parseField());
    EXPECT_EQ(editor.getType(), "int32");

    orv::EditorCombo twice;
    twice.buildByString(QStringLiteral("a,,b"));
    EXPECT_EQ(items(twice.comboBox()), QStringList({"a", "b"}));
    // An empty text adds nothing and keeps the items already there; it also causes the single log
    // line checked below.
    twice.buildByString(QString());
    EXPECT_EQ(twice.comboBox()->count(), 2);
    const std::vector<std::string> lines = log.stop("EditorCombo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "EditorCombo::buildByString, no items ?");
}

TEST(EditorStringEnum, ShowsTheIndexAndAcceptsEachChoice)
{
    orv::EditorStringEnum editor;
    int accepted = 0;
    editor.listenerAccept += [&](const QString &) {
        ++accepted;
    };
    // The leading number is the index, counted from 0, and the rest are the choices, so 1 selects
    // "b".
    editor.setStringCurrent(QStringLiteral("1,a,b,c"));
    EXPECT_EQ(items(editor.comboBox()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(editor.comboBox()->currentText(), "b");
    EXPECT_EQ(accepted, 0);

    editor.comboBox()->setCurrentIndex(2);
    // Qt sends activated when a user picks an item but not for setCurrentIndex, so the test emits
    // it by hand.
    emit editor.comboBox()->activated(2);
    EXPECT_EQ(editor.valueCurrent().index(), 2);
    EXPECT_EQ(editor.valueCurrentAsString(), "2,a,b,c");
    emit editor.comboBox()->activated(2);
    // Two signals make two accepts, although the second picked the same item again;
    // setCurrentIndex added none.
    EXPECT_EQ(accepted, 2);
    EXPECT_EQ(editor.getType(), "StringEnum");
}

TEST(EditorQTimeZone, SetQuietlyChooseWithAccept)
{
    orvtest::LogCapture log;
    orv::EditorQTimeZone editor;
    auto *combo =
        editor.findChild<orv::XComboBox *>(QLatin1String(orv::EditorQTimeZone::nameComboTZ));
    ASSERT_TRUE(combo);
    // The zones depend on the machine, so the expected number is asked from Qt.
    EXPECT_EQ(combo->count(), QTimeZone::availableTimeZoneIds().size());
    QStringList accepted;
    editor.listenerAccept += [&](const QString &t) {
        accepted << t;
    };

    editor.setStringCurrent(QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(combo->currentText(), "Europe/Berlin");
    // An unknown zone is refused and the one set before stays.
    editor.setStringCurrent(QStringLiteral("Nowhere/Town"));
    EXPECT_EQ(editor.valueCurrentAsString(), "Europe/Berlin");
    EXPECT_TRUE(accepted.isEmpty());

    const int utc = combo->findText(QStringLiteral("UTC"));
    // findText gives -1 for a missing entry, which must not be used as an index below.
    ASSERT_GE(utc, 0);
    combo->setCurrentIndex(utc);
    emit combo->activated(utc);
    EXPECT_EQ(accepted, QStringList({"UTC"}));
    EXPECT_EQ(editor.getType(), "QTimeZone");
    log.stop();
}

TEST(EditorBool, ClickAcceptsSettingIsSilent)
{
    orv::EditorBool editor;
    auto *box = editor.findChild<orv::XCheckBox *>(QLatin1String(orv::EditorBool::nameChecker));
    ASSERT_TRUE(box);
    QStringList order;
    editor.listenerValue += [&](const bool &v) {
        // arg writes a bool as a number, so false is noted as "value:0", while listenerAccept gets
        // the word "false".
        order << QStringLiteral("value:%1").arg(v);
    };
    editor.listenerAccept += [&](const QString &t) {
        order << QStringLiteral("text:") + t;
    };

    editor.setValueCurrent(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(order.isEmpty()) << "a program's value tells nobody";
    EXPECT_TRUE(editor.parseField());
    EXPECT_TRUE(editor.valueCurrent());

    box->click();
    EXPECT_FALSE(editor.valueCurrent());
    // One click reaches both listeners, the typed one before the one for text.
    EXPECT_EQ(order, QStringList({"value:0", "text:false"}));
    box->click();
    EXPECT_EQ(order.last(), "text:true");

    for (const char *yes : {"true", "1", "TRUE", "True"}) {
        // Back to false before each spelling, or a box still checked from the last round would
        // hide one that is not understood.
        editor.setStringCurrent(QStringLiteral("false"));
        editor.setStringCurrent(QLatin1String(yes));
        EXPECT_TRUE(box->isChecked()) << yes;
    }
    // The box is still checked from the loop, so this shows that another word sets false instead
    // of being ignored.
    editor.setStringCurrent(QStringLiteral("yes"));
    EXPECT_FALSE(editor.valueCurrent());

    editor.setCheckTitle(QStringLiteral("visible"));
    EXPECT_EQ(box->text(), "visible");
    editor.setToolTip(QStringLiteral("tip"));
    EXPECT_EQ(box->toolTip(), "tip");
    // The tip is passed on to the check box and the editor itself keeps none.
    EXPECT_TRUE(editor.toolTip().isEmpty());
    EXPECT_EQ(editor.getType(), "bool");
    EXPECT_EQ(editor.toString(), "AbstractPanel<bool>, valueCurrent:false");
}

TEST(EditorQColor, SwatchShowsTheValueAndAPickAccepts)
{
    orv::EditorQColor editor;
    orv::XColorLabel *swatch = editor.colorLabel();
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->objectName(), "colLabel");
    EXPECT_GE(swatch->minimumWidth(), 30);
    EXPECT_GE(swatch->minimumHeight(), 24);
    QStringList accepted;
    editor.listenerAccept += [&](const QString &t) {
        accepted << t;
    };

    editor.setStringCurrent(QStringLiteral("#FF0000"));
    EXPECT_EQ(swatch->color(), QColor(Qt::red));
    // The value is written back in lower case, whatever the case of the text that was set.
    EXPECT_EQ(editor.valueCurrentAsString(), "#ff0000");
    EXPECT_TRUE(accepted.isEmpty());
    // An empty text gives an invalid colour and does not keep the red.
    editor.setStringCurrent(QString());
    EXPECT_FALSE(editor.valueCurrent().isValid());

    // What the swatch tells once the user picked a colour.
    swatch->listenerColor.fire(QColor(Qt::blue));
    EXPECT_EQ(editor.valueCurrent(), QColor(Qt::blue));
    EXPECT_EQ(accepted, QStringList({"#0000ff"}));
    // Here the swatch is changed directly, and parseField has to leave the editor with that
    // colour. Qt::green is full green, hence "#00ff00".
    swatch->setCol(QColor(Qt::green));
    EXPECT_TRUE(editor.parseField());
    EXPECT_EQ(editor.valueCurrentAsString(), "#00ff00");

    editor.setToolTip(QStringLiteral("tip"));
    EXPECT_EQ(swatch->toolTip(), "tip");
    EXPECT_EQ(editor.getType(), "QColor");
    EXPECT_EQ(editor.valueMin(), QColor(Qt::black));
    EXPECT_EQ(editor.valueMax(), QColor(Qt::white));
}

TEST(EditorString64, EveryKeystrokeAcceptsXmlHoldsTheEncodedText)
{
    orv::EditorString64 editor;
    QStringList accepted;
    editor.listenerAccept += [&](const QString &t) {
        accepted << t;
    };
    // Holds a line break and characters special to XML, which have to survive the encoding and
    // back.
    const QString plain = QStringLiteral("two\nlines <&>");
    orv::String64 stored;
    stored.fromString(plain);

    // The editor is fed the encoded form and shows the decoded one. Afterwards
    // valueCurrentAsString gives the plain text and valueCurrentAsXMLString the encoded text.
    editor.setStringCurrent(stored.getString64());
    EXPECT_EQ(editor.textEdit()->toPlainText(), plain);
    EXPECT_EQ(editor.valueCurrentAsString(), plain);
    EXPECT_EQ(editor.valueCurrentAsXMLString(), stored.getString64());
    EXPECT_TRUE(accepted.isEmpty()) << "a program's value tells nobody";

    // keyClicks sends one key after the other, so two letters make two accepts.
    QTest::keyClicks(editor.textEdit(), QStringLiteral("ab"));
    EXPECT_EQ(accepted.size(), 2);
    EXPECT_TRUE(editor.parseField());
    // Where the letters land depends on the text cursor, so both the start and the end are
    // accepted.
    EXPECT_TRUE(editor.valueCurrentAsString().endsWith(QLatin1String("ab"))
                || editor.valueCurrentAsString().startsWith(QLatin1String("ab")));
    orv::String64 back;
    back.setString64(editor.valueCurrentAsXMLString());
    // Compared with what the widget shows, so the check does not depend on where the letters went.
    EXPECT_EQ(back.toString(), editor.textEdit()->toPlainText());

    editor.setReadOnly(true);
    EXPECT_TRUE(editor.textEdit()->isReadOnly());
    editor.setToolTip(QStringLiteral("tip"));
    EXPECT_EQ(editor.textEdit()->toolTip(), "tip");
    EXPECT_EQ(editor.getType(), "String64");
}

} // namespace
