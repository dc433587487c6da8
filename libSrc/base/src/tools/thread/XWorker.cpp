#include <orv/XWorker.h>

#include "srcPosix/OsLayer.h"

namespace orv {

unsigned int getCurrentThreadID()
{
    return os::currentThreadId();
}

} // namespace orv
