/*
 * Shows one menu's values for editing: from_Menu fills the fields and to_Menu builds a new Menu
 * from them, so edits reach the caller only when it asks.
 */
#include "gui/apps/PanelMenu.h"

#include "gui/apps/PanelRows_p.h"

#include <orv/XCheckBox.h>
#include <orv/XLineEdit.h>
#include <orv/XSpacer.h>
#include <orv/XTools.h>

namespace orvFinder {

PanelMenu::PanelMenu()
    : orv::XPanel(Qt::Vertical)
{
    setMargins(0, 0, 0, 0);
    setSpacing(0);
    inner = apps_p::fieldsBox(this);
    editTitle = apps_p::labelledEdit(inner, orv::xt(QStringLiteral("Title")), 80);
    editToolTip = apps_p::labelledEdit(inner, orv::xt(QStringLiteral("ToolTip")), 80);
    inner->create<orv::XSpacer>();
    checkEnabled = apps_p::enabledRow(this, inner, 92);
    create<orv::XSpacer>();
}

PanelMenu::~PanelMenu() = default;

void PanelMenu::from_Menu(const Menu &menu)
{
    editTitle->setText(menu.title);
    editToolTip->setText(menu.toolTip);
    icon = menu.icon;
    apps_p::showEnabled(inner, checkEnabled, menu.enabled);
}

Menu PanelMenu::to_Menu() const
{
    Menu menu;
    // Outer blanks are dropped, so " File " comes back as "File".
    menu.title = editTitle->text().trimmed();
    menu.toolTip = editToolTip->text().trimmed();
    // Empty as long as from_Menu has not been called.
    menu.icon = icon;
    menu.enabled = checkEnabled->isChecked();
    return menu;
}

} // namespace orvFinder
