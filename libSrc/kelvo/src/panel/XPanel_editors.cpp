// The factories of panels of editors: apart, since they need the editors.
#include <orv/XPanel.h>

#include <orv/XPanelTypeEditors.h>

namespace orv {

XPanelTypeEditors *XPanel::createPanelTypeEditors(bool vertical, bool growable,
                                                  const QMargins &margins)
{
    auto *panel = new XPanelTypeEditors(vertical);
    if (margins != QMARGINS_INVALID)
        panel->setMargins(margins);
    return add(panel, growable);
}

XPanelTypeEditors *XPanel::createPanelTypeEditorsHorz(const QMargins &margins)
{
    return createPanelTypeEditors(false, false, margins);
}

XPanelTypeEditors *XPanel::createPanelTypeEditorsVert(const QMargins &margins)
{
    return createPanelTypeEditors(true, false, margins);
}

} // namespace orv
