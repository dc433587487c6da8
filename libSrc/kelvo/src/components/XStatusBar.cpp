#include <orv/XStatusBar.h>

namespace orv {

XStatusBar::XStatusBar()
    : XEventPropagation<XStatusBar>(this)
{ }

XStatusBar::~XStatusBar() = default;

void XStatusBar::set_string(const QString &text)
{
    showMessage(text, 0);
}

QString XStatusBar::get_string() const
{
    return currentMessage();
}

bool XStatusBar::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QStatusBar::event(event);
}

} // namespace orv
