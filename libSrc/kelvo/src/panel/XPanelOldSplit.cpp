#include <orv/XPanelOldSplit.h>

namespace orv {

XPanelOldSplit::XPanelOldSplit(bool flagVert)
    : XPanel(static_cast<QLayout *>(nullptr))
{
    Q_UNUSED(flagVert)
}

XPanelOldSplit::~XPanelOldSplit() = default;

QString XPanelOldSplit::toString() const
{
    return QStringLiteral("XPanelSplit");
}

} // namespace orv
