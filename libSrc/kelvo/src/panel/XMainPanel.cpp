#include <orv/XMainPanel.h>

#include <orv/Logger.h>
#include <orv/XSplitter.h>

namespace orv {

namespace {

void updateTree(QWidget *widget);

void updateChildren(const XPanel &panel)
{
    for (int i = 0; i < panel.countChildren(); ++i) {
        if (QWidget *child = panel.widgetAt(i))
            updateTree(child);
    }
}

void updateTree(QWidget *widget)
{
    widget->update();
    if (auto *panel = qobject_cast<XPanel *>(widget)) {
        updateChildren(*panel);
    } else if (auto *splitter = qobject_cast<XSplitter *>(widget)) {
        for (int i = 0; i < splitter->count(); ++i)
            updateTree(splitter->widget(i));
    }
}

} // namespace

XMainPanel::XMainPanel(bool vertical)
    : XPanel(vertical)
{
    setObjectName(QStringLiteral("XMainPanel"));
}

XMainPanel::~XMainPanel() = default;

void XMainPanel::refreshGUI()
{
    Logger::logFormatted<TEST>("XContenPanel::refreshGUI");
    updateChildren(*this);
}

QString XMainPanel::toString() const
{
    return QStringLiteral("XMainPanel");
}

} // namespace orv
