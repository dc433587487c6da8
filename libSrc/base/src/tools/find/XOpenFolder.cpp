#include <orv/XOpenFolder.h>

#include "srcPosix/FolderList.h"

#include <QFile>

#include <cstring>

namespace orv {

XOpenFolder::~XOpenFolder()
{
    close();
}

void XOpenFolder::holdFolderOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView dir = QStringView(path).left(slash + 1);
    if (fd >= 0 && dir == folder)
        return;
    close();
    // A name without a folder is opened by itself, relative to the working folder.
    if (slash < 0)
        return;
    folder = dir.toString();
    bytes = QFile::encodeName(folder);
    fd = os::openFolder(folder);
    if (fd < 0)
        close();
}

void XOpenFolder::close()
{
    os::closeFolder(fd);
    fd = -1;
    folder.clear();
    bytes.clear();
}

const char *XOpenFolder::nameIn(const QByteArray &encodedPath) const
{
    if (fd < 0 || encodedPath.size() <= bytes.size() || !encodedPath.startsWith(bytes))
        return nullptr;
    const char *name = encodedPath.constData() + bytes.size();
    return std::strchr(name, '/') ? nullptr : name;
}

} // namespace orv
