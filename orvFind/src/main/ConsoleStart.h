#pragma once

#include <QByteArray>

#include <vector>

namespace orvFinder {

// The arguments of main plus the default log keys: a day-rotated, size-limited file per command
// in the user's data folder, unless the command line names a log file or folder itself or has no
// command at all.
class ConsoleArguments
{
public:
    ConsoleArguments(int argc, char **argv);
    int argc() const { return static_cast<int>(ptrs.size()) - 1; }
    char **argv() { return ptrs.data(); }

private:
    std::vector<QByteArray> added;
    std::vector<char *> ptrs;
};

// The console program: logger outputs, standard console start-up, the registered program named
// by the command; its result is the exit code.
int runConsole(int argc, char **argv, char **envp);

} // namespace orvFinder
