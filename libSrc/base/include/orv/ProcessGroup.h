#pragma once

#include <orv/base_export.h>

namespace orv {

// Process groups let a parent end a child together with everything the child started (a shell
// and its commands).

// Makes the calling process the leader of a new process group; meant for a child between fork
// and exec. False when the system refused.
ORV_BASE_EXPORT bool makeOwnProcessGroup();

// Sends SIGKILL to every process of the group led by pid; false when there was no such group
// (or pid is not above 0).
ORV_BASE_EXPORT bool killProcessGroup(long long pid);

// The effective user id of this process, to tell whether a file or folder is the user's own.
ORV_BASE_EXPORT unsigned currentUserId();

} // namespace orv
