#include <orv/XDirInfo.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/QtToString.h>
#include <orv/XStringStream.h>

#include "ListingStamps.h"
#include "ScanSink.h"
#include "SplitWork.h"
#include "srcPosix/DirNames.h"
#include "srcPosix/FolderList.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <memory>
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

// A listing with hidden entries, or with folders left out, is another listing than one without:
// its key adds them to the path (see XCacheDirInfo::deleteListingsOf).
QString cacheKey(const QString &path, bool hidden, const FileInfoSet &leftOut)
{
    QString key = hidden ? path + QChar(0) + QStringLiteral("hidden") : path;
    QStringList folders;
    for (const QFileInfo &folder : leftOut)
        folders << folder.absoluteFilePath();
    folders.sort();
    for (const QString &folder : folders)
        key += QChar(0) + QStringLiteral("left out ") + folder;
    return key;
}

// The walk's set with entries of its own, made from the paths alone: the owner's entries are
// shared with the file tree, which fills in what they look up from its own thread.
void leaveOut(find::WalkMemory &walk, const FileInfoSet &set)
{
    for (const QFileInfo &fi : set) {
        const QFileInfo own(fi.filePath());
        walk.leftOutKeys.insert(own.absoluteFilePath().toLower());
        walk.leftOut.insert(own);
    }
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
    leftOutNotText = o.leftOutNotText.load();
    filesCapped = o.filesCapped.load();
    foldersLeftOut = o.foldersLeftOut.load();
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
    leftOutNotText = 0;
    filesCapped = 0;
    foldersLeftOut = 0;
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
        countFoldersNotRead = o.countFoldersNotRead.load();
        countFoldersLeftOut = o.countFoldersLeftOut.load();
        files = o.files;
        sizes = o.sizes;
        sizesOfNow = o.sizesOfNow;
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
    scanInto(dirPath, nullptr);
}

void XDirInfo::scanInto(const QString &dirPath, find::ScanSink *sink)
{
    atomicStop = false;
    files.clear();
    sizes.clear();
    filteredFiles.clear();
    textFiles.clear();
    countFiles = 0;
    countDirs = 0;
    countBytes = 0;
    countTextBytes = 0;
    countTextFiles = 0;
    countNamesNotCarried = 0;
    countFoldersNotRead = 0;
    countFoldersLeftOut = 0;
    sizesOfNow = true;

    find::WalkMemory walk;
    leaveOut(walk, leftOutFolders);
    const QString key = cacheKey(dirPath, flagHiddenFiles, walk.leftOut);
    if (atomicRefresh) {
        atomicRefresh = false;
        // Every listing of the folder, whatever it held or left out, is out of date.
        if (dirPath.isEmpty())
            theCache().deleteEntry(dirPath);
        else
            theCache().deleteListingsOf(dirPath);
    }
    if (fromCache(key, dirPath))
        return;
    const QDir dir(dirPath);
    if (dirPath.isEmpty() || !dir.exists()) {
        Logger::logFormatted<WARNING>("XDirInfo::scan_dir, <<<$>>> does not exist", dirPath);
        return;
    }
    walkComplete = true;
    walk.startNs = os::nowNanoseconds();
    walkTree(dir.absolutePath(), canonicalOf(dir.absolutePath()), true, walk, sink);
    // A listing that is partial (stopped, or with unreadable folders) is not kept, nor one that
    // could not tell a change that came right after it.
    const bool keep = !atomicStop && walkComplete && !walk.unsure;
    auto stamps = std::make_shared<const find::ListingStamps>(std::move(walk.stamps));
    if (!sink) {
        if (keep)
            theCache().putListing(key, std::vector<QFileInfo>(files), std::vector<qint64>(sizes),
                                  countFoldersLeftOut.load(), std::move(stamps));
        return;
    }
    // What can be done while the sink still searches is done meanwhile.
    std::vector<QFileInfo> kept;
    if (keep)
        kept = files;
    sink->listed();
    sink->drain();
    for (const find::WalkMemory::Slot &slot : walk.pending) {
        sizes[slot.at] = *slot.size;
        countBytes += quint64(qMax<qint64>(0, *slot.size));
    }
    if (keep)
        theCache().putListing(key, std::move(kept), std::vector<qint64>(sizes),
                              countFoldersLeftOut.load(), std::move(stamps));
}

