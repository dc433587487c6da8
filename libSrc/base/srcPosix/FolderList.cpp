#include "srcPosix/FolderList.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::os {

namespace {

int openRetrying(const char *path, int flags)
{
    int d;
    do {
        d = ::open(path, flags);
    } while (d < 0 && errno == EINTR);
    return d;
}

// The kind of a link's target; false for a dangling link. A loop of links is listed as Special:
// it is there, but nothing can be read through it.
bool linkTarget(int dirFd, const char *name, EntryKind &kind)
{
    struct stat st;
    if (::fstatat(dirFd, name, &st, 0) != 0) {
        kind = EntryKind::Special;
        return errno == ELOOP;
    }
    kind = S_ISDIR(st.st_mode) ? EntryKind::FolderLink
        : S_ISREG(st.st_mode)  ? EntryKind::File
                               : EntryKind::Special;
    return true;
}

// False for an entry that is not listed.
bool kindOf(int dirFd, const char *name, unsigned char type, EntryKind &kind)
{
    switch (type) {
    case DT_REG:
        kind = EntryKind::File;
        return true;
    case DT_DIR:
        kind = EntryKind::Folder;
        return true;
    case DT_LNK:
        return linkTarget(dirFd, name, kind);
    case DT_UNKNOWN:
        break;
    default:
        return false;
    }
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISLNK(st.st_mode))
        return linkTarget(dirFd, name, kind);
    if (S_ISDIR(st.st_mode)) {
        kind = EntryKind::Folder;
        return true;
    }
    kind = EntryKind::File;
    return S_ISREG(st.st_mode);
}

} // namespace

FolderList::~FolderList()
{
    close();
}

FolderList::FolderList(std::pmr::memory_resource *mem)
    : list(mem)
    , names(mem)
{ }

bool FolderList::read(const QString &path, bool hidden)
{
    close();
    list.clear();
    names.clear();
    dirFd = openFolderToRead(path);
    if (dirFd < 0) {
        lastError = errno;
        return false;
    }
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        const ssize_t n = ::getdents64(dirFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            lastError = errno;
            return false;
        }
        if (n == 0)
            break;
        // Room for the first chunk's entries at once: most folders come in one.
        if (list.empty()) {
            list.reserve(size_t(n) / 24);
            names.reserve(size_t(n) / 2);
        }
        for (ssize_t at = 0; at < n;) {
            const auto *d = reinterpret_cast<const struct dirent64 *>(buffer + at);
            at += d->d_reclen;
            const char *name = d->d_name;
            if (name[0] == '.' && (!hidden || name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            FolderEntry e;
            if (!kindOf(dirFd, name, d->d_type, e.kind))
                continue;
            e.name = unsigned(names.size());
            e.length = unsigned(std::strlen(name));
            names.append(name, e.length + 1);
            list.push_back(e);
        }
    }
    lastError = 0;
    return true;
}

void FolderList::close()
{
    closeFolder(dirFd);
    dirFd = -1;
}

long long sizeAt(int dirFd, const char *name)
{
    struct stat st;
    return ::fstatat(dirFd, name, &st, 0) == 0 ? (long long)st.st_size : -1;
}

bool isLinkLoop(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ELOOP;
}

int openFolder(const QString &path)
{
    return openRetrying(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int openFolderToRead(const QString &path)
{
    return openRetrying(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void closeFolder(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

int openFileLimit()
{
    struct rlimit r;
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
        return 1024;
    return int(qMin<rlim_t>(r.rlim_cur, 1 << 20));
}

} // namespace orv::os
