#pragma once

// Folder listings for the directory scan. The kind of an entry comes from the directory entry
// itself; a status query is made only for links and where the file system does not say. The
// folder stays open while the listing lives, so that its files can be queried and opened by name
// relative to it instead of by a path the system has to walk again for every file.

#include <QString>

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

private:
    int dirFd = -1;
    int lastError = 0;
    std::pmr::vector<FolderEntry> list;
    std::pmr::string names;
};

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
