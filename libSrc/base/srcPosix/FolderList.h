#pragma once

// Folder listings for the directory scan. The kind of an entry comes from the directory entry
// itself; a status query is made only for links and where the file system does not say. The
// folder stays open while the listing lives, so that its files can be queried and opened by name
// relative to it instead of by a path the system has to walk again for every file.

#include <QString>
#include <QtGlobal>

#include <memory_resource>
#include <string>
#include <vector>

namespace orv::os {

enum class EntryKind : unsigned char {
    File, // a regular file, or a link to one
    Special, // a link to something that is neither a regular file nor a folder, or a link loop
    Folder, // a real folder
    FolderLink, // a link to a folder
};

// What tells whether a folder, or what a link leads to, is still the one seen before: where it
// lies (device and inode), its type and the times of its last change of entries and of status.
// A type of 0: it could not be asked.
struct Stamp
{
    quint64 device = 0;
    quint64 inode = 0;
    unsigned type = 0; // the file type bits of the mode
    qint64 modified = 0; // nanoseconds since 1970
    qint64 changed = 0;
};

struct FolderEntry
{
    unsigned name = 0; // offset of the name (NUL-terminated) in the listing's names
    unsigned length = 0;
    EntryKind kind = EntryKind::File;
};

// The entries of one folder, without "." and "..", without dangling links and without entries
// that are neither files, folders nor links (pipes, sockets, devices), in the order the folder
// gives them.
class FolderList
{
public:
    // The entries and names are kept in memory from mem.
    explicit FolderList(std::pmr::memory_resource *mem = std::pmr::get_default_resource());
    ~FolderList();
    FolderList(const FolderList &) = delete;
    FolderList &operator=(const FolderList &) = delete;

    // Opens the folder and reads its entries; hidden: also the names that begin with a dot.
    // False, with the error number, when the folder cannot be opened or read.
    bool read(const QString &path, bool hidden);
    int error() const { return lastError; }
    // The open folder, or -1.
    int fd() const { return dirFd; }
    void close();

    const std::pmr::vector<FolderEntry> &entries() const { return list; }
    const char *nameOf(const FolderEntry &e) const { return names.data() + e.name; }
    // The folder as it was opened for the listing.
    const Stamp &stamp() const { return ownStamp; }
    // Every link among the entries, also those that lead nowhere and are not listed (their kind
    // says nothing).
    const std::pmr::vector<FolderEntry> &links() const { return linkList; }

private:
    int dirFd = -1;
    int lastError = 0;
    Stamp ownStamp;
    std::pmr::vector<FolderEntry> list;
    std::pmr::vector<FolderEntry> linkList;
    std::pmr::string names;
};

// Of what the open fd names; of the entry name in the open folder dirFd, links followed; of what
// path names, links followed.
Stamp stampOf(int fd);
Stamp stampAt(int dirFd, const char *name);
Stamp stampOfPath(const QString &path);
// The time now, in nanoseconds since 1970 as the file system's times count.
qint64 nowNanoseconds();
// Whether a folder's times on the file system of the open fd change with its entries: not on the
// kernel's own views (proc, sysfs and their kin), whose folders gain and lose entries, a process
// or a device, while their times stay; false when it cannot be asked.
bool timesFollowEntries(int fd);

// Size of the entry name in the open folder dirFd, links followed; -1 when it cannot be asked.
long long sizeAt(int dirFd, const char *name);
// Whether following the links of path goes round in a loop (the system's ELOOP).
bool isLinkLoop(const QString &path);
// Opens a folder by path only to reach its entries by name; -1 (errno set) on failure.
int openFolder(const QString &path);
// Opens a folder by path to read its entries, as a listing does; -1 (errno set) on failure.
int openFolderToRead(const QString &path);
void closeFolder(int fd);
// How many files this process may have open at once.
int openFileLimit();

} // namespace orv::os
