#include <orv/XLineEdit.h>

#include <orv/KernelGUI.h>
#include <orv/XTools.h>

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
    textWidget = this;
}

XLineEdit::~XLineEdit() = default;

QString XLineEdit::text() const
{
    return QLineEdit::text().trimmed();
}

void XLineEdit::flash_error_input(unsigned ms)
{
    const QColor restore = KernelGUI::isOrvStyleDark() ? XTools::colorBaseDark : QColor(Qt::white);
    XTools::flash_widget(this, colFlash, restore, ms);
}

bool XLineEdit::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QLineEdit::event(event);
}

void XLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    x_dragEnterEvent(event);
}

void XLineEdit::dragLeaveEvent(QDragLeaveEvent *event)
{
    x_dragLeaveEvent(event);
}

void XLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    x_dragMoveEvent(event);
}

void XLineEdit::dropEvent(QDropEvent *event)
{
    x_dropEvent(event);
}

} // namespace orv
