#include <orv/XDirInfo.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/QtToString.h>
#include <orv/XStringStream.h>

#include "srcPosix/DirNames.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

namespace orv {

namespace {

XCacheDirInfo &theCache()
{
    static XCacheDirInfo cache;
    return cache;
}

// A listing with hidden entries is another listing than one without.
QString cacheKey(const QString &path, bool hidden)
{
    return hidden ? path + QChar(0) + QStringLiteral("hidden") : path;
}

QDir::Filters listingFlags(bool hidden)
{
    QDir::Filters flags = QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot;
    if (hidden)
        flags |= QDir::Hidden;
    return flags;
}

QString canonicalOf(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

template<typename T>
void shuffled(std::vector<T> &list)
{
    std::mt19937 rng(std::random_device {}());
    for (size_t i = list.size(); i > 1; --i) {
        std::uniform_int_distribution<size_t> pick(0, i - 1);
        std::swap(list[i - 1], list[pick(rng)]);
    }
}

qint64 countBytesOf(const QString &path, bool recursive, std::unordered_set<QString> &visited)
{
    qint64 sum = 0;
    const QFileInfoList entries =
        QDir(path).entryInfoList(listingFlags(true), QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &fi : entries) {
        if (!fi.isDir()) {
            sum += fi.size();
        } else if (recursive && visited.insert(canonicalOf(fi.absoluteFilePath())).second) {
            sum += countBytesOf(fi.absoluteFilePath(), recursive, visited);
        }
    }
    return sum;
}

} // namespace

XCacheDirInfo &XDirInfo::cacheDir = theCache();

XFindStats::XFindStats(const XFindStats &o)
{
    *this = o;
}

XFindStats &XFindStats::operator=(const XFindStats &o)
{
    filesTotal = o.filesTotal.load();
    lines = o.lines.load();
    bytes = o.bytes.load();
    hits = o.hits.load();
    filesMatched = o.filesMatched.load();
    for (int i = 0; i < notSearchedReasons; ++i)
        notSearched[i] = o.notSearched[i].load();
    return *this;
}

XFindStats::XFindStats(XFindStats &&o) noexcept
{
    *this = o;
}

XFindStats &XFindStats::operator=(XFindStats &&o) noexcept
{
    return *this = static_cast<const XFindStats &>(o);
}

void XFindStats::reset()
{
    filesTotal = 0;
    lines = 0;
    bytes = 0;
    hits = 0;
    filesMatched = 0;
    for (XAtomic<quint64> &n : notSearched)
        n = 0;
}

void XFindStats::countNotSearched(NotSearched reason)
{
    const int i = int(reason);
    if (i > 0 && i < notSearchedReasons)
        ++notSearched[i];
}

quint64 XFindStats::notSearchedCount(NotSearched reason) const
{
    const int i = int(reason);
    return i > 0 && i < notSearchedReasons ? notSearched[i].load() : 0;
}

quint64 XFindStats::notSearchedTotal() const
{
    quint64 total = 0;
    for (int i = 1; i < notSearchedReasons; ++i)
        total += notSearched[i].load();
    return total;
}

QString XFindStats::notSearchedToString() const
{
    QStringList parts;
    for (int i = 1; i < notSearchedReasons; ++i)
        if (const quint64 n = notSearched[i].load())
            parts << xprintF("$:$", orv::notSearchedToString(NotSearched(i)),
                             format1000((long long)n));
    QString text = xprintF("not searched:$", format1000((long long)notSearchedTotal()));
    if (!parts.isEmpty())
        text += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

QString XFindStats::toString() const
{
    return xprintF("files total:$, files :$, lines :$, bytes :$, hits :$",
                   format1000((long long)filesTotal.load()),
                   format1000((long long)filesMatched.load()), format1000((long long)lines.load()),
                   formatBytes(double(bytes.load())), format1000((long long)hits.load()));
}

XDirInfo::XDirInfo(const XDirInfo &o)
{
    copyFrom(o);
}

XDirInfo &XDirInfo::operator=(const XDirInfo &o)
{
    copyFrom(o);
    return *this;
}

XDirInfo::~XDirInfo() = default;

void XDirInfo::copyFrom(const XDirInfo &o)
{
    if (this != &o) {
        path = o.path;
        countFiles = o.countFiles.load();
        countDirs = o.countDirs.load();
        countBytes = o.countBytes.load();
        countNamesNotCarried = o.countNamesNotCarried.load();
        files = o.files;
        textExtensions = o.textExtensions;
    }
    setupTextFiles();
    // The filtered view points into this object's own list, at the source's positions.
    std::vector<const QFileInfo *> view;
    view.reserve(o.filteredFiles.size());
    for (const QFileInfo *p : o.filteredFiles) {
        const std::ptrdiff_t at = p - o.files.data();
        if (at >= 0 && size_t(at) < files.size())
            view.push_back(&files[size_t(at)]);
    }
    filteredFiles = std::move(view);
}

void XDirInfo::scan_dir(const QString &dirPath)
{
    atomicStop = false;
    files.clear();
    filteredFiles.clear();
    textFiles.clear();
    countFiles = 0;
    countDirs = 0;
    countBytes = 0;
    countTextBytes = 0;
    countTextFiles = 0;
    countNamesNotCarried = 0;

    const QString key = cacheKey(dirPath, flagHiddenFiles);
    if (atomicRefresh) {
        atomicRefresh = false;
        // Both listings of the folder, with and without hidden entries, are out of date.
        theCache().deleteEntry(cacheKey(dirPath, false));
        theCache().deleteEntry(cacheKey(dirPath, true));
    }
    if (theCache().containsKey(key)) {
        files = theCache().get(key);
        Logger::logFormatted<DEBUG>("XDirInfo::scan_dir, <<<$>>> from cache", dirPath);
        return;
    }
    const QDir dir(dirPath);
    if (dirPath.isEmpty() || !dir.exists()) {
        Logger::logFormatted<WARNING>("XDirInfo::scan_dir, <<<$>>> does not exist", dirPath);
        return;
    }
    walkComplete = true;
    recursiveDirLoop(dir, true);
    // A listing that is partial (stopped, or with unreadable folders) is not kept.
    if (!atomicStop && walkComplete)
        theCache().put(key, files);
}

namespace {

// One folder of a walk: its entries in listing order and, per entry, what became of it.
struct Folder
{
    QString path;
    QString canonical;
    QFileInfoList entries;
    std::vector<int> next; // per entry: folder index, kFile, kSkipped or kLink
};

const int kFile = -1;
const int kSkipped = -2;
const int kLink = -3;

} // namespace

// Lists every real folder of the tree from several threads (the file system answers the many
// size queries of a large tree in parallel), then lays the result out depth first in listing
// order. Links to folders are followed afterwards, one at a time, into folders not yet listed.
void XDirInfo::recursiveDirLoop(const QDir &root, bool recursive)
{
    std::unordered_set<QString> visited;
    walkTree(root.absolutePath(), canonicalOf(root.absolutePath()), recursive, visited);
}

void XDirInfo::walkTree(const QString &rootPath, const QString &rootCanonical, bool recursive,
                        std::unordered_set<QString> &visited)
{
    const QDir::Filters flags = listingFlags(flagHiddenFiles);
    std::deque<Folder> folders;
    std::vector<size_t> queue;
    std::mutex mutex;
    std::condition_variable wake;
    int busy = 0;
    // Where Qt cannot carry every name, the folders are read once more for what it leaves out.
    const bool carrying = isCarryingRawFileNames();
    auto countNamesLeftOut = [&](const QString &path) {
        QStringList names;
        QString error;
        if (!os::undecodableNames(path, names, error) || names.isEmpty())
            return;
        for (const QString &name : names)
            Logger::logFormatted<WARNING>(
                "XDirInfo::scan_dir, name is not valid UTF-8, not searched '$' in <<<$>>>", name,
                path);
        std::lock_guard<std::mutex> lock(mutex);
        countNamesNotCarried += quint32(names.size());
        walkComplete = false;
    };
    if (!visited.insert(rootCanonical).second)
        return;
    folders.push_back(Folder {rootPath, rootCanonical, {}, {}});
    queue.push_back(0);

    auto list = [&](size_t index) {
        QString path;
        QString canonical;
        {
            std::lock_guard<std::mutex> lock(mutex);
            path = folders[index].path;
            canonical = folders[index].canonical;
        }
        QFileInfoList entries = QDir(path).entryInfoList(flags, QDir::NoSort);
        if (!carrying)
            countNamesLeftOut(path);
        if (entries.isEmpty()) {
            const QFileInfo info(path);
            if (!info.isReadable() || !info.isExecutable()) {
                Logger::logFormatted<WARNING>("XDirInfo::scan_dir, <<<$>>> cannot be read, skipped",
                                              path);
                std::lock_guard<std::mutex> lock(mutex);
                walkComplete = false;
            }
        }
        std::vector<int> next(size_t(entries.size()), kSkipped);
        std::vector<Folder> found;
        for (int i = 0; i < entries.size(); ++i) {
            if (atomicStop)
                break;
            const QFileInfo &fi = entries.at(i);
            const quint64 size = quint64(qMax<qint64>(0, fi.size()));
            if (!fi.isDir()) {
                next[size_t(i)] = kFile;
                ++countFiles;
                countBytes += size;
            } else if (!recursive) {
                next[size_t(i)] = kSkipped;
            } else if (fi.isSymLink()) {
                next[size_t(i)] = kLink;
            } else {
                // The root folder's canonical path already ends with its separator.
                const QString childCanonical = canonical.endsWith(QLatin1Char('/'))
                    ? canonical + fi.fileName()
                    : canonical + QLatin1Char('/') + fi.fileName();
                found.push_back(Folder {fi.absoluteFilePath(), childCanonical, {}, {}});
                next[size_t(i)] = int(found.size()) - 1; // made global below
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        for (size_t i = 0; i < next.size(); ++i) {
            if (next[i] < 0)
                continue;
            Folder &child = found[size_t(next[i])];
            const QFileInfo &fi = entries.at(int(i));
            if (!visited.insert(child.canonical).second) {
                next[i] = kSkipped;
                continue;
            }
            ++countDirs;
            countBytes += quint64(qMax<qint64>(0, fi.size()));
            next[i] = int(folders.size());
            queue.push_back(folders.size());
            folders.push_back(std::move(child));
        }
        folders[index].entries = std::move(entries);
        folders[index].next = std::move(next);
    };

    auto worker = [&]() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !queue.empty() || busy == 0; });
            if (queue.empty())
                return;
            const size_t index = queue.back();
            queue.pop_back();
            ++busy;
            lock.unlock();
            list(index);
            lock.lock();
            --busy;
            wake.notify_all();
        }
    };
    const int helpers = qBound(0, int(std::thread::hardware_concurrency()) - 1, 7);
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread &t : threads)
        t.join();

