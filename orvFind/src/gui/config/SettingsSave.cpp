#include "gui/config/SettingsSave.h"

#include "gui/config/ConfigOrvFinder.h"

#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/XFileNotices.h>
#include <orv/XNode.h>

#include <QCoreApplication>

namespace orvFinder {

bool save_settings_now(QWidget *parent)
{
    // Without the GUI kernel there is no running configuration (a window shown on its own).
    auto *kernel = dynamic_cast<orv::KernelGUI *>(QCoreApplication::instance());
    if (!kernel || !kernel->getNodeRoot())
        return false;
    orv::XNode *app = kernel->getCreateNodeApplication();
    winFinderConfig.toNode(app->getCreateNode(QStringLiteral("Config"), QString(), nullptr));
    if (orv::KelvoTesting::saveRunningConfig())
        return true;
    orv::XFileNotices::tellSaveFailures(parent);
    return false;
}

} // namespace orvFinder
