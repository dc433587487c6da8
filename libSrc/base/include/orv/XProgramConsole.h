#pragma once

#include <orv/Abstract_ORV_Program.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// The standard start of a console program of the framework: library start-up, the help switch
// (exit code 20), then the registered program named by the command.
class ORV_BASE_EXPORT XProgramConsole : public Abstract_ORV_Program
{
public:
    ~XProgramConsole() override;
    XProgramConsole(const XProgramConsole &) = delete;
    XProgramConsole &operator=(const XProgramConsole &) = delete;

    // The process's instance; the first call stores the company name in the kernel.
    static XProgramConsole &getInstance(const QString &companyName);

    using Abstract_ORV_Program::init;
    bool init(int argc, char **argv, char **envp, const QString &mainMethodName);
    int mainMethod(int argc, char **argv, char **envp) override;

    // The whole start; its result is the process exit code. A null help text means the default.
    static int runStandard(int argc, char **argv, char **envp, const QString &companyName,
                           const QString &mainMethodName, const char *helpText);
    static const char *defaultHelpText();

private:
    XProgramConsole();
};

} // namespace orv
