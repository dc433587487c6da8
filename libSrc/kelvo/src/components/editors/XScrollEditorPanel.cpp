/*
 * Wraps a panel of editors in a scroll area and refits the panel's size limits when its
 * listenerChanged fires.
 */
#include <orv/XScrollEditorPanel.h>

#include <orv/XPanelTypeEditors.h>

namespace orv {

XScrollEditorPanel::XScrollEditorPanel(QWidget *parent)
    : QScrollArea(parent)
    , panel(new XPanelTypeEditors(true))
{
    setWidget(panel);
    panel->listenerChanged += [this] {
        panel->adaptMinimumMaximumSize();
    };
}

XScrollEditorPanel::~XScrollEditorPanel() = default;

void XScrollEditorPanel::adaptWidth(int width)
{
    // Equal minimum and maximum pin the panel to exactly this width.
    panel->setMinimumWidth(width);
    panel->setMaximumWidth(width);
}

void XScrollEditorPanel::ensureLastWidgetIsVisible()
{
    if (panel->countChildren() == 0)
        return;
    ensureVisible(0, panel->sizeOfVerticalContents().height() - 1, 50, 50);
}

} // namespace orv
