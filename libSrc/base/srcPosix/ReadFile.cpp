/*
 * Reads a file through plain system calls, opened by path or by name within an open folder. Both
 * ways of opening close the file held before and hand the new descriptor to take, which keeps it
 * or records why not. While nothing is open fd is -1, and read returns 0.
 */
#include "srcPosix/ReadFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::os {

namespace {

// Without blocking: a pipe that took a file's place would otherwise wait for a writer forever. A
// regular file reads the same either way.
const int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

} // namespace

ReadFile::~ReadFile()
{
    close();
}

bool ReadFile::open(const QString &path)
{
    close();
    int d;
    do {
        d = ::open(QFile::encodeName(path).constData(), kFlags);
    } while (d < 0 && errno == EINTR);
    return take(d);
}

bool ReadFile::openAt(int dirFd, const char *name)
{
    close();
    int d;
    do {
        d = ::openat(dirFd, name, kFlags);
    } while (d < 0 && errno == EINTR);
    return take(d);
}

bool ReadFile::take(int d)
{
    if (d < 0) {
        lastError = errno;
        return false;
    }
    struct stat st;
    const bool statFailed = ::fstat(d, &st) != 0;
    // A read-only open succeeds on a folder, so the mode has to tell. The error is stored before
    // the close, which may change errno.
    if (statFailed || S_ISDIR(st.st_mode)) {
        lastError = statFailed ? errno : EISDIR;
        ::close(d);
        return false;
    }
    lastError = 0;
    fd = d;
    bytes = st.st_size;
    return true;
}

long long ReadFile::read(char *to, long long n)
{
    long long done = 0;
    while (fd >= 0 && done < n) {
        const ssize_t got = ::read(fd, to + done, size_t(n - done));
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes already read are not lost to a later error: 4096 read before a failure gives 4096,
        // not -1.
        if (got < 0)
            return done > 0 ? done : -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void ReadFile::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    bytes = 0;
}

} // namespace orv::os
