#include <orv/Abstract_ORV_Program.h>

#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/XLibBase.h>

#include <QCoreApplication>

#include <memory>

namespace orv {

Abstract_ORV_Program::Abstract_ORV_Program() = default;
Abstract_ORV_Program::~Abstract_ORV_Program() = default;

bool Abstract_ORV_Program::init(int argc, char **argv, char **envp)
{
    XLibBase::iniLibrary(argc, argv, envp);
    return true;
}

void Abstract_ORV_Program::showProgramHelp(int argc, char **argv, char **envp, const char *helpText)
{
    if (!helpText)
        return;
    // A process holds one Qt application at most: without one, a console kernel stands in for
    // the time of the help text.
    int count = argc; // outlives the kernel, which keeps a reference to it
    std::unique_ptr<KernelTerminal> kernel;
    if (!QCoreApplication::instance())
        kernel = std::make_unique<KernelTerminal>(count, argv, envp, false);
    Logger::printToCout(helpText);
}

bool Abstract_ORV_Program::checkHelp(int argc, char **argv)
{
    return checkArgsHelp(argc, argv);
}

} // namespace orv
