#include "srcPosix/OsLayer.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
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

namespace {

const qint64 libraryLoaded = QDateTime::currentMSecsSinceEpoch();

qint64 msecsOf(const timespec &t)
{
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The start from the clock ticks since boot that /proc keeps for the process, carried over to
// the wall clock through the time since boot now.
qint64 startFromProc()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return libraryLoaded;
    const QByteArray line = stat.readAll();
    // The command name in brackets may hold blanks; the fields after it are plain numbers.
    const int close = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // starttime is field 22 of the line, the 20th after the name.
    bool ok = false;
    const qint64 ticks = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : 0;
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    timespec boot {}, wall {};
    if (close < 0 || !ok || perSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0
        || ::clock_gettime(CLOCK_REALTIME, &wall) != 0)
        return libraryLoaded;
    const qint64 age = msecsOf(boot) - ticks * 1000 / perSecond;
    return age >= 0 ? msecsOf(wall) - age : libraryLoaded;
}

} // namespace

qint64 processStartMsecs()
{
    static const qint64 start = startFromProc();
    return start;
}

bool processMayExist(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (pid != qint64(pid_t(pid)))
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

bool syncToDisk(int fd)
{
    return ::fdatasync(fd) == 0;
}

namespace {

std::atomic<WriteCall> writeCall {&::write};

} // namespace

void setWriteCall(WriteCall call)
{
    writeCall.store(call ? call : &::write);
}

qint64 writeAll(int fd, const char *data, qint64 count)
{
    const WriteCall call = writeCall.load();
    qint64 written = 0;
    while (written < count) {
        const ssize_t n = call(fd, data + written, size_t(count - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A regular file takes nothing more only when its disk is full.
            if (n == 0)
                errno = ENOSPC;
            break;
        }
        written += n;
    }
    return written;
}

int writeRefusal(const QString &path)
{
    // The effective user's right, as an open for writing would judge it; the system's own
    // reason (EACCES, EROFS, ETXTBSY) rather than a yes or no.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0
        ? 0
        : errno;
}

int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a look first, then the plain rename.
    struct stat st;
    if (::lstat(target.constData(), &st) == 0)
        return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

} // namespace orv::os
