/*
 * A line edit that relays its signals to listener lists, takes drops and can flash on wrong input.
 * Its text() hides Qt's and trims both ends, so code that holds an XLineEdit gets trimmed text,
 * while code that holds a plain QLineEdit pointer gets the text as typed.
 */
#include <orv/XLineEdit.h>

#include <orv/KernelGUI.h>
#include <orv/XTools.h>

#include <QEvent>

#include <limits>

namespace orv {

XLineEdit::XLineEdit(const QString &text, const QString &toolTip)
    : QLineEdit(text)
    , XDropperFiles<XLineEdit>(nullptr)
    , XEventPropagation<XLineEdit>(this)
    , colFlash(KernelGUI::isOrvStyleDark() ? QColor(Qt::darkRed) : QColor(Qt::red))
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    setAcceptDrops(true);
    // Return hands over the trimmed text, but the textChanged relay below passes Qt's own
    // argument, with outer blanks kept.
    connect(this, &QLineEdit::returnPressed, this,
            [this] { listenerReturnPressed.fire(this->text()); });
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &t) { listenerTextChanged.fire(t); });
    connect(this, &QLineEdit::editingFinished, this,
            [this] { listenerEditingFinished.fire(this); });
    textWidget = this;
}

XLineEdit::~XLineEdit() = default;

// Lifts Qt's default limit of 32767 characters, beyond which text is cut off. A null edit is
// ignored.
void XLineEdit::take_any_length(QLineEdit *edit)
{
    if (edit)
        edit->setMaxLength(std::numeric_limits<int>::max());
}

QString XLineEdit::text() const
{
    return QLineEdit::text().trimmed();
}

// Unlike the constructor, this sets an empty tool tip too, and so removes an earlier one.
XLineEdit *XLineEdit::set_args(const QString &t, const QString &toolTip)
{
    setText(t);
    setToolTip(toolTip);
    return this;
}

XLineEdit *XLineEdit::set_read_only(bool readOnly, bool withColour)
{
    setReadOnly(readOnly);
    if (withColour)
        set_read_only_color();
    return this;
}

void XLineEdit::set_read_only_color()
{
    XTools::setBackgroundColor(
        this, XTools::isOrvStyleDark() ? QColor(80, 80, 80, 255) : QColor(230, 230, 230, 255));
}

void XLineEdit::flash_error_input(unsigned ms)
{
    const QColor restore = KernelGUI::isOrvStyleDark() ? XTools::colorBaseDark : QColor(Qt::white);
    XTools::flash_widget(this, colFlash, restore, ms);
}

bool XLineEdit::event(QEvent *event)
{
    // Not taken here, the key goes on to the window's shortcuts.
    if (flagShortcutsDisabled && event->type() == QEvent::ShortcutOverride)
        return false;
    if (propagateEvent(event))
        return true;
    return QLineEdit::event(event);
}

} // namespace orv
