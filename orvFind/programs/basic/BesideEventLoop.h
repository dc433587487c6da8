#pragma once

#include <functional>

namespace testOrvFinder {

// Runs work on the thread pool while the calling (GUI) thread keeps serving events, and returns
// when it is done.
void run_beside_event_loop(const std::function<void()> &work);

} // namespace testOrvFinder
