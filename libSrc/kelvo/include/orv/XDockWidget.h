#pragma once

#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QDockWidget>
#include <QRect>
#include <QString>

#include <functional>

namespace orv {

class XPanel;

// A dock window whose floating state, visibility and dock area reach listener lists, filled with
// a panel.
class ORV_KELVO_EXPORT XDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    XDockWidget(const QString &title, QWidget *parent);
    ~XDockWidget() override;

    // A new panel with a box layout as the dock's widget (the one before goes with the dock).
    XPanel *createPanelHorizontal();
    XPanel *createPanelVertical();
    // The dock keeps its title bar: null.
    XPanel *createPanelTitleBar();

    QRect getBounds() const;
    void setBounds(const QRect &r);
    void setBounds(int x, int y, int w, int h);

    XEventListener<std::function<void(bool)>> listenerTopLevelChanged;
    XEventListener<std::function<void(bool)>> listenerVisibilityChanged;
    XEventListener<std::function<void(Qt::DockWidgetArea)>> listenerDockLocationChanged;
};

} // namespace orv
