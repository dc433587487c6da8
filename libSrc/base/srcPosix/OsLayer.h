#pragma once

// Private helpers of the operating-system layer for the rest of the library. Code outside
// srcPosix/ calls the operating system only through these.

#include <orv/base_export.h>

#include <QString>
#include <QtGlobal>

#include <ctime>
#include <sys/types.h>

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

// Writes count bytes to fd, going on after partial writes; what was written, with errno set to
// the system's reason when that is less than count.
qint64 writeAll(int fd, const char *data, qint64 count);
// The write call writeAll makes, for tests that need a disk that fills up or a device that
// fails; nullptr puts the system's own back.
using WriteCall = ssize_t (*)(int fd, const void *data, size_t count);
ORV_BASE_EXPORT void setWriteCall(WriteCall call);

// Why the calling process may not write the file at path (EACCES, EROFS ...), or 0.
int writeRefusal(const QString &path);
// Gives the file at from the name to, never replacing a file there (EEXIST then); 0 or the
// system's reason.
int renameNoReplace(const QString &from, const QString &to);

} // namespace orv::os
