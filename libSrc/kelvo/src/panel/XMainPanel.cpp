/*
 * Serves as the root panel that other panels find by walking up their parents. It can repaint the
 * whole tree below it, going down through panels and splitters, and it can find the panel under a
 * screen point. In debug mode a Ctrl+Alt press uses that search to flash the panel that was hit.
 */
#include <orv/XMainPanel.h>

#include <orv/Logger.h>
#include <orv/XMouseEvent.h>
#include <orv/XSplitter.h>
#include <orv/XTools.h>

#include <climits>

namespace orv {

namespace {

void updateTree(QWidget *widget);

void updateChildren(const XPanel &panel)
{
    for (int i = 0; i < panel.countChildren(); ++i) {
        if (QWidget *child = panel.widgetAt(i))
            updateTree(child);
    }
}

// Calls updateChildren for a panel, which calls back here for each child, so the recursion ends at
// widgets that are neither panel nor splitter.
void updateTree(QWidget *widget)
{
    widget->update();
    if (auto *panel = qobject_cast<XPanel *>(widget)) {
        updateChildren(*panel);
    } else if (auto *splitter = qobject_cast<XSplitter *>(widget)) {
        for (int i = 0; i < splitter->count(); ++i)
            updateTree(splitter->widget(i));
    }
}

} // namespace

XMainPanel::XMainPanel(QLayout *layout)
    : XPanel(layout)
{
    setObjectName(QStringLiteral("XMainPanel"));
    if (XTools::isDebug())
        setupDebugMethods();
}

XMainPanel::XMainPanel(bool vertical)
    : XPanel(vertical)
{
    setObjectName(QStringLiteral("XMainPanel"));
    if (XTools::isDebug())
        setupDebugMethods();
}

// Falls back to this panel if no other contains the point.
XPanel *XMainPanel::getPanelByZOrder(QPoint globalPos)
{
    XPanel *found = this;
    walkPanelHierarchy(
        0,
        [&found, globalPos](XPanel *panel, unsigned) {
            if (panel->containsPointGlobal(globalPos))
                found = panel;
            // The walk must go on after a hit: parents come before their children, so the last hit
            // is the innermost panel, and a later sibling wins where two overlap.
            return false;
        },
        UINT_MAX);
    return found;
}

void XMainPanel::setupDebugMethods()
{
    listenerMousePress += [this](const XMouseEvent &event) {
        if (!event.isControl() || !event.isAlt())
            return;
        XPanel *panel = getPanelByZOrder(event.posGlobal());
        if (panel != this)
            panel->flickerBackround(colFlickerDebug, 1000);
    };
}

XMainPanel::~XMainPanel() = default;

void XMainPanel::refreshGUI()
{
    Logger::logFormatted<TEST>("XContenPanel::refreshGUI");
    updateChildren(*this);
}

QString XMainPanel::toString() const
{
    return QStringLiteral("XMainPanel");
}

} // namespace orv
