#pragma once

#include <orv/TypeEditor.h>
#include <orv/kelvo_export.h>

namespace orv {

class XCheckBox;

// A boolean edited with a check box. A click of the user sets the value and fires accept; the
// check box is found by its object name each time.
class ORV_KELVO_EXPORT EditorBool : public AbstractPanel<bool>
{
    Q_OBJECT

public:
    static const char *const nameChecker;

    EditorBool();
    ~EditorBool() override;

    // The text beside the check box.
    void setCheckTitle(const QString &text);

    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString &text) override;
    void setValueCurrent(const bool &value) override;

private:
    XCheckBox *checker() const;
};

} // namespace orv
