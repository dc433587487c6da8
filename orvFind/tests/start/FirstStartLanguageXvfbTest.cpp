// The language a user chose, across a start: the first-start page confirmed with OK, the
// configuration dialog's language changed, and the next start's page as it reads the stored
// configuration, on a virtual display with mouse clicks and keys.
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "OnModal.h"
#include "QtPrinters.h"
#include "ShownWindow.h"
#include "TestDir.h"

#include "gui/config/DiaWinFinderConfig.h"
#include "gui/start/DiaFirstMessage.h"
#include "gui/win/WinFinder.h"

#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/OrvaneEngine.h>
#include <orv/XBox.h>
#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XRadioButton.h>
#include <orv/XTools.h>

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using orvFinder::DiaFirstMessage;

namespace {

// What the first-start page showed before its OK was clicked.
struct PageSeen
{
    bool shown = false;
    QString checked; // the radio button checked
    QString page; // the page's text
};

template<typename T>
T *childWithText(QWidget &parent, const QString &text)
{
    for (T *w : parent.findChildren<T *>())
        if (w->text() == text)
            return w;
    return nullptr;
}

// The start-up's first-start step on root, its page confirmed with a click on "OK".
PageSeen confirmFirstStart(orv::XNode *root)
{
    PageSeen seen;
    orvtest::OnModal<DiaFirstMessage> on([&](DiaFirstMessage &d) {
        seen.shown = true;
        for (orv::XRadioButton *radio : d.findChildren<orv::XRadioButton *>())
            if (radio->isChecked())
                seen.checked = radio->text();
        seen.page = d.browser->toPlainText();
        if (orv::XButton *ok = childWithText<orv::XButton>(d, QStringLiteral("OK")))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    DiaFirstMessage::show_at_start(root);
    return seen;
}

// The main window's configuration button.
orv::XButton *configurationButton(QWidget *win)
{
    for (orv::XButton *b : win->findChildren<orv::XButton *>())
        if (b->toolTip() == orv::xt(QStringLiteral("Orvane Vireve Configuration")))
            return b;
    return nullptr;
}

// The dialog's language list: the combo box whose items are the table's codes.
orv::XComboBox *languageCombo(QWidget &dialog)
{
    for (orv::XComboBox *combo : dialog.findChildren<orv::XComboBox *>())
        if (combo->count() == 3 && combo->itemText(0) == QLatin1String("de")
            && combo->itemText(2) == QLatin1String("ru"))
            return combo;
    return nullptr;
}

struct LanguageBack
{
    ~LanguageBack()
    {
        orv::XTools::set_lang(QStringLiteral("en"));
        orv::XBox::clearAnswers();
    }
};

} // namespace

TEST(FirstStartLanguageXvfb, ALanguageChosenInTheConfigurationStaysChosenAtTheNextStart)
{
    orv::XTools::set_lang_path(QStringLiteral(":/ov/lang/lang.xml"));
    ASSERT_TRUE(orv::XTools::lang_ini(false));
    LanguageBack back;
    orv::OrvaneEngine *running = orv::KernelGUI::kernelGui().getNodeRoot();
    ASSERT_NE(running, nullptr);
    const QString file = running->getFile();
    ASSERT_FALSE(file.isEmpty());

    // The first start: the language set-up finds no language stored, the page comes in English
    // and is confirmed with OK.
    ASSERT_TRUE(orv::XTools::set_lang(running->get_lang()));
    const PageSeen first = confirmFirstStart(running);
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(first.checked, QStringLiteral("English"));
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("en"));

    // The configuration dialog from the main window's button: the language "ru" picked with the
    // keyboard, OK; the restart it offers is left for later.
    orvtest::TestDir tree;
    QPointer<orvFinder::WinFinder> win = orvtest::openMainWindow(tree.path());
    ASSERT_TRUE(orvtest::showActive(win));
    orv::XButton *wheel = configurationButton(win);
    ASSERT_NE(wheel, nullptr);
    orv::XBox::clearAnswers();
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    QString picked;
    orvtest::OnModal<orvFinder::DiaOrvFinderConfig> configure(
        [&](orvFinder::DiaOrvFinderConfig &d) {
            orv::XComboBox *combo = languageCombo(d);
            if (!combo)
                return;
            QTest::keyClick(combo, Qt::Key_R);
            picked = combo->currentText();
            if (orv::XButton *ok = childWithText<orv::XButton>(d, orv::xt(QStringLiteral("OK"))))
                QTest::mouseClick(ok, Qt::LeftButton);
        });
    QTest::mouseClick(wheel, Qt::LeftButton);
    ASSERT_TRUE(configure.shown);
    EXPECT_EQ(picked, QStringLiteral("ru"));
    win->close();
    orvtest::waitDeleted(win);

    // The next start reads the stored configuration from disk: its language set-up takes "ru",
    // and the page comes again (only "OK + save" ends it) with Russian chosen; its OK keeps it.
    const std::unique_ptr<orv::OrvaneEngine> next(
        orv::KelvoTesting::getCreateNodeConfig(file, QString()));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->get_lang(), QStringLiteral("ru"));
    ASSERT_TRUE(orv::XTools::set_lang(next->get_lang()));
    const PageSeen again = confirmFirstStart(next.get());
    ASSERT_TRUE(again.shown);
    EXPECT_EQ(again.checked, QStringLiteral("Russian"));
    EXPECT_TRUE(again.page.contains(QString::fromUtf8("Добро пожаловать")))
        << again.page.toStdString();
    EXPECT_EQ(orv::XTools::lang, QStringLiteral("ru")) << "the interface stays Russian";
    EXPECT_EQ(next->get_lang(), QStringLiteral("ru")) << "and so does the configuration";
    EXPECT_TRUE(next->isBool(QStringLiteral("flagSeeIniMessage"), true));
}
