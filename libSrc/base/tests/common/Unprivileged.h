#pragma once

#include <unistd.h>

namespace orvtest {

// Tests of permission failures mean nothing under root, which reads and writes everything; CI runs
// as root. Each test case runs in a process of its own, so a case may give up root for good.
// Call it before making the case's temporary folder, so the folder belongs to the new user.
inline bool dropRootRights()
{
    if (geteuid() != 0)
        return true;
    constexpr uid_t nobody = 65534;
    return setgid(nobody) == 0 && setuid(nobody) == 0 && geteuid() == nobody;
}

} // namespace orvtest
