#pragma once

#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <QPoint>
#include <QString>

namespace orv {

// The content panel of a window, named "XMainPanel".
class ORV_KELVO_EXPORT XMainPanel : public XPanel
{
    Q_OBJECT

public:
    explicit XMainPanel(QLayout *layout);
    explicit XMainPanel(bool vertical);
    ~XMainPanel() override;

    // The innermost panel of the tree that holds the screen point; this panel when none does.
    XPanel *getPanelByZOrder(QPoint globalPos);

    // A repaint request for every widget below, through nested panels and splitters.
    void refreshGUI();

    QString toString() const override;

private:
    // Control+Alt+press flashes the panel under the mouse.
    void setupDebugMethods();
};

} // namespace orv
