// The first-start message: its three pages, the language and result each way of closing it, and
// the start-up's use of the root node's "flagSeeIniMessage" and "lang".
#include "OnModal.h"

#include "gui/start/DiaFirstMessage.h"

#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XNode.h>
#include <orv/XRadioButton.h>
#include <orv/XTools.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

using orvFinder::DiaFirstMessage;

namespace {

template<typename T>
T *childWithText(QWidget &parent, const QString &text)
{
    for (T *w : parent.findChildren<T *>())
        if (w->text() == text)
            return w;
    ADD_FAILURE() << "no " << text.toStdString();
    return nullptr;
}

using OnDialog = orvtest::OnModal<DiaFirstMessage>;

void choose(DiaFirstMessage &d, const char *language, const char *button)
{
    if (auto *radio = childWithText<orv::XRadioButton>(d, QString::fromLatin1(language)))
        radio->click();
    if (auto *b = childWithText<orv::XButton>(d, QString::fromLatin1(button)))
        b->click();
}

struct LanguageBack
{
    ~LanguageBack() { orv::XTools::set_lang(QStringLiteral("en")); }
};

} // namespace

TEST(DiaFirstMessage, EachWayOfClosingGivesItsLanguageAndResult)
{
    struct Case
    {
        const char *name;
        std::function<void(DiaFirstMessage &)> steps;
        QString code;
        int result;
    };
    const std::vector<Case> cases = {
        // Closed without a button.
        {"close", [](DiaFirstMessage &d) { d.close(); }, QString(), DiaFirstMessage::CANCEL},
        {"escape", [](DiaFirstMessage &d) { d.reject(); }, QString(), DiaFirstMessage::CANCEL},
        // OK without touching the radio buttons: English.
        {"ok", [](DiaFirstMessage &d) { childWithText<orv::XButton>(d, "OK")->click(); }, "en",
         DiaFirstMessage::OK},
        {"german", [](DiaFirstMessage &d) { choose(d, "German", "OK"); }, "de",
         DiaFirstMessage::OK},
        {"russianSave", [](DiaFirstMessage &d) { choose(d, "Russian", "OK + save"); }, "ru",
         DiaFirstMessage::OK_SAVE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnDialog on(c.steps);
        const auto answer = DiaFirstMessage::run();
        EXPECT_TRUE(on.shown);
        EXPECT_EQ(answer.first.toStdString(), c.code.toStdString());
        EXPECT_EQ(answer.second, c.result);
    }
}

TEST(DiaFirstMessage, PagesFollowTheLanguage)
{
    DiaFirstMessage d;
    d.setup();
    EXPECT_EQ(d.lang, orvFinder::DaLangEnglish);
    EXPECT_TRUE(d.browser->toPlainText().contains("Welcome"))
        << d.browser->toPlainText().toStdString();
    childWithText<orv::XRadioButton>(d, "German")->click();
    EXPECT_EQ(d.lang, orvFinder::DaLangGerman);
    EXPECT_TRUE(d.browser->toPlainText().contains("Willkommen"));
    childWithText<orv::XRadioButton>(d, "Russian")->click();
    EXPECT_TRUE(d.browser->toPlainText().contains(QString::fromUtf8("Добро пожаловать")));
    childWithText<orv::XRadioButton>(d, "English")->click();
    EXPECT_TRUE(d.browser->toPlainText().contains("Welcome"));
    EXPECT_TRUE(childWithText<orv::XRadioButton>(d, "English")->isChecked());
    EXPECT_EQ(d.result, DiaFirstMessage::CANCEL);
    // Links are not followed.
    EXPECT_FALSE(d.browser->openLinks());
    EXPECT_FALSE(d.browser->openExternalLinks());
}

TEST(DiaFirstMessage, StartUpStoresOnlyASavedChoice)
{
    // The program's language table, as the start sets it up.
    orv::XTools::set_lang_path(QStringLiteral(":/ov/lang/lang.xml"));
    ASSERT_TRUE(orv::XTools::lang_ini(false));
    LanguageBack back;
    struct Case
    {
        const char *name;
        const char *flagBefore; // nullptr: no attribute
        std::function<void(DiaFirstMessage &)> steps;
        bool shown;
        QString lang; // stored "lang" afterwards, empty: none
        bool seeAfter;
        QString current; // the interface language afterwards
        const char *inUse = "en"; // the interface language the start set up before
    };
    const std::vector<Case> cases = {
        {"noAttribute", nullptr, [](DiaFirstMessage &d) { d.close(); }, true, QString(), true,
         "en"},
        {"off", "false", [](DiaFirstMessage &d) { d.close(); }, false, QString(), false, "en"},
        {"germanOk", "true", [](DiaFirstMessage &d) { choose(d, "German", "OK"); }, true, QString(),
         true, "de"},
        {"russianSave", nullptr, [](DiaFirstMessage &d) { choose(d, "Russian", "OK + save"); },
         true, "ru", false, "ru"},
        // The page offers the language in use: its OK keeps it.
        {"russianInUseOk", "true",
         [](DiaFirstMessage &d) { childWithText<orv::XButton>(d, "OK")->click(); }, true,
         QString(), true, "ru", "ru"},
        {"germanInUseSave", nullptr,
         [](DiaFirstMessage &d) { childWithText<orv::XButton>(d, "OK + save")->click(); }, true,
         "de", false, "de", "de"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        orv::XTools::set_lang(QString::fromLatin1(c.inUse));
        orv::XNode root;
        if (c.flagBefore)
            root.setString(QStringLiteral("flagSeeIniMessage"), QString::fromLatin1(c.flagBefore));
        OnDialog on(c.steps);
        DiaFirstMessage::show_at_start(&root);
        EXPECT_EQ(on.shown, c.shown);
        EXPECT_EQ(root.getString(QStringLiteral("lang"), QString()).toStdString(),
                  c.lang.toStdString());
        EXPECT_EQ(root.isBool(QStringLiteral("flagSeeIniMessage"), true), c.seeAfter);
        EXPECT_EQ(orv::XTools::lang.toStdString(), c.current.toStdString());
    }
}
