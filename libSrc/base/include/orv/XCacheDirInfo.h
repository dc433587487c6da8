#pragma once

#include <orv/base_export.h>

#include <QFileInfo>
#include <QMutex>
#include <QString>

#include <map>
#include <vector>

namespace orv {

// The flat listings of the directory trees scanned so far, by key; one mutex serialises every
// operation, so any thread may use it. A listing handed out has entries of its own for the same
// paths: what they look up later is never shared with another holder of the listing.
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
    // A listing with the sizes of its entries as the scan found them (empty when not known), and
    // the number of folders the scan left out.
    struct Listing
    {
        std::vector<QFileInfo> files;
        std::vector<qint64> sizes;
        quint32 foldersLeftOut = 0;
    };
    void putListing(const QString &key, const std::vector<QFileInfo> &list,
                    const std::vector<qint64> &sizes, quint32 foldersLeftOut);
    void putListing(const QString &key, std::vector<QFileInfo> &&list, std::vector<qint64> &&sizes,
                    quint32 foldersLeftOut);
    bool getListing(const QString &key, std::vector<QFileInfo> &list, std::vector<qint64> &sizes,
                    quint32 &foldersLeftOut) const;
    // Every listing of the folder: the key itself and the keys that add the scan's choices to it.
    void deleteListingsOf(const QString &path);

    std::map<QString, Listing> mapDirInfo;
    mutable QMutex mutex;
};

} // namespace orv
