#pragma once

// Whole-file reads for the content search: one open, one size query and the reads, without the
// bookkeeping a QFile keeps per file. Across a large tree that bookkeeping and the second size
// query a QFile makes cost as much as the reads of the small files themselves.

#include <QString>

namespace orv::os {

// A file open for reading; closed when the object ends.
class ReadFile
{
public:
    ReadFile() = default;
    ~ReadFile();
    ReadFile(const ReadFile &) = delete;
    ReadFile &operator=(const ReadFile &) = delete;

    // Opens path read-only: false for a missing or unreadable file and for a folder.
    bool open(const QString &path);
    // Opens the entry name of the open folder dirFd, as open does.
    bool openAt(int dirFd, const char *name);
    // Why the last open failed: the error number (EISDIR for a folder), 0 after a success.
    int error() const { return lastError; }
    // The file's size when it was opened.
    long long size() const { return bytes; }
    // Reads up to n bytes, stopping early only at the end of the file; the count read, or -1 when
    // reading failed before anything was read.
    long long read(char *to, long long n);
    void close();

private:
    bool take(int d);

    int fd = -1;
    long long bytes = 0;
    int lastError = 0;
};

} // namespace orv::os
