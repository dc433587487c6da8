#pragma once

#include <orv/kelvo_export.h>

#include <orv/XAtomic.h>

#include <QDir>
#include <QFileInfo>
#include <QFileInfoList>
#include <QMutex>
#include <QString>

namespace orv {

// A folder of derived data (thumbnails, outputs of programs) with an on/off switch and a budget
// in megabytes of 1,000,000 bytes. Only the cache's own files are ever deleted: regular files
// directly in the folder, named as the cache names them (links, sub-folders and other files stay).
// Counting and trimming may run on a worker; the folder is read under a lock of its own.
class ORV_KELVO_EXPORT XCacheDir
{
public:
    XCacheDir();
    explicit XCacheDir(const QString &path);
    XCacheDir(const XCacheDir &other);
    XCacheDir &operator=(const XCacheDir &other);
    virtual ~XCacheDir();

    void enable_cache(bool on) { enabled.store(on); }
    bool is_cache_enabled() const { return enabled.load(); }
    void set_cache_size_mb(unsigned mb) { sizeMB.store(mb); }
    unsigned cache_size_mb() const { return sizeMB.load(); }
    qint64 cache_size() const;

    QDir get_dir() const;
    QString get_path() const;
    // With create: an enabled cache makes the folder, and switches itself off when it cannot;
    // a disabled one makes nothing.
    QDir set_dir(const QDir &d, bool create);
    QString set_dir(const QString &path, bool create);
    QString set_dir_standard(bool create);

    // Bytes of the folder's files (-1 for a missing folder); 0 while disabled.
    qint64 cache_size_real(bool recursive) const;
    unsigned cache_size_real_mb(bool recursive) const;
    double cache_filled_percentage() const;
    QFileInfoList get_list_of_QFileInfo(unsigned filters) const;

    // Deletes the oldest cache files while the folder is filled to maxPercent or more.
    void adapt_cache_contents_to_size(double maxPercent);
    // Deletes the cache files; with flagRemoveFolder also the folder when that leaves it empty.
    // True when every cache file (and the folder, if asked) went.
    bool delete_cache_dir(bool flagRemoveFolder);
    void show_info(unsigned space) const;

    // Whether a file is one the cache may delete: a regular file (not a link) directly in
    // folder, named "<32 hex digits>.<ext>" or "<name>-<32 hex>-<32 hex>.txt".
    static bool isCacheFile(const QFileInfo &file, const QDir &folder);
    // The user's cache folder of this program.
    static QString standardPath();

private:
    QDir dir;
    XAtomic<bool> enabled {false};
    XAtomic<unsigned> sizeMB {1000};
    mutable QMutex dirMutex;
    // One trim or clear at a time.
    QMutex workMutex;
};

// The process-wide cache that every caller uses.
class ORV_KELVO_EXPORT XCache
{
public:
    static XCacheDir &object();

    // Switching on returns to the standard folder and makes it.
    static void enable_cache(bool on);
    static bool is_cache_enabled();
    static void set_cache_size_mb(unsigned mb);
    static unsigned cache_size_mb();
    static qint64 cache_size();
    // These count the folder whether the cache is on or off.
    static qint64 cache_size_real(bool recursive);
    static unsigned cache_size_real_mb(bool recursive);
    static double cache_filled_percentage();
    static QDir get_dir();
    static QDir get_create_cache_dir();
    static QFileInfoList get_list_of_QFileInfo(unsigned filters);
    static void adapt_cache_contents_to_size(double maxPercent);
    static void delete_cache_dir(bool flagRemoveFolder);
    static void show_info(unsigned space);

    // The MD5 of "path,modification time in ms,n" and ext; empty when path is no regular file.
    static QString make_cache_fileName(const QString &path, unsigned n, const QString &ext);
    // With create the folder goes back to the standard one and is made first.
    static QFileInfo get_absolute_cache_file_path(const QString &name, bool create);
};

// A source file and its file in the cache.
class ORV_KELVO_EXPORT XCacheFile
{
public:
    XCacheFile() = default;
    XCacheFile(const QFileInfo &source, const QFileInfo &cached)
        : first(source)
        , second(cached)
    { }
    // The source alone: the cached file is cleared.
    XCacheFile &operator=(const QFileInfo &source);
    bool operator==(const XCacheFile &other) const
    {
        return first == other.first && second == other.second;
    }
    bool operator!=(const XCacheFile &other) const { return !(*this == other); }
    QString toString() const;

    QFileInfo first;
    QFileInfo second;
};

} // namespace orv
