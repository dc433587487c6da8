#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XDropperFiles.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QLineEdit>
#include <QString>

#include <functional>

class QEvent;

namespace orv {

// A one-line text field that answers its text trimmed, flashes on a wrong input, can leave window
// shortcuts alone and takes files dropped on it.
class ORV_KELVO_EXPORT XLineEdit : public QLineEdit,
                                   public XDropperFiles<XLineEdit>,
                                   public XEventPropagation<XLineEdit>,
                                   public StringSetter<XLineEdit>
{
    Q_OBJECT

public:
    explicit XLineEdit(const QString &text = QString(), const QString &toolTip = QString());
    ~XLineEdit() override;

    // Without leading and trailing white space.
    QString text() const;
    QString unTrimmed_text() const { return QLineEdit::text(); }
    unsigned textLen() const { return unsigned(text().length()); }
    bool hasContents() const { return !text().isEmpty(); }
    // An empty tool tip clears it.
    XLineEdit *set_args(const QString &text, const QString &toolTip);
    XLineEdit *set_read_only(bool readOnly, bool withColour);
    void set_read_only_color();
    // The flash colour at once, the style's base colour after ms milliseconds.
    void flash_error_input(unsigned ms);
    QColor get_col_flash() const { return colFlash; }
    void set_col_flash(const QColor &color) { colFlash = color; }
    // Qt cuts a field's text at 32,767 characters without a word: a field whose whole text is
    // searched or named takes any length instead, and what is too long is refused by whoever
    // reads it.
    static void take_any_length(QLineEdit *edit);
    // While set, the window's shortcuts take keys the field would keep for editing.
    void setShortcutsDisabled(bool on) { flagShortcutsDisabled = on; }
    bool isShortcutsDisabled() const { return flagShortcutsDisabled; }
    bool set_focus_next() { return focusNextChild(); }
    bool set_focus_prev() { return focusPreviousChild(); }

    // Return, with the trimmed text.
    XEventListener<std::function<void(const QString &)>> listenerReturnPressed;
    // Every change, with the text as Qt gives it.
    XEventListener<std::function<void(const QString &)>> listenerTextChanged;
    XEventListener<std::function<void(XLineEdit *)>> listenerEditingFinished;

protected:
    bool event(QEvent *event) override;
    ORV_DROPPER_FILES_EVENTS

private:
    bool flagShortcutsDisabled = false;
    QColor colFlash;
};

} // namespace orv
