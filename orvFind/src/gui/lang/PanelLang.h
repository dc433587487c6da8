#pragma once

#include <orv/XPanel.h>

namespace orv {
class XNode;
class XPlainTextEdit;
class XVScrollPanel;
} // namespace orv

namespace orvFinder {

// The first element of a message named by the language code; null when it has none.
orv::XNode *message_element(orv::XNode *message, const QString &code);

// One message of the language table: its English text, read-only, beside its text in the edited
// language. The row whose editor has the focus opens to four times its height.
class PanelMessage : public orv::XPanel
{
    Q_OBJECT

public:
    static constexpr int heightCollapsed = 28;
    static constexpr int heightExpanded = 112;

    PanelMessage();
    ~PanelMessage() override;

    void set_message(orv::XNode *message, const QString &code);
    void activate(bool flag);

    orv::XPlainTextEdit *left() const { return edLeft; }
    orv::XPlainTextEdit *right() const { return edRight; }

private:
    orv::XPlainTextEdit *edLeft;
    orv::XPlainTextEdit *edRight;
};

// The scrolling list of the messages of one language.
class PanelLang : public orv::XPanel
{
    Q_OBJECT

public:
    PanelLang();
    ~PanelLang() override;

    void set_lang_root(orv::XNode *root, const QString &code);
    // The message rows, in table order.
    std::vector<PanelMessage *> rows() const;

private:
    orv::XVScrollPanel *scroll;
    orv::XPanel *inner;
};

} // namespace orvFinder