    // Depth first, in listing order; links are followed here, into folders not listed yet.
    struct Step
    {
        size_t folder;
        int entry;
    };
    // Without room made first, every growth of the list copies all entries listed so far.
    size_t listed = 0;
    for (const Folder &f : folders)
        listed += size_t(std::count(f.next.begin(), f.next.end(), kFile));
    files.reserve(files.size() + listed);
    std::vector<Step> stack {{0, 0}};
    while (!stack.empty()) {
        Step &top = stack.back();
        const Folder &f = folders[top.folder];
        if (atomicStop || top.entry >= int(f.next.size())) {
            stack.pop_back();
            continue;
        }
        const int i = top.entry++;
        const int what = f.next[size_t(i)];
        const QFileInfo &fi = f.entries.at(i);
        if (what == kFile) {
            files.push_back(fi);
        } else if (what >= 0) {
            stack.push_back({size_t(what), 0});
        } else if (what == kLink) {
            const QString target = fi.canonicalFilePath();
            if (target.isEmpty() || visited.count(target)) {
                if (Logger::isRunning())
                    Logger::logFormatted<DEBUG>("XDirInfo::scan_dir, <<<$>>> leads to a folder "
                                                "already listed, not followed",
                                                fi.absoluteFilePath());
                continue;
            }
            ++countDirs;
            countBytes += quint64(qMax<qint64>(0, fi.size()));
            walkTree(fi.absoluteFilePath(), target, recursive, visited);
        }
    }
}

