#pragma once

#include <orv/base_export.h>

#include <functional>

namespace orv::qt {

// Whether the calling thread is the GUI thread. Before the application object exists (and after
// it is gone) every thread counts as the GUI thread.
ORV_BASE_EXPORT bool is_Gui_Thread();

// Runs fn in the GUI thread. From another thread it is queued to the application object and runs
// later from the GUI thread's event loop (the delay is not applied); in the GUI thread it runs at
// once with delay 0, else from a single-shot timer after the delay.
ORV_BASE_EXPORT void run_in_Gui_Thread(std::function<void()> fn, unsigned int ms);

} // namespace orv::qt
