#pragma once

// Rows the framework dialogs share.

#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XPanel.h>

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

} // namespace orv::dialogs
