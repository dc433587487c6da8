#pragma once

// Rows shared by the two panels of the applications editor.

#include <orv/XCheckBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XPanel.h>
#include <orv/XSpacer.h>
#include <orv/XTools.h>

#include <QString>

namespace orvFinder::apps_p {

// A row of parent: a right-aligned label of that minimum width; the row is returned.
inline orv::XPanel *labelledRow(orv::XPanel *parent, const QString &text, int labelWidth)
{
    auto *row = parent->create<orv::XPanel>(Qt::Horizontal);
    // Rows stand close, as in a form.
    row->setMargins(0, 0, 0, 0);
    auto *label = row->create<orv::XLabel>(text, false, false);
    label->setMinimumWidth(labelWidth);
    label->setAlignmentRightV();
    return row;
}

inline orv::XLineEdit *labelledEdit(orv::XPanel *parent, const QString &text, int labelWidth)
{
    return labelledRow(parent, text, labelWidth)->create<orv::XLineEdit>();
}

// The sunken box of a panel's fields, greyed out until a value is shown.
inline orv::XPanel *fieldsBox(orv::XPanel *panel)
{
    auto *fields = panel->create<orv::XPanel>(Qt::Vertical);
    fields->setSunken();
    fields->setMargins(6, 6, 6, 6);
    fields->setSpacing(2);
    fields->setEnabled(false);
    return fields;
}

// The "Enabled" row under the panel's fields: its check box greys the fields out at once.
inline orv::XCheckBox *enabledRow(orv::XPanel *parent, orv::XPanel *fields, int labelWidth)
{
    orv::XPanel *row = labelledRow(parent, orv::xt(QStringLiteral("Enabled")), labelWidth);
    auto *check = row->create<orv::XCheckBox>(QString(), false, QString());
    row->create<orv::XSpacer>();
    QObject::connect(check, &QCheckBox::toggled, fields, &QWidget::setEnabled);
    return check;
}

// The fields greyed out as enabled says, and the check box showing it without a signal.
inline void showEnabled(orv::XPanel *fields, orv::XCheckBox *check, bool enabled)
{
    fields->setEnabled(enabled);
    const bool blocked = check->blockSignals(true);
    check->setChecked(enabled);
    check->blockSignals(blocked);
}

} // namespace orvFinder::apps_p
