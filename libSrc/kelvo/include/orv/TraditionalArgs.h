#pragma once

#include <orv/kelvo_export.h>

#include <QStringList>

namespace orv {

// The arguments and environment of a C main as one object. The argument strings and their
// vector are owned (allocated with new[]); the environment is not. A copy owns copies of the
// strings.
class ORV_KELVO_EXPORT TraditionalArgs
{
public:
    static constexpr int MAX_LINE_LEN = 4096;

    TraditionalArgs();
    // Owned copies of the arguments (UTF-8), null-terminated like main's vector.
    explicit TraditionalArgs(const QStringList &arguments, char **environment = nullptr);
    TraditionalArgs(const TraditionalArgs &other);
    TraditionalArgs(TraditionalArgs &&other) noexcept;
    TraditionalArgs &operator=(const TraditionalArgs &other);
    TraditionalArgs &operator=(TraditionalArgs &&other) noexcept;
    virtual ~TraditionalArgs();

    bool isValid() const { return valid; }
    void setValid(bool on) { valid = on; }
    // The validity, the count and one line per argument, on standard output.
    void show() const;

    int argc = 0;
    char **argv = nullptr;
    char **envp = nullptr;
    bool valid = true;

private:
    void copyFrom(const TraditionalArgs &other);
    void release();
};

} // namespace orv
