/*
 * Describes one external application, stores it as XML and derives the names under which its
 * output is cached. A cache name combines the target file's name with two hashes, one over the
 * file's path and time and one over the record, so a change in either leads to a different cache
 * file. The name is computed on first request and then kept in the record until the run fields are
 * cleared. A second, in-memory cache maps such cache file paths to copies of whole records and is
 * shared by the process.
 */
#include "prog/OpenWith.h"

#include "prog/OutputCache.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/XNode.h>
#include <orv/XCache.h>
#include <orv/XStringStream.h>

#include <QDateTime>

#include <map>

using namespace orv;

namespace orvFinder {

namespace {

// Records by the path of their cache file. Being local to the function, the map is built on first
// use and not during static initialisation.
std::map<QString, OpenWith> &cacheMap()
{
    static std::map<QString, OpenWith> map;
    return map;
}

const char *boolText(bool on)
{
    return on ? "true" : "false";
}

} // namespace

bool OpenWith::operator==(const OpenWith &other) const
{
    return name == other.name && program == other.program && title == other.title
        && toolTip == other.toolTip && icon == other.icon && working_dir == other.working_dir
        && env == other.env && flagTerminal == other.flagTerminal
        && flagKeepTerminalOpen == other.flagKeepTerminalOpen
        && flagShowOutput == other.flagShowOutput;
}

// Replaces the stored description and leaves the run fields alone. Missing flags read as false, a
// missing enabled as true. The arguments are the element's text, trimmed of the white space that
// surrounds them in the file.
void OpenWith::from_XNode(const XNode *n)
{
    if (!n) {
        Logger::logFormatted<ERROR>("OpenWith::from_XNode, n == nullptr");
        return;
    }
    name = n->getName();
    program = n->getString("openWith", QString());
    title = n->getString("title", QString());
    toolTip = n->getString("toolTip", QString());
    icon = n->getString("icon", QString());
    working_dir = n->getString("working_dir", QString());
    env = n->getString("env", QString());
    flagTerminal = n->isBool("flagTerminal", false);
    flagKeepTerminalOpen = n->isBool("flagKeepTerminalOpen", false);
    flagShowOutput = n->isBool("flagShowOutput", false);
    enabled = n->isBool("enabled", true);
    arguments = n->getText().trimmed();
}

void OpenWith::to_XNode(XNode *n) const
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, "n == NULL");
    n->setName(name);
    n->setString("openWith", program);
    n->setString("title", title);
    n->setString("toolTip", toolTip);
    n->setString("icon", icon);
    n->setString("working_dir", working_dir);
    n->setString("env", env);
    n->setBool("flagTerminal", flagTerminal);
    n->setBool("flagKeepTerminalOpen", flagKeepTerminalOpen);
    n->setBool("flagShowOutput", flagShowOutput);
    n->setEnabled(enabled);
    n->setText(arguments);
}

// True for an application whose output is shown by the program itself, without a terminal;
// OpenWithExec refuses other records.
bool OpenWith::is_pure_background() const
{
    return !flagTerminal && !flagKeepTerminalOpen && flagShowOutput;
}

void OpenWith::clear_run_fields()
{
    sProcessOutput.clear();
    file.clear();
    processID = 0;
    window = nullptr;
    // Without this the next get_cache_file_name would return the name made for the previous target
    // file.
    cacheFile.clear();
    cached = false;
}

// For the target "/tmp/a.txt" the name reads "a.txt-", the hash of path and time, "-", the hash of
// the record, ".txt". The first result that is not empty is kept, so file, program and arguments
// must be set before the first call; later changes to them do not alter the name until
// clear_run_fields.
QString OpenWith::get_cache_file_name()
{
    if (!cacheFile.isEmpty())
        return cacheFile;
    const QString fileName =
        xprintF("$-$-$.txt", QFileInfo(file).fileName(), get_md5_path_time_only(file), get_md5());
    // With the framework's cache on, output sits beside the thumbnails and is trimmed with them;
    // otherwise in the private folder, or nowhere (empty: the run is not cached).
    cacheFile = XCache::is_cache_enabled()
            ? XCache::get_absolute_cache_file_path(fileName, false).absoluteFilePath()
            : OutputCache::path_for(fileName);
    return cacheFile;
}

QFileInfo OpenWith::get_cache_file_info()
{
    const QString path = get_cache_file_name();
    // An empty path marks a run that is not cached, and callers test for it with filePath().
    return path.isEmpty() ? QFileInfo() : QFileInfo(path);
}

// Hashes what decides the output: the application, the target with its time, the program and its
// arguments. The time here counts in minutes; a finer change shows up in the other hash of the
// cache name.
QString OpenWith::get_md5() const
{
    QString text =
        xprintF("$,$,$,$,$", name, file,
                get_timestamp_string(QFileInfo(file), "yyyy/MM/dd - hh:mm"), program, arguments);
    // Other names stay as they were for records without environment and folder.
    if (!env.isEmpty() || !working_dir.isEmpty())
        text += xprintF(",$,$", env, working_dir);
    return MD5::md5FromString(text);
}

