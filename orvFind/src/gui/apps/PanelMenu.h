#pragma once

#include "prog/GuiNode.h"

#include <orv/XPanel.h>

namespace orv {
class XCheckBox;
class XLineEdit;
} // namespace orv

namespace orvFinder {

// The values of one menu of the application tree: title, tool tip and the enabled flag. The
// fields stay greyed out until a menu is shown.
class PanelMenu : public orv::XPanel
{
    Q_OBJECT

public:
    PanelMenu();
    ~PanelMenu() override;

    void from_Menu(const Menu &menu);
    // The panel shows no icon: the one of the menu last filled in is kept.
    Menu to_Menu() const;

    orv::XPanel *inner = nullptr;
    orv::XLineEdit *editTitle = nullptr;
    orv::XLineEdit *editToolTip = nullptr;
    orv::XCheckBox *checkEnabled = nullptr;

private:
    QString icon;
};

} // namespace orvFinder
