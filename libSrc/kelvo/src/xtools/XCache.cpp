/*
 * Keeps a folder of cache files within a size budget and empties it on request, deleting only
 * files whose names fit the two patterns below. XCacheDir holds the folder, an on/off flag and the
 * budget in MB; XCache passes its calls to one shared XCacheDir. The folder is guarded by dirMutex
 * and copied out before use, while workMutex lets just one trimming or emptying run at a time on
 * an object. The flag has to be on before a folder is created, and a folder that cannot be created
 * switches it off again.
 */
#include <orv/XCache.h>

#include <orv/FileTools.h>
#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/XDirInfo.h>
#include <orv/XMutexLocker.h>
#include <orv/XStringStream.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <limits>

namespace orv {

namespace {

// Decimal megabytes: a budget of 5 MB is 5,000,000 bytes, not 5 times 1,048,576.
constexpr qint64 bytesPerMB = 1000000;

// Names the cache gives: thumbnails and the captured output of programs.
const QRegularExpression &thumbnailName()
{
    // 32 upper-case hex digits, a dot and a plain extension. isCacheFile relies on this to decide
    // what may be deleted, so loosening it puts the user's other files at risk.
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{32}\\.[A-Za-z0-9]+$"));
    return re;
}

const QRegularExpression &outputName()
{
    // Some text, then two groups of 32 upper-case hex digits, each led by a hyphen, then ".txt".
    static const QRegularExpression re(QStringLiteral("^.+-[0-9A-F]{32}-[0-9A-F]{32}\\.txt$"));
    return re;
}

// Folders the cache makes are the user's alone.
bool makeFolder(const QString &path)
{
    // A folder that already exists is accepted with the permissions it has; only a new one is
    // restricted to its owner.
    if (dirExists(path))
        return true;
    if (!mkDirPath(path, true))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// Share of the budget in percent: 25,000,000 bytes of 50 MB give 50. A budget of 0 gives infinity
// as soon as there is one byte, so any finite limit counts as exceeded, and 0 for an empty cache.
double percentOf(qint64 bytes, unsigned mb)
{
    const double budget = double(mb) * double(bytesPerMB);
    if (budget <= 0)
        return bytes > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return double(bytes) / budget * 100.0;
}

// Every entry of the folder except dot entries, hidden ones included.
QFileInfoList allEntries(const QDir &folder)
{
    return folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                | QDir::NoDotAndDotDot);
}

} // namespace

XCacheDir::XCacheDir()
    : dir(standardPath())
{ }

// An empty path means the standard folder. The log line shows the path as passed in, so it is
// blank in that case. Nothing is created on disk here.
XCacheDir::XCacheDir(const QString &path)
    : dir(path.isEmpty() ? standardPath() : path)
{
    Logger::printToCout(QStringLiteral("XCacheObject::XCacheObject,QString <<<") + path
                        + QStringLiteral(">>>\n"));
}

XCacheDir::XCacheDir(const XCacheDir &other)
    : dir(other.get_dir())
    , enabled(other.enabled)
    , sizeMB(other.sizeMB)
{ }

// The other object's folder is copied before this object's mutex is taken, so two mutexes are
// never held together. Otherwise a = b in one thread and b = a in another could block each other
// for good.
XCacheDir &XCacheDir::operator=(const XCacheDir &other)
{
    if (this != &other) {
        const QDir d = other.get_dir();
        {
            XMutexLocker lock(&dirMutex);
            dir = d;
        }
        enabled = other.enabled;
        sizeMB = other.sizeMB;
    }
    return *this;
}

XCacheDir::~XCacheDir() = default;

QString XCacheDir::standardPath()
{
    // Built as Qt builds the cache location once the application exists, so the folder is the
    // same before and after that.
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString company = Kernel::companyName();
    if (!company.isEmpty())
        path += QLatin1Char('/') + company;
    return path + QLatin1Char('/') + application_name();
}

// Decides what may be deleted: a regular file, not a link, lying directly in the folder and named
// by one of the two patterns. Both paths are cleaned first, so "cache/../cache" and "cache"
// compare equal.
bool XCacheDir::isCacheFile(const QFileInfo &file, const QDir &folder)
{
    if (file.isSymLink() || !file.isFile())
        return false;
    if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(folder.absolutePath()))
        return false;
    const QString name = file.fileName();
    return thumbnailName().match(name).hasMatch() || outputName().match(name).hasMatch();
}