bool XDirInfo::fromCache(const QString &key, const QString &dirPath)
{
    std::shared_ptr<const find::ListingStamps> stamps;
    quint32 leftOut = 0;
    if (!theCache().getListing(key, files, sizes, leftOut, stamps))
        return false;
    // Taken only while every folder is as it was listed. Its files may have been written to
    // since: their sizes are those of the listing.
    if (stamps && find::stillAsListed(*stamps)) {
        sizesOfNow = false;
        countFoldersLeftOut = leftOut;
        Logger::logFormatted<DEBUG>("XDirInfo::scan_dir, <<<$>>> from cache", dirPath);
        return true;
    }
    theCache().deleteEntry(key);
    files.clear();
    sizes.clear();
    Logger::logFormatted<DEBUG>("XDirInfo::scan_dir, <<<$>>> changed since its listing", dirPath);
    return false;
}

quint64 XDirInfo::sizeOf(size_t i) const
{
    if (sizes.size() == files.size() && sizes[i] >= 0)
        return quint64(sizes[i]);
    return quint64(qMax<qint64>(0, files[i].size()));
}

namespace {

// What the listing of one folder gave: per listed entry what became of it, and its names.
struct Listed
{
    explicit Listed(std::pmr::memory_resource *mem)
        : next(mem)
        , named(mem)
        , sizes(mem)
    { }
    std::pmr::vector<int> next; // per entry: folder index, kFile, kSkipped or kLink
    std::pmr::vector<unsigned> named; // per kFile and kLink entry: its entry in the listing
    std::pmr::vector<qint64> sizes; // per named entry: the file's size, -1 while not known
    std::shared_ptr<os::FolderList> listing; // its names, until the entries are made
};

// One folder of a walk. Its paths end with a separator; they are kept in the memory of the
// thread that found the folder.
struct Folder
{
    std::pmr::u16string path;
    std::pmr::u16string canonical;
    Listed *listed = nullptr; // in the memory of the thread that listed it
    std::vector<QFileInfo> infos; // per named entry, made from the names
};

const int kFile = -1;
const int kSkipped = -2;
const int kLink = -3;

// A path with a trailing separator, in the given memory.
std::pmr::u16string withSlash(QStringView path, std::pmr::memory_resource *mem)
{
    std::pmr::u16string s(reinterpret_cast<const char16_t *>(path.data()), size_t(path.size()),
                          mem);
    if (s.empty() || s.back() != u'/')
        s.push_back(u'/');
    return s;
}

// A folder's path as the log shows it.
QString shown(QStringView path)
{
    return (path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path).toString();
}

bool isAscii(const char *s, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        if (uchar(s[i]) >= 0x80)
            return false;
    return true;
}

// The name of an entry as text; false when it does not survive the way back to its bytes.
bool decodedName(const char *raw, unsigned n, QString &name)
{
    const QByteArray bytes = QByteArray::fromRawData(raw, int(n));
    name = QFile::decodeName(bytes);
    return isAscii(raw, n) || QFile::encodeName(name) == bytes;
}

// Whether the folders of the device change their times with their entries, asked of the open
// folder fd once per device of the walk, under the walk's lock.
bool timesFollowEntries(find::WalkMemory &walk, quint64 device, int fd)
{
    auto it = walk.timesFollowEntries.find(device);
    if (it == walk.timesFollowEntries.end())
        it = walk.timesFollowEntries.emplace(device, os::timesFollowEntries(fd)).first;
    return it->second;
}

} // namespace

namespace find {

QString pathOfEntry(QStringView prefix, const char *raw, unsigned n)
{
    QString path;
    if (isAscii(raw, n)) {
        path.reserve(int(prefix.size()) + int(n));
        path.append(prefix.data(), int(prefix.size()));
        path.append(QLatin1String(raw, int(n)));
        return path;
    }
    QString name;
    if (!decodedName(raw, n, name)) {
        // Decoded within the whole path, as Qt's own listing does.
        return QFile::decodeName(QFile::encodeName(prefix.toString()) + QByteArray(raw, int(n)));
    }
    path.reserve(int(prefix.size()) + name.size());
    path.append(prefix.data(), int(prefix.size()));
    path.append(name);
    return path;
}

bool matchesEveryFile(const XFileFilter &f)
{
    return f.patterns.empty() && f.notPatterns.empty() && f.sizeArea == XFileFilter::NO_AREA
        && f.timeArea == XFileFilter::NO_AREA && f.textExtensions.empty();
}

WalkMemory::WalkMemory()
    : sharedBlocks(std::size_t(64) << 10)
    , visited(&sharedBlocks)
{ }

std::pmr::memory_resource *WalkMemory::forThisThread()
{
    std::lock_guard<std::mutex> lock(mutex);
    threadBlocks.emplace_back(std::size_t(256) << 10);
    return &threadBlocks.back();
}

} // namespace find

