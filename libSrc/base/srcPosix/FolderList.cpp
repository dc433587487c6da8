/*
 * Lists a folder straight from the kernel's directory records and takes stamps of files and
 * folders, made of device, inode, type and times. FolderList::read puts all names into one buffer
 * and lets the entries refer to it by offset. It leaves the folder open for lookups relative to
 * it, until close, the next read or the destructor. Links are also kept in a list of their own,
 * which includes those that lead nowhere.
 */
#include "srcPosix/FolderList.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace orv::os {

namespace {

// A signal can interrupt an open, which is then simply repeated. Any other error stays in errno
// for the caller.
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
    // Flag 0 makes the call follow the link, so st describes the target.
    if (::fstatat(dirFd, name, &st, 0) != 0) {
        kind = EntryKind::Special;
        return errno == ELOOP;
    }
    kind = S_ISDIR(st.st_mode) ? EntryKind::FolderLink
        : S_ISREG(st.st_mode)  ? EntryKind::File
                               : EntryKind::Special;
    return true;
}

// False for an entry that is not listed; link: whether it is a link, listed or not.
bool kindOf(int dirFd, const char *name, unsigned char type, EntryKind &kind, bool &link)
{
    link = false;
    // The type in the directory record spares a stat call for plain files and folders; a link
    // still needs one for its target.
    switch (type) {
    case DT_REG:
        kind = EntryKind::File;
        return true;
    case DT_DIR:
        kind = EntryKind::Folder;
        return true;
    case DT_LNK:
        link = true;
        return linkTarget(dirFd, name, kind);
    case DT_UNKNOWN:
        break;
    // Devices, sockets and pipes are not listed themselves, but a link to one is, as Special.
    default:
        return false;
    }
    // Some file systems do not fill in the type. The link itself must be examined here, not its
    // target, or it would pass for a plain file or folder.
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        link = true;
        return linkTarget(dirFd, name, kind);
    }
    if (S_ISDIR(st.st_mode)) {
        kind = EntryKind::Folder;
        return true;
    }
    kind = EntryKind::File;
    return S_ISREG(st.st_mode);
}

Stamp stampFrom(const struct stat &st)
{
    Stamp s;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.type = unsigned(st.st_mode & S_IFMT);
    // Widened before multiplying, so the product is computed in 64 bits. 2 s and 5 ns give
    // 2000000005.
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

} // namespace

FolderList::~FolderList()
{
    close();
}

// The three containers take their memory from mem, which must outlive this object.
FolderList::FolderList(std::pmr::memory_resource *mem)
    : list(mem)
    , linkList(mem)
    , names(mem)
{ }

bool FolderList::read(const QString &path, bool hidden)
{
    // Old results go before the open, so a failed read does not leave the previous folder's
    // entries behind.
    close();
    list.clear();
    linkList.clear();
    names.clear();
    ownStamp = Stamp();
    dirFd = openFolderToRead(path);
    if (dirFd < 0) {
        lastError = errno;
        return false;
    }
    // Before the entries are read: a change while they are, changes this too.
    ownStamp = stampOf(dirFd);
    // The records are read in place as dirent64, whose 64-bit fields need this alignment.
    alignas(8) char buffer[32 * 1024];
    for (;;) {
        const ssize_t n = ::getdents64(dirFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Entries gathered before the error stay in the lists, so only the return value tells
            // a complete listing from a partial one.
            lastError = errno;
            return false;
        }
        if (n == 0)
            break;
        // Room for the first chunk's entries at once: most folders come in one.
        if (list.empty()) {
            // A full chunk of 32768 bytes reserves 1365 entries and 16384 bytes of names.
            list.reserve(size_t(n) / 24);
            names.reserve(size_t(n) / 2);
        }
        for (ssize_t at = 0; at < n;) {
            const auto *d = reinterpret_cast<const struct dirent64 *>(buffer + at);
            // Advanced before any continue, as a skipped entry would otherwise be visited forever.
            at += d->d_reclen;
            const char *name = d->d_name;
            // "." and ".." are dropped even when hidden entries are wanted; ".git" then stays.
            if (name[0] == '.' && (!hidden || name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            FolderEntry e;
            bool link = false;
            const bool listed = kindOf(dirFd, name, d->d_type, e.kind, link);
            // A dangling link passes this check and ends up in linkList only.
            if (!listed && !link)
                continue;
            // An offset stays valid when names grows and moves. The closing zero is stored too:
            // after "ab" at 0, the next name starts at 3.
            e.name = unsigned(names.size());
            e.length = unsigned(std::strlen(name));
            names.append(name, e.length + 1);
            if (link)
                linkList.push_back(e);
            if (listed)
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
    // Gives the size of a link's target, and -1 when it cannot be examined.
    return ::fstatat(dirFd, name, &st, 0) == 0 ? (long long)st.st_size : -1;
}

Stamp stampOf(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? stampFrom(st) : Stamp();
}

Stamp stampAt(int dirFd, const char *name)
{
    struct stat st;
    // Follows links as sizeAt does; a failure gives a default Stamp.
    return ::fstatat(dirFd, name, &st, 0) == 0 ? stampFrom(st) : Stamp();
}

Stamp stampOfPath(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? stampFrom(st) : Stamp();
}

qint64 nowNanoseconds()
{
    struct timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    // The same unit and epoch as the times in a Stamp, so the two can be compared.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool timesFollowEntries(int fd)
{
    struct statfs fs;
    // If the file system cannot be determined, the answer is the cautious one.
    if (::fstatfs(fd, &fs) != 0)
        return false;
    // The field is signed on some platforms; the cast lets constants with the top bit set match.
    switch (quint32(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
        return false;
    default:
        return true;
    }
}

bool isLinkLoop(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ELOOP;
}

int openFolder(const QString &path)
{
    // O_PATH needs no read permission on the folder, but such a descriptor cannot list entries;
    // openFolderToRead gives one that can.
    return openRetrying(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int openFolderToRead(const QString &path)
{
    return openRetrying(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void closeFolder(int fd)
{
    // A negative descriptor is ignored, so FolderList may close twice or without having opened.
    if (fd >= 0)
        ::close(fd);
}

int openFileLimit()
{
    struct rlimit r;
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
        return 1024;
    // Capped at 1048576, so the value fits an int.
    return int(qMin<rlim_t>(r.rlim_cur, 1 << 20));
}

} // namespace orv::os