qint64 XCacheDir::cache_size() const
{
    // Widened to 64 bits before multiplying: 5000 MB are 5,000,000,000 bytes, more than 32 bits
    // hold.
    return qint64(sizeMB.load()) * bytesPerMB;
}

// Returns a copy made under the lock, so callers can go on using it while another thread sets a
// new folder.
QDir XCacheDir::get_dir() const
{
    XMutexLocker lock(&dirMutex);
    return dir;
}

QString XCacheDir::get_path() const
{
    return get_dir().absolutePath();
}

// The new folder is stored whether or not it can be created, and that path is returned in every
// case. Callers that need to know whether creation worked must look at the enabled flag
// afterwards.
QDir XCacheDir::set_dir(const QDir &d, bool create)
{
    // Made absolute now, so a later change of the working directory does not move the cache.
    const QString path = d.absolutePath();
    {
        XMutexLocker lock(&dirMutex);
        dir = QDir(path);
    }
    if (create) {
        if (!enabled.load()) {
            Logger::logFormatted<ERROR>("XCacheObject::set_dir '$' - CACHE DISABLED", path);
        } else if (!makeFolder(path)) {
            Logger::logFormatted<ERROR>("XCacheObject::set_dir, cannot create '$' - cache disabled",
                                        path);
            enabled = false;
        }
    }
    return QDir(path);
}

QString XCacheDir::set_dir(const QString &path, bool create)
{
    return set_dir(QDir(path), create).absolutePath();
}

QString XCacheDir::set_dir_standard(bool create)
{
    return set_dir(standardPath(), create);
}

qint64 XCacheDir::cache_size_real(bool recursive) const
{
    if (!enabled.load()) {
        Logger::logFormatted<ERROR>("XCacheObject::cache_size_real - CACHE DISABLED");
        return 0;
    }
    return XDirInfo::count_bytes(get_dir(), recursive);
}

// Rounds down to whole megabytes: 1,999,999 bytes give 1. A disabled cache reports 0, which looks
// the same as an empty one.
unsigned XCacheDir::cache_size_real_mb(bool recursive) const
{
    if (!enabled.load()) {
        Logger::logFormatted<ERROR>("XCacheObject::cache_size_real_mb - CACHE DISABLED");
        return 0;
    }
    const qint64 bytes = XDirInfo::count_bytes(get_dir(), recursive);
    return bytes > 0 ? unsigned(bytes / bytesPerMB) : 0;
}

// While the cache is disabled cache_size_real gives 0 bytes, so the result is 0 percent.
double XCacheDir::cache_filled_percentage() const
{
    return percentOf(cache_size_real(true), sizeMB.load());
}

QFileInfoList XCacheDir::get_list_of_QFileInfo(unsigned filters) const
{
    const QDir d = get_dir();
    if (!d.exists())
        return {};
    return d.entryInfoList(QDir::Filters(int(filters)), QDir::Unsorted);
}

