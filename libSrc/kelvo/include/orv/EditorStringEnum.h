#pragma once

#include <orv/StringEnum.h>
#include <orv/TypeEditor.h>
#include <orv/kelvo_export.h>

namespace orv {

class XComboBox;

// One of the texts of a StringEnum, chosen in a combo box; each choice fires accept.
class ORV_KELVO_EXPORT EditorStringEnum : public AbstractPanel<StringEnum>
{
    Q_OBJECT

public:
    EditorStringEnum();
    ~EditorStringEnum() override;

    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString &text) override;
    // Refills the combo box with the value's texts and selects its index.
    void setValueCurrent(const StringEnum &value) override;

    XComboBox *comboBox() const { return combo; }

private:
    XComboBox *combo = nullptr;
};

} // namespace orv
