/*
 * Keeps a boolean that tells its listeners about changes and can be driven by Qt buttons. A click
 * toggles the value, the toggle fires the listeners, and the listener added for a checkable button
 * writes the new value back into that button.
 */
#include <orv/XProp.h>

#include <QAbstractButton>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>

namespace orv {

XPropBool &XPropBool::operator=(const bool &v)
{
    const bool old = value;
    value = v;
    if (v != old)
        listeners.fire(value);
    return *this;
}

bool XPropBool::toggle()
{
    value = !value;
    listeners.fire(value);
    return value;
}

void XPropBool::registerButton(QAbstractButton *button, bool checkable, bool checked)
{
    if (!button)
        return;
    if (checkable) {
        button->setCheckable(true);
        button->setChecked(checked);
    }
    // The connection goes with the button.
    QObject::connect(button, &QAbstractButton::clicked, button, [this](bool) { toggle(); });
    if (!checkable)
        return;
    QPointer<QAbstractButton> guard(button);
    // The id is known only once add has returned, so the lambda shares a slot that is filled
    // afterwards.
    auto id = std::make_shared<unsigned>(0);
    *id = listeners.add([this, guard, id](const bool &v) {
        if (!guard) {
            // The button is gone: this listener leaves the list.
            listeners -= *id;
            return;
        }
        const QSignalBlocker blocker(guard.data());
        guard->setChecked(v);
    });
}

} // namespace orv