// Deletes cache files in ascending date order until the filled share drops below maxPercent. With
// a budget of 100 MB, 120 MB of files and a limit of 80, it goes on until less than 80,000,000
// bytes are left. A share equal to the limit still deletes one more file.
void XCacheDir::adapt_cache_contents_to_size(double maxPercent)
{
    if (!enabled.load()) {
        Logger::logFormatted<ERROR>("XCacheObject::adapt_cache_contents_to_size - CACHE DISABLED");
        return;
    }
    XMutexLocker work(&workMutex);
    Logger::logFormatted<DEBUG>("XCacheObject::adapt_cache_contents_to_size");
    // One copy serves the whole run, so a set_dir from another thread cannot switch folders
    // between listing and deleting.
    const QDir folder = get_dir();
    std::vector<QFileInfo> files =
        XDirInfo::get_files_only(folder, XDirInfo::SORT_DATE, XDirInfo::SORT_ASCENDING);
    qint64 sum = 0;
    for (const QFileInfo &f : files) {
        // For a link, size() reports the target, whose bytes are not in this folder.
        if (!f.isSymLink())
            sum += f.size();
    }
    Logger::logFormatted<DEBUG>(4, "size:$", sum);
    double per = percentOf(sum, sizeMB.load());
    Logger::logFormatted<DEBUG>(4, "per:$", per);
    for (const QFileInfo &f : files) {
        if (per < maxPercent)
            break;
        // Foreign files count in the sum but are never deleted, so the share can stay above the
        // limit after the last file.
        if (!isCacheFile(f, folder)) {
            Logger::logFormatted<DEBUG>(4, "file:$ is no cache file, kept", qt::toString(f));
            continue;
        }
        const qint64 size = f.size();
        if (deleteFile(f)) {
            Logger::logFormatted<DEBUG>("file:$ deleted, $ bytes freed", qt::toString(f),
                                        format1000(size));
            // The sum shrinks only after a successful deletion. A file that resists leaves it
            // unchanged, and the loop makes up for it with the next one.
            sum -= size;
            per = percentOf(sum, sizeMB.load());
            continue;
        }
        Logger::logFormatted<ERROR>(
            "XCacheObject::adapt_cache_contents_to_size, cannot delete file '$'", qt::toString(f));
        if (!QFileInfo::exists(f.absoluteFilePath()))
            Logger::logFormatted<ERROR>(
                4, "XCacheObject::adapt_cache_contents_to_size, file '$' does not exist",
                qt::toString(f));
    }
}

// Removes the cache files and, if asked, the folder. It works on a disabled cache too, and a
// folder that does not exist counts as success. One failed deletion does not stop the others but
// makes the result false.
bool XCacheDir::delete_cache_dir(bool flagRemoveFolder)
{
    XMutexLocker work(&workMutex);
    const QDir folder = get_dir();
    const QString path = folder.absolutePath();
    Logger::logFormatted<DEBUG>("XCacheObject::delete_cache_dir, '$', flagRemoveFolder '$'", path,
                                flagRemoveFolder);
    if (!folder.exists()) {
        Logger::logFormatted<ERROR>("XCacheObject::delete_cache_dir, '$' does not exist", path);
        return true;
    }
    bool all = true;
    int kept = 0;
    for (const QFileInfo &entry : allEntries(folder)) {
        if (!isCacheFile(entry, folder)) {
            ++kept;
            continue;
        }
        if (!deleteFile(entry)) {
            Logger::logFormatted<ERROR>("XCacheObject::delete_cache_dir, cannot delete file '$'",
                                        qt::toString(entry));
            all = false;
        }
    }
    // Entries that stay do not change the result by themselves; they do make the rmdir below fail
    // when the folder is to go as well.
    if (kept)
        Logger::logFormatted<WARNING>(
            "XCacheObject::delete_cache_dir, '$': $ entries are no cache files and stay", path,
            kept);
    if (!flagRemoveFolder)
        return all;
    // Only an empty folder goes: whatever else it holds is not the cache's.
    if (!QDir().rmdir(path)) {
        Logger::logFormatted<ERROR>("XCacheObject::delete_cache_dir, cannot delete dir '$'", path);
        return false;
    }
    return all;
}

