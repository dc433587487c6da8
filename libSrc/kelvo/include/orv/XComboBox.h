#pragma once

#include <orv/kelvo_export.h>

#include <QComboBox>

namespace orv {

class XLineEdit;

// The framework's drop-down list, optionally edited through its own line edit.
class ORV_KELVO_EXPORT XComboBox : public QComboBox
{
    Q_OBJECT

public:
    XComboBox();
    ~XComboBox() override;

    // The combo box's own line edit, or null.
    XLineEdit *getXLineEdit() const { return xLineEdit; }

private:
    XLineEdit *xLineEdit = nullptr;
};

} // namespace orv
