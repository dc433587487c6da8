/*
 * Keeps a private copy of a command line in the classic argc and argv form, ending in a null
 * pointer. The strings and the array belong to the object and are freed in release, whereas envp
 * is a borrowed pointer that must stay valid elsewhere. Copies duplicate the strings; moves hand
 * over the array and leave the source empty.
 */
#include <orv/TraditionalArgs.h>

#include <orv/AbstractProperties.h>
#include <orv/Logger.h>
#include <orv/XStringStream.h>

#include <cstring>
#include <utility>

namespace orv {

namespace {

// Null gives an empty string, so the result can always be read. It comes from new[] and must be
// freed with delete[], as release does.
char *copyString(const char *text)
{
    const size_t n = text ? std::strlen(text) : 0;
    char *copy = new char[n + 1];
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

} // namespace

TraditionalArgs::TraditionalArgs() = default;

// One slot more than there are arguments holds the closing null: three arguments need four
// pointers.
TraditionalArgs::TraditionalArgs(const QStringList &arguments, char **environment)
    : argc(int(arguments.size()))
    , argv(new char *[size_t(arguments.size()) + 1])
    , envp(environment)
{
    for (int i = 0; i < argc; ++i)
        argv[i] = copyString(arguments[i].toUtf8().constData());
    argv[argc] = nullptr;
}

TraditionalArgs::TraditionalArgs(const TraditionalArgs &other)
{
    copyFrom(other);
}

// The source is left with argc 0 and a null argv, so its destructor frees nothing.
TraditionalArgs::TraditionalArgs(TraditionalArgs &&other) noexcept
    : argc(std::exchange(other.argc, 0))
    , argv(std::exchange(other.argv, nullptr))
    , envp(other.envp)
    , valid(other.valid)
{ }

TraditionalArgs &TraditionalArgs::operator=(const TraditionalArgs &other)
{
    // Without this test a self-assignment would free the strings before copying them.
    if (this != &other) {
        release();
        copyFrom(other);
    }
    return *this;
}

TraditionalArgs &TraditionalArgs::operator=(TraditionalArgs &&other) noexcept
{
    if (this != &other) {
        release();
        argc = std::exchange(other.argc, 0);
        argv = std::exchange(other.argv, nullptr);
        envp = other.envp;
        valid = other.valid;
    }
    return *this;
}

TraditionalArgs::~TraditionalArgs()
{
    release();
}

void TraditionalArgs::copyFrom(const TraditionalArgs &other)
{
    envp = other.envp;
    valid = other.valid;
    // The count follows the array: without an array it becomes 0, so loops up to argc never touch
    // a null argv. The object's own array must already be released, as this overwrites the
    // pointer.
    argc = other.argv ? other.argc : 0;
    argv = nullptr;
    if (!other.argv)
        return;
    argv = new char *[size_t(argc) + 1];
    for (int i = 0; i < argc; ++i)
        argv[i] = copyString(other.argv[i]);
    argv[argc] = nullptr;
}

void TraditionalArgs::release()
{
    if (argv) {
        for (int i = 0; i < argc; ++i)
            delete[] argv[i];
        delete[] argv;
    }
    // Resetting both makes a repeated release harmless and leaves a valid empty object.
    argv = nullptr;
    argc = 0;
}

void TraditionalArgs::show() const
{
    Logger::printToCout(xprintF("TraditionalArgs, valid:$, argc:$", valid, argc));
    for (int i = 0; argv && i < argc; ++i)
        Logger::printToCout(xprintF("    [$]: '$'", i, QString::fromLocal8Bit(argv[i])));
}

} // namespace orv
