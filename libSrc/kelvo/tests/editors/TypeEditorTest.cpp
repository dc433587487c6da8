/*
 * Feeds the typed editors text and values as a user or a host would, then checks the value, the
 * listener calls and the log lines. Text has two ways in: the field, read by the Return key or
 * parseField, where an empty number is refused and problems are logged, and the setString methods,
 * which stay silent. In both, a refused text leaves the former value in place. LogCapture objects
 * are created before the editor they watch, and stop ends the capture with the lines to compare.
 */
#include <orv/DialogProviders.h>
#include <orv/EditorQFont.h>
#include <orv/EditorUserDefined.h>
#include <orv/TypeEditor.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>

#include "GuiTestSupport.h"
#include "LogRecorder.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Goes through a real key event, so parsing, limits and listeners run together as they do for a
// user; calling parseField would leave out the key handling.
template<typename T>
void typeAndReturn(orv::TypeEditor<T> &editor, const QString &text)
{
    editor.getLineEditor()->setText(text);
    QTest::keyClick(editor.getLineEditor(), Qt::Key_Return);
}

TEST(TypeEditor, NumberLimitsOnReturn)
{
    orvtest::LogCapture log;
    orv::TypeEditor<int> editor;
    editor.setStringMin(QStringLiteral("1"));
    editor.setStringMax(QStringLiteral("10"));
    editor.setFlagFocusNextChild(false);
    QStringList accepted;
    int errors = 0;
    editor.listenerAccept += [&](const QString &t) {
        accepted << t;
    };
    editor.listenerParseError += [&] {
        ++errors;
    };

    // Limits are inclusive and surrounding blanks are ignored: 0 is below 1, 10 is just allowed,
    // and "  7 " counts as 7. "7a" and the empty text are no numbers at all.
    typeAndReturn(editor, QStringLiteral("0"));
    typeAndReturn(editor, QStringLiteral("10"));
    typeAndReturn(editor, QStringLiteral("  7 "));
    typeAndReturn(editor, QStringLiteral("7a"));
    typeAndReturn(editor, QString());
    // The listener gets the trimmed "7", not the text as typed.
    EXPECT_EQ(accepted, QStringList({"10", "7"}));
    // A number out of range counts as a parse error too: one for 0, one for "7a", one for the
    // empty text.
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(editor.valueCurrent(), 7);

    const std::vector<std::string> lines = log.stop("TypeEditor::parse");
    // ASSERT rather than EXPECT, because the indexed reads below would run past the end of a
    // shorter list.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "TypeEditor::parse, parsed ok, object:0, but out of range => get_min:1, get_max:10");
    EXPECT_EQ(lines[1], "TypeEditor::parse, std, parsing problems with: '7a'");
    EXPECT_EQ(lines[2], "TypeEditor::parse, std, parsing problems with: ''");
}

// Setters are for the host, which already knows what it sets, so neither the accept listener nor
// the log may react, even to a refused text.
TEST(TypeEditor, SettingFromTextNeverNotifies)
{
    orvtest::LogCapture log;
    orv::TypeEditor<int> editor;
    int told = 0;
    editor.listenerAccept += [&](const QString &) {
        ++told;
    };
    editor.setStringCurrent(QStringLiteral("42"));
    EXPECT_EQ(editor.getLineEditor()->text(), "42");
    editor.setStringCurrent(QStringLiteral("5x"));
    EXPECT_EQ(editor.valueCurrent(), 42) << "a refused text changes nothing";
    // An empty text means 0 here, unlike an empty field on Return, which is an error. The same
    // holds for the limits below.
    editor.setStringCurrent(QString());
    EXPECT_EQ(editor.valueCurrent(), 0);
    EXPECT_EQ(editor.getLineEditor()->text(), "0");
    editor.setStringMax(QString());
    EXPECT_EQ(editor.valueMax(), 0);
    editor.setStringMin(QStringLiteral("-3"));
    EXPECT_EQ(editor.valueMin(), -3);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(log.stop("TypeEditor").empty());
}