void XCacheDir::show_info(unsigned space) const
{
    const QString line(30, QLatin1Char('-'));
    const bool on = enabled.load();
    Logger::logFormatted<DEBUG>(space, line);
    Logger::logFormatted<DEBUG>(space + 4, "XCacheObject: $", on ? "ENABLED" : "DISABLED");
    Logger::logFormatted<DEBUG>(space + 8, "dir: '$' ", qt::toString(get_dir()));
    Logger::logFormatted<DEBUG>(space + 8, "size:  $ MB", sizeMB.load());
    // Both figures would be 0 for a disabled cache, and asking for them would log errors.
    if (on) {
        Logger::logFormatted<DEBUG>(space + 12, "size_real:  $ MB", cache_size_real_mb(true));
        Logger::logFormatted<DEBUG>(space + 12, "percentage:  $ %",
                                    prf("%2.3f", cache_filled_percentage()));
    }
    Logger::logFormatted<DEBUG>(space, line);
}

XCacheDir &XCache::object()
{
    // Built at the first call, a step C++ makes thread-safe, and shared by all functions of
    // XCache.
    static XCacheDir cache;
    return cache;
}

// The flag is set first because set_dir refuses to create a folder while the cache is disabled. If
// creation fails, the cache is off again on return, so check is_cache_enabled afterwards.
void XCache::enable_cache(bool on)
{
    object().enable_cache(on);
    if (on)
        object().set_dir_standard(true);
}

bool XCache::is_cache_enabled()
{
    return object().is_cache_enabled();
}

void XCache::set_cache_size_mb(unsigned mb)
{
    object().set_cache_size_mb(mb);
}

unsigned XCache::cache_size_mb()
{
    return object().cache_size_mb();
}

qint64 XCache::cache_size()
{
    return object().cache_size();
}

// Counts the folder directly instead of asking the object, so it gives the real size even while
// the cache is disabled.
qint64 XCache::cache_size_real(bool recursive)
{
    return XDirInfo::count_bytes(object().get_dir(), recursive);
}

unsigned XCache::cache_size_real_mb(bool recursive)
{
    const qint64 bytes = cache_size_real(recursive);
    return bytes > 0 ? unsigned(bytes / bytesPerMB) : 0;
}

double XCache::cache_filled_percentage()
{
    return double(cache_size_real(true)) / double(cache_size()) * 100.0;
}

QDir XCache::get_dir()
{
    return object().get_dir();
}

// Goes back to the standard folder, replacing any other that was set before.
QDir XCache::get_create_cache_dir()
{
    return QDir(object().set_dir_standard(true));
}

QFileInfoList XCache::get_list_of_QFileInfo(unsigned filters)
{
    return object().get_list_of_QFileInfo(filters);
}

void XCache::adapt_cache_contents_to_size(double maxPercent)
{
    object().adapt_cache_contents_to_size(maxPercent);
}

void XCache::delete_cache_dir(bool flagRemoveFolder)
{
    object().delete_cache_dir(flagRemoveFolder);
}

void XCache::show_info(unsigned space)
{
    object().show_info(space);
}

// The name depends on path, modification time and n, so a changed source file gets a new name and
// its old cache file is simply no longer asked for. A missing source gives an empty name. The
// extension must bring its own dot, as in ".png", for the thumbnail pattern to match.
QString XCache::make_cache_fileName(const QString &path, unsigned n, const QString &ext)
{
    if (!fileExists(path))
        return QString();
    const qint64 mtime = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    return MD5::md5FromString(xprintF("$,$,$", path, mtime, n)) + ext;
}

// With create set, the cache returns to its standard folder first; without it, the folder
// currently set is used. The file itself is not created.
QFileInfo XCache::get_absolute_cache_file_path(const QString &name, bool create)
{
    if (create)
        object().set_dir_standard(true);
    return QFileInfo(object().get_dir().absoluteFilePath(name));
}

XCacheFile &XCacheFile::operator=(const QFileInfo &source)
{
    first = source;
    // Cleared so that a result belonging to the previous source cannot stay paired with the new
    // one.
    second = QFileInfo();
    return *this;
}

QString XCacheFile::toString() const
{
    return xprintF("'$' => '$'", second.absoluteFilePath(), second.fileName());
}

} // namespace orv
