#include <orv/XLabel.h>

namespace orv {

XLabel::XLabel(const QString &text, const QString &toolTip)
    : QLabel(text)
    , XEventPropagation<XLabel>(this)
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    textWidget = this;
}

XLabel::~XLabel() = default;

bool XLabel::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QLabel::event(event);
}

} // namespace orv
