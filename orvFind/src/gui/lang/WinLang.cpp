/*
 * Lets the user translate the interface messages in a window that works on its own sorted copy of
 * the message tree. set_lang_root builds that copy, nLang, and fills the table and the language
 * list from it. Typed text stays in the editors until update_nodes stores it in nLang under
 * langCurr, so langCurr must name the language on display and the text must be stored before the
 * rows are rebuilt. on_ok writes the tree to lang.xml and only then replaces the shared tree
 * XTools::nGUI; Cancel just closes the window.
 */
#include "gui/lang/WinLang.h"

#include "gui/config/SettingsSave.h"
#include "gui/lang/DiaAddLang.h"
#include "gui/lang/PanelLang.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/StoredFile.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XPlainTextEdit.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QSignalBlocker>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvFinder {

// Set by the constructor and cleared by the destructor.
orv::XAtomic<bool> WinLang::atomicFlagInstance {false};

namespace {

const QString messageType = QStringLiteral("Message");

// Trimmed and lower-cased, so " Open" and "open" get the same key. A message without English text
// gets an empty key and sorts to the front.
QString sort_key(orv::XNode *message)
{
    orv::XNode *en = message_element(message, QStringLiteral("en"));
    if (!en) {
        orv::Logger::logFormatted<orv::ERROR>("get_string, nEN == nullptr");
        return QString();
    }
    return en->getText().trimmed().toLower();
}

// The language the editor starts with: the user-interface one, German in place of English.
QString first_lang_to_edit()
{
    return orv::XTools::lang == QLatin1String("en") ? QStringLiteral("de") : orv::XTools::lang;
}

} // namespace

// language keeps the user-interface language found at construction, because on_confirm switches to
// langCurr and on_ok has to switch back.
WinLang::WinLang(QWidget *parent)
    : WindowBase(parent)
    , langCurr(QStringLiteral("de"))
    , language(orv::XTools::lang)
{
    atomicFlagInstance.store(true);
    setWindowTitle(QStringLiteral("Orvane Vireve - Language Editor"));
    set_icon(QStringLiteral(":/ov/icons/find2.svg"), QSize(64, 64));

    orv::XMainPanel *content = create_main_panel(Qt::Vertical);
    panel = content->add(new PanelLang);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    panel->setSizePolicy(policy);

    orv::XPanel *buttons = content->createPanelHorizontal(false);
    buttonOk =
        buttons->createButtonIcon(QStringLiteral("OK"), icon_path(QStringLiteral("apply.svg")),
                                  QStringLiteral("Saves the current changes and close the Window"));
    *buttonOk = [this] {
        on_ok();
    };
    buttonCancel =
        buttons->createButtonIcon(QStringLiteral("Cancel"), icon_path(QStringLiteral("cancel.svg")),
                                  QStringLiteral("Cancel all - changes will not be written"));
    *buttonCancel = [this] {
        on_cancel();
    };
    buttons->createSpacer();
    *buttons->createButton(
        QStringLiteral("Add language"),
        QStringLiteral("Add a new language with 2 letters like 'en', 'it', 'ru', ... ")) = [this] {
        on_add_lang();
    };
    *buttons->createButton(QStringLiteral("Remove language"),
                           QStringLiteral("Remove language except 'en' and 'de'")) = [this] {
        // combo is created further down, but it is read only when the button is clicked.
        on_remove_lang(combo->currentText());
    };
    buttons->createSpacer();
    buttons->createLabel(QStringLiteral("Language"), false);
    combo = buttons->add(new orv::XComboBox);
    combo->listenerCurrentTextChanged += [this](const QString &code) {
        on_combo_lang_changed(code);
    };
    langCurr = first_lang_to_edit();
}

WinLang::~WinLang()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::~WinLang");
    nLang.reset();
    atomicFlagInstance.store(false);
}

