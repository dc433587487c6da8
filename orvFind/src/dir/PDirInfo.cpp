/*
 * Walks a folder tree depth first and adds up its entries in atomic counters, which toString() can
 * read from another thread during the count. scan_dir() resets the counters and raises the running
 * flag, and the walk asks go_on() before each entry, so cancel() can end it from outside. The
 * cancelled flag outlasts a scan: after a cancel, clear_cancel() has to come before the next
 * count, or that one stops at once with zeros.
 */
#include "dir/PDirInfo.h"

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/Platform.h>
#include <orv/XStringStream.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

PDirInfo::PDirInfo()
{
    textExtensions.max_load_factor(1.0f);
    textExtensions.rehash(8);
}

void PDirInfo::cancel()
{
    // Both flags are needed. scan_dir() sets running to true as it begins, so clearing running
    // alone would lose a cancel that came just before.
    cancelled.store(true);
    running.store(false);
}

void PDirInfo::scan_dir(const QString &folder)
{
    running.store(true);
    path = folder;
    const unsigned long long start = orv::getMicroseconds();
    files = 0;
    dirs = 0;
    bytes = 0;
    textBytes = 0;
    textFiles = 0;
    unreadable = 0;
    firstRefusal.clear();
    count(folder);
    running.store(false);
    orv::Logger::logFormatted<orv::DEBUG>(
        "PDirInfo::~scan_dir, di:{$}, within $ sec", toString(),
        orv::formatMicrosecond_as_Sec(orv::getMicroseconds() - start));
}

void PDirInfo::count(const QString &folder)
{
    // An empty path would be read as the working folder.
    if (folder.isEmpty())
        return;
    // One entry at a time, so that a stop is seen within one file-system call even in a folder
    // of many entries.
    QDirIterator it(folder, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    bool listed = false;
    while (go_on() && it.hasNext()) {
        it.next();
        listed = true;
        const QFileInfo entry = it.fileInfo();
        if (entry.isDir()) {
            // The size of the folder's own entry is added too, so bytes can be more than the sum
            // of the files.
            bytes += uint64_t(entry.size());
            ++dirs;
            // isDir() is also true for a link to a folder, so links need this test of their own.
            if (!entry.isSymLink())
                count(entry.filePath());
            continue;
        }
        ++files;
        bytes += uint64_t(entry.size());
        // Text files are counted twice over: one of 300 bytes adds 300 to both bytes and
        // textBytes.
        if (textExtensions.count(orv::getFileExtension(entry.fileName(), true)) != 0) {
            ++textFiles;
            textBytes += uint64_t(entry.size());
        }
    }
    // A stop before the first entry also leaves listed false; go_on() keeps such a folder from
    // being checked as unreadable.
    if (!listed && go_on())
        note_if_unreadable(folder);
}

void PDirInfo::note_if_unreadable(const QString &folder)
{
    // The iterator gives nothing for a folder it cannot read, as for an empty one.
    const QString refusal = orv::folderRefusal(folder);
    if (refusal.isEmpty())
        return;
    orv::Logger::logFormatted<orv::WARNING>("PDirInfo::scan_dir, <<<$>>> cannot be read, $", folder,
                                            refusal);
    // fetch_add() returns the old count: 0 for the first refusal, which stores its reason, and 1
    // for the second, which leaves it alone.
    if (unreadable.fetch_add(1) == 0)
        firstRefusal = refusal;
}

QString PDirInfo::toString() const
{
    return orv::xprintF("dirs:$, files:$, bytes:$, text files:$, text bytes:$",
                        orv::format1000(dirs.load()), orv::format1000(files.load()),
                        orv::formatBytes(double(bytes.load())), orv::format1000(textFiles.load()),
                        orv::formatBytes(double(textBytes.load())));
}
