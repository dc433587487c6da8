// The diagnostics of orv::XPanel: panel listing, component dump and global rectangles.
#include <orv/XPanel.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XMainPanel.h>
#include <orv/XTools.h>

#include <climits>

namespace orv {

namespace {

// Shared by the dumps of all panels and raised before printing, so the first dump carries number
// 1.
unsigned dumpCounter = 0;

// The panel itself is printed at indent + 1 and the widgets of the walk at indent + 4 * depth + 4.
// With indent 2, a widget at depth 1 lands at 2 + 4 + 4 = 10.
void dumpTree(XPanel *panel, unsigned indent)
{
    if (!panel)
        nullPointerHandling("XPanel_diagnostics", __LINE__, QStringLiteral("panel == NULL"));
    ++dumpCounter;
    Logger::logFormatted<DEBUG>(indent, "#Dump-no:$", dumpCounter);
    Logger::logFormatted<DEBUG>(indent + 1, ">>>$<<<", XTools::widgetInfo(panel));
    panel->walkWidgetHierarchy(
        0,
        [indent](QWidget *widget, unsigned depth) {
            const QString info =
                widget ? XTools::widgetInfo(widget) : QStringLiteral("widget==nullptr");
            Logger::logFormatted<DEBUG>(indent + 4 * depth + 4, ">>>$<<<", info);
            return false;
        },
        UINT_MAX);
    Logger::logFormatted<DEBUG>(indent, "#~Dump");
}

} // namespace

// Prints a panel before its sub-panels, four columns deeper per level: from indent 0, a grandchild
// appears at 8. Without recursive, the listing stops at the direct sub-panels.
void XPanel::showPanels(unsigned indent, bool recursive)
{
    Logger::logFormatted<DEBUG>(indent, toString());
    for (XPanel *sub : subPanels()) {
        if (recursive)
            sub->showPanels(indent + 4, true);
        else
            Logger::logFormatted<DEBUG>(indent + 4, sub->toString());
    }
}

void XPanel::showContentPanel(unsigned indent, bool recursive)
{
    XMainPanel *content = getContentPanel();
    if (!content) {
        Logger::logFormatted<ERROR>(
            0u, QStringLiteral("XPanel::showContentPanel, panContent == nullptr"));
        return;
    }
    content->showPanels(indent, recursive);
}

void XPanel::dump_component_tree(unsigned indent)
{
    dumpTree(this, indent);
}

QRect XPanel::rectGlobal() const
{
    return QRect(mapToGlobal(rect().topLeft()), rect().size());
}

// QRect counts its edge pixels as inside: a panel 100 pixels wide whose left edge is at global x
// 10 contains x from 10 to 109.
bool XPanel::containsPointGlobal(QPoint globalPos) const
{
    return rectGlobal().contains(globalPos);
}

} // namespace orv