void WinLang::set_lang_root(orv::XNode *root)
{
    langCurr = first_lang_to_edit();
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::set_lang_root, XTools::lang:$, langCurr:$",
                                          orv::XTools::lang, langCurr);
    if (!root)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nLang == NULL"));

    // Each key is computed once and kept beside its node, so sorting doesn't rebuild strings, or
    // log a missing English text, at every comparison.
    std::vector<std::pair<QString, orv::XNode *>> messages;
    for (orv::XNode *message : root->getTypedChildren(messageType))
        messages.emplace_back(sort_key(message), message);
    orv::Logger::logFormatted<orv::DEBUG>("count nodes:$", messages.size());
    // Stable: messages with equal keys keep their order.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    nLang.reset(orv::XNode::createRoot(QStringLiteral("GUI"), QString(), nullptr));
    // Deep copies keep the edits away from root until the user presses OK.
    for (const auto &entry : messages)
        nLang->addNode(entry.second->deepCopy(nullptr), false);

    panel->set_lang_root(nLang.get(), langCurr);

    // Clearing and refilling the box changes its current text. Unblocked, that would reach
    // on_combo_lang_changed and switch the table to whichever language was added first.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const QString &code : orv::XTools::get_ar_lang_from_node(root)) {
        // English is the read-only reference column, so it is not offered for editing.
        if (code != QLatin1String("en"))
            combo->addItem(code);
    }
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::~set_lang_root, XTools::lang:$",
                                          orv::XTools::lang);
    combo->item_select(langCurr, false);
}

// Deletes the current editors without storing their text; update_nodes has to run first.
void WinLang::set_current_lang_to_edit(const QString &code)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::set_current_lang_to_edit, sLang:$", code);
    panel->set_lang_root(nLang.get(), code);
    langCurr = code;
}

void WinLang::on_combo_lang_changed(const QString &code)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::WinLang - combo lang CHANGED, sLang:$", code);
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_combo_lang_changed, lang-prev:$, sLang:$",
                                          langCurr, code);
    // The order matters: the editors still hold the previous language. Going from "de" to "it",
    // their text is stored under "de", then the table is rebuilt for "it" and langCurr becomes
    // "it". The other way round the edits would be gone with their rows.
    update_nodes(langCurr);
    set_current_lang_to_edit(code);
}

// Copies the text of the right-hand editors into the elements named by code, which must be the
// language the table shows. Without a tree it does nothing.
void WinLang::update_nodes(const QString &code)
{
    if (!nLang) {
        orv::Logger::logFormatted<orv::DEBUG>("WinLang::update_nodes, nLang == nullptr");
        return;
    }
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::update_nodes, lang:'$'", code);
    for (orv::XNode *message : nLang->getTypedChildren(messageType)) {
        // The pointer was stored by PanelMessage::set_message. The cast relies on it being an
        // XPlainTextEdit, so the two places must agree on the type.
        auto *editor = static_cast<orv::XPlainTextEdit *>(message->pointer());
        if (!editor)
            continue;
        orv::XNode *text = message_element(message, code);
        if (!text) {
            orv::Logger::logFormatted<orv::ERROR>("WinLang::update_nodes, n == null, create <$>",
                                                  code);
            text = message->createNode(code, QString(), nullptr);
        }
        if (text)
            text->setText(editor->toPlainText());
    }
}

void WinLang::on_add_lang()
{
    DiaAddLang dialog(this);
    const QString code = dialog.exec() == QDialog::Accepted ? dialog.code() : QString();
    // A cancelled dialog gives an empty code, which add_lang turns down without a message.
    add_lang(code);
}

bool WinLang::add_lang(const QString &entered)
{
    const QString code = entered.trimmed();
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_add_lang, sLang:'$'", code);
    if (code.isEmpty() || !nLang)
        return false;
    // Checked here as well as in the dialog, since add_lang is also callable with a code that
    // never went through it.
    if (!DiaAddLang::is_valid_code(code)) {
        orv::Logger::logFormatted<orv::ERROR>(
            "WinLang::on_add_lang, '$' refused: lower-case letters only", code);
        return false;
    }
    const std::vector<QString> codes = orv::XTools::get_ar_lang_from_node(nLang.get());
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
        orv::XBox::warn(this, orv::xt(QStringLiteral("Already exists")),
                        orv::xprintF(orv::xt(QStringLiteral("'$' already exists!")), code));
        return false;
    }
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_add_lang - ok accept '$'", code);
    // Stores the open edits under the old language before the table is rebuilt for the new one.
    update_nodes(langCurr);
    // Every message gets an empty element, even one that has no row in the table.
    for (orv::XNode *message : nLang->getTypedChildren(messageType))
        message->createNode(code, QString(), nullptr);
    combo->addItem(code);
    combo->item_select(code, false);
    panel->set_lang_root(nLang.get(), code);
    langCurr = code;
    return true;
}

