#pragma once

// Rows the framework dialogs share.

#include <orv/XButton.h>
#include <orv/XDialog.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XPanel.h>

#include <QSize>
#include <QString>

namespace orv::dialogs {

// A row of a label of that minimum width and a line edit with the text; returns the line edit.
inline XLineEdit *labelLineEdit(XPanel *panel, const QString &label, int labelWidth,
                                const QString &text, bool readOnly)
{
    XPanel *row = panel->createPanelHorizontal(false);
    row->createLabel(label, false)->setMinimumWidth(labelWidth);
    auto *edit = row->add(new XLineEdit(text, QString()), true);
    edit->setReadOnly(readOnly);
    return edit;
}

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