// Hashes the absolute path with the modification time in milliseconds, so a file that is written
// again gets a new cache name. An empty path or a file that does not exist yields an empty string,
// which leaves the middle part of the cache name blank.
QString OpenWith::get_md5_path_time_only(const QString &path)
{
    if (path.isEmpty()) {
        Logger::logFormatted<ERROR>("OpenWith::get_md5_path_time_only, sFilePath==''");
        return QString();
    }
    const QFileInfo fi(path);
    if (!fi.exists()) {
        Logger::logFormatted<ERROR>("OpenWith::get_md5_path_time_only, fi '$' does not exist",
                                    qt::toString(fi));
        return QString();
    }
    return MD5::md5FromString(
        xprintF("$,$", fi.absoluteFilePath(), fi.lastModified().toMSecsSinceEpoch()));
}

// Stores a copy of the record under its cache file path. The parameter is not const because asking
// for that path may fix it in the record. A record without a target file, or one whose run is not
// cached, is not stored.
void OpenWith::cache_add_OpenWith(OpenWith &ow)
{
    if (ow.file.isEmpty()) {
        Logger::logFormatted<ERROR>("OpenWith::cache_add_OpenWith, sPath==''");
        return;
    }
    const QString key = ow.get_cache_file_name();
    if (key.isEmpty())
        return;
    Logger::logFormatted<INFO>("OpenWith::cache_add_OpenWith, s:'$'", key);
    auto &map = cacheMap();
    if (map.count(key) != 0)
        Logger::logFormatted<INFO>(
            "OpenWith::cache_add_OpenWith, s:'$' already present - overwrite now", key);
    map[key] = ow;
    Logger::logFormatted<DEBUG>("OpenWith::cache_add_OpenWith, map size:$", map.size());
}

bool OpenWith::has_cache_entry(const QFileInfo &file)
{
    // The argument is the cache file and not the target file, as the keys are cache file paths.
    // Emptiness is tested on filePath() before the path is made absolute.
    const QString path = file.filePath().isEmpty() ? QString() : file.absoluteFilePath();
    if (path.isEmpty()) {
        Logger::logFormatted<ERROR>("OpenWith::has_cache_entry, sFile == ''");
        return false;
    }
    return cacheMap().count(path) != 0;
}

// Returns a copy, so changes to it do not reach the map. An unknown file gives a default record,
// which has_cache_entry can tell apart from a stored one.
OpenWith OpenWith::get_cache_entry(const QFileInfo &file)
{
    if (file.filePath().isEmpty())
        return OpenWith();
    const auto &map = cacheMap();
    const auto it = map.find(file.absoluteFilePath());
    return it == map.end() ? OpenWith() : it->second;
}

QFileInfo OpenWith::get_cache_file(const QFileInfo &)
{
    return QFileInfo();
}

void OpenWith::print(unsigned space) const
{
    const QFileInfo fi(file);
    Logger::logFormatted<DEBUG>(space, "OpenWith: $", cached ? "CACHED" : "NOT CACHED");
    Logger::logFormatted<DEBUG>(space, "    name: $", name);
    Logger::logFormatted<DEBUG>(space, "    file:'$'", file);
    if (!file.isEmpty()) {
        // A copy: printing must not fix the cache name of the record.
        OpenWith copy = *this;
        Logger::logFormatted<DEBUG>(space, "   cache:'$'", copy.get_cache_file_name());
    }
    Logger::logFormatted<DEBUG>(space, " program:'$'", program);
    Logger::logFormatted<DEBUG>(space, "    icon:'$'", icon);
    // A target that does not exist is printed with size 0.
    Logger::logFormatted<DEBUG>(space, "    size: $", format1000(fi.exists() ? fi.size() : 0));
    Logger::logFormatted<DEBUG>(space, "      tm: $",
                                get_timestamp_string(fi, "yyyy/MM/dd - hh:mm"));
    Logger::logFormatted<DEBUG>(space, "   title:'$'", title);
    Logger::logFormatted<DEBUG>(space, "    args:'$'", arguments);
    Logger::logFormatted<DEBUG>(space, "     env:'$'", env);
    Logger::logFormatted<DEBUG>(space, "     md5: $", get_md5());
    Logger::logFormatted<DEBUG>(space, "  output: $", boolText(flagShowOutput));
    Logger::logFormatted<DEBUG>(space, "terminal: $", boolText(flagTerminal));
}

QString OpenWith::toString() const
{
    return xprintF("@$, title:'$', program:'$'", name, title, program);
}

} // namespace orvFinder
