#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <vector>

namespace orvtest {

// While it lives, nothing on this machine can open a file, a folder or a web address for the
// program: PATH names an empty folder (no xdg-open, no browser, no x-terminal-emulator) and
// BROWSER, DEFAULT_BROWSER and TERMINAL are unset. The environment comes back at its end.
class NoDesktopOpener
{
public:
    NoDesktopOpener()
    {
        for (const char *name : {"PATH", "BROWSER", "DEFAULT_BROWSER", "TERMINAL"}) {
            saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
        qputenv("PATH", QFile::encodeName(empty.path()));
    }
    ~NoDesktopOpener()
    {
        for (const Saved &s : saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    NoDesktopOpener(const NoDesktopOpener &) = delete;
    NoDesktopOpener &operator=(const NoDesktopOpener &) = delete;

private:
    struct Saved
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    QTemporaryDir empty;
    std::vector<Saved> saved;
};

} // namespace orvtest
