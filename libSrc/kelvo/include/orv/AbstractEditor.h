#pragma once

#include <orv/XEventListener.h>
#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <QString>

#include <functional>

namespace orv {

class XLabel;
class XLineEdit;

// The type-independent face of every editor of one typed value: a row with an optional label
// and one input widget. Panels of editors, the editor factory and the XML editor handle editors
// only through it. The order of the virtual operations is fixed.
class ORV_KELVO_EXPORT AbstractEditor : public XPanel
{
    Q_OBJECT

public:
    explicit AbstractEditor(bool vertical = false);
    ~AbstractEditor() override;

    using QWidget::setFocus;

    // Reads the input widget into the value; false when its text is no valid value.
    virtual bool parseField() = 0;
    virtual QString valueCurrentAsXMLString() const = 0;
    virtual QString valueCurrentAsString() const = 0;
    // Parse and set; a refused text changes nothing, an empty one sets the type's default.
    virtual void setStringCurrent(QString text) = 0;
    virtual void setStringMin(QString text) = 0;
    virtual void setStringMax(QString text) = 0;
    virtual XLabel *insertLabel(const QString &text, int minWidth, int alignment) = 0;
    virtual QString getType() const = 0;
    virtual void setFlagFocusNextChild(bool flag);
    virtual bool isFlagFocusNextChild() const;
    // The line edit of a line-edit editor, else null.
    virtual XLineEdit *getLineEditor();
    // Focuses the editor's input widget; nothing here.
    virtual void setFocus();
    // setFocus after ms milliseconds, unless the editor is gone by then.
    virtual void setFocusMS(unsigned long long ms);
    virtual void setToolTip(const QString &text) = 0;
    virtual void setReadOnly(bool flag);
    // The minimum width of the first label among the editor's children.
    virtual void setMinWidthLabel(int width);

protected:
    // With check set: a name of two or more ASCII letters, digits, '-' and '_' that starts with
    // a letter; a refusal names the character at WARNING.
    virtual bool parseStringGeneral(const QString &name, bool check) const;

public:
    XLineEdit *getEditWidget() { return getLineEditor(); }

    // Told the accepted value's text.
    XEventListener<std::function<void(const QString &)>> listenerAccept;
    // Told when the input's text cannot be parsed.
    XEventListener<std::function<void()>> listenerParseError;

protected:
    // Puts a new label in front of the input widget; logPrefix names the class in the line
    // that says the label is already there.
    XLabel *insertLabelInFront(const char *logPrefix, const QString &text, int minWidth,
                               int alignment);

private:
    bool flagFocusNextChild = true;
};

} // namespace orv
