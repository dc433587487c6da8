#pragma once

// Private helpers of the operating-system layer for the rest of the library. Code outside
// srcPosix/ calls the operating system only through these.

#include <QString>
#include <QtGlobal>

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

// When this process started, in milliseconds since the epoch (the time the library was loaded
// when the system does not tell).
qint64 processStartMsecs();
// False only when the system says that no process has this id.
bool processMayExist(qint64 pid);
// Writes a file's data through to its disk; false, with errno set, when that fails.
bool syncToDisk(int fd);

} // namespace orv::os