TEST(TypeEditor, RealsAndTuplesShownInTheirTextForm)
{
    orv::TypeEditor<float> real;
    // No limits are set, so the default range has to let through negative and very large numbers.
    for (const char *text : {"0", "-2.5", "1e30"}) {
        SCOPED_TRACE(text);
        real.getLineEditor()->setText(QLatin1String(text));
        EXPECT_TRUE(real.parseField());
    }
    // 0.1f is not exactly 0.1; the text form rounds to six significant digits, which hides the
    // error here and turns 1234567 into 1.23457e+06.
    real.setValueCurrent(0.1f);
    EXPECT_EQ(real.getLineEditor()->text(), "0.1");
    real.setValueCurrent(1234567.f);
    EXPECT_EQ(real.getLineEditor()->text(), "1.23457e+06");
    // Every ordered comparison with NaN is false, so a check that the value lies between the
    // limits fails for it.
    real.getLineEditor()->setText(QStringLiteral("nan"));
    EXPECT_FALSE(real.parseField()) << "NaN lies in no range";

    orv::TypeEditor<QRect> rect;
    // The tuple is x, y, width, height. A default QRect has width and height 0 although its right
    // and bottom are -1, so the expected text also shows that sizes are written, not corners.
    rect.setValueCurrent(QRect());
    EXPECT_EQ(rect.getLineEditor()->text(), "0,0,0,0");
    rect.getLineEditor()->setText(QStringLiteral("1,2,3"));
    EXPECT_FALSE(rect.parseField());
    rect.getLineEditor()->setText(QStringLiteral("1,2,3,4"));
    ASSERT_TRUE(rect.parseField());
    EXPECT_EQ(rect.valueCurrent(), QRect(1, 2, 3, 4));

    orv::TypeEditor<QSize> size;
    // A default QSize is invalid, with -1 for both sides, and the text form keeps that instead of
    // turning it into 0.
    size.setValueCurrent(QSize());
    EXPECT_EQ(size.getLineEditor()->text(), "-1,-1");
}

TEST(TypeEditor, ArraysReplaceAndKeepOnError)
{
    orvtest::LogCapture log;
    orv::TypeEditor<orv::GuiArray<int>> editor;
    editor.getLineEditor()->setText(QStringLiteral("1,2,3"));
    ASSERT_TRUE(editor.parseField());
    // The first two numbers parse, but the stored array must stay 1,2,3: a new list may replace
    // the old one only once the whole text is read.
    editor.getLineEditor()->setText(QStringLiteral("4,5,x"));
    EXPECT_FALSE(editor.parseField());
    EXPECT_EQ(editor.valueCurrent().values, (std::vector<int> {1, 2, 3}));
    // For an array the empty text is a valid value, the empty list, so it adds no log line.
    editor.getLineEditor()->setText(QString());
    ASSERT_TRUE(editor.parseField());
    EXPECT_TRUE(editor.valueCurrent().values.empty());
    EXPECT_EQ(editor.getType(), "GuiArray<int>");
    const std::vector<std::string> lines = log.stop("::smartParse");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "::smartParse<GuiArray<int>>, parsing problems with: '4,5,x'");
}

// The name check is protected; the test reaches it through a subclass.
struct NameEditor : orv::TypeEditor<QString>
{
    using orv::AbstractEditor::parseStringGeneral;
};

