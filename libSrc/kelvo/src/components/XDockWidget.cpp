/*
 * Relays a dock widget's floating, visibility and area changes to listener lists, and has helpers
 * that fill it with a panel or read and set its geometry.
 */
#include <orv/XDockWidget.h>

#include <orv/XPanel.h>

namespace orv {

XDockWidget::XDockWidget(const QString &title, QWidget *parent)
    : QDockWidget(title, parent, Qt::WindowFlags())
{
    connect(this, &QDockWidget::topLevelChanged, this,
            [this](bool floating) { listenerTopLevelChanged.fire(floating); });
    connect(this, &QDockWidget::visibilityChanged, this,
            [this](bool visible) { listenerVisibilityChanged.fire(visible); });
    connect(this, &QDockWidget::dockLocationChanged, this,
            [this](Qt::DockWidgetArea area) { listenerDockLocationChanged.fire(area); });
}

XDockWidget::~XDockWidget() = default;

// setWidget makes the panel a child of the dock, so the caller may fill the returned panel but
// must not delete it.
XPanel *XDockWidget::createPanelHorizontal()
{
    auto *panel = new XPanel(false);
    setWidget(panel);
    return panel;
}

XPanel *XDockWidget::createPanelVertical()
{
    auto *panel = new XPanel(true);
    setWidget(panel);
    return panel;
}

XPanel *XDockWidget::createPanelTitleBar()
{
    return nullptr;
}

// x() and y() include a window frame while width() and height() do not. setBounds follows the same
// convention.
QRect XDockWidget::getBounds() const
{
    return QRect(x(), y(), width(), height());
}

void XDockWidget::setBounds(const QRect &r)
{
    move(r.topLeft());
    resize(r.size());
}

void XDockWidget::setBounds(int x, int y, int w, int h)
{
    setBounds(QRect(x, y, w, h));
}

} // namespace orv
