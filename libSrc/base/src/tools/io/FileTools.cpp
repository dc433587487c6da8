/*
 * Wraps Qt's file classes in free functions that test paths, take them apart, make folders, read
 * or write whole files and print what they find. Overloads for other argument types mostly convert
 * and hand on to one form that does the work, so a rule such as "an empty path is no file" has one
 * home. The two readers share one helper, and the table-based image tests share one set of
 * suffixes. Between calls only the stored application name and the O_ environment entries are kept
 * here; failures come back as return values, often with a log line.
 */
#include <orv/FileTools.h>

#include "srcPosix/OsLayer.h"

#include <orv/FileReader.h>
#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>
#include <orv/XFileMapper.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstring>

namespace orv {

namespace {

// Built on the first call, so it can be used whatever the order of static initialisation. The
// entries are lower case and without a dot, and lookups are exact, so callers lower the case
// first.
const std::unordered_set<QString, QHashString> &imageTable()
{
    static const std::unordered_set<QString, QHashString> table = {
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
        QStringLiteral("svg"), QStringLiteral("bmp"),  QStringLiteral("pgm"), QStringLiteral("ppm"),
        QStringLiteral("xbm"), QStringLiteral("xpm"),  QStringLiteral("ico")};
    return table;
}

// Hands out a reference to the one stored name, through which set_application_name writes. There
// is no lock, so set the name before other threads read it.
QString &applicationNameStore()
{
    static QString name;
    return name;
}

const char *boolText(bool b)
{
    return b ? "true" : "false";
}

// The whole file; empty (null) after an ERROR line naming caller when it cannot be opened.
QByteArray readWholeFile(const QString &path, const char *caller)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<ERROR>("$, '$' open problem", caller, path);
        return QByteArray();
    }
    // An empty file also gives an empty array, so only the ERROR line above tells it from a failed
    // open.
    return file.readAll();
}

} // namespace

// The fixed seed makes equal strings hash alike in every table of the process. Case counts: "JPG"
// and "jpg" are different keys.
std::size_t QHashString::operator()(const QString &s) const
{
    return qHash(s, 0);
}

// Lower case keeps the rule that equal keys hash alike, because QFileInfo compares without case on
// file systems that ignore it. Paths that differ only in case merely share a bucket elsewhere.
std::size_t QHashFileInfo::operator()(const QFileInfo &fi) const
{
    return qHash(fi.absoluteFilePath().toLower(), 0);
}

// Qt follows symbolic links here: a link to a file counts as a file, a dangling link does not
// exist.
bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool fileExists(const char *path)
{
    if (!path || !*path)
        return false;
    // File names arrive in the system's 8-bit encoding, which decodeName undoes; a plain
    // conversion could miss names with special characters.
    return fileExists(QFile::decodeName(path));
}

bool dirExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isDir();
}

// Returns -1 for an empty path or a missing file, so that 0 is left to mean a file without
// content.
int64_t getFileLength(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return -1;
    return int64_t(file.size());
}

// Gives the part after the last dot, without the dot: "a.tar.gz" yields "gz". Below two characters
// there is no room for a dot and a suffix.
QString getFileExtension(const QString &path, bool lowerCase)
{
    if (path.length() < 2)
        return QString();
    const QString suffix = QFileInfo(path).suffix();
    return lowerCase ? suffix.toLower() : suffix;
}

QString getFileExtension(const QFileInfo &fi, bool lowerCase)
{
    return getFileExtension(fi.absoluteFilePath(), lowerCase);
}

