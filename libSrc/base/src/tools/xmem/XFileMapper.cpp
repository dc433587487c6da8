/*
 * Presents the contents of a file as plain memory by means of QFile::map. Opening and mapping are
 * two steps: mapReadOnly or mapReadWrite only opens the file, and the first mem() call maps all of
 * it. Later calls return the same address until unMap ends the mapping and closes the file.
 * mapPointer, mapSize and guardHandle describe one mapping and must change together. The QFile can
 * be deleted early by its parent, so code that relies on the mapping first lets dropLostMapping
 * forget one that went with it.
 */
#include <orv/XFileMapper.h>

#include <orv/Logger.h>
#include <orv/XByteArray.h>

#include "srcPosix/MapGuard.h"

#include <climits>

namespace orv {

XFileMapper::XFileMapper()
    : file(new QFile())
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XFileMapper::XFileMapper");
}

XFileMapper::XFileMapper(const QFileInfo &info, QObject *parent)
    : file(new QFile(info.absoluteFilePath(), parent))
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XFileMapper::XFileMapper, fi:'$'", info);
}

XFileMapper::XFileMapper(const QString &fileName, QObject *parent)
    : file(new QFile(fileName, parent))
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XFileMapper::XFileMapper, sFilename:'$'", fileName);
}

XFileMapper::~XFileMapper()
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XFileMapper::~XFileMapper");
    // unMap needs the QFile, so it has to run before the delete. Asking isMapped first avoids the
    // error unMap logs when there is no mapping.
    if (isMapped())
        unMap();
    // A parent given to the constructor may have deleted the file already.
    delete file.data();
}

// A null file beside a non-null mapPointer means the QFile was deleted and took its mapping along,
// so the address is stale. Only the guard is left to release. The method is const because the
// const readers call it.
void XFileMapper::dropLostMapping() const
{
    if (!mapPointer || file)
        return;
    os::releaseMapping(guardHandle);
    guardHandle = -1;
    mapPointer = nullptr;
    mapSize = 0;
}

bool XFileMapper::isMapped() const
{
    dropLostMapping();
    return mapPointer != nullptr;
}

char *XFileMapper::mapNow() const
{
    if (isDebug())
        Logger::logFormatted<DEBUG>("XFileMapper::mem");
    dropLostMapping();
    if (!file || !file->isOpen()) {
        Logger::logFormatted<ERROR>("XFileMapper::mem, forgot to call 'mapReadOnly' ?");
        return nullptr;
    }
    if (mapPointer)
        return reinterpret_cast<char *>(mapPointer);
    const qint64 size = file->size();
    // An empty file has nothing to map, so the caller gets nullptr although the file is open.
    if (size <= 0)
        return nullptr;
    uchar *p = file->map(0, size);
    if (!p)
        return nullptr;
    mapPointer = p;
    // The size is fixed here. If the file grows later, length() still reports this value until the
    // file is unmapped and mapped again.
    mapSize = static_cast<unsigned long long>(size);
    guardHandle = os::guardMapping(p, mapSize);
    return reinterpret_cast<char *>(mapPointer);
}

const char *XFileMapper::mem() const
{
    return mapNow();
}

char *XFileMapper::mem()
{
    return mapNow();
}

unsigned long long XFileMapper::length() const
{
    // Readers size their loops with this; while mapped it never exceeds the mapping.
    dropLostMapping();
    if (mapPointer)
        return mapSize;
    if (!file)
        return 0;
    // Without a mapping the answer is the current size on disk, which may differ from the size a
    // later mem() call maps.
    const qint64 size = file->size();
    return size > 0 ? static_cast<unsigned long long>(size) : 0;
}

XByteArray XFileMapper::createByteArray() const
{
    dropLostMapping();
    if (!mapPointer) {
        Logger::logFormatted<ERROR>("XFileMapper::createByteArray, NOT mapped - call");
        return XByteArray();
    }
    // The length is passed on as an int: 2147483647 bytes still pass, one more is refused.
    if (mapSize > unsigned(INT_MAX)) {
        Logger::logFormatted<ERROR>("XFileMapper::createByteArray, too big, size:$", mapSize);
        return XByteArray();
    }
    return XByteArray(reinterpret_cast<const char *>(mapPointer), int(mapSize));
}

void XFileMapper::setFileName(const QString &fileName)
{
    if (file)
        file->setFileName(fileName);
}

QString XFileMapper::fileName() const
{
    return file ? file->fileName() : QString();
}

bool XFileMapper::isFileName(const QString &fileName) const
{
    return file && file->fileName() == fileName;
}

bool XFileMapper::mapReadOnly()
{
    if (isMapped()) {
        Logger::logFormatted<ERROR>("XFileMapper::mapReadOnly, already mapped !");
        return false;
    }
    // Success means only that the file is open; the mapping itself waits for mem().
    return file && file->open(QIODevice::ReadOnly);
}

bool XFileMapper::mapReadWrite()
{
    if (isMapped()) {
        Logger::logFormatted<ERROR>("XFileMapper::mapReadWrite, already mapped !");
        return false;
    }
    return file && file->open(QIODevice::ReadWrite);
}

bool XFileMapper::resize(unsigned long long size)
{
    // The range check comes before the cast, because a value above LLONG_MAX would turn negative
    // as a qint64.
    return file && size <= static_cast<unsigned long long>(LLONG_MAX) && file->resize(qint64(size));
}

bool XFileMapper::unMap()
{
    if (!isMapped()) {
        Logger::logFormatted<ERROR>("XFileMapper::mapReadyOnly, was NOT mapped !");
        return false;
    }
    if (isDebug())
        Logger::logFormatted<DEBUG>("XFileMapper::mapReadyOnly, unMap !");
    // The guard goes first, while the address range still belongs to this mapping. The result is
    // kept until the file name is at hand for the warning.
    const bool damaged = os::releaseMapping(guardHandle);
    guardHandle = -1;
    if (file) {
        file->unmap(mapPointer);
        if (damaged)
            Logger::logFormatted<WARNING>(
                "XFileMapper::unMap, '$' shrank while mapped, the missing bytes read as 0",
                file->fileName());
        file->close();
    }
    mapPointer = nullptr;
    mapSize = 0;
    return true;
}

const char *XFileMapper::lastChar() const
{
    dropLostMapping();
    if (!mapPointer) {
        Logger::logFormatted<ERROR>("XFileMapper::lastChar, pMap == nullptr");
        return nullptr;
    }
    if (mapSize == 0) {
        Logger::logFormatted<ERROR>("XFileMapper::lastChar, size() == 0");
        return nullptr;
    }
    // mapSize is at least 1 here, so the subtraction cannot wrap; 10 mapped bytes give offset 9.
    return reinterpret_cast<const char *>(mapPointer) + mapSize - 1;
}

} // namespace orv
