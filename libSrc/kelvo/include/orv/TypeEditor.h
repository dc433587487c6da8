#pragma once

#include <orv/AbstractEditor.h>
#include <orv/EditorValueText.h>
#include <orv/StringEnum.h>
#include <orv/Vector3.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimeZone>

#include <functional>

namespace orv {

class XLineEdit;

// An editor of one value of type T: the value with its limits, its text form and the accept and
// parse-error notifications. Setting a value or a text never notifies.
template<typename T>
class ORV_KELVO_EXPORT AbstractPanel : public AbstractEditor
{
public:
    explicit AbstractPanel(bool vertical = false);
    ~AbstractPanel() override;

    T valueCurrent() const { return valueCurrent_; }
    T &valueCurrent() { return valueCurrent_; }
    T valueMin() const { return valueMin_; }
    T &valueMin() { return valueMin_; }
    T valueMax() const { return valueMax_; }
    T &valueMax() { return valueMax_; }
    void setValueMin(const T &value) { valueMin_ = value; }
    void setValueMax(const T &value) { valueMax_ = value; }

    QString valueCurrentAsXMLString() const override;
    QString valueCurrentAsString() const override;
    void setStringCurrent(QString text) override;
    void setStringMin(QString text) override;
    void setStringMax(QString text) override;
    XLabel *insertLabel(const QString &text, int minWidth, int alignment) override;
    QString getType() const override;

    // Stores the value; an editor with a widget also shows it.
    virtual void setValueCurrent(const T &value);
    // Logs toString() at TEST.
    virtual void showInfo(unsigned int indent);
    // listenerValue with the value, then listenerAccept with its text.
    virtual void fireAccept();
    virtual void fireParseError();

    // "AbstractPanel<type>, valueCurrent:value".
    QString toString() const override;

    XEventListener<std::function<void(const T &)>> listenerValue;

protected:
    T valueCurrent_;
    T valueMin_;
    T valueMax_;
};

// The line-edit editor of numbers, strings, geometry types, vectors and arrays. Return in the
// line edit confirms: a text that reads is accepted (and the focus moves on when the editor's
// flag says so), one that does not fires the parse-error listeners.
template<typename T>
class ORV_KELVO_EXPORT TypeEditor : public AbstractPanel<T>
{
public:
    TypeEditor();
    ~TypeEditor() override;

    // Numbers: the trimmed text within valueMin..valueMax. Geometry types and vectors: exactly
    // their components. Arrays: every element. Strings: length limits from the limit texts and,
    // for the editor named "name", the name rule.
    bool parseField() override;
    XLineEdit *getLineEditor() override;
    void setFocus() override;
    void setToolTip(const QString &text) override;
    void setReadOnly(bool flag) override;
    void setValueCurrent(const T &value) override;

protected:
    XLineEdit *ed = nullptr;

private:
    void confirm();
};

// Reads the line edit's whole text into value; a refused text logs a WARNING and leaves value.
template<typename T>
bool smartParse(XLineEdit *lineEdit, T &value);

} // namespace orv

#include <orv/inline/TypeEditor_inline.h>
