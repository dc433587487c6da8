#pragma once

#include <orv/base_export.h>

namespace orv {

class CommandLine;
struct XRecord;

// The process's arguments and environment as owned, null-terminated C-string arrays. It can
// replace the running process with a new start of the program.
struct ORV_BASE_EXPORT ArgsEnv
{
    int argc = 0;
    char **argv = nullptr;
    char **env = nullptr;

    ArgsEnv();
    ArgsEnv(const ArgsEnv &other);
    ArgsEnv(ArgsEnv &&other) noexcept;
    ArgsEnv &operator=(const ArgsEnv &other);
    ArgsEnv &operator=(ArgsEnv &&other) noexcept;
    virtual ~ArgsEnv();

    void fromMain(int argc, char **argv, char **envp);
    void fromCommandLine(const CommandLine &cmd, bool withEnvironment);
    // Replaces the environment with the record's attributes; the arguments stay.
    void fromRecord(const XRecord &record);

    // Starts the program anew in place of this process; returns only when that failed.
    void restartProgram();
    void startProgram();

    void show(unsigned indent) const;
    void showArgsOnly(unsigned indent) const;
    void showCout() const;

private:
    void clear();
};

} // namespace orv
