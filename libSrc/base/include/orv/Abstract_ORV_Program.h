#pragma once

#include <orv/base_export.h>

namespace orv {

// The base of a program's entry object: library initialisation, the help switch and its text.
class ORV_BASE_EXPORT Abstract_ORV_Program
{
public:
    virtual ~Abstract_ORV_Program();
    // Initialises the base library once per process.
    virtual bool init(int argc, char **argv, char **envp);
    // Runs the program and gives its exit code.
    virtual int mainMethod(int argc, char **argv, char **envp) = 0;
    // Writes the help text to standard output; nothing for a null text.
    virtual void showProgramHelp(int argc, char **argv, char **envp, const char *helpText);

    // Whether any argument, the program name included, reads "--HELP" in any letter case.
    static bool checkHelp(int argc, char **argv);

protected:
    Abstract_ORV_Program();
};

} // namespace orv
