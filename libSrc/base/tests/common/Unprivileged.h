#pragma once

#include <unistd.h>

namespace orvtest {

// The user ("nobody") a case becomes.
constexpr uid_t unprivilegedUser = 65534;

// Tests of permission failures mean nothing under root, which reads and writes everything; CI runs
// as root. Each test case runs in a process of its own, so a case may give up root for good.
// Call it before making the case's temporary folder, so the folder belongs to the new user.
inline bool dropRootRights()
{
    if (geteuid() != 0)
        return true;
    return setgid(unprivilegedUser) == 0 && setuid(unprivilegedUser) == 0
        && geteuid() == unprivilegedUser;
}

} // namespace orvtest
