#pragma once

#include <orv/base_export.h>

#include <QByteArray>
#include <QString>

namespace orv {

class XLineReaderDA;

// A folder held open so that its files are opened by their names relative to it: the system then
// walks the folder's path once, not again for each of its files. Held by one thread.
class ORV_BASE_EXPORT XOpenFolder
{
public:
    XOpenFolder() = default;
    ~XOpenFolder();
    XOpenFolder(const XOpenFolder &) = delete;
    XOpenFolder &operator=(const XOpenFolder &) = delete;

    // Holds the folder of the file path open: the one held already when it is that folder, else
    // that folder instead. A folder that cannot be opened is not held.
    void holdFolderOf(const QString &path);
    void close();
    // The folder held, with its trailing separator; empty when none is.
    const QString &path() const { return folder; }
    bool isOpen() const { return fd >= 0; }

private:
    friend class XLineReaderDA;
    // The name within the folder held of a path in the file system's encoding, when the folder is
    // open and holds it directly; else null.
    const char *nameIn(const QByteArray &encodedPath) const;

    QString folder;
    QByteArray bytes; // folder in the file system's encoding
    int fd = -1;
};

} // namespace orv
