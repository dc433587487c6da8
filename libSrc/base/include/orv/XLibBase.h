#pragma once

#include <orv/base_export.h>

namespace orv {

// Start-up of the base library itself.
class ORV_BASE_EXPORT XLibBase
{
public:
    // Registers the base library's error codes once; later calls do nothing. The arguments are
    // not used.
    static void iniLibrary(int argc, char **argv, char **envp);

    static bool flagInitialized;
};

} // namespace orv