bool XDirInfo::leavesOut(find::WalkMemory &walk, const QString &path, const QString &canonical,
                         bool link)
{
    const FileInfoSet &set = walk.leftOut;
    if (set.empty())
        return false;
    auto named = [&set](const QString &p) {
        return set.count(QFileInfo(p)) != 0;
    };
    bool out = named(path) || (canonical != path && named(canonical));
    // A link may lead into such a folder, where the walk itself never comes.
    for (QString up = canonical; link && !out;) {
        const int cut = up.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            break;
        up.truncate(cut);
        out = named(up);
    }
    if (!out)
        return false;
    ++countFoldersLeftOut;
    if (Logger::isRunning())
        Logger::logFormatted<DEBUG>("XDirInfo::scan_dir, <<<$>>> left out", path);
    return true;
}

// The walk of the tree, depth first, each real folder entered once.
void XDirInfo::recursiveDirLoop(const QDir &root, bool recursive)
{
    find::WalkMemory walk;
    leaveOut(walk, leftOutFolders);
    walkTree(root.absolutePath(), canonicalOf(root.absolutePath()), recursive, walk, nullptr);
}

// Lists every real folder of the tree from several threads, then lays the result out depth first
// in listing order. Links to folders are followed afterwards, one at a time, into folders not yet
// listed. An entry's kind comes from its folder listing; sizes are asked relative to the open
// folder, or left to the sink, which learns them when it opens the file. While a sink searches,
// the calling thread makes the entries meanwhile: the memory of the long-lived ones then comes
// from one place. Without one, each lister makes the entries of the folders it listed: the
// calling thread alone made them more slowly than eight threads list the tree.
void XDirInfo::walkTree(const QString &rootPath, const QString &rootCanonical, bool recursive,
                        find::WalkMemory &walk, find::ScanSink *sink)
{
    // Under mutex, in memory of the walk.
    std::pmr::deque<Folder> folders(walk.shared());
    std::vector<size_t> queue;
    std::vector<size_t> toMake;
    std::mutex mutex;
    std::condition_variable listerWake;
    std::condition_variable makerWake;
    int busy = 0;
    // Where Qt cannot carry every name, names that do not survive decoding are left out.
    const bool carrying = isCarryingRawFileNames();
    Folder root {
        withSlash(rootPath, walk.shared()), withSlash(rootCanonical, walk.shared()), nullptr, {}};
    if (!walk.visited.insert(root.canonical).second)
        return;
    folders.push_back(std::move(root));
    queue.push_back(0);

    // The entries of a listed folder, from its names.
    auto make = [&](Folder &f) {
        Listed &l = *f.listed;
        const os::FolderList &listing = *l.listing;
        f.infos.reserve(l.named.size());
        for (const unsigned i : l.named) {
            const os::FolderEntry &e = listing.entries()[i];
            f.infos.emplace_back(
                find::pathOfEntry(find::viewOf(f.path), listing.nameOf(e), e.length));
        }
        l.listing.reset();
    };
    auto list = [&](size_t index, std::pmr::memory_resource *mem) {
        QStringView prefix;
        QStringView canonical;
        {
            std::lock_guard<std::mutex> lock(mutex);
            prefix = find::viewOf(folders[index].path);
            canonical = find::viewOf(folders[index].canonical);
        }
        auto listing = std::allocate_shared<os::FolderList>(
            std::pmr::polymorphic_allocator<os::FolderList>(mem), mem);
        const bool read = listing->read(prefix.toString(), flagHiddenFiles);
        const std::pmr::vector<os::FolderEntry> &entries = listing->entries();
        if (!read || entries.empty()) {
            const QFileInfo info(prefix.toString());
            if (!read || !info.isReadable() || !info.isExecutable()) {
                Logger::logFormatted<WARNING>("XDirInfo::scan_dir, <<<$>>> cannot be read, skipped",
                                              shown(prefix));
                std::lock_guard<std::mutex> lock(mutex);
                walkComplete = false;
                ++countFoldersNotRead;
            }
        }
        const int fd = listing->fd();
        // What tells later whether the listing still holds.
        std::vector<find::ListingStamps::Seen> links;
        for (const os::FolderEntry &link : listing->links())
            links.push_back({find::pathOfEntry(prefix, listing->nameOf(link), link.length),
                             os::stampAt(fd, listing->nameOf(link))});
        Listed *listed = new (mem->allocate(sizeof(Listed), alignof(Listed))) Listed(mem);
        listed->next.reserve(entries.size());
        listed->named.reserve(entries.size());
        listed->sizes.reserve(entries.size());
        std::vector<Folder> found;
        std::vector<quint64> foundSizes;
        std::vector<bool> foundNamed;
        QStringList leftOut;
        QString name;
        for (size_t i = 0; i < entries.size() && !atomicStop; ++i) {
            const os::FolderEntry &e = entries[i];
            const char *raw = listing->nameOf(e);
            if (!carrying && !isAscii(raw, e.length) && !decodedName(raw, e.length, name)) {
                leftOut << os::shownName(QByteArray(raw, int(e.length)));
                continue;
            }
            if (e.kind == os::EntryKind::File || e.kind == os::EntryKind::Special) {
                listed->next.push_back(kFile);
                listed->named.push_back(unsigned(i));
                qint64 size = -1;
                if (!sink) {
                    size = os::sizeAt(fd, raw);
                    countBytes += quint64(qMax<qint64>(0, size));
                    // A size is kept only for what is known to be a regular file.
                    if (e.kind != os::EntryKind::File)
                        size = -1;
                }
                listed->sizes.push_back(size);
                ++countFiles;
            } else if (!recursive) {
                listed->next.push_back(kSkipped);
            } else if (e.kind == os::EntryKind::FolderLink) {
                listed->next.push_back(kLink);
                listed->named.push_back(unsigned(i));
                listed->sizes.push_back(-1);
            } else {
                const QString child = find::pathOfEntry(prefix, raw, e.length);
                const QStringView own = QStringView(child).mid(prefix.size());
                Folder f {withSlash(child, mem),
                          std::pmr::u16string(reinterpret_cast<const char16_t *>(canonical.data()),
                                              size_t(canonical.size()), mem),
                          nullptr,
                          {}};
                f.canonical.append(reinterpret_cast<const char16_t *>(own.data()),
                                   size_t(own.size()));
                f.canonical.push_back(u'/');
                // The walk's paths are absolute and clean, as the set's keys.
                foundNamed.push_back(!walk.leftOutKeys.isEmpty()
                                     && (walk.leftOutKeys.contains(child.toLower())
                                         || (canonical != prefix
                                             && walk.leftOutKeys.contains(
                                                 shown(find::viewOf(f.canonical)).toLower()))));
                found.push_back(std::move(f));
                foundSizes.push_back(quint64(qMax<qint64>(0, os::sizeAt(fd, raw))));
                listed->next.push_back(int(found.size()) - 1); // made global below
            }
        }
        for (const QString &n : leftOut)
            Logger::logFormatted<WARNING>(
                "XDirInfo::scan_dir, name is not valid UTF-8, not searched '$' in <<<$>>>", n,
                shown(prefix));
        listed->listing = listing;
        size_t queued = 0;
        Folder *folder = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!leftOut.isEmpty()) {
                countNamesNotCarried += quint32(leftOut.size());
                walkComplete = false;
            }
            if (!read || !find::tellsLaterChanges(listing->stamp(), walk.startNs)
                || !timesFollowEntries(walk, listing->stamp().device, fd))
                walk.unsure = true;
            walk.stamps.folders.push_back({prefix.toString(), listing->stamp()});
            std::move(links.begin(), links.end(), std::back_inserter(walk.stamps.links));
            for (int &what : listed->next) {
                if (what < 0)
                    continue;
                Folder &child = found[size_t(what)];
                // Under the lock: the set's entries fill in what they look up.
                if (foundNamed[size_t(what)]
                    && leavesOut(walk, shown(find::viewOf(child.path)),
                                 shown(find::viewOf(child.canonical)), false)) {
                    what = kSkipped;
                    continue;
                }
                if (!walk.visited.insert(child.canonical).second) {
                    what = kSkipped;
                    continue;
                }
                ++countDirs;
                countBytes += foundSizes[size_t(what)];
                const int at = int(folders.size());
                queue.push_back(folders.size());
                folders.push_back(std::move(child));
                what = at;
                ++queued;
            }
            folders[index].listed = listed;
            folder = &folders[index];
        }
        // Wake as many listers as there are new folders.
        if (queued == 1)
            listerWake.notify_one();
        else if (queued > 1)
            listerWake.notify_all();
        // The folder's slots stay where they are until the search is done.
        if (sink && !atomicStop) {
            find::FolderFiles handOver;
            handOver.path = std::pmr::u16string(reinterpret_cast<const char16_t *>(prefix.data()),
                                                size_t(prefix.size()), mem);
            handOver.listing = listing;
            handOver.memory = mem;
            handOver.files = std::pmr::vector<find::FolderFiles::File>(mem);
            handOver.files.reserve(listed->named.size());
            for (size_t k = 0; k < listed->named.size(); ++k) {
                const os::EntryKind kind = entries[listed->named[k]].kind;
                if (kind != os::EntryKind::FolderLink)
                    handOver.files.push_back(find::FolderFiles::File {
                        listed->named[k], &listed->sizes[k], kind == os::EntryKind::File});
            }
            if (!handOver.files.empty())
                sink->folderListed(std::move(handOver));
        }
        // Then the entries are made; the names go with the last who needs them.
        if (!sink) {
            make(*folder);
        } else {
            {
                std::lock_guard<std::mutex> lock(mutex);
                toMake.push_back(index);
            }
            makerWake.notify_one();
        }
        listing->close();
    };

    auto lister = [&]() {
        std::pmr::memory_resource *mem = walk.forThisThread();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            listerWake.wait(lock, [&] { return !queue.empty() || busy == 0; });
            if (queue.empty())
                return;
            const size_t index = queue.back();
            queue.pop_back();
            ++busy;
            lock.unlock();
            list(index, mem);
            lock.lock();
            if (--busy == 0 && queue.empty()) {
                // The walk is over.
                listerWake.notify_all();
                makerWake.notify_one();
            }
        }
    };
    const int helpers = qBound(1, int(std::thread::hardware_concurrency()) - 1, 8);
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers; ++t)
        threads.emplace_back(lister);
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            makerWake.wait(lock, [&] { return !toMake.empty() || (queue.empty() && busy == 0); });
            if (toMake.empty())
                break;
            std::vector<size_t> batch;
            batch.swap(toMake);
            std::vector<Folder *> ready;
            for (const size_t i : batch)
                ready.push_back(&folders[i]);
            lock.unlock();
            for (Folder *f : ready)
                make(*f);
            lock.lock();
        }
    }
    for (std::thread &t : threads)
        t.join();

    // Depth first, in listing order; links are followed here, into folders not listed yet. While
    // the sink still searches, the sizes it learns are taken afterwards.
    struct Step
    {
        size_t folder;
        size_t entry;
        size_t info;
    };
    // Without room made first, every growth of the list copies all entries listed so far.
    size_t count = 0;
    for (const Folder &f : folders)
        if (f.listed)
            count += size_t(std::count(f.listed->next.begin(), f.listed->next.end(), kFile));
    files.reserve(files.size() + count);
    sizes.reserve(sizes.size() + count);
    if (sink)
        walk.pending.reserve(walk.pending.size() + count);
    // The entries are swapped into the list rather than copied: a copy and the folder's end would
    // each touch every entry's shared data, somewhere in memory; the folders keep copies of one
    // empty entry instead.
    const QFileInfo placeholder;
    std::vector<Step> stack {{0, 0, 0}};
    while (!stack.empty()) {
        Step &top = stack.back();
        Folder &f = folders[top.folder];
        if (atomicStop || !f.listed || top.entry >= f.listed->next.size()) {
            stack.pop_back();
            continue;
        }
        const int what = f.listed->next[top.entry++];
        if (what == kFile) {
            if (sink)
                walk.pending.push_back({files.size(), &f.listed->sizes[top.info]});
            sizes.push_back(f.listed->sizes[top.info]);
            files.push_back(placeholder);
            files.back().swap(f.infos[top.info++]);
        } else if (what >= 0) {
            stack.push_back({size_t(what), 0, 0});
        } else if (what == kLink) {
            const QFileInfo &fi = f.infos[top.info++];
            const QString target = fi.canonicalFilePath();
            if (target.isEmpty() || walk.visited.count(withSlash(target, walk.shared()))) {
                if (Logger::isRunning())
                    Logger::logFormatted<DEBUG>("XDirInfo::scan_dir, <<<$>>> leads to a folder "
                                                "already listed, not followed",
                                                fi.absoluteFilePath());
                continue;
            }
            if (leavesOut(walk, fi.absoluteFilePath(), target, true))
                continue;
            ++countDirs;
            countBytes += quint64(qMax<qint64>(0, fi.size()));
            walkTree(fi.absoluteFilePath(), target, recursive, walk, sink);
        }
    }
    // The records of the folders end here, their slots of sizes only when the search has ended.
    for (Folder &f : folders) {
        f.infos = std::vector<QFileInfo>();
        if (!f.listed)
            continue;
        if (sink)
            walk.storage.push_back(std::move(f.listed->sizes));
        f.listed->~Listed();
    }
}

