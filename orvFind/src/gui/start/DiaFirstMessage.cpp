#include "gui/start/DiaFirstMessage.h"

#include <orv/Logger.h>
#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XTools.h>

#include <QGuiApplication>
#include <QScreen>

namespace orvFinder {

namespace {

const QString keySeeMessage = QStringLiteral("flagSeeIniMessage");
const QString keyLang = QStringLiteral("lang");

QString page_of(DaLang lang)
{
    return QStringLiteral(":ov/html/FirstMessage.%1.html").arg(DiaFirstMessage::code_of(lang));
}

// The page's choice for the language in use: a language chosen before stays chosen when the
// page comes again and is confirmed with OK.
DaLang lang_in_use()
{
    for (DaLang lang : {DaLangGerman, DaLangRussian})
        if (DiaFirstMessage::code_of(lang) == orv::XTools::lang)
            return lang;
    return DaLangEnglish;
}

} // namespace

DiaFirstMessage::DiaFirstMessage(QWidget *parent)
    : orv::XDialog(parent, Qt::WindowFlags())
    , lang(lang_in_use())
{ }

DiaFirstMessage::~DiaFirstMessage() = default;

QString DiaFirstMessage::code_of(DaLang lang)
{
    switch (lang) {
    case DaLangGerman:
        return QStringLiteral("de");
    case DaLangRussian:
        return QStringLiteral("ru");
    default:
        return QStringLiteral("en");
    }
}

std::pair<QString, int> DiaFirstMessage::run(QWidget *parent)
{
    DiaFirstMessage dialog(parent);
    dialog.setup();
    // Placed as the program's windows are, so that its frame comes to lie in the free area.
    orv::XTools::centerOnScreen(&dialog, dialog.sizeHint());
    if (dialog.exec() != QDialog::Accepted)
        return {QString(), CANCEL};
    return {code_of(dialog.lang), dialog.result};
}

void DiaFirstMessage::show_at_start(orv::XNode *root)
{
    if (!root || !root->isBool(keySeeMessage, true))
        return;
    const std::pair<QString, int> answer = run();
    const QString shown = answer.second == CANCEL
        ? QStringLiteral("CANCEL")
        : (answer.second == OK_SAVE ? QStringLiteral("OK_SAVE") : QStringLiteral("OK"))
            + QStringLiteral(", return:") + answer.first;
    orv::Logger::logFormatted<orv::DEBUG>("sLang:$", shown);
    if (answer.second == CANCEL)
        return;
    orv::XTools::set_lang(answer.first);
    if (answer.second == OK_SAVE) {
        root->setString(keyLang, answer.first);
        root->setBool(keySeeMessage, false);
    }
}

void DiaFirstMessage::setup()
{
    setWindowTitle(orv::xt(QStringLiteral("Hint")));
    orv::XMainPanel *content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    browser = content->createBrowser(true);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setDocMargin(0);
    browser->setResourceHTML(page_of(lang), true);

    orv::XPanel *row = content->createPanelHorizontal(false);
    group = new orv::XButtonGroupTyped<DaLang>(row);
    group->createRadioButton(QStringLiteral("English"), DaLangEnglish);
    group->createRadioButton(QStringLiteral("German"), DaLangGerman);
    group->createRadioButton(QStringLiteral("Russian"), DaLangRussian);
    group->listeners += [this](DaLang value) {
        on_lang(value);
    };
    group->select(lang);
    row->createSpacer();
    orv::XButton *save = row->createButton(QStringLiteral("OK + save"), QString());
    save->listenerClick += [this] {
        result = OK_SAVE;
        accept();
    };
    orv::XButton *ok = row->createButton(QStringLiteral("OK"), QString());
    // Return is OK, as in every dialog; saving the choice is a click of its own.
    ok->setDefault(true);
    ok->listenerClick += [this] {
        result = OK;
        accept();
    };
    // 960 x 500 where the screen's free area holds it with the buttons below and a window frame;
    // at a large scale the area is smaller, and the page scrolls.
    QSize least(960, 500);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        least = least.boundedTo(screen->availableGeometry().size()
                                - QSize(16, 40 + row->sizeHint().height()));
    browser->setMinimumSize(least);
}

void DiaFirstMessage::on_lang(DaLang value)
{
    lang = value;
    if (value == DaLangGerman)
        orv::Logger::logFormatted<orv::DEBUG>("deutsch");
    else if (value == DaLangRussian)
        orv::Logger::logFormatted<orv::DEBUG>("russisch");
    else
        orv::Logger::logFormatted<orv::DEBUG>("english");
    if (browser)
        browser->setResourceHTML(page_of(value), true);
}

} // namespace orvFinder
