#pragma once

#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

// The content panel of a window, named "XMainPanel".
class ORV_KELVO_EXPORT XMainPanel : public XPanel
{
    Q_OBJECT

public:
    explicit XMainPanel(bool vertical);
    ~XMainPanel() override;

    // A repaint request for every widget below, through nested panels and splitters.
    void refreshGUI();

    QString toString() const override;
};

} // namespace orv
