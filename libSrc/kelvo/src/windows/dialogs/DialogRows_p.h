#pragma once

// The OK row the framework dialogs share.

#include <orv/XButton.h>
#include <orv/XDialog.h>
#include <orv/XLabel.h>
#include <orv/XPanel.h>

#include <QSize>
#include <QString>

namespace orv::dialogs {

// A row of a spacer, a default "OK" button that accepts the dialog, and a spacer; the button
// gets the focus once the dialog has been shown.
inline void addOkRow(XDialog *dialog, XPanel *panel)
{
    XPanel *row = panel->createPanelHorizontal(false);
    row->createSpacer();
    XButton *ok = row->createButton(QStringLiteral("OK"), QString());
    ok->setImageIcon(QStringLiteral(":res/icons/ok-apply.png"), QSize(16, 16));
    ok->setDefault(true);
    *ok = [dialog] {
        dialog->accept();
    };
    row->createSpacer();
    dialog->setWidgetFirstFocus(ok);
}

} // namespace orv::dialogs
