/*
 * Looks up texts through xt() after pointing XTools at an XML file in a test directory, and checks
 * the result per language, for missing entries and for a file that doesn't parse. Table, language
 * and path are static state of XTools, so the fixture clears all three before and after each case.
 * A key without a usable translation comes back unchanged.
 */
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/XNode.h>
#include <orv/XTools.h>

#include <gtest/gtest.h>

#include <string>

using orv::xt;
using orv::XTools;

namespace {

// The "First line" entry has indented continuation lines and a carriage return written as
// character 13. The text expected from it has neither, just plain line feeds.
const QByteArray table = R"(<?xml version="1.0" encoding="UTF-8"?>
<GUI>
  <Message><en>Cancel</en><de>Abbruch</de><ru>Отмена</ru></Message>
  <Message><en>Save</en><de>Sichern</de></Message>
  <Message><en>Save</en><ru>Сохранить</ru><xx></xx></Message>
  <Message><en>First line
       second line</en><de>Erste Zeile
       zweite Zeile&#13;
       dritte</de></Message>
  <Message><en>A &amp; B &lt; C</en><de>A &amp; B &lt; C (de)</de></Message>
  <Other><en>Ignored</en><de>Ignoriert</de></Other>
</GUI>
)";

// Each case starts without a table and in English.
class Translation : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        // Without this a case would go on using the table of the one before. The null afterwards
        // keeps the next reset() from deleting the same table twice.
        delete XTools::nGUI;
        XTools::nGUI = nullptr;
        XTools::lang = QStringLiteral("en");
        XTools::set_lang_path(QString());
    }
    orvtest::TestDir dir;
};

} // namespace

TEST_F(Translation, TextsComeFromTheTableInTheCurrentLanguage)
{
    XTools::set_lang_path(dir.createFile("lang.xml", table));
    // The codes come out sorted, not in order of appearance, and "xx" is listed although its only
    // text is empty.
    EXPECT_EQ(XTools::get_ar_lang(), (std::vector<QString> {"de", "en", "ru", "xx"}));

    const struct
    {
        const char *lang;
        const char *key;
        QString expected;
    } cases[] = {
        {"de", "Cancel", "Abbruch"},
        {"en", "Cancel", "Cancel"},
        {"de", "Cancel ", "Cancel "}, // keys compare exactly
        {"de", "Unknown", "Unknown"},
        {"de", "", ""},
        {"ru", "Save", "Сохранить"}, // the first entry lacks "ru": a later one fills it in
        {"de", "Save", "Sichern"},
        {"xx", "Save", "Save"}, // an empty translation counts as missing
        {"de", "First line\nsecond line", "Erste Zeile\nzweite Zeile\ndritte"},
        {"de", "A & B < C", "A & B < C (de)"},
        {"de", "Ignored", "Ignored"}, // only "Message" entries count
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " / " + c.key);
        XTools::lang = QString::fromLatin1(c.lang);
        EXPECT_EQ(xt(QString::fromUtf8(c.key)), c.expected);
    }

    XTools::lang = QStringLiteral("de");
    // No entry has "fr", so the call is refused and the language stays as it was.
    EXPECT_FALSE(XTools::set_lang("fr"));
    EXPECT_EQ(XTools::lang, QString("de"));
    EXPECT_FALSE(XTools::set_lang("DE")) << "codes compare case-sensitively";
    EXPECT_TRUE(XTools::set_lang("ru"));
    EXPECT_EQ(XTools::lang, QString("ru"));
    EXPECT_TRUE(XTools::get_ar_lang_from_node(nullptr).empty());
}

TEST_F(Translation, WithoutATableTextsStayAsWrittenAndTheFailureIsSaidOnce)
{
    // The GUI element is never closed, so the file exists but can't be parsed.
    XTools::set_lang_path(dir.createFile("broken.xml", "<GUI><Message><en>Cancel</en>"));
    XTools::lang = QStringLiteral("de");
    // Capturing starts after the path is set but before the first lookup, which is early enough
    // because setting the path doesn't parse yet.
    testing::internal::CaptureStdout();
    EXPECT_EQ(xt("Cancel"), QString("Cancel"));
    EXPECT_EQ(xt("Save"), QString("Save"));
    EXPECT_FALSE(XTools::set_lang("de"));
    EXPECT_EQ(XTools::lang, QString("de")) << "unchanged";
    EXPECT_EQ(XTools::lang_ini(false), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "cannot parse '" + XTools::get_lang_path().toStdString() + "'";
    // The search goes on one character after the first hit and must find nothing, although four
    // calls above needed the table.
    const size_t first = out.find(line);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "said once:\n" << out;
}

TEST_F(Translation, ThePathDefaultsToTheProgramsResourceForTheLanguageList)
{
    testing::internal::CaptureStdout();
    // reset() has left an empty path. Asking for the list falls back on the default resource,
    // which is read back below.
    EXPECT_TRUE(XTools::get_ar_lang().empty()) << "this library ships no table";
    // The output is dropped. The capture has to be ended all the same, since GoogleTest allows one
    // stdout capture at a time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(XTools::get_lang_path(), QString(":/lang/lang.xml"));
}
