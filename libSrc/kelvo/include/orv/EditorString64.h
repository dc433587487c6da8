#pragma once

#include <orv/StringEnum.h>
#include <orv/TypeEditor.h>
#include <orv/kelvo_export.h>

namespace orv {

class XTextEdit;

// A multi-line text kept base64-encoded: the user edits the plain text, an XML attribute holds
// the encoded form. Every change of the text is accepted at once.
class ORV_KELVO_EXPORT EditorString64 : public AbstractPanel<String64>
{
    Q_OBJECT

public:
    EditorString64();
    ~EditorString64() override;

    bool parseField() override;
    QString valueCurrentAsXMLString() const override;
    void setFocus() override;
    void setToolTip(const QString &text) override;
    void setReadOnly(bool flag) override;
    void setValueCurrent(const String64 &value) override;

    XTextEdit *textEdit() const { return ed; }

private:
    XTextEdit *ed = nullptr;
};

} // namespace orv
