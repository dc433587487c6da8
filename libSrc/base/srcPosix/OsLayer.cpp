#include "srcPosix/OsLayer.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv::os {

unsigned currentThreadId()
{
    return static_cast<unsigned>(::syscall(SYS_gettid));
}

int processId()
{
    return static_cast<int>(::getpid());
}

bool localTime(std::time_t t, std::tm &out)
{
    return ::localtime_r(&t, &out) != nullptr;
}

bool utcTime(std::time_t t, std::tm &out)
{
    return ::gmtime_r(&t, &out) != nullptr;
}

QString errnoText(int err)
{
    char buffer[256] = {};
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char *text = ::strerror_r(err, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text ? text : buffer);
}

QString exePath()
{
    char buffer[2048];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer))
        return QString();
    return QFile::decodeName(QByteArray(buffer, static_cast<int>(n)));
}

int execProgram(const char *path, char *const argv[], char *const envp[])
{
    return ::execve(path, argv, envp);
}

} // namespace orv::os
