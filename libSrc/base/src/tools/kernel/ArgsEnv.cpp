/*
 * Holds a program's arguments and environment as C arrays, in the form that exec calls expect.
 * argv and env are null or heap lists ended by a null pointer, and the object owns the lists and
 * their strings. They are filled from main, from a CommandLine or from an XRecord, and
 * restartProgram passes them on to replace the running process. Whatever replaces a list frees the
 * old one first, and argc must match the entries of argv.
 */
#include <orv/ArgsEnv.h>

#include <orv/CommandLine.h>
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>
#include <orv/XRecord.h>

#include "srcPosix/OsLayer.h"

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orv {

namespace {

// Entries built from texts are cut to this many bytes.
constexpr int MAX_ENTRY = 32767;

char *copyString(const char *text)
{
    const size_t n = std::strlen(text);
    char *out = new char[n + 1];
    std::memcpy(out, text, n + 1);
    return out;
}

// Cuts by bytes, not characters. copyString then measures with strlen, so a zero byte inside the
// data ends the entry early.
char *copyBytes(QByteArray bytes)
{
    if (bytes.size() > MAX_ENTRY)
        bytes.truncate(MAX_ENTRY);
    return copyString(bytes.constData());
}

// Arguments travel in UTF-8, the encoding in which the command line reads them back.
QByteArray encoded(const QString &text)
{
    return text.toUtf8();
}

// A null list counts as empty, which lets callers pass an absent environment straight through.
size_t countEntries(char **list)
{
    size_t n = 0;
    while (list && list[n])
        ++n;
    return n;
}

// The first n entries must not be null. With n == 0 the source is not touched and the result holds
// just the terminator.
char **copyList(char **list, size_t n)
{
    char **out = new char *[n + 1];
    for (size_t i = 0; i < n; ++i)
        out[i] = copyString(list[i]);
    out[n] = nullptr;
    return out;
}

char **listFrom(const std::vector<QByteArray> &entries)
{
    char **out = new char *[entries.size() + 1];
    for (size_t i = 0; i < entries.size(); ++i)
        out[i] = copyBytes(entries[i]);
    out[entries.size()] = nullptr;
    return out;
}

// Stops at the first null entry, so it relies on the terminator that copyList and listFrom write.
// Strings and list both come from new[], hence delete[] for both.
void freeList(char **list)
{
    if (!list)
        return;
    for (size_t i = 0; list[i]; ++i)
        delete[] list[i];
    delete[] list;
}

} // namespace

ArgsEnv::ArgsEnv() = default;

// A null list stays null instead of becoming an empty one, because the show methods tell the two
// apart.
ArgsEnv::ArgsEnv(const ArgsEnv &other)
    : argc(other.argc)
    , argv(other.argv ? copyList(other.argv, static_cast<size_t>(other.argc)) : nullptr)
    , env(other.env ? copyList(other.env, countEntries(other.env)) : nullptr)
{ }

ArgsEnv::ArgsEnv(ArgsEnv &&other) noexcept
    : argc(other.argc)
    , argv(other.argv)
    , env(other.env)
{
    // The source must let go of the lists, or both destructors would free them.
    other.argc = 0;
    other.argv = nullptr;
    other.env = nullptr;
}

ArgsEnv &ArgsEnv::operator=(const ArgsEnv &other)
{
    if (this != &other) {
        // The copy is complete before the old lists are freed, so a failed allocation leaves this
        // object unchanged.
        ArgsEnv copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ArgsEnv &ArgsEnv::operator=(ArgsEnv &&other) noexcept
{
    if (this != &other) {
        clear();
        argc = other.argc;
        argv = other.argv;
        env = other.env;
        other.argc = 0;
        other.argv = nullptr;
        other.env = nullptr;
    }
    return *this;
}

ArgsEnv::~ArgsEnv()
{
    clear();
}

void ArgsEnv::clear()
{
    freeList(argv);
    freeList(env);
    argc = 0;
    argv = nullptr;
    env = nullptr;
}

// The old lists are freed before the new ones are copied, so args and envp must not be this
// object's own. A negative count is taken as 0.
void ArgsEnv::fromMain(int count, char **args, char **envp)
{
    for (int i = 0; i < count; ++i) {
        if (!args || !args[i])
            nullPointerHandling(__FILE__, __LINE__, QStringLiteral("p == NULL"));
    }
    clear();
    argc = count < 0 ? 0 : count;
    argv = copyList(args, static_cast<size_t>(argc));
    env = copyList(envp, countEntries(envp));
}

// Lays the arguments out as CommandLine::fromMain reads them: program, command, then keys with
// their values. Program "app", command "run" and port = 80 give app, run, --port, 80 and argc 4.
// Without withEnvironment the present env is kept.
void ArgsEnv::fromCommandLine(const CommandLine &cmd, bool withEnvironment)
{
    const std::vector<CommandLineItem> items = cmd.getItems();
    std::vector<QByteArray> entries;
    entries.push_back(encoded(cmd.getProgram()));
    // Pushed even when empty, since the command is read back by its position, argv[1].
    entries.push_back(encoded(cmd.getCommand()));
    for (const CommandLineItem &item : items) {
        entries.push_back(encoded(QStringLiteral("--") + item.key));
        // A key without a value takes one entry; reading it back yields an empty value again.
        if (!item.value.isEmpty())
            entries.push_back(encoded(item.value));
    }
    const int count = static_cast<int>(entries.size());
    Logger::logFormatted<TEST>("--------------------cc:$", count + 1);

    freeList(argv);
    argc = count;
    argv = listFrom(entries);
    Logger::logFormatted<TEST>("======================= argc:$", argc);

    if (withEnvironment) {
        std::vector<QByteArray> vars;
        for (const QString &name : QProcessEnvironment::systemEnvironment().keys())
            vars.push_back(encoded(name + '=' + getEnv(name)));
        freeList(env);
        env = listFrom(vars);
    }
}

// Replaces only the environment; argc and argv stay as they are.
void ArgsEnv::fromRecord(const XRecord &record)
{
    std::vector<QByteArray> vars;
    for (const QString &name : record.keys())
        vars.push_back(encoded(name + '=' + record.getString(name, QString())));
    freeList(env);
    env = listFrom(vars);
}

// On success the running process is replaced and nothing after the exec call runs, so the output
// below reports a failure. The method then returns to its caller.
void ArgsEnv::restartProgram()
{
    // The program's own file, never argv[0] as typed: a bare or relative name could start
    // another program.
    const QByteArray path = QFile::encodeName(get_exe_path(true));
    char *emptyEnv[] = {nullptr};
    char *emptyArgs[] = {const_cast<char *>(path.constData()), nullptr};
    const int result =
        os::execProgram(path.constData(), argv ? argv : emptyArgs, env ? env : emptyEnv);
    // Saved at once, because the printf calls below may change errno.
    const int err = errno;
    std::printf("ArgsEnv::restartProgram, result of execv:%d\n", result);
    std::printf("ArgsEnv::restartProgram, errno:%d\n", err);
    std::printf(">>>%s<<<\n", path.constData());
    if (argv && argc > 1)
        std::printf(">>>%s<<<\n", argv[1]);
    std::printf(argv && argc > 2 ? "what ?\n" : "ok\n");
    std::fflush(stdout);
    std::fprintf(stderr, "mist: %s\n", os::errnoText(err).toLocal8Bit().constData());
}

void ArgsEnv::startProgram()
{
    Logger::logFormatted<DEBUG>("ArgsEnv::startProgram");
}

// Lists are reported separately, so an object filled only by fromRecord shows its variables and no
// argc line.
void ArgsEnv::show(unsigned indent) const
{
    Logger::logFormatted<DEBUG>(indent, "ArgsEnv::showInfo");
    if (argv) {
        Logger::logFormatted<DEBUG>(indent + 4, "argc:$", argc);
        for (int i = 0; i < argc; ++i)
            Logger::logFormatted<DEBUG>(indent + 8, "argv[$] '$'", i, argv[i]);
    }
    if (env) {
        const size_t n = countEntries(env);
        Logger::logFormatted<DEBUG>(indent + 4, "env variables:$",
                                    static_cast<unsigned long long>(n));
        for (size_t i = 0; i < n; ++i)
            Logger::logFormatted<DEBUG>(indent + 8, "env[$] '$'",
                                        static_cast<unsigned long long>(i), env[i]);
    }
    if (!argv && !env)
        Logger::logFormatted<DEBUG>(indent + 4, "ArgsEnv is *EMPTY*");
}

void ArgsEnv::showArgsOnly(unsigned indent) const
{
    if (!argv) {
        Logger::logFormatted<DEBUG>(indent, "ArgsEnv - no args");
        return;
    }
    Logger::logFormatted<DEBUG>(indent, "argc:$", argc);
    for (int i = 0; i < argc; ++i)
        Logger::logFormatted<DEBUG>(indent + 4, "argv[$] '$'", i, argv[i]);
}

// Writes with printf instead of the Logger; the flush at the end pushes the text out of the stdio
// buffer.
void ArgsEnv::showCout() const
{
    if (argv) {
        std::printf("argc:%d\n", argc);
        for (int i = 0; i < argc; ++i)
            std::printf("    argv[%d] '%s'\n", i, argv[i]);
    }
    if (env) {
        const int n = static_cast<int>(countEntries(env));
        std::printf("env variables:%d\n", n);
        for (int i = 0; i < n; ++i)
            std::printf("    env[%d] '%s'\n", i, env[i]);
    }
    if (!argv && !env)
        std::printf("ArgsEnv is *EMPTY*\n");
    std::fflush(stdout);
}

} // namespace orv
