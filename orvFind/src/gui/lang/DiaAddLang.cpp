/*
 * Asks for a language code in a small modal dialog. OK closes it only when is_valid_code passes
 * the text; code then gives that text to the caller.
 */
#include "gui/lang/DiaAddLang.h"

#include "gui/config/DialogButtons.h"

#include <orv/Logger.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XTools.h>

namespace orvFinder {

using orv::xt;

DiaAddLang::DiaAddLang(QWidget *parent)
    : orv::XDialog(parent)
{
    orv::XMainPanel *content = create_main_panel(Qt::Vertical);
    content->createLabel(xt(QStringLiteral("Add new Language by given a short name\n"
                                           "Lowercase letters only without space.\n"
                                           "We recommend 2 letters!")),
                         false);
    orv::XPanel *line = content->createPanelHorizontal(false);
    line->createLabel(xt(QStringLiteral("Language")), false);
    editCode = line->createLineEdit(QString(), true);
    ok_cancel_row(content, &buttonOk, &buttonCancel, xt(QStringLiteral("OK")),
                  xt(QStringLiteral("Cancel")));
    *buttonOk = [this] {
        // A refused code leaves the dialog open with the text in place, so the user can correct
        // it.
        if (!is_valid_code(editCode->text())) {
            orv::Logger::logFormatted<orv::DEBUG>("WinLang::on_ok, vorbidden char");
            return;
        }
        accept();
    };
    *buttonCancel = [this] {
        reject();
    };
}

DiaAddLang::~DiaAddLang() = default;

// Gives the text as typed. The check ignores surrounding spaces, so " it" is accepted and returned
// with its space; WinLang::add_lang trims it.
QString DiaAddLang::code() const
{
    return result() == QDialog::Accepted ? editCode->text() : QString();
}

// Each character must be a lower-case letter: "it" passes, "De" fails at the D and "pt-br" at the
// hyphen. An empty code never enters the loop and passes, so callers have to test for it
// themselves.
bool DiaAddLang::is_valid_code(const QString &code)
{
    for (const QChar c : code.trimmed()) {
        if (!c.isLetter() || !c.isLower())
            return false;
    }
    return true;
}

} // namespace orvFinder
