/*
 * Shows an HTML page in a frameless dialog that stays on top, with an optional caption below the
 * page and an optional OK row. The constructor stacks the widgets from top to bottom; show then
 * loads the page and blocks in exec until the dialog ends.
 */
#include <orv/DiaAbout.h>

#include <orv/KernelGUI.h>
#include <orv/XBrowser.h>
#include <orv/XLabel.h>
#include <orv/XMainPanel.h>

#include "DialogRows_p.h"

#include <memory>

namespace orv {

DiaAbout::DiaAbout(QWidget *parent, const QString &label)
    : XDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    XMainPanel *content = create_main_panel(Qt::Vertical);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    brw = content->add(new XBrowser, true);
    brw->setOpenLinks(false);
    brw->setOpenExternalLinks(false);
    brw->setReplaceVar(&XBrowser::standardVariableReplacement);
    brw->setDocMargin(0);
    if (!label.isEmpty()) {
        XPanel *row = content->createPanelHorizontal(false);
        row->createSpacer();
        row->createLabel(label, false);
        row->createSpacer();
        if (!KernelGUI::isOrvStyleDark())
            content->createLine(false, 1, QColor(Qt::darkGreen));
    }
    // The flag is read once, while the dialog is built; a later change does not alter a dialog
    // already open.
    if (atomicFlagCloseButton.load())
        dialogs::addOkRow(this, content);
}

DiaAbout::~DiaAbout() = default;

QString DiaAbout::orvType()
{
    return QStringLiteral("DiaAbout");
}

void DiaAbout::show(QWidget *parent, const QString &page, const QString &title,
                    const QString &label)
{
    // The dialog lives only for this call: it is deleted when exec has returned.
    auto box = std::make_unique<DiaAbout>(parent, label);
    box->setWindowTitle(title);
    box->brw->setResourceHTML(page, true);
    box->setMinimumSize(500, 680);
    box->exec();
}

} // namespace orv