void WinLang::on_remove_lang(const QString &code)
{
    // "en" is the reference text of each row, and "de" is the language the editor falls back to
    // after a removal.
    if (code == QLatin1String("de") || code == QLatin1String("en")) {
        orv::XBox::warn(this, QStringLiteral("Not allowed"),
                        QStringLiteral("You cannot remove lang 'en' and 'de'!"));
        return;
    }
    if (code.isEmpty() || !nLang)
        return;
    const auto answer = orv::XBox::ask_yes_no(
        this, orv::xt(QStringLiteral("Remove Language")),
        orv::xprintF(orv::xt(QStringLiteral("Do you really want to remove '$' ?")), code));
    if (answer != orv::XBox::YES)
        return;
    // Takes the language out of the working copy only; the file and the shared tree follow when OK
    // is pressed.
    for (orv::XNode *message : nLang->getTypedChildren(messageType)) {
        orv::XNode *text = message_element(message, code);
        if (!text)
            orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_remove_lang - NOT FOUND");
        else if (!message->removeNode(text, true))
            orv::Logger::logFormatted<orv::ERROR>("WinLang::on_remove_lang - problems removing <$>",
                                                  code);
    }
    // Selecting another entry would otherwise run on_combo_lang_changed, whose update_nodes call
    // still sees the old langCurr and would create the elements just removed once more.
    const QSignalBlocker block(combo);
    combo->item_remove(code);
    combo->item_select(QStringLiteral("de"), false);
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::set_current_lang_to_edit, sLang:$", "de");
    panel->set_lang_root(nLang.get(), QStringLiteral("de"));
    langCurr = QStringLiteral("de");
    // The user-interface language changes only when OK saves the table.
}

// Saves the table and puts it into use. Returns false, with the shared tree unchanged, when the
// file can't be written.
bool WinLang::on_confirm()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_confirm");
    if (!nLang)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nLang == NULL"));
    if (!orv::XTools::nGUI)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nGUI == NULL"));
    // Brings in the text still held only by the editors; without it the last edits would be
    // missing from the file.
    update_nodes(langCurr);
    const QFileInfo file = orv::XTools::get_absolute_config_file_path(QStringLiteral("lang.xml"));
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_ok - save '$'", file.absoluteFilePath());
    std::unique_ptr<orv::XNode> copy(nLang->deepCopy(nullptr));
    // The copied nodes go on to live in nGUI, which is not tied to this window, so they must not
    // keep pointers to its editors.
    copy->remove_all_pointer();
    if (!copy->saveNodeToXml(file.absoluteFilePath(), QString())) {
        orv::Logger::logFormatted<orv::ERROR>("WinLang::on_confirm, cannot write '$'",
                                              file.absoluteFilePath());
        orv::XBox::warn(this, QStringLiteral("Language Editor"),
                        QStringLiteral("The language table could not be saved:\n%1\n%2\nNothing "
                                       "has been changed.")
                            .arg(file.absoluteFilePath(), orv::lastSaveError()));
        return false;
    }
    // Happens only after a successful save, so file and memory agree. The old messages go first,
    // or they would stand beside the new ones; the nodes of the copy are then moved over, not
    // copied again.
    orv::XTools::nGUI->deleteChildren();
    orv::XNode::moveChildren(orv::XTools::nGUI, copy.get());
    orv::XTools::set_lang(langCurr);
    return true;
}

void WinLang::on_ok()
{
    // After a failed save the window stays open with the edits in place, so the user can try
    // again.
    if (!on_confirm())
        return;
    close();
    // Undoes the switch to langCurr made by on_confirm, so the interface language is the former
    // one again when the settings are saved.
    orv::XTools::set_lang(language);
    save_settings_now(nullptr);
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_ok, XTools::lang:$", orv::XTools::lang);
}

// Nothing needs undoing: the edits exist only in the editors and in nLang.
void WinLang::on_cancel()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_cancel");
    close();
}

} // namespace orvFinder
