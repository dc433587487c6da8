/*
 * Shows message nodes as rows of two editors, English on the left and the edited language on the
 * right. PanelLang::set_lang_root removes the old rows and builds new ones, and
 * PanelMessage::set_message leaves a pointer to the right editor in each node. Typed text is not
 * written back here: WinLang::update_nodes fetches it through that pointer, so it has to run
 * before the rows are rebuilt or the edits are lost.
 */
#include "gui/lang/PanelLang.h"

#include <orv/Logger.h>
#include <orv/XNode.h>
#include <orv/XPlainTextEdit.h>
#include <orv/XVScrollPanel.h>

namespace orvFinder {

namespace {

const QString keyLanguage = QStringLiteral("en");
const QString messageType = QStringLiteral("Message");

orv::XPlainTextEdit *message_editor()
{
    auto *editor = new orv::XPlainTextEdit;
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setMaximumHeight(PanelMessage::heightCollapsed);
    return editor;
}

} // namespace

orv::XNode *message_element(orv::XNode *message, const QString &code)
{
    for (orv::XNode *child : message->children()) {
        if (child->isType(code))
            return child;
    }
    return nullptr;
}

PanelMessage::PanelMessage()
    : orv::XPanel(false)
    , edLeft(message_editor())
    , edRight(message_editor())
{
    setMargins(0, 0, 0, 0);
    add(edLeft, true);
    add(edRight, true);
    // Both editors report to the same handler, so focus in either one resizes the whole row.
    for (orv::XPlainTextEdit *editor : {edLeft, edRight}) {
        editor->listenerFocus += [this](bool in) {
            activate(in);
        };
    }
}

PanelMessage::~PanelMessage() = default;

void PanelMessage::activate(bool flag)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanelMessage::activate, flag:$",
                                          flag ? QStringLiteral("true") : QStringLiteral("false"));
    const int height = flag ? heightExpanded : heightCollapsed;
    for (orv::XPlainTextEdit *editor : {edLeft, edRight}) {
        // Equal minimum and maximum pin the height, so the layout can neither stretch nor squeeze
        // the editor.
        editor->setMinimumHeight(height);
        editor->setMaximumHeight(height);
    }
}

void PanelMessage::set_message(orv::XNode *message, const QString &code)
{
    if (orv::XNode *en = message_element(message, keyLanguage)) {
        edLeft->setPlainText(en->getText());
        edLeft->setReadOnly(true);
    } else {
        orv::Logger::logFormatted<orv::ERROR>("PanelMessage::set_message, <en> tag missing !");
    }
    orv::XNode *text = message_element(message, code);
    // A message without an element for this language gets an empty one, so merely showing a
    // language adds to the tree.
    if (!text)
        text = message->createNode(code, QString(), nullptr);
    edRight->setPlainText(text ? text->getText() : QString());
    // A hint only: an untranslated message stays empty in the table.
    edRight->setPlaceholderText(QStringLiteral("WRONG PLACE HERE"));
    // Ties the node to its editor. The pointer is valid only as long as this row exists.
    message->set_pointer(edRight);
}

PanelLang::PanelLang()
    : orv::XPanel(true)
    , scroll(add(new orv::XVScrollPanel, true))
    , inner(scroll->panelChildren())
{
    scroll->setBetweenEvents(500);
}

PanelLang::~PanelLang() = default;

void PanelLang::set_lang_root(orv::XNode *root, const QString &code)
{
    // Runs before the null check, so a null root leaves an empty table.
    inner->removeAll(true);
    if (!root)
        return;
    const std::vector<orv::XNode *> messages = root->getTypedChildren(messageType);
    // The editors of the rows just deleted are gone.
    for (orv::XNode *message : messages)
        message->set_pointer(nullptr);
    orv::Logger::logFormatted<orv::DEBUG>("PanelLang::set_lang_root, lang:'$', ar msg:$", code,
                                          messages.size());
    for (orv::XNode *message : messages) {
        // A message without English text gets no row. Its pointer stays null from the loop above,
        // which is how WinLang::update_nodes knows to pass it over.
        orv::XNode *en = message_element(message, keyLanguage);
        if (!en || en->getText().trimmed().isEmpty())
            continue;
        auto *row = inner->add(new PanelMessage);
        row->set_message(message, code);
    }
    inner->createSpacer();
}

std::vector<PanelMessage *> PanelLang::rows() const
{
    std::vector<PanelMessage *> out;
    for (int i = 0; i < inner->countChildren(); ++i) {
        // Children of inner that are not message rows are passed over.
        if (auto *row = qobject_cast<PanelMessage *>(inner->widgetAt(i)))
            out.push_back(row);
    }
    return out;
}

} // namespace orvFinder
