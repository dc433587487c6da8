#pragma once

#include <orv/TypeEditor.h>
#include <orv/kelvo_export.h>

namespace orv {

class XComboBox;

// An item index chosen in a combo box. Every change of the current index, also by a program,
// sets the value and fires accept.
class ORV_KELVO_EXPORT EditorCombo : public AbstractPanel<int>
{
    Q_OBJECT

public:
    EditorCombo();
    ~EditorCombo() override;

    // Appends the items of a text split at commas, blanks and tabs.
    void buildByString(const QString &items);

    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString &text) override;
    // Selects item index when there is one; valueCurrent keeps index either way.
    void setValueCurrent(const int &index) override;

    XComboBox *comboBox() const { return combo; }

private:
    XComboBox *combo = nullptr;
};

} // namespace orv
