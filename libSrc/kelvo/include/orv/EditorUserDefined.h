#pragma once

#include <orv/AbstractEditor.h>
#include <orv/kelvo_export.h>

#include <QString>

#include <functional>

namespace orv {

// The editor of a value that the program handles itself: its texts and its parse come from
// callables the program sets after creation. Unset callables give true and empty texts.
class ORV_KELVO_EXPORT EditorUserDefined : public AbstractEditor
{
    Q_OBJECT

public:
    EditorUserDefined();
    ~EditorUserDefined() override;

    bool parseField() override;
    QString valueCurrentAsXMLString() const override;
    QString valueCurrentAsString() const override;
    void setStringCurrent(QString text) override;
    void setStringMin(QString text) override;
    void setStringMax(QString text) override;
    XLabel *insertLabel(const QString &text, int minWidth, int alignment) override;
    QString getType() const override;
    void setToolTip(const QString &text) override;

    QString toString() const override;

    std::function<QString()> funcValueAsXMLString;
    std::function<QString()> funcValueAsString;
    std::function<bool()> funcParseField;
    std::function<void(QString)> funcSetStringCurrent;
};

} // namespace orv
