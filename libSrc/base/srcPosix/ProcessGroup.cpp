#include <orv/ProcessGroup.h>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace orv {

bool makeOwnProcessGroup()
{
    // Only async-signal-safe calls: this runs in a freshly forked child.
    return ::setpgid(0, 0) == 0;
}

bool killProcessGroup(long long pid)
{
    if (pid <= 0)
        return false;
    return ::kill(-static_cast<pid_t>(pid), SIGKILL) == 0;
}

unsigned currentUserId()
{
    return static_cast<unsigned>(::geteuid());
}

} // namespace orv
