#include <orv/XCacheDirInfo.h>

#include <orv/Logger.h>
#include <orv/XMutexLocker.h>

namespace orv {

XCacheDirInfo::~XCacheDirInfo() = default;

void XCacheDirInfo::put(const QString &key, const std::vector<QFileInfo> &list)
{
    XMutexLocker lock(&mutex);
    mapDirInfo[key] = list;
}

void XCacheDirInfo::move(const QString &key, std::vector<QFileInfo> &&list)
{
    XMutexLocker lock(&mutex);
    if (mapDirInfo.find(key) != mapDirInfo.end())
        return;
    mapDirInfo.emplace(key, std::move(list));
    list.clear();
}

std::vector<QFileInfo> XCacheDirInfo::get(const QString &key) const
{
    XMutexLocker lock(&mutex);
    auto it = mapDirInfo.find(key);
    return it == mapDirInfo.end() ? std::vector<QFileInfo>() : it->second;
}

bool XCacheDirInfo::containsKey(const QString &key) const
{
    XMutexLocker lock(&mutex);
    return mapDirInfo.find(key) != mapDirInfo.end();
}

quint64 XCacheDirInfo::countEntries() const
{
    XMutexLocker lock(&mutex);
    return mapDirInfo.size();
}

void XCacheDirInfo::deleteEntry(const QString &key)
{
    XMutexLocker lock(&mutex);
    if (key.isEmpty()) {
        Logger::logFormatted<ERROR>("XCacheDirInfo::deleteEntry, key is empty or null !");
        return;
    }
    mapDirInfo.erase(key);
}

void XCacheDirInfo::clear()
{
    XMutexLocker lock(&mutex);
    mapDirInfo.clear();
}

void XCacheDirInfo::show(unsigned space) const
{
    XMutexLocker lock(&mutex);
    Logger::logFormatted<DEBUG>(space, "XCacheDirInfo, map entries:$", quint64(mapDirInfo.size()));
    for (const auto &entry : mapDirInfo)
        Logger::logFormatted<DEBUG>(space, "elements [$] - key '$'", quint64(entry.second.size()),
                                    entry.first);
}

} // namespace orv