TEST(TypeEditor, StringLengthsAndNameRule)
{
    orvtest::LogCapture log;
    orv::TypeEditor<QString> text;
    // For strings the limits are lengths. They apply after trimming: " abc " has five characters
    // but passes a maximum of 4 as "abc".
    text.setStringMin(QStringLiteral("2"));
    text.setStringMax(QStringLiteral("4"));
    for (const auto &[input, ok] : std::vector<std::pair<const char *, bool>> {
             {"a", false}, {"ab", true}, {"abcd", true}, {"abcde", false}, {" abc ", true}}) {
        SCOPED_TRACE(input);
        text.getLineEditor()->setText(QLatin1String(input));
        EXPECT_EQ(text.parseField(), ok);
    }
    EXPECT_EQ(text.valueCurrent(), "abc");

    NameEditor name;
    // The object name "name" switches the stricter name rule on; under "other" the same editor
    // takes "1 a".
    name.setObjectName(QStringLiteral("name"));
    name.getLineEditor()->setText(QStringLiteral("1abc"));
    EXPECT_FALSE(name.parseField());
    name.getLineEditor()->setText(QStringLiteral("ab c"));
    EXPECT_FALSE(name.parseField());
    name.getLineEditor()->setText(QStringLiteral("a-b_9"));
    EXPECT_TRUE(name.parseField());
    name.setObjectName(QStringLiteral("other"));
    name.getLineEditor()->setText(QStringLiteral("1 a"));
    EXPECT_TRUE(name.parseField());

    // A single letter is too short for a name. It is refused without a line in the captured log,
    // which is why four refused names give three lines.
    EXPECT_FALSE(name.parseStringGeneral(QStringLiteral("a"), true));
    // The escape takes exactly four hex digits, so this is the umlaut followed by b. It is
    // reported by the character rule, not by the first letter rule.
    EXPECT_FALSE(name.parseStringGeneral(QString::fromUtf8("\u00e4b"), true));
    EXPECT_TRUE(name.parseStringGeneral(QStringLiteral("1 x"), false));
    const std::vector<std::string> lines = log.stop("AbstractEditor::parseStringGeneral");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "AbstractEditor::parseStringGeneral, name must start_global with a "
              "letter ! - '1' not allowed");
    EXPECT_EQ(lines[1], "AbstractEditor::parseStringGeneral, name, char ' ' not allowed !");
    EXPECT_EQ(lines[2], "AbstractEditor::parseStringGeneral, name, char '\u00e4' not allowed !");
}

TEST(AbstractPanel, AcceptOrderTextFormAndLabel)
{
    orv::TypeEditor<int> editor;
    std::vector<std::string> calls;
    editor.listenerValue += [&](const int &v) {
        calls.push_back("value " + std::to_string(v));
    };
    editor.listenerAccept += [&](const QString &t) {
        calls.push_back("text " + t.toStdString());
    };
    editor.setValueCurrent(7);
    editor.fireAccept();
    // The typed listener runs before the text listener. There is one call to each, so
    // setValueCurrent alone notified nobody and only fireAccept did.
    EXPECT_EQ(calls, (std::vector<std::string> {"value 7", "text 7"}));
    EXPECT_EQ(editor.toString(), "AbstractPanel<int32>, valueCurrent:7");

    // The label goes in front, which moves the line editor from index 0 to 1.
    orv::XLabel *label = editor.insertLabel(QStringLiteral("count"), 80, 130);
    EXPECT_EQ(editor.widgetAt(0), label);
    EXPECT_EQ(editor.widgetAt(1), editor.getLineEditor());
    EXPECT_EQ(label->minimumWidth(), 80);
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    editor.setMinWidthLabel(33);
    EXPECT_EQ(label->minimumWidth(), 33);
    orv::TypeEditor<int> other;
    EXPECT_EQ(other.insertLabel(QStringLiteral("x"), 0, 129)->minimumWidth(), 0);
}

TEST(AbstractEditor, FocusTimerDiesWithTheEditor)
{
    auto *editor = new orv::TypeEditor<int>;
    QPointer<orv::TypeEditor<int>> watch(editor);
    editor->setFocusMS(5);
    delete editor;
    // Waits well past the 5 ms, so a timer that outlived its editor would fire on freed memory
    // within this test.
    orvtest::processFor(30);
    EXPECT_TRUE(watch.isNull());
}

