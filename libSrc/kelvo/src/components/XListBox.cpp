#include <orv/XListBox.h>

namespace orv {

XListBox::XListBox()
    : XEventPropagation<XListBox>(this)
{ }

XListBox::~XListBox() = default;

bool XListBox::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QListWidget::event(event);
}

} // namespace orv
