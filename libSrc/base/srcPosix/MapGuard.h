#pragma once

// Guard for memory-mapped files. Touching a mapped page that lies past the end of a file that
// another program truncated raises SIGBUS on this platform, which would end the process. While a
// mapping is registered here, such a fault replaces the missing pages by zero-filled memory, so
// the reader sees zeros instead of crashing; releasing the mapping tells whether that happened.

namespace orv::os {

// Registers [start, start + length); returns a handle for releaseMapping, or -1 when the guard
// has no room left (the mapping then stays unguarded).
int guardMapping(const void *start, unsigned long long length);

// Removes the registration before the mapping is unmapped; true when a fault was absorbed.
bool releaseMapping(int handle);

} // namespace orv::os
