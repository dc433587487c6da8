#pragma once

#include <orv/base_export.h>

namespace orv {

// The operating system's id of the calling thread, as log lines and time slots record it.
ORV_BASE_EXPORT unsigned int getCurrentThreadID();

} // namespace orv
