#include <orv/EditorCombo.h>
#include <orv/EditorQTimeZone.h>
#include <orv/EditorStringEnum.h>
#include <orv/XComboBox.h>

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

    editor.buildByString(QStringLiteral("red, green\tblue"));
    EXPECT_EQ(items(editor.comboBox()), QStringList({"red", "green", "blue"}));
    EXPECT_EQ(accepted, QStringList({"0"})) << "the first item becomes current";

    editor.buildByString(QStringLiteral("cyan"));
    EXPECT_EQ(editor.comboBox()->count(), 4);
    EXPECT_EQ(editor.comboBox()->currentIndex(), 0);

    editor.setValueCurrent(2);
    EXPECT_EQ(editor.comboBox()->currentIndex(), 2);
    editor.setValueCurrent(5);
    EXPECT_EQ(editor.comboBox()->currentIndex(), 2);
    EXPECT_EQ(editor.valueCurrentAsString(), "5");
    editor.setStringCurrent(QStringLiteral("1"));
    EXPECT_EQ(editor.comboBox()->currentIndex(), 1);
    EXPECT_EQ(accepted, QStringList({"0", "2", "1"}));
    EXPECT_TRUE(editor.parseField());
    EXPECT_EQ(editor.getType(), "int32");

    orv::EditorCombo twice;
    twice.buildByString(QStringLiteral("a,,b"));
    EXPECT_EQ(items(twice.comboBox()), QStringList({"a", "b"}));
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
    editor.setStringCurrent(QStringLiteral("1,a,b,c"));
    EXPECT_EQ(items(editor.comboBox()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(editor.comboBox()->currentText(), "b");
    EXPECT_EQ(accepted, 0);

    editor.comboBox()->setCurrentIndex(2);
    emit editor.comboBox()->activated(2);
    EXPECT_EQ(editor.valueCurrent().index(), 2);
    EXPECT_EQ(editor.valueCurrentAsString(), "2,a,b,c");
    emit editor.comboBox()->activated(2);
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
    EXPECT_EQ(combo->count(), QTimeZone::availableTimeZoneIds().size());
    QStringList accepted;
    editor.listenerAccept += [&](const QString &t) {
        accepted << t;
    };

    editor.setStringCurrent(QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(combo->currentText(), "Europe/Berlin");
    editor.setStringCurrent(QStringLiteral("Nowhere/Town"));
    EXPECT_EQ(editor.valueCurrentAsString(), "Europe/Berlin");
    EXPECT_TRUE(accepted.isEmpty());

    const int utc = combo->findText(QStringLiteral("UTC"));
    ASSERT_GE(utc, 0);
    combo->setCurrentIndex(utc);
    emit combo->activated(utc);
    EXPECT_EQ(accepted, QStringList({"UTC"}));
    EXPECT_EQ(editor.getType(), "QTimeZone");
    log.stop();
}

} // namespace
