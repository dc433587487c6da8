#pragma once

// Private helpers of the operating-system layer for the rest of the library. Code outside
// srcPosix/ calls the operating system only through these.

#include <QString>

#include <ctime>

namespace orv::os {

// Kernel id of the calling thread.
unsigned currentThreadId();
int processId();

// Thread-safe calendar conversions; false when the time cannot be represented.
bool localTime(std::time_t t, std::tm &out);
bool utcTime(std::time_t t, std::tm &out);

// The C runtime's text for an error number.
QString errnoText(int err);

// The running program's file, resolved from the process itself (empty when unknown).
QString exePath();

// Replaces the process image; returns only on failure, with -1 and errno set.
int execProgram(const char *path, char *const argv[], char *const envp[]);

} // namespace orv::os
