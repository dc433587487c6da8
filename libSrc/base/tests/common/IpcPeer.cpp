// A second process for the tests of cross-process behaviour. It acts on its command line,
// reports on standard output (one line per step) and, where it holds something, keeps it until
// a line arrives on standard input.
//
//   guard-hold KEY    claims the key; prints "claimed" or "refused"; waits; releases
//   guard-crash KEY   claims the key, prints "claimed" and ends without releasing it

#include <orv/XRunGuard.h>

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void waitForParent()
{
    char line[256];
    if (!std::fgets(line, sizeof line, stdin))
        return;
}

int guard(const QString &key, bool crash)
{
    orv::XRunGuard guard(key);
    const bool claimed = guard.run_instance_of_program();
    say(claimed ? "claimed" : "refused");
    if (crash)
        std::_Exit(3); // no destructor runs: the claim stays behind as after a crash
    waitForParent();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COMMAND KEY ...\n", argv[0]);
        return 2;
    }
    const std::string command = argv[1];
    const QString key = QString::fromUtf8(argv[2]);
    if (command == "guard-hold")
        return guard(key, false);
    if (command == "guard-crash")
        return guard(key, true);
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
