#include <orv/XDirInfo.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/XStringStream.h>

#include <algorithm>
#include <random>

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

    const QString key = cacheKey(dirPath, flagHiddenFiles);
    if (atomicRefresh) {
        atomicRefresh = false;
        theCache().deleteEntry(key);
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

void XDirInfo::recursiveDirLoop(const QDir &root, bool recursive)
{
    struct Frame
    {
        QFileInfoList entries;
        int next = 0;
    };
    const QDir::Filters flags = listingFlags(flagHiddenFiles);
    std::vector<Frame> stack;
    std::unordered_set<QString> visited;
    // Each real folder is entered once, so links that lead back into the tree end there.
    auto enter = [&](const QString &dirPath) {
        if (!visited.insert(canonicalOf(dirPath)).second) {
            if (Logger::isRunning())
                Logger::logFormatted<DEBUG>(
                    "XDirInfo::scan_dir, <<<$>>> leads to a folder already listed, not followed",
                    dirPath);
            return false;
        }
        const QFileInfo info(dirPath);
        if (!info.isReadable() || !info.isExecutable()) {
            Logger::logFormatted<WARNING>("XDirInfo::scan_dir, <<<$>>> cannot be read, skipped",
                                          dirPath);
            walkComplete = false;
            return false;
        }
        Frame frame;
        frame.entries = QDir(dirPath).entryInfoList(flags, QDir::NoSort);
        stack.push_back(std::move(frame));
        return true;
    };
    enter(root.absolutePath());
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= top.entries.size()) {
            stack.pop_back();
            continue;
        }
        if (atomicStop)
            break;
        const QFileInfo fi = top.entries.at(top.next++);
        if (fi.isDir()) {
            if (recursive && enter(fi.absoluteFilePath())) {
                countBytes = countBytes + quint64(qMax<qint64>(0, fi.size()));
                countDirs = countDirs + 1;
            }
        } else {
            countFiles = countFiles + 1;
            countBytes = countBytes + quint64(qMax<qint64>(0, fi.size()));
            files.push_back(fi);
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
