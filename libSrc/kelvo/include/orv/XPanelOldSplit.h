#pragma once

#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

// A panel that shows two components with a draggable bar between them. Its split layout comes
// with the layouts; until then it holds no layout.
class ORV_KELVO_EXPORT XPanelOldSplit : public XPanel
{
    Q_OBJECT

public:
    explicit XPanelOldSplit(bool flagVert = true);
    ~XPanelOldSplit() override;

    QString toString() const override;
};

} // namespace orv
