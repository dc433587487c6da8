/*
 * Builds the shared OK and Cancel row for a panel and hands both buttons back through the
 * pointers, which are written without a null check.
 */
#include "gui/config/DialogButtons.h"

#include "gui/win/WindowBase.h"

#include <orv/XButton.h>
#include <orv/XPanel.h>

namespace orvFinder {

void ok_cancel_row(orv::XPanel *panel, orv::XButton **ok, orv::XButton **cancel,
                   const QString &okText, const QString &cancelText)
{
    orv::XPanel *buttons = panel->createPanelHorizontal(false);
    *ok = buttons->createButtonIcon(okText, icon_path(QStringLiteral("apply.svg")), QString());
    // Return in the dialog is OK, whichever button comes first.
    (*ok)->setDefault(true);
    *cancel =
        buttons->createButtonIcon(cancelText, icon_path(QStringLiteral("cancel.svg")), QString());
    // The spacer comes last, which keeps both buttons at the left.
    buttons->createSpacer();
}

} // namespace orvFinder