XFindStats XDirInfo::setup_filtered_files(const XFileFilter &filter, bool shuffle)
{
    filterView(filter, shuffle);
    return viewStats();
}

void XDirInfo::filterView(const XFileFilter &filter, bool shuffle)
{
    Logger::logFormatted<DEBUG>("XDirInfo::setup_filtered_files, arFile:$", quint64(files.size()));
    // Each test reads the entry, which lies somewhere in memory (and a size or date test asks the
    // file system): a large list is tested in slices on several threads, the view kept in order.
    const size_t threads = find::matchesEveryFile(filter) ? 1 : find::partsFor(files.size(), 8192);
    std::atomic<quint64> leftOut {0};
    filteredFiles = find::collectInParts<const QFileInfo *>(
        files.size(), threads, [&](size_t from, size_t to, std::vector<const QFileInfo *> &out) {
            quint64 notText = 0;
            for (size_t i = from; i < to; ++i) {
                if (filter.match(files[i]))
                    out.push_back(&files[i]);
                else if (filter.leftOutAsNotText(files[i]))
                    ++notText;
            }
            leftOut += notText;
        });
    countLeftOutNotText = leftOut.load();
    if (shuffle)
        shuffle_filtered_files();
}

XFindStats XDirInfo::viewStats() const
{
    XFindStats stats;
    quint64 bytes = 0;
    for (size_t i = 0; i < files.size(); ++i)
        bytes += sizeOf(i);
    stats.bytes = bytes;
    stats.filesTotal = files.size();
    stats.filesMatched = filteredFiles.size();
    stats.leftOutNotText = countLeftOutNotText;
    stats.notSearched[int(NotSearched::NameNotCarried)] = countNamesNotCarried.load();
    stats.notSearched[int(NotSearched::FolderUnreadable)] = countFoldersNotRead.load();
    stats.foldersLeftOut = countFoldersLeftOut.load();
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

qint64 XDirInfo::knownSize(std::ptrdiff_t at) const
{
    const bool known = sizes.size() == files.size();
    return known && at >= 0 && size_t(at) < files.size() ? sizes[size_t(at)] : -1;
}

std::vector<qint64> XDirInfo::filtered_sizes() const
{
    std::vector<qint64> out;
    out.reserve(filteredFiles.size());
    for (const QFileInfo *fi : filteredFiles)
        out.push_back(knownSize(fi - files.data()));
    return out;
}

std::vector<const QFileInfo *> XDirInfo::filtered_in_list_order(std::vector<qint64> &out) const
{
    // The view's entries marked in the list, then taken in its order: no sort.
    std::vector<bool> taken(files.size());
    for (const QFileInfo *fi : filteredFiles) {
        const std::ptrdiff_t at = fi - files.data();
        if (at >= 0 && size_t(at) < files.size())
            taken[size_t(at)] = true;
    }
    std::vector<const QFileInfo *> list;
    list.reserve(filteredFiles.size());
    out.clear();
    out.reserve(filteredFiles.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!taken[i])
            continue;
        list.push_back(&files[i]);
        out.push_back(knownSize(std::ptrdiff_t(i)));
    }
    return list;
}

void XDirInfo::setupTextFiles()
{
    textFiles.clear();
    countTextFiles = 0;
    countTextBytes = 0;
    quint64 bytes = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (textExtensions.count(getFileExtension(files[i].fileName(), true)) == 0)
            continue;
        textFiles.push_back(&files[i]);
        bytes += sizeOf(i);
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
