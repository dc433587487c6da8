#include <orv/XCacheDirInfo.h>

#include <orv/Logger.h>
#include <orv/XMutexLocker.h>

#include "SplitWork.h"

namespace orv {

namespace {

// Copies of a QFileInfo share the details it looks up when first asked (absolute path, size,
// date) and fill them in from whichever thread asks: two holders of one listing, such as two
// windows searching the same folder at once, would write them from their threads at the same
// time. A listing handed out is made of entries of its own; only the path is read of the
// stored ones, which no holder ever writes. A large one is made on several threads: one thread
// takes about 12 ms for the 78,000 entries of a kernel tree, eight about half as long.
std::vector<QFileInfo> ownEntries(const std::vector<QFileInfo> &list)
{
    return find::collectInParts<QFileInfo>(
        list.size(), find::partsFor(list.size(), 8192),
        [&](size_t from, size_t to, std::vector<QFileInfo> &out) {
            for (size_t i = from; i < to; ++i)
                out.emplace_back(list[i].filePath());
        });
}

} // namespace

XCacheDirInfo::~XCacheDirInfo() = default;

void XCacheDirInfo::put(const QString &key, const std::vector<QFileInfo> &list)
{
    XMutexLocker lock(&mutex);
    mapDirInfo[key] = Listing {list, {}, 0, nullptr};
}

void XCacheDirInfo::putListing(const QString &key, std::vector<QFileInfo> &&list,
                               std::vector<qint64> &&sizes, quint32 foldersLeftOut,
                               std::shared_ptr<const find::ListingStamps> stamps)
{
    Listing listing {std::move(list), std::move(sizes), foldersLeftOut, std::move(stamps)};
    XMutexLocker lock(&mutex);
    std::swap(mapDirInfo[key], listing);
}

bool XCacheDirInfo::getListing(const QString &key, std::vector<QFileInfo> &list,
                               std::vector<qint64> &sizes, quint32 &foldersLeftOut,
                               std::shared_ptr<const find::ListingStamps> &stamps) const
{
    XMutexLocker lock(&mutex);
    auto it = mapDirInfo.find(key);
    if (it == mapDirInfo.end())
        return false;
    list = ownEntries(it->second.files);
    sizes = it->second.sizes;
    foldersLeftOut = it->second.foldersLeftOut;
    stamps = it->second.stamps;
    return true;
}

void XCacheDirInfo::deleteListingsOf(const QString &path)
{
    XMutexLocker lock(&mutex);
    if (path.isEmpty())
        return;
    // The keys with choices follow the bare one in the map's order: it, a NUL, the choices.
    const QString withChoices = path + QChar(0);
    mapDirInfo.erase(path);
    auto it = mapDirInfo.lower_bound(withChoices);
    while (it != mapDirInfo.end() && it->first.startsWith(withChoices))
        it = mapDirInfo.erase(it);
}

void XCacheDirInfo::move(const QString &key, std::vector<QFileInfo> &&list)
{
    XMutexLocker lock(&mutex);
    if (mapDirInfo.find(key) != mapDirInfo.end())
        return;
    mapDirInfo.emplace(key, Listing {std::move(list), {}, 0, nullptr});
    list.clear();
}

std::vector<QFileInfo> XCacheDirInfo::get(const QString &key) const
{
    XMutexLocker lock(&mutex);
    auto it = mapDirInfo.find(key);
    return it == mapDirInfo.end() ? std::vector<QFileInfo>() : ownEntries(it->second.files);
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
        Logger::logFormatted<DEBUG>(space, "elements [$] - key '$'",
                                    quint64(entry.second.files.size()), entry.first);
}

} // namespace orv