XFindStats XDirInfo::setup_filtered_files(const XFileFilter &filter, bool shuffle)
{
    XFindStats stats;
    filteredFiles.clear();
    Logger::logFormatted<DEBUG>("XDirInfo::setup_filtered_files, arFile:$", quint64(files.size()));
    quint64 bytes = 0;
    filteredFiles.reserve(files.size());
    for (const QFileInfo &fi : files) {
        bytes += quint64(qMax<qint64>(0, fi.size()));
        if (filter.match(fi))
            filteredFiles.push_back(&fi);
    }
    stats.bytes = bytes;
    stats.filesTotal = files.size();
    stats.filesMatched = filteredFiles.size();
    stats.notSearched[int(NotSearched::NameNotCarried)] = countNamesNotCarried.load();
    if (shuffle)
        shuffle_filtered_files();
    return stats;
}

void XDirInfo::shuffle_filtered_files()
{
    shuffled(filteredFiles);
}

ArrayView<const QFileInfo *> XDirInfo::get_view_filtered_files() const
{
    return ArrayView<const QFileInfo *>(filteredFiles.data(), filteredFiles.size());
}

void XDirInfo::setupTextFiles()
{
    textFiles.clear();
    countTextFiles = 0;
    countTextBytes = 0;
    quint64 bytes = 0;
    for (const QFileInfo &fi : files) {
        if (textExtensions.count(getFileExtension(fi.fileName(), true)) == 0)
            continue;
        textFiles.push_back(&fi);
        bytes += quint64(qMax<qint64>(0, fi.size()));
    }
    countTextFiles = quint32(textFiles.size());
    countTextBytes = bytes;
    shuffled(textFiles);
}