TEST(EditorQFont, TextPreviewAndCancel)
{
    orvtest::LogCapture log;
    orv::EditorQFont editor;
    // The parts are family, point size, bold and italic.
    editor.setStringCurrent(QStringLiteral("Serif,12,true,false"));
    auto *ed = editor.findChild<orv::XLineEdit *>(QLatin1String(orv::EditorQFont::nameEdFont));
    auto *sample = editor.findChild<orv::XLabel *>(QLatin1String(orv::EditorQFont::nameFontLabel));
    ASSERT_TRUE(ed && sample);
    EXPECT_EQ(ed->text(), "Serif,12,true,false");
    EXPECT_EQ(sample->font().pointSize(), 12);
    EXPECT_TRUE(sample->font().bold());
    EXPECT_EQ(editor.getType(), "QFont");

    // A refused size leaves the whole font as it was, at 12.
    editor.setStringCurrent(QStringLiteral("Serif,97,true,false"));
    EXPECT_EQ(editor.valueCurrent().pointSize(), 12);

    // The chooser tries two fonts, then the user cancels: back to the font before.
    auto old = orv::DialogProviders::setFontChooser(
        [](QWidget *, const QFont &initial, const std::function<void(const QFont &)> &tried,
           QFont &) {
            EXPECT_EQ(initial.pointSize(), 12);
            tried(QFont(QStringLiteral("Serif"), 30));
            tried(QFont(QStringLiteral("Serif"), 40));
            return false;
        });
    int accepted = 0;
    editor.listenerAccept += [&](const QString &) {
        ++accepted;
    };
    editor.chooseFont();
    EXPECT_EQ(editor.valueCurrent().pointSize(), 12);
    // This chooser confirms without trying any font, so the 20 can only come from the font it
    // hands back.
    orv::DialogProviders::setFontChooser(
        [](QWidget *, const QFont &, const std::function<void(const QFont &)> &, QFont &chosen) {
            chosen = QFont(QStringLiteral("Serif"), 20);
            return true;
        });
    editor.chooseFont();
    EXPECT_EQ(editor.valueCurrent().pointSize(), 20);
    EXPECT_EQ(accepted, 0) << "the font editor never fires accept itself";
    orv::DialogProviders::setFontChooser(old);

    ed->setText(QStringLiteral("Serif,14,false,true"));
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(editor.valueCurrent().pointSize(), 14);
    EXPECT_TRUE(editor.valueCurrent().italic());
    const std::vector<std::string> lines = log.stop("::parseType");
    EXPECT_EQ(lines.size(), 1u);
}

// Without callables the editor answers neutrally: parsing succeeds, the texts are empty and a set
// text is dropped.
TEST(EditorUserDefined, NeutralWithoutCallables)
{
    orv::EditorUserDefined editor;
    EXPECT_TRUE(editor.parseField());
    EXPECT_TRUE(editor.valueCurrentAsString().isEmpty());
    EXPECT_TRUE(editor.valueCurrentAsXMLString().isEmpty());
    editor.setStringCurrent(QStringLiteral("x"));
    EXPECT_EQ(editor.getType(), "userDefined");
    EXPECT_EQ(editor.toString(), "EditorUserDefined");

    QString stored;
    editor.funcSetStringCurrent = [&](QString s) {
        stored = s;
    };
    // Returns false because the neutral answer is true; only then does the check below prove that
    // the callable was asked.
    editor.funcParseField = [] {
        return false;
    };
    editor.funcValueAsXMLString = [] {
        return QStringLiteral("xml");
    };
    editor.setStringCurrent(QStringLiteral("y"));
    EXPECT_EQ(stored, "y");
    EXPECT_FALSE(editor.parseField());
    EXPECT_EQ(editor.valueCurrentAsXMLString(), "xml");
}

} // namespace