QString getPureFilename(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Works on the text of the paths and needs neither to exist: from "/a/b" to "/a/c/x" it gives
// "../c/x".
QString getRelPath(const QString &dir, const QString &path)
{
    return QDir(dir).relativeFilePath(path);
}

// Only composes a path: nothing is created or made unique, so two callers with the same name get
// the same file. An empty name gives the temporary folder itself.
QString getTmpFilename(const QString &name)
{
    const QString tmp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (name.isEmpty())
        return tmp;
    return QDir::toNativeSeparators(tmp + QLatin1Char('/') + name);
}

// For the folder "/a/b" the result is "/a/b", or "/a" with containingFolder. A file, or a path
// that does not exist, gives the folder it lies in either way.
QDir get_directory(const QFileInfo &fi, bool containingFolder)
{
    if (fi.isDir() && !containingFolder)
        return QDir(fi.absoluteFilePath());
    return fi.absoluteDir();
}

QString ensureNativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// With flagAll the whole path is made as folders; otherwise its last part is taken as a file name
// and left out, so "/a/b/c.txt" makes "/a/b". Paths are resolved against the root, not the working
// folder, so pass an absolute one.
bool mkDirPath(const QString &path, bool flagAll)
{
    if (flagAll)
        return QDir::root().mkpath(path);
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // -1 means no separator and 0 only a leading one, as in "/x.txt"; both leave no folder to make
    // and return false.
    if (slash <= 0) {
        Logger::logFormatted<DEBUG>("mkDirPath '$', flagAll:$, problems", path, flagAll);
        return false;
    }
    return QDir::root().mkpath(path.left(slash));
}

// The result is the reason for a failure, so an empty string means that the folder is there.
QString makeFolderPath(const QString &path)
{
    if (dirExists(path))
        return QString();
    // mkpath reports only true or false, so the reason is read from errno. Without the reset a
    // stale code from an earlier call could be given as the reason.
    errno = 0;
    if (QDir::root().mkpath(path))
        return QString();
    // A file where the folder should be: the system only says that the name is taken.
    const int err = errno == EEXIST ? ENOTDIR : errno;
    return err != 0 ? os::errnoText(err) : QStringLiteral("it cannot be made");
}

bool deleteFile(const QFileInfo &fi)
{
    return deleteFile(fi.absoluteFilePath());
}

QString xspace(unsigned count)
{
    // QString takes an int length; without the cap a count above INT_MAX would turn negative.
    return QString(int(qMin<unsigned>(count, INT_MAX)), QLatin1Char(' '));
}

// Gives the largest rectangle with the source's aspect ratio that fits the target, placed at the
// target's top left corner and not centred. A 200x100 source in a 50x50 target has aspect 2, above
// the target's 1, so the width rules: 50x25. A 100x200 source gives 25x50.
QRectF getRectFAspect(const QRectF &source, const QRectF &target)
{
    // A source without height has no aspect ratio: the target as it is.
    if (source.height() == 0.0)
        return target;
    const qreal aspect = source.width() / source.height();
    qreal w = 0.0;
    qreal h = 0.0;
    if (aspect > target.width() / target.height()) {
        w = target.width();
        h = w / aspect;
    } else {
        h = target.height();
        w = h * aspect;
    }
    return QRectF(target.x(), target.y(), w, h);
}

QString readAsciiFile(const QString &path)
{
    Logger::logFormatted<DEBUG>("orv::readAsciiFile, strFile:'$'", path);
    // ASCII is a subset of UTF-8, so plain files read the same and UTF-8 text is decoded too. Use
    // readAsciiFileByteArray where the exact bytes matter.
    return QString::fromUtf8(readWholeFile(path, "orv::readAsciiFile"));
}

QByteArray readAsciiFileByteArray(const QString &path)
{
    Logger::logFormatted<INFO>("orv::readAsciiFileByteArray, strFile:'$'", path);
    return readWholeFile(path, "orv::readAsciiFileByteArray");
}

bool writeByteArrayToFile(const QByteArray &bytes, const QString &path)
{
    FileWriter writer;
    if (!writer.open(path)) {
        Logger::logFormatted<WARNING>("orv::writeByteArrayToFile, cannot write to '$'", path);
        return false;
    }
    writer.write(bytes);
    writer.close();
    // Asked only after close(), so that a failure while closing counts as well.
    if (writer.hasFailed()) {
        Logger::logFormatted<WARNING>("orv::writeByteArrayToFile, cannot write to '$'", path);
        return false;
    }
    return true;
}

// Judges by the first 1024 bytes at most, so a binary part further on goes unnoticed. The cheap
// tests on the file come first, and the file is mapped only when it has content.
bool is_text_file(const QFileInfo &fi)
{
    const QString path = fi.absoluteFilePath();
    if (!fi.exists()) {
        Logger::logFormatted<DEBUG>("file_tools::is_text_file, <<<$>>> does not exist", path);
        return false;
    }
    if (!fi.isFile()) {
        Logger::logFormatted<DEBUG>("file_tools::is_text_file, <<<$>>> ist not a file", path);
        return false;
    }
    if (fi.size() == 0) {
        Logger::logFormatted<DEBUG>("file_tools::is_text_file, <<<$>>> file length == 0", path);
        return false;
    }
    XFileMapper mapper(path, nullptr);
    const char *bytes = mapper.mapReadOnly() ? mapper.mem() : nullptr;
    if (!bytes) {
        Logger::logFormatted<DEBUG>("file_tools::is_text_file, <<<$>>> cannot open", path);
        return false;
    }
    // The mapping's own length: the file may have changed since it was listed.
    const unsigned long long n = qMin<unsigned long long>(mapper.length(), 1024);
    bool text = true;
    // The length test keeps the longer compare within the mapping. A match ends the check, so such
    // a document passes even with bytes above 127 in its head.
    if (n >= 9 && (memcmp(bytes, "<!xml", 5) == 0 || memcmp(bytes, "<!DOCTYPE", 9) == 0)) {
        text = true;
    } else {
        // Allows backspace, tab, LF, CR and 32 to 127. The first other byte ends the loop with
        // false, so a NUL or a UTF-8 umlaut in this range makes the file count as not text.
        for (unsigned long long i = 0; i < n && text; ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            text = b == 8 || b == 9 || b == 10 || b == 13 || (b >= 32 && b <= 127);
        }
    }
    // The bytes pointer is dead after this, so the verdict has to be reached before.
    mapper.unMap();
    return text;
}

bool is_text_file(const QString &path)
{
    if (path.isEmpty())
        return false;
    return is_text_file(QFileInfo(path));
}

// The order comes from a hash table and is not fixed; sort the list before showing it.
std::vector<QString> get_qt_image_ext()
{
    const auto &table = imageTable();
    return std::vector<QString>(table.begin(), table.end());
}

std::unordered_set<QString, QHashString> get_qt_image_ext_hash()
{
    return imageTable();
}

// Looks at the name only: the file need not exist, and its content is not read.
bool is_qt_image(const QFileInfo &fi)
{
    const QString suffix = fi.suffix().toLower();
    return !suffix.isEmpty() && imageTable().count(suffix) != 0;
}

bool is_qt_image(const QString &path)
{
    return is_qt_image(QFileInfo(path));
}

// Takes the suffix without a dot. With lowerCase false the caller must already pass lower case,
// since the table is matched exactly.
bool is_qt_image_ext(const QString &ext, bool lowerCase)
{
    if (ext.isEmpty())
        return false;
    return imageTable().count(lowerCase ? ext.toLower() : ext) != 0;
}

bool canBe_QImage(const QString &path)
{
    if (path.isEmpty()) {
        Logger::logFormatted<WARNING>("::canBe_QImage, strPath == ''");
        return false;
    }
    if (path.length() < 2)
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A narrower list than imageTable(): pgm, ppm, xbm and xpm are absent, so "a.ppm" passes
    // is_qt_image but not this test.
    for (const char *ext : {"jpg", "jpeg", "png", "ico", "gif", "bmp", "svg"}) {
        if (suffix == QLatin1String(ext))
            return true;
    }
    return false;
}

bool canBe_QImage(const QFileInfo &fi)
{
    return canBe_QImage(fi.absoluteFilePath());
}

void set_application_name(const char *name)
{
    if (!name)
        return;
    // baseName drops the folder and everything from the first dot on: "/usr/bin/tool.sh" is stored
    // as "tool".
    applicationNameStore() = QFileInfo(QFile::decodeName(name)).baseName();
}

QString application_name()
{
    const QString &stored = applicationNameStore();
    return stored.isEmpty() ? QCoreApplication::applicationName() : stored;
}

// Each call overwrites the same five entries, so they describe the latest file. For
// "/a/b/x.tar.gz" O_DIR is "/a/b", O_SUFFIX "gz" and O_BASE "x"; base and suffix together need not
// give back the name.
void fileInfo_to_env(const QFileInfo &fi)
{
    setEnv(QStringLiteral("O_PATH"), fi.absoluteFilePath());
    setEnv(QStringLiteral("O_DIR"), fi.absolutePath());
    setEnv(QStringLiteral("O_FILE"), fi.fileName());
    setEnv(QStringLiteral("O_SUFFIX"), fi.suffix());
    setEnv(QStringLiteral("O_BASE"), fi.baseName());
}

void fileInfo_env_show(unsigned space)
{
    Logger::logFormatted<DEBUG>(space, "O_PATH:'$'", getEnv(QStringLiteral("O_PATH")));
    Logger::logFormatted<DEBUG>(space, "O_DIR:'$'", getEnv(QStringLiteral("O_DIR")));
    Logger::logFormatted<DEBUG>(space, "O_FILE:'$'", getEnv(QStringLiteral("O_FILE")));
    Logger::logFormatted<DEBUG>(space, "O_SUFFIX:'$'", getEnv(QStringLiteral("O_SUFFIX")));
    Logger::logFormatted<DEBUG>(space, "O_BASE:'$'", getEnv(QStringLiteral("O_BASE")));
}

// Keeps the first part and the file name: "/home/user/docs/file.txt" becomes "/home/.../file.txt".
// maxLength only decides whether to shorten; the result is not cut to it.
QString shortenFilePath(const QString &path, int maxLength)
{
    if (path.length() <= maxLength)
        return path;
    QChar separator = QLatin1Char('/');
    // Starts at 1 so that a leading slash does not count as the end of the first part.
    int first = path.indexOf(separator, 1);
    if (first < 0) {
        separator = QLatin1Char('\\');
        first = path.indexOf(separator, 1);
    }
    if (first < 0)
        return path;
    int last = path.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        last = path.lastIndexOf(QLatin1Char('\\'));
    // The marker uses the path's own separator: "/..." on this system, "\..." for drive paths.
    return path.left(first) + separator + QStringLiteral("...") + path.mid(last);
}

QString shortenFilePath(const QFileInfo &fi, int maxLength)
{
    return shortenFilePath(QDir::toNativeSeparators(fi.absoluteFilePath()), maxLength);
}

// Counts up the number at the end of the text, padded to at least the given digits: "img009" with
// 3 gives "img010", "a999" gives "a1000". Without a number it starts at 1, so "img" gives
// "img001". Digits outside 1 to 6 leave the text as it is.
QString get_string_number(const QString &text, unsigned digits)
{
    int start = text.length();
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    if (start == 0)
        return text; // empty, or digits only
    const QString run = text.mid(start);
    if (digits < 1 || digits > 6)
        return text;
    bool ok = false;
    unsigned long long n = run.toULongLong(&ok);
    if (!ok)
        n = 0;
    // arg() works on the "%1" alone and the text is joined afterwards, so a percent sign in the
    // text is not taken for a placeholder.
    return text.left(start) + QStringLiteral("%1").arg(n + 1, int(digits), 10, QLatin1Char('0'));
}

QString get_last_error_message()
{
    // Saved first, because the calls below may change errno.
    const int err = errno;
    const QString text = getLastErrorMessage();
    if (text.isEmpty())
        return xprintF("errno:$", err);
    return xprintF("errno:$ => $", err, text);
}

void show_QDir(unsigned space, const QDir &dir)
{
    Logger::logFormatted<DEBUG>(space, "dir: '$'", dir);
    Logger::logFormatted<DEBUG>(space + 4, "exists: '$'", boolText(dir.exists()));
    Logger::logFormatted<DEBUG>(space + 4, "root  : '$'", boolText(dir.isRoot()));
}

// QFileInfo caches what it has asked the system, so these lines can show an older state than the
// disk has.
void show_QFileInfo(unsigned space, const QFileInfo &fi)
{
    const unsigned s = space + 4;
    Logger::logFormatted<DEBUG>(space, "fi: '$'", fi);
    Logger::logFormatted<DEBUG>(s, "exists         : $", fi.exists());
    Logger::logFormatted<DEBUG>(s, "isFile         : $", fi.isFile());
    Logger::logFormatted<DEBUG>(s, "isDir          : $", fi.isDir());
    Logger::logFormatted<DEBUG>(s, "isAbsolute     : $", !fi.isRelative());
    Logger::logFormatted<DEBUG>(s, "isBundle       : $", fi.isBundle());
    Logger::logFormatted<DEBUG>(s, "isExecutable   : $", fi.isExecutable());
    Logger::logFormatted<DEBUG>(s, "isHidden       : $", fi.isHidden());
    Logger::logFormatted<DEBUG>(s, "isNativePath   : $", fi.isNativePath());
    Logger::logFormatted<DEBUG>(s, "isReadable     : $", fi.isReadable());
    Logger::logFormatted<DEBUG>(s, "isRelative     : $", fi.isRelative());
    Logger::logFormatted<DEBUG>(s, "isRoot         : $", fi.isRoot());
    Logger::logFormatted<DEBUG>(s, "isSymLink      : $", fi.isSymLink());
    Logger::logFormatted<DEBUG>(s, "absoluteDir    : $", fi.absoluteDir());
}

void show_debug_locations()
{
    using SP = QStandardPaths;
    // locate() gives an empty string when the folder is missing, while writableLocation() below
    // names a folder whether or not it exists.
    Logger::logFormatted<DEBUG>(0u, "home                 '$'",
                                SP::locate(SP::HomeLocation, QString(), SP::LocateDirectory));
    Logger::logFormatted<DEBUG>(0u, "DataLocation         '$'",
                                SP::writableLocation(SP::DataLocation));
    Logger::logFormatted<DEBUG>(0u, "AppDataLocation      '$'",
                                SP::writableLocation(SP::AppDataLocation));
    Logger::logFormatted<DEBUG>(0u, "CacheLocation        '$'",
                                SP::writableLocation(SP::CacheLocation));
    Logger::logFormatted<DEBUG>(0u, "ApplicationsLocation '$'",
                                SP::writableLocation(SP::ApplicationsLocation));
    Logger::logFormatted<DEBUG>(0u, "AppConfigLocation    '$'",
                                SP::writableLocation(SP::AppConfigLocation));
    Logger::logFormatted<DEBUG>(0u, "AppLocalDataLocation '$'",
                                SP::writableLocation(SP::AppLocalDataLocation));
    const struct
    {
        SP::StandardLocation location;
        const char *heading;
    } groups[] = {{SP::HomeLocation, "QStandardPaths::HomeLocation"},
                  {SP::CacheLocation, "QStandardPaths::CacheLocation"},
                  {SP::AppDataLocation, "QStandardPaths::AppDataLocation"},
                  {SP::AppConfigLocation, "QStandardPaths::AppConfigLocation"}};
    for (const auto &group : groups) {
        Logger::logFormatted<DEBUG>("-");
        // The heading serves as the format text itself, so it must not contain "$", the
        // placeholder sign.
        Logger::logFormatted<DEBUG>(group.heading);
        for (const QString &entry : SP::standardLocations(group.location))
            Logger::logFormatted<DEBUG>(4u, "$", entry);
    }
}

} // namespace orv
