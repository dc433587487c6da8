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
    connect(this, &QRadioButton::clicked, this, [this] { listenerClicked.fire(); });
    textWidget = this;
}

XRadioButton::~XRadioButton() = default;

XRadioButton *XRadioButton::set_args(const QString &text, bool checked, const QString &toolTip)
{
    setText(text);
    setChecked(checked);
    setToolTip(toolTip);
    return this;
}

bool XRadioButton::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QRadioButton::event(event);
}

} // namespace orv
