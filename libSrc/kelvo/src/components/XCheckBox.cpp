/*
 * A check box that passes its signals to listener lists. Both constructors connect them through
 * connectSignals(), and event() offers each event to the listeners before the check box handles
 * it.
 */
#include <orv/XCheckBox.h>

namespace orv {

XCheckBox::XCheckBox()
    : XEventPropagation<XCheckBox>(this)
{
    connectSignals();
    textWidget = this;
}

XCheckBox::XCheckBox(const QString &text, const QString &toolTip)
    : QCheckBox(text)
    , XEventPropagation<XCheckBox>(this)
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    connectSignals();
    textWidget = this;
}

XCheckBox::~XCheckBox() = default;

void XCheckBox::connectSignals()
{
    // Qt emits clicked for a user's click but not for setChecked(). So set_args() does not reach
    // these two lists, though it does reach listenerStateChanged when the state changes.
    connect(this, &QCheckBox::clicked, this, [this]() {
        listenerClick.fire();
        listenerChecked.fire(isChecked());
    });
    connect(this, &QCheckBox::stateChanged, this,
            [this](int state) { listenerStateChanged.fire(state); });
}

XCheckBox &XCheckBox::operator=(std::function<void(bool)> f)
{
    listenerChecked = std::move(f);
    return *this;
}

XCheckBox &XCheckBox::operator+=(std::function<void(bool)> f)
{
    listenerChecked += std::move(f);
    return *this;
}

XCheckBox *XCheckBox::set_args(const QString &text, bool checked, const QString &toolTip)
{
    setText(text);
    setChecked(checked);
    setToolTip(toolTip);
    return this;
}

bool XCheckBox::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QCheckBox::event(event);
}

} // namespace orv
