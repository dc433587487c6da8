#pragma once

#include <orv/FileTools.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <unordered_set>

// A recursive counter of one folder tree: folders, files, bytes, and the files whose extension
// counts as text. Folder links are counted but never followed, so a link back into the tree
// cannot make the count go round.
class PDirInfo
{
public:
    PDirInfo();

    // Counts the tree below path; the counters are written on the calling thread.
    void scan_dir(const QString &path);
    QString toString() const;
    // Stops a count at the next entry, also one that has not begun yet.
    void cancel();
    // Clears a stop asked for before; only while no count runs.
    void clear_cancel() { cancelled.store(false); }

    std::atomic<bool> running {false};
    QString path;
    std::atomic<int> files {0};
    std::atomic<int> textFiles {0};
    std::atomic<int> dirs {0};
    std::atomic<uint64_t> bytes {0};
    std::atomic<uint64_t> textBytes {0};
    // Folders whose entries could not be listed, each counted as empty, and the system's reason
    // for the first of them; written and read by the counting thread.
    std::atomic<int> unreadable {0};
    QString firstRefusal;
    std::unordered_set<QString, orv::QHashString> textExtensions;

private:
    bool go_on() const { return running.load() && !cancelled.load(); }
    void count(const QString &folder);
    void note_if_unreadable(const QString &folder);

    std::atomic<bool> cancelled {false};
};
