/*
 * Drives the language editor window through its own widgets against a small message table held in
 * memory. The fixture swaps the process-wide table and language in orv::XTools for each case and
 * puts the earlier ones back. A typical case opens a window, edits rows or calls its slots,
 * presses OK or Cancel, runs the deferred deletes and then compares the window's working table,
 * the global table and lang.xml. Answers to message boxes are queued before the call that shows
 * the box. The failing write runs in a child process, because it changes rights and folder
 * permissions and ends with an exit.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"
#include "Unprivileged.h"

#include "EventLoopWait.h"

#include "gui/lang/DiaAddLang.h"
#include "gui/lang/PanelLang.h"
#include "gui/lang/WinLang.h"
#include "gui/win/WinFinder.h"

#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XPlainTextEdit.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QFile>
#include <QPointer>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>

using orvFinder::WinLang;
using orvtest::TestDir;

namespace {

// Two messages share the key "apple" (in different letter case); "Banana" has no Russian text,
// one message has an empty English text and one none at all.
const char *const table = R"(<GUI>
<Message><en>Zebra</en><de>Zebra-de</de><ru>Zebra-ru</ru></Message>
<Message><en>apple</en><de>first apple</de><ru>apple-ru</ru></Message>
<Message><en>Banana</en><de>Banane</de></Message>
<Message><en>Apple</en><de>second apple</de><ru>Apple-ru</ru></Message>
<Message><en></en><de>leer</de><ru>pusto</ru></Message>
<Message><de>ohne en</de></Message>
</GUI>)";

QString textOf(const orv::XNode *message, const QString &code)
{
    for (const orv::XNode *child : message->children()) {
        if (child->isType(code))
            return child->getText();
    }
    return QStringLiteral("<none>");
}

// Keeps the order of the messages, so comparing with a list checks sorting as well as texts.
QStringList column(const orv::XNode *root, const QString &code)
{
    QStringList out;
    for (const orv::XNode *m : root->getTypedChildren(QStringLiteral("Message")))
        out << textOf(m, code);
    return out;
}

// Runs the deletions a closed window asked for.
void deferredDeletes()
{
    // Without a running event loop a deleteLater() would stay pending, so the tests flush it by
    // hand. The null receiver covers all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString langFile()
{
    return orv::XTools::get_absolute_config_file_path(QStringLiteral("lang.xml"))
        .absoluteFilePath();
}

// A loaded table of its own and the user-interface language "ru" for each case; the loaded
// table and language before come back afterwards.
struct WinLangTest : ::testing::Test
{
    // The old table and language are stored before the first ASSERT, because TearDown runs even
    // when SetUp fails and would otherwise restore unset values.
    void SetUp() override
    {
        orv::XBox::clearAnswers();
        savedTable = orv::XTools::nGUI;
        savedLang = orv::XTools::lang;
        loaded.reset(orv::XNode::parseString(QString::fromUtf8(table)));
        ASSERT_TRUE(loaded);
        orv::XTools::nGUI = loaded.get();
        ASSERT_TRUE(orv::XTools::set_lang(QStringLiteral("ru")));
        // A file left by another case would spoil the checks that lang.xml does not exist or holds
        // certain texts.
        QFile::remove(langFile());
    }
    void TearDown() override
    {
        // topLevelWidgets() returns a list of its own, so deleting a window does not disturb the
        // loop. This catches the windows a case leaves open, before the table changes under them.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<WinLang *>(w))
                delete w;
        }
        orv::XTools::nGUI = savedTable;
        orv::XTools::lang = savedLang;
        orv::XBox::clearAnswers();
        QFile::remove(langFile());
    }

    // The window has no parent and deletes itself after closing, so callers hold it in a QPointer
    // and do not delete it. One that is still open goes in TearDown.
    WinLang *open()
    {
        auto *win = new WinLang(nullptr);
        win->set_lang_root(orv::XTools::nGUI);
        return win;
    }

    // Owns the parsed table that XTools::nGUI points to at the start of a case. As a fixture
    // member it is destroyed after TearDown, when the global pointer has been put back.
    std::unique_ptr<orv::XNode> loaded;
    orv::XNode *savedTable = nullptr;
    QString savedLang;
};

} // namespace

TEST_F(WinLangTest, SortsStablyAndShowsRowsOnlyForEnglishTexts)
{
    QPointer<WinLang> win = open();
    EXPECT_EQ(win->current_lang(), QStringLiteral("ru"));
    EXPECT_EQ(win->combo_lang()->items(), std::vector<QString>({"de", "ru"}));
    EXPECT_EQ(win->combo_lang()->currentText(), QStringLiteral("ru"));
    // Messages with an empty or missing English text sort first, then the others without regard to
    // case. Equal keys keep their loaded order: "leer" before "ohne en", "first apple" before
    // "second apple".
    EXPECT_EQ(
        column(win->working_table(), "de"),
        QStringList({"leer", "ohne en", "first apple", "second apple", "Banane", "Zebra-de"}));
    EXPECT_EQ(column(loaded.get(), "de").first(), QStringLiteral("Zebra-de"))
        << "the loaded table is not touched";
    const auto rows = win->panel_lang()->rows();
    // Six messages give four rows, as the two without English text get none. Row indexes therefore
    // lag the sorted table by two: row 2, "Banana", is entry 4 there.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2]->left()->toPlainText(), QStringLiteral("Banana"));
    EXPECT_TRUE(rows[2]->left()->isReadOnly());
    EXPECT_TRUE(rows[2]->right()->toPlainText().isEmpty());
    // The hint is a placeholder and not content, so an untranslated row still reads as empty and
    // the hint cannot end up in the saved file.
    EXPECT_EQ(rows[2]->right()->placeholderText(), QStringLiteral("WRONG PLACE HERE"));
    rows[2]->activate(true);
    EXPECT_EQ(rows[2]->right()->maximumHeight(), orvFinder::PanelMessage::heightExpanded);
    rows[2]->activate(false);
    EXPECT_EQ(rows[2]->right()->maximumHeight(), orvFinder::PanelMessage::heightCollapsed);
}

// English is the fixed left column and is not offered for editing, so an English interface needs
// another language to start with, here "de".
TEST_F(WinLangTest, UserInterfaceInEnglishEditsGerman)
{
    ASSERT_TRUE(orv::XTools::set_lang(QStringLiteral("en")));
    QPointer<WinLang> win = open();
    EXPECT_EQ(win->current_lang(), QStringLiteral("de"));
    EXPECT_EQ(win->combo_lang()->currentText(), QStringLiteral("de"));
}

TEST_F(WinLangTest, OkSavesWithoutPlaceholderAndInstallsTheTable)
{
    QPointer<WinLang> win = open();
    win->panel_lang()->rows()[0]->right()->setPlainText(QStringLiteral("yabloko"));
    // The click runs the whole save at once, but the window only asks for its deletion. The
    // QPointer turns null after the deferred deletes have run.
    win->buttonOk->click();
    deferredDeletes();
    EXPECT_TRUE(win.isNull()) << "OK closes and deletes the window";

    const QByteArray saved = TestDir::readAll(langFile());
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_FALSE(saved.contains("WRONG PLACE HERE"));
    EXPECT_FALSE(saved.contains("_pointer")) << "no editor bookkeeping in the file";
    EXPECT_FALSE(saved.contains("name=")) << saved.toStdString();
    std::unique_ptr<orv::XNode> reread(orv::XNode::parseQByteArray(saved));
    ASSERT_TRUE(reread);
    EXPECT_EQ(column(reread.get(), "ru"),
              QStringList({"pusto", "<none>", "yabloko", "Apple-ru", "", "Zebra-ru"}));
    EXPECT_EQ(column(orv::XTools::nGUI, "ru"), column(reread.get(), "ru"));
    // "apple" and "Apple" are one key, and the first message in the table wins: the result is the
    // edited "yabloko", not "Apple-ru".
    EXPECT_EQ(orv::xt(QStringLiteral("apple")), QStringLiteral("yabloko"));
    EXPECT_EQ(orv::xt(QStringLiteral("Banana")), QStringLiteral("Banana"))
        << "an empty translation gives the English text";
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("ru"));
}

// The rows show one language at a time, so a switch has to store the edits before it fills in the
// other texts. Going to "de" and back shows that "edited ru" went into the working table.
TEST_F(WinLangTest, SwitchingTheLanguageWritesTheEditsBack)
{
    QPointer<WinLang> win = open();
    win->panel_lang()->rows()[0]->right()->setPlainText(QStringLiteral("edited ru"));
    win->combo_lang()->setCurrentText(QStringLiteral("de"));
    EXPECT_EQ(win->current_lang(), QStringLiteral("de"));
    EXPECT_EQ(win->panel_lang()->rows()[0]->right()->toPlainText(), QStringLiteral("first apple"));
    win->combo_lang()->setCurrentText(QStringLiteral("ru"));
    EXPECT_EQ(win->panel_lang()->rows()[0]->right()->toPlainText(), QStringLiteral("edited ru"));
}

TEST_F(WinLangTest, RemovingALanguageAndCancellingKeepsTheInterfaceLanguage)
{
    QPointer<WinLang> win = open();
    // The answer has to be waiting before the call, since the box is shown inside it.
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    win->on_remove_lang(QStringLiteral("de"));
    // value(0) gives an empty string when no box was recorded, so a missing box fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(orv::XBox::scriptedBoxes().value(0),
              QStringLiteral("Not allowed: You cannot remove lang 'en' and 'de'!"));

    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    win->on_remove_lang(QStringLiteral("ru"));
    // Removing the language being edited moves the editor to "de", which cannot be removed and so
    // is there to fall back on.
    EXPECT_EQ(win->current_lang(), QStringLiteral("de"));
    EXPECT_EQ(win->combo_lang()->items(), std::vector<QString>({"de"}));
    EXPECT_FALSE(column(win->working_table(), "ru").contains("Zebra-ru"));
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("ru")) << "nothing changes before OK";

    // Cancel drops the working table: the global table still translates "Zebra" and no file is
    // written.
    win->buttonCancel->click();
    deferredDeletes();
    EXPECT_TRUE(win.isNull());
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("ru"));
    EXPECT_EQ(orv::xt(QStringLiteral("Zebra")), QStringLiteral("Zebra-ru"));
    EXPECT_FALSE(QFile::exists(langFile()));
}

// The counterpart to cancelling: OK installs a table without Russian, so the interface language
// cannot stay "ru" and becomes "de".
TEST_F(WinLangTest, RemovingTheInterfaceLanguageAndOkFallsBackToGerman)
{
    QPointer<WinLang> win = open();
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    win->on_remove_lang(QStringLiteral("ru"));
    win->buttonOk->click();
    deferredDeletes();
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("de"));
    EXPECT_EQ(orv::xt(QStringLiteral("Zebra")), QStringLiteral("Zebra-de"));
    EXPECT_FALSE(TestDir::readAll(langFile()).contains("<ru>"));
}

TEST_F(WinLangTest, CodesWithCapitalsOrBlanksAreRefused)
{
    struct Case
    {
        const char *text;
        bool valid;
    };
    // Blanks around the code are trimmed but one inside refuses it, and so does a digit or a
    // capital. "ü" passes as a lower-case letter. The empty text is valid for the dialog, although
    // add_lang refuses it below.
    for (const Case &c :
         {Case {"it", true}, Case {" it ", true}, Case {"", true}, Case {"It", false},
          Case {"i t", false}, Case {"i2", false}, Case {"ü", true}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orvFinder::DiaAddLang::is_valid_code(QString::fromUtf8(c.text)), c.valid);
        orvFinder::DiaAddLang dialog(nullptr);
        dialog.editCode->setText(QString::fromUtf8(c.text));
        dialog.buttonOk->click();
        // A new QDialog has the result Rejected, so a refused code, which does not finish the
        // dialog, leaves it different from Accepted.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.valid) << "a refused code keeps it open";
    }

    QPointer<WinLang> win = open();
    EXPECT_FALSE(win->add_lang(QStringLiteral("It")));
    EXPECT_FALSE(win->add_lang(QStringLiteral("i t")));
    EXPECT_FALSE(win->add_lang(QString()));
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    EXPECT_FALSE(win->add_lang(QStringLiteral("de")));
    // This is the first box recorded in the case, so the three refusals above showed none.
    EXPECT_EQ(orv::XBox::scriptedBoxes().value(0),
              QStringLiteral("Already exists: 'de' already exists!"));

    win->panel_lang()->rows()[0]->right()->setPlainText(QStringLiteral("kept ru"));
    // Adding a language also switches to it, so the pending Russian edit has to be written back
    // first. The new code is trimmed and goes to the end of the list.
    EXPECT_TRUE(win->add_lang(QStringLiteral(" it ")));
    EXPECT_EQ(win->current_lang(), QStringLiteral("it"));
    EXPECT_EQ(win->combo_lang()->items(), std::vector<QString>({"de", "ru", "it"}));
    EXPECT_EQ(win->combo_lang()->currentText(), QStringLiteral("it"));
    EXPECT_EQ(column(win->working_table(), "it"), QStringList({"", "", "", "", "", ""}));
    // Index 2 is the message of row 0, since two messages without a row precede it.
    EXPECT_EQ(column(win->working_table(), "ru")[2], QStringLiteral("kept ru"));
}

TEST_F(WinLangTest, OneEditorAtATime)
{
    orvFinder::WinFinder::on_lang_editor();
    // Capturing starts after the first editor is open, so the one expected line comes from the
    // second call.
    orvtest::LogCapture log;
    orvFinder::WinFinder::on_lang_editor();
    EXPECT_EQ(log.stop("WinFinder_config::on_lang_editor, one instance only!").size(), 1u);
    int editors = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        editors += qobject_cast<WinLang *>(w) ? 1 : 0;
    EXPECT_EQ(editors, 1);
}

namespace {

// Runs without the rights to write the configuration folder, in a child process of its own.
void failedWriteCase(WinLangTest &test)
{
    const QString folder = orv::XTools::get_absolute_config_dir().absolutePath();
    // Must be read before the rights are dropped. Permission bits do not hold root back, so root
    // gives up its rights instead, while an ordinary user takes the write bit off the folder.
    const bool root = geteuid() == 0;
    if (!root && chmod(folder.toLocal8Bit().constData(), 0555) != 0)
        std::exit(3);
    // The exit codes 2 and 3 mark a failed preparation, apart from 1 for a failed expectation.
    if (!orvtest::dropRootRights())
        std::exit(2);
    QPointer<WinLang> win = test.open();
    win->show();
    win->panel_lang()->rows()[0]->right()->setPlainText(QStringLiteral("lost?"));
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    win->buttonOk->click();
    deferredDeletes();
    EXPECT_FALSE(win.isNull()) << "the window stays";
    EXPECT_TRUE(win && win->isVisible());
    EXPECT_EQ(orv::XBox::scriptedBoxes().size(), 1);
    EXPECT_EQ(column(orv::XTools::nGUI, "ru"),
              QStringList({"Zebra-ru", "apple-ru", "<none>", "Apple-ru", "pusto", "<none>"}))
        << "the loaded table stays as it was";
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("ru"));
    EXPECT_EQ(win->panel_lang()->rows()[0]->right()->toPlainText(), QStringLiteral("lost?"));
    EXPECT_FALSE(QFile::exists(langFile()));
    if (!root)
        chmod(folder.toLocal8Bit().constData(), 0755);
    // Failed expectations are recorded in the child alone, so the exit code has to carry them to
    // the parent.
    std::exit(testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

using WinLangDeathTest = WinLangTest;

TEST_F(WinLangDeathTest, FailedWriteKeepsTheLoadedTableAndTheWindow)
{
    // In this style the child starts the test program anew and runs just this case, instead of
    // going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(failedWriteCase(*this), testing::ExitedWithCode(0), "");
}
