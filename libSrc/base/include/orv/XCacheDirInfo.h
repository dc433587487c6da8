#pragma once

#include <orv/base_export.h>

#include <QFileInfo>
#include <QMutex>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace orv {

namespace find {
struct ListingStamps;
} // namespace find

// The flat listings of the directory trees scanned so far, by key; one mutex serialises every
// operation, so any thread may use it. A listing handed out has entries of its own for the same
// paths: what they look up later is never shared with another holder of the listing. A scan's
// listing keeps what it saw of its folders, so that a later scan takes it only while it holds.
class ORV_BASE_EXPORT XCacheDirInfo
{
public:
    XCacheDirInfo() = default;
    ~XCacheDirInfo();
    XCacheDirInfo(const XCacheDirInfo &) = delete;
    XCacheDirInfo &operator=(const XCacheDirInfo &) = delete;

    void put(const QString &key, const std::vector<QFileInfo> &list);
    // Only when the key is absent: the new entry takes over the list.
    void move(const QString &key, std::vector<QFileInfo> &&list);
    std::vector<QFileInfo> get(const QString &key) const;
    bool containsKey(const QString &key) const;
    quint64 countEntries() const;
    void deleteEntry(const QString &key);
    void clear();
    void show(unsigned space) const;

private:
    friend class XDirInfo;
    // A listing with the sizes of its entries as the scan found them (empty when not known), the
    // number of folders the scan left out and what it saw of its folders (none: a listing put
    // from outside, which no scan can check).
    struct Listing
    {
        std::vector<QFileInfo> files;
        std::vector<qint64> sizes;
        quint32 foldersLeftOut = 0;
        std::shared_ptr<const find::ListingStamps> stamps;
    };
    void putListing(const QString &key, std::vector<QFileInfo> &&list, std::vector<qint64> &&sizes,
                    quint32 foldersLeftOut, std::shared_ptr<const find::ListingStamps> stamps);
    bool getListing(const QString &key, std::vector<QFileInfo> &list, std::vector<qint64> &sizes,
                    quint32 &foldersLeftOut,
                    std::shared_ptr<const find::ListingStamps> &stamps) const;
    // Every listing of the folder: the key itself and the keys that add the scan's choices to it.
    void deleteListingsOf(const QString &path);

    std::map<QString, Listing> mapDirInfo;
    mutable QMutex mutex;
};

} // namespace orv
