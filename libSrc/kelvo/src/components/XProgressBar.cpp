/*
 * A progress bar whose value and limits can be set from outside the GUI thread. Each single setter
 * stores its number in an atomic member and then posts a call that loads the member on the GUI
 * thread and passes it to the QProgressBar setter. set_args works on the widget directly, so it
 * belongs on the GUI thread.
 */
#include <orv/XProgressBar.h>

#include <orv/XTools.h>

#include <QPointer>

namespace orv {

XProgressBar::XProgressBar(int minimum, int maximum, int value, Qt::Orientation orientation)
    : XEventPropagation<XProgressBar>(this)
{
    set_args(minimum, maximum, value, orientation);
}

XProgressBar::~XProgressBar() = default;

XProgressBar *XProgressBar::set_args(int minimum, int maximum, int value,
                                     Qt::Orientation orientation)
{
    setMinimum(minimum);
    setMaximum(maximum);
    setValue(value);
    atomicMinimum = minimum;
    atomicMaximum = maximum;
    atomicValue = value;
    setOrientation(orientation);
    return this;
}

// The posted call reads the number when it runs and skips a bar that is gone by then.
void XProgressBar::post(void (QProgressBar::*apply)(int), XAtomic<int> XProgressBar::*stored)
{
    QPointer<XProgressBar> bar(this);
    XTools::run_in_gui_thread(
        [bar, apply, stored] {
            if (bar)
                (bar.data()->*apply)((bar.data()->*stored).load());
        },
        0);
}

void XProgressBar::set_the_value(int value)
{
    // Stored before posting, so of several quick calls the later numbers win: a posted call that
    // runs late reads the newest number, not its own.
    atomicValue = value;
    post(&QProgressBar::setValue, &XProgressBar::atomicValue);
}

void XProgressBar::set_minimum(int value)
{
    atomicMinimum = value;
    post(&QProgressBar::setMinimum, &XProgressBar::atomicMinimum);
}

void XProgressBar::set_maximum(int value)
{
    atomicMaximum = value;
    post(&QProgressBar::setMaximum, &XProgressBar::atomicMaximum);
}

bool XProgressBar::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QProgressBar::event(event);
}

} // namespace orv
