// Dialogs of the application run on their own, without a parent window.

#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/previews/DiaExecFile.h"
#include "prog/OpenWith.h"
#include "prog/XAppRunner.h"

#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/TestGuiContext.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QFileInfo>

using namespace orv;
using orvFinder::OpenWith;

namespace {

// The configuration dialog on the settings of the program's node "cfg"; an accepted dialog
// writes the configuration file, "cfg" itself stays as it was.
int diaConfig(KernelGUI &kernel)
{
    const RESOURCE_LOGGER_DEBUG debugContext(QStringLiteral("test_DiaConfig::test_dia_config"));
    Logger::logFormatted<DEBUG>("*** $", qt::toString(XTools::get_home_dir()));
    XNode *node = kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("cfg"),
                                                                     QString(), nullptr);
    WinFinderConfig config;
    config.fromNode(node);
    const WinFinderConfig chosen = orvFinder::DiaOrvFinderConfig::exec_stand_alone(nullptr, config);
    if (chosen.countThreads == 0)
        Logger::logFormatted<DEBUG>("dialog cancelled");
    else
        KelvoTesting::saveConfig();
    return 0;
}

// The exec-file dialog for "--file", then a start of the program it describes.
int diaExecProgram(KernelGUI &kernel)
{
    kernel.addMustHaveKeys(QStringLiteral("file"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--file /tmp/myLang.xml"), QString());
    const QFileInfo file = kernel.getFile(QStringLiteral("file"), QFileInfo());
    Logger::logFormatted<DEBUG>("fi:$", qt::toString(file));
    const std::pair<bool, OpenWith> outcome = orvFinder::DiaExecFile::exec_file(file);
    if (outcome.first) {
        const OpenWith &record = outcome.second;
        Logger::logFormatted<DEBUG>("test_DiaExecProgram::exec_program, fi:'$'", record.toString());
        record.print(4);
        XAppRunner::start_open_with(nullptr, OpenWith(record), QFileInfo());
    }
    return 0;
}

ModuleTests dialogPrograms {
    TestGuiContextAdder(diaConfig, QStringLiteral("dia.config"), QString()),
    TestGuiContextAdder(diaExecProgram, QStringLiteral("dia.execProgram"), QString()),
};

} // namespace
