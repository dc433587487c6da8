// Dialogs of the application run on their own, without a parent window, and the applications
// editor on nodes of its own.

#include "gui/apps/WinTreeEditorApps.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/history/DiaHistory.h"
#include "gui/previews/DiaExecFile.h"
#include "gui/start/DiaFirstMessage.h"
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

// The editor on the program's node "WinTreePrograms", the global settings kept in "ConfigTest"
// between runs.
int appsTreeEdit(KernelGUI &kernel)
{
    XTools::hideOrvShowState();
    Logger::setLogLevelSimple(SIMPLE_LOG_LEVEL(5));
    XNode *nodeTest = kernel.getCreateNodeTest(QString());
    XNode *nodePrograms =
        nodeTest->getCreateNode(QStringLiteral("WinTreePrograms"), QString(), nullptr);
    XNode *nodeConfig = nodeTest->getCreateNode(QStringLiteral("ConfigTest"), QString(), nullptr);
    winFinderConfig.fromNode(nodeConfig);
    auto *window = new orvFinder::WinTreeEditorApps;
    window->setup(nodePrograms);
    window->setBounds(50, 50, 800, 500);
    window->setVisible(true);
    kernel.listenerAboutToQuit.set([nodeConfig] { winFinderConfig.toNode(nodeConfig); });
    return kernel.execute();
}

// The first-start hint in German; the outcome is logged.
int diaShowFirstMessage(KernelGUI &)
{
    XTools::set_lang(QStringLiteral("de"));
    const std::pair<QString, int> outcome = orvFinder::DiaFirstMessage::run(nullptr);
    QString text;
    switch (outcome.second) {
    case orvFinder::DiaFirstMessage::OK:
        text = QStringLiteral("OK, return:") + outcome.first;
        break;
    case orvFinder::DiaFirstMessage::OK_SAVE:
        text = QStringLiteral("OK_SAVE, return:") + outcome.first;
        break;
    default:
        text = QStringLiteral("CANCEL");
    }
    Logger::logFormatted<DEBUG>("sLang:$", text);
    return 0;
}

// Eight made-up sample entries, two with umlauts.
const std::vector<QString> &historySamples()
{
    static const std::vector<QString> samples {
        QStringLiteral("Alma"),  QStringLiteral("Bertram"),   QStringLiteral("Jörg"),
        QStringLiteral("Lotte"), QStringLiteral("Krümel"),    QStringLiteral("Schmarrn"),
        QStringLiteral("Gaudi"), QStringLiteral("Klamotten"),
    };
    return samples;
}

// The history editor over the samples; on OK the edited list is logged, one line per entry.
int diaEditHist(KernelGUI &)
{
    XTools::set_lang(QStringLiteral("de"));
    const std::pair<std::vector<QString>, bool> edited =
        orvFinder::DiaHistory::run(nullptr, historySamples());
    if (edited.second) {
        for (const QString &entry : edited.first)
            Logger::logFormatted<DEBUG>("$", entry);
    }
    return 0;
}

ModuleTests dialogPrograms {
    TestGuiContextAdder(appsTreeEdit, QStringLiteral("apps.treeEdit"), QString()),
    TestGuiContextAdder(diaConfig, QStringLiteral("dia.config"), QString()),
    TestGuiContextAdder(diaEditHist, QStringLiteral("dia.editHist"), QString()),
    TestGuiContextAdder(diaExecProgram, QStringLiteral("dia.execProgram"), QString()),
    TestGuiContextAdder(diaShowFirstMessage, QStringLiteral("dia.showFirstMessage"), QString()),
};

} // namespace
