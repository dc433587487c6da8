/*
 * Prepares the process and hands over to the GUI start-up. run_program registers the library, sets
 * the environment and log level, and installs lang_setup as a callback before it calls
 * runStandard. The language part waits for that callback because it needs the kernel's root node.
 */
#include "main/ProgramEntry.h"

#include "main/OrvFindLibrary.h"

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/KernelGUIConfig.h>
#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/XRuntime.h>
#include <orv/XSearchMachines.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QDir>

namespace orvFinder {

std::atomic<bool> shift_pressed {false};
std::atomic<bool> control_pressed {false};

namespace {

// The logger's header lines name the program and its build.
const bool libInfoAdded = orv::XAdditionalLibInfos::addLibInfo(
    orv::xprintF("OrvFinder $ - build at $ / $", version(), build_date(), build_time()), false);

} // namespace

QString build_date()
{
    // The compiler fills this in when it compiles this source, so a build that reuses its object
    // file keeps the old date. The same holds for build_time().
    return QStringLiteral(__DATE__);
}

QString build_time()
{
    return QStringLiteral(__TIME__);
}

// Also called while libInfoAdded is initialised, before main runs, so it must not depend on
// anything run_program sets up.
QString version()
{
    return QStringLiteral("1.00.20");
}

void set_env_variables()
{
    orv::setEnv(QStringLiteral("ORVFINDER_VERSION"), version());
    orv::setEnv(QStringLiteral("BUILD_DATE"), build_date());
    orv::setEnv(QStringLiteral("BUILD_TIME"), build_time());
    const QString exe = orv::get_exe_path(false);
    // cd moves this local object only, not the working directory of the process. It serves as a
    // test whose failure is printed and otherwise ignored.
    QDir dir;
    if (!dir.cd(exe))
        orv::Logger::printToCout(orv::xprintF(
            "main::set_env_variables - tried to cd to dir <<<$>>> did not work!", exe));
    // Informational only. QT_PLUGIN_PATH is left alone: every program started from here would
    // inherit it and load Qt plug-ins from beside this binary.
    orv::setEnv(QStringLiteral("OS"), QStringLiteral("LINUX"));
}

bool lang_setup(orv::KernelGUI &kernel)
{
    orv::XTools::set_lang_path(QStringLiteral(":/ov/lang/lang.xml"));
    orv::XSearchMachines::set_resource_file(QStringLiteral(":/ov/search/search_machines.txt"));
    orv::OrvaneEngine *root = kernel.getNodeRoot();
    if (!root)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nEngine == NULL"));
    orv::XNode::atomicWriteFullEmptyTags = true;
    orv::XTools::lang_ini(true);
    // The language comes from the root node, so this cannot run before the kernel has one.
    orv::XTools::set_lang(root->get_lang());
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_1);
    return true;
}

int run_program(int argc, char **argv, char **envp)
{
    (void)libInfoAdded;
    registerLibrary();
    set_env_variables();
    if (orv::hasEnv(QStringLiteral("ORVALWAYS")))
        orv::KernelGUI::set_generate_config_always();
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_1);
    // The callback and the variable below have to be in place before runStandard, which does not
    // return until the program ends.
    orv::KernelGUIConfig::lang_ini = lang_setup;
    orv::setEnv(QStringLiteral("NOCONSOLE"), QStringLiteral("true"));
    return orv::XRuntime::runStandard(argc, argv, envp, QStringLiteral("orvaneEngine"),
                                      QStringLiteral("app"), nullptr);
}

} // namespace orvFinder
