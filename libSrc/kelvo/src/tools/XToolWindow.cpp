#include <orv/XToolWindow.h>

namespace orv {

XToolWindow::XToolWindow(QWidget *parent, Qt::WindowFlags flags)
    : XMainWindow(parent, flags)
{ }

XToolWindow::~XToolWindow() = default;

QString XToolWindow::orvType()
{
    return QStringLiteral("XToolWindow");
}

bool XToolWindow::isToolWindow()
{
    return true;
}

void XToolWindow::cleanupBeforeFinalClose()
{
    // Neither a final close of the program's windows nor a shutdown of the other tool windows.
    listenerClose.fire();
}

} // namespace orv
