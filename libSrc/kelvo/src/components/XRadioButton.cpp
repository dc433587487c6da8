/*
 * A radio button that passes each event to propagateEvent first, and on to QRadioButton only when
 * that returns false.
 */
#include <orv/XRadioButton.h>

namespace orv {

XRadioButton::XRadioButton()
    : XEventPropagation<XRadioButton>(this)
{
    textWidget = this;
}

XRadioButton::XRadioButton(const QString &text, const QString &toolTip)
    : QRadioButton(text)
    , XEventPropagation<XRadioButton>(this)
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    // Qt emits clicked for a user's click or click(), not for setChecked, so set_args can change
    // the state without firing listenerClicked.
    connect(
        this, &QRadioButton::clicked, this, [this] { listenerClicked.fire(); },
        Qt::DirectConnection);
    textWidget = this;
}

XRadioButton::~XRadioButton() = default;

XRadioButton &XRadioButton::operator=(std::function<void()> f)
{
    listenerClicked = std::move(f);
    return *this;
}

XRadioButton &XRadioButton::operator+=(std::function<void()> f)
{
    listenerClicked += std::move(f);
    return *this;
}

XRadioButton *XRadioButton::set_args(const QString &text, bool checked, const QString &toolTip)
{
    setText(text);
    setChecked(checked);
    // Unlike in the constructor, an empty toolTip is passed on and clears the one set before.
    setToolTip(toolTip);
    return this;
}

bool XRadioButton::event(QEvent *e)
{
    if (propagateEvent(e))
        return true;
    return QRadioButton::event(e);
}

} // namespace orv
