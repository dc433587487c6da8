#pragma once

#include "gui/win/WindowBase.h"

#include <orv/XAtomic.h>

#include <QString>

#include <memory>

namespace orv {
class XButton;
class XComboBox;
class XNode;
} // namespace orv

namespace orvFinder {

class PanelLang;

// The language editor: the texts of the language table, one language at a time beside the
// English ones. Nothing reaches the file, the loaded table or the user-interface language before
// OK; a save that fails leaves all three as they were and keeps the window open.
class WinLang : public WindowBase
{
    Q_OBJECT

public:
    explicit WinLang(QWidget *parent = nullptr);
    ~WinLang() override;

    void set_lang_root(orv::XNode *root);
    void set_current_lang_to_edit(const QString &code);
    void update_nodes(const QString &code);
    void on_add_lang();
    // Adds a checked code to every message; false when it is empty, not lower-case letters only,
    // or already there.
    bool add_lang(const QString &code);
    void on_remove_lang(const QString &code);
    // Saves the table and makes it the loaded one; false, with a warning, when the write failed.
    bool on_confirm();
    void on_ok();
    void on_cancel();

    QString tray_prefix() const override { return QStringLiteral("WinLang"); }

    QString current_lang() const { return langCurr; }
    orv::XNode *working_table() const { return nLang.get(); }
    PanelLang *panel_lang() const { return panel; }
    orv::XComboBox *combo_lang() const { return combo; }
    orv::XButton *buttonOk = nullptr;
    orv::XButton *buttonCancel = nullptr;

    static orv::XAtomic<bool> atomicFlagInstance;

private:
    void on_combo_lang_changed(const QString &code);

    PanelLang *panel = nullptr;
    std::unique_ptr<orv::XNode> nLang;
    orv::XComboBox *combo = nullptr;
    QString langCurr;
    // The user-interface language when the editor opened: it stays unless OK removed it.
    QString language;
};

} // namespace orvFinder
