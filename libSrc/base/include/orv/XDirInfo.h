#pragma once

#include <orv/ArrayView.h>
#include <orv/FileTools.h>
#include <orv/XAtomic.h>
#include <orv/XCacheDirInfo.h>
#include <orv/XFileFilter.h>
#include <orv/XNotSearched.h>
#include <orv/base_export.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <unordered_set>
#include <vector>

namespace orv {

namespace find {
class ScanSink;
class WalkMemory;
class XTreeSearch;
} // namespace find

// The counters of one search; the search threads add to lines and hits while others read.
struct ORV_BASE_EXPORT XFindStats
{
    XFindStats() = default;
    XFindStats(const XFindStats &o);
    XFindStats &operator=(const XFindStats &o);
    XFindStats(XFindStats &&o) noexcept;
    XFindStats &operator=(XFindStats &&o) noexcept;

    void reset();
    QString toString() const;

    // Files that were not searched, by reason (None is not counted); a thread-safe increment.
    void countNotSearched(NotSearched reason);
    quint64 notSearchedCount(NotSearched reason) const;
    quint64 notSearchedTotal() const;
    // "not searched:$", with the count of every reason that occurred in brackets.
    QString notSearchedToString() const;

    XAtomic<quint64> filesTotal;
    XAtomic<quint64> lines;
    XAtomic<quint64> bytes;
    XAtomic<quint64> hits;
    XAtomic<quint64> filesMatched;
    // Indexed by NotSearched; slot 0 stays 0.
    XAtomic<quint64> notSearched[notSearchedReasons];
    // Listed files that only the text-extension test kept out of the filtered view.
    XAtomic<quint64> leftOutNotText;
    // Files whose marks reached the per-file cap, so that hits counts at least this many; the
    // window's content search fills it.
    XAtomic<quint64> filesCapped;
    // Folders the scan did not enter because they are in its left-out set.
    XAtomic<quint64> foldersLeftOut;
};

// One directory tree as a flat list of file entries, with a filtered view and a text-file view
// that point into the list. Finished listings are kept in a process-wide cache.
class ORV_BASE_EXPORT XDirInfo
{
public:
    enum SORT_BY : quint32 {
        SORT_NONE = 0,
        SORT_NAME = 1,
        SORT_SIZE = 2,
        SORT_DATE = 3,
    };
    enum SORT_DIRECTION : quint32 {
        SORT_ASCENDING = 0,
        SORT_DESCENDING = 1,
    };

    XDirInfo() = default;
    XDirInfo(const XDirInfo &o);
    XDirInfo &operator=(const XDirInfo &o);
    ~XDirInfo();

    void scan_dir(const QString &path);
    XFindStats setup_filtered_files(const XFileFilter &filter, bool shuffle);
    void shuffle_filtered_files();
    ArrayView<const QFileInfo *> get_view_filtered_files() const;
    // Per filtered file, in view order, its size as the scan found it when the scan knows it for
    // a regular file (or a link to one); -1 otherwise.
    std::vector<qint64> filtered_sizes() const;
    // The filtered files in the order of the list, where the files of each folder lie together,
    // and in sizes the size of each as filtered_sizes gives it.
    std::vector<const QFileInfo *> filtered_in_list_order(std::vector<qint64> &sizes) const;
    // Whether those sizes are the files' sizes now; not for a listing from the cache, whose files
    // may have been written to since its scan: they are still regular files, of other sizes maybe.
    bool sizes_of_now() const { return sizesOfNow; }
    void setupTextFiles();
    std::vector<QString> get_text_extensions() const;
    bool isTextFile(const QString &path) const;
    bool isHiddenFiles() const { return flagHiddenFiles; }
    void setHiddenFiles(bool on) { flagHiddenFiles = on; }
    QString toString() const;
    void show_files(unsigned space) const;
    void show_filtered_files(unsigned space) const;
    void showTextFiles(unsigned space) const;

    static std::vector<QFileInfo> get_files_only(const QDir &dir, SORT_BY by,
                                                 SORT_DIRECTION direction);
    static std::vector<QFileInfo> get_files_only(const QString &path, SORT_BY by,
                                                 SORT_DIRECTION direction);
    static std::vector<QFileInfo> get_flat_directory_info(const QString &path);
    static qint64 count_bytes(const QDir &dir, bool recursive);
    static qint64 count_bytes(const QString &path, bool recursive);

    QString path;
    XAtomic<quint32> countFiles;
    XAtomic<quint32> countTextFiles;
    XAtomic<quint32> countDirs;
    XAtomic<quint64> countBytes;
    XAtomic<quint64> countTextBytes;
    XAtomic<bool> atomicRefresh;
    std::vector<QFileInfo> files;
    std::vector<const QFileInfo *> filteredFiles;
    std::vector<const QFileInfo *> textFiles;
    std::unordered_set<QString> textExtensions;
    XAtomic<bool> atomicStop;
    bool flagHiddenFiles = false;
    // Names of the last disk scan that could not be listed (see isCarryingRawFileNames); a scan
    // with such names is not kept in the cache.
    XAtomic<quint32> countNamesNotCarried;
    // Folders of the last disk scan that could not be listed; their entries are missing.
    XAtomic<quint32> countFoldersNotRead;
    // Folders the walk does not enter, found by their path or by where they really are (a link
    // also when it leads into one): those the file tree leaves out. Set by the owner, like
    // flagHiddenFiles; a listing made with another set is another listing.
    FileInfoSet leftOutFolders;
    // Folders of the last scan left out for being in that set (also when served from the cache).
    XAtomic<quint32> countFoldersLeftOut;

    // The process-wide listing cache.
    static XCacheDirInfo &cacheDir;

protected:
    // The walk of scan_dir: depth first, each real folder entered once.
    void recursiveDirLoop(const QDir &dir, bool recursive);

private:
    friend class find::XTreeSearch;
    // scan_dir, handing the files of every folder listed from disk to the sink as it goes.
    void scanInto(const QString &path, find::ScanSink *sink);
    // The cached listing under key, when every folder of it is as it was listed; one that is not
    // is dropped.
    bool fromCache(const QString &key, const QString &path);
    void walkTree(const QString &rootPath, const QString &rootCanonical, bool recursive,
                  find::WalkMemory &walk, find::ScanSink *sink);
    // The two halves of setup_filtered_files: the view, and its counts.
    void filterView(const XFileFilter &filter, bool shuffle);
    XFindStats viewStats() const;
    void copyFrom(const XDirInfo &o);
    // Whether the walk leaves out the folder at path, which really is canonical (counted); a
    // link also when it leads into a left-out folder.
    bool leavesOut(find::WalkMemory &walk, const QString &path, const QString &canonical,
                   bool link);
    // Size of files[i]: as the scan found it, or asked of the entry when not known.
    quint64 sizeOf(size_t i) const;
    // The size the scan found for the entry at, or -1.
    qint64 knownSize(std::ptrdiff_t at) const;

    bool walkComplete = true;
    // Of the last filtering: the files that only its text-extension test left out.
    quint64 countLeftOutNotText = 0;
    // Per entry of files, its size as the scan found it (-1: not known, or not a regular file);
    // empty when not known at all. The entries themselves ask the file system for their details
    // only when asked.
    std::vector<qint64> sizes;
    bool sizesOfNow = true;
};

} // namespace orv