std::vector<QString> XDirInfo::get_text_extensions() const
{
    return std::vector<QString>(textExtensions.begin(), textExtensions.end());
}

bool XDirInfo::isTextFile(const QString &filePath) const
{
    return textExtensions.count(getFileExtension(filePath, true)) > 0;
}

QString XDirInfo::toString() const
{
    return xprintF("dirs:$, files:$, bytes:$, text files:$, text bytes:$",
                   format1000((long long)countDirs.load()),
                   format1000((long long)countFiles.load()), formatBytes(double(countBytes.load())),
                   format1000((long long)textFiles.size()),
                   formatBytes(double(countTextBytes.load())));
}

void XDirInfo::show_files(unsigned space) const
{
    Logger::logFormatted<DEBUG>(space, "files:$", quint64(files.size()));
    for (const QFileInfo &fi : files)
        Logger::logFormatted<DEBUG>(space, qt::toString(fi));
}

void XDirInfo::show_filtered_files(unsigned space) const
{
    Logger::logFormatted<DEBUG>(space, "filtered files:$", quint64(filteredFiles.size()));
    for (const QFileInfo *fi : filteredFiles)
        Logger::logFormatted<DEBUG>(space, qt::toString(*fi));
    Logger::logFormatted<DEBUG>(space, "~filtered files:$", quint64(filteredFiles.size()));
}

void XDirInfo::showTextFiles(unsigned space) const
{
    Logger::logFormatted<DEBUG>(space, "DirInfo, textFiles:$", quint64(textFiles.size()));
    for (size_t i = 0; i < textFiles.size(); ++i)
        Logger::logFormatted<DEBUG>(space + 4, "[$] => $", formatFillZero(6, (long long)i),
                                    qt::toString(*textFiles[i]));
}

std::vector<QFileInfo> XDirInfo::get_files_only(const QDir &dir, SORT_BY by,
                                                SORT_DIRECTION direction)
{
    std::vector<QFileInfo> out;
    const QFileInfoList entries =
        dir.entryInfoList(listingFlags(true), QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &fi : entries)
        if (!fi.isDir())
            out.push_back(fi);
    const bool ascending = direction == SORT_ASCENDING;
    auto order = [ascending](auto key) {
        return [ascending, key](const QFileInfo &a, const QFileInfo &b) {
            return ascending ? key(a, b) < 0 : key(a, b) > 0;
        };
    };
    switch (by) {
    case SORT_NAME:
        std::sort(out.begin(), out.end(), order([](const QFileInfo &a, const QFileInfo &b) {
                      return QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive);
                  }));
        break;
    case SORT_SIZE:
        std::sort(out.begin(), out.end(), order([](const QFileInfo &a, const QFileInfo &b) {
                      return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
                  }));
        break;
    case SORT_DATE:
        std::sort(out.begin(), out.end(), order([](const QFileInfo &a, const QFileInfo &b) {
                      const QDateTime x = a.lastModified();
                      const QDateTime y = b.lastModified();
                      return x < y ? -1 : (y < x ? 1 : 0);
                  }));
        break;
    default:
        break;
    }
    return out;
}

std::vector<QFileInfo> XDirInfo::get_files_only(const QString &dirPath, SORT_BY by,
                                                SORT_DIRECTION direction)
{
    return get_files_only(QDir(dirPath), by, direction);
}

std::vector<QFileInfo> XDirInfo::get_flat_directory_info(const QString &dirPath)
{
    const QFileInfoList entries =
        QDir(dirPath).entryInfoList(listingFlags(true), QDir::Name | QDir::DirsFirst);
    return std::vector<QFileInfo>(entries.begin(), entries.end());
}

qint64 XDirInfo::count_bytes(const QDir &dir, bool recursive)
{
    if (!dir.exists())
        return -1;
    std::unordered_set<QString> visited;
    visited.insert(canonicalOf(dir.absolutePath()));
    return countBytesOf(dir.absolutePath(), recursive, visited);
}

qint64 XDirInfo::count_bytes(const QString &dirPath, bool recursive)
{
    return count_bytes(QDir(dirPath), recursive);
}

} // namespace orv
