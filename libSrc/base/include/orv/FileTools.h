#pragma once

#include <orv/base_export.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace orv {

struct ORV_BASE_EXPORT QHashString
{
    std::size_t operator()(const QString &s) const;
};

// Paths that differ only in case hash alike.
struct ORV_BASE_EXPORT QHashFileInfo
{
    std::size_t operator()(const QFileInfo &fi) const;
};

// Entries found by their lower-cased absolute path and told apart as QFileInfo does: the folders
// the file tree leaves out, which a scan leaves out too.
using FileInfoSet = std::unordered_set<QFileInfo, QHashFileInfo, std::equal_to<QFileInfo>>;

ORV_BASE_EXPORT bool fileExists(const QString &path);
// The bytes are taken in the file system's encoding.
ORV_BASE_EXPORT bool fileExists(const char *path);
ORV_BASE_EXPORT bool dirExists(const QString &path);
// -1 when the file does not exist.
ORV_BASE_EXPORT int64_t getFileLength(const QString &path);
ORV_BASE_EXPORT QString getFileExtension(const QString &path, bool lowerCase);
ORV_BASE_EXPORT QString getFileExtension(const QFileInfo &fi, bool lowerCase);
ORV_BASE_EXPORT QString getPureFilename(const QString &path);
ORV_BASE_EXPORT QString getRelPath(const QString &dir, const QString &path);
ORV_BASE_EXPORT QString getTmpFilename(const QString &name);
ORV_BASE_EXPORT QDir get_directory(const QFileInfo &fi, bool containingFolder);
ORV_BASE_EXPORT QString ensureNativePath(const QString &path);
// With flagAll the whole path is made; otherwise the folders of a file path.
ORV_BASE_EXPORT bool mkDirPath(const QString &path, bool flagAll);
// Makes the folder at path and every folder above it that is missing: empty when the folder is
// there afterwards, else why not in the system's words ("Not a directory").
ORV_BASE_EXPORT QString makeFolderPath(const QString &path);
ORV_BASE_EXPORT bool deleteFile(const QFileInfo &fi);
ORV_BASE_EXPORT QString xspace(unsigned count);
// The source's aspect ratio fitted into the target, at the target's top-left corner.
ORV_BASE_EXPORT QRectF getRectFAspect(const QRectF &source, const QRectF &target);

ORV_BASE_EXPORT QString readAsciiFile(const QString &path);
ORV_BASE_EXPORT QByteArray readAsciiFileByteArray(const QString &path);
// Replaces the file only when every byte was written.
ORV_BASE_EXPORT bool writeByteArrayToFile(const QByteArray &bytes, const QString &path);
ORV_BASE_EXPORT bool is_text_file(const QFileInfo &fi);
ORV_BASE_EXPORT bool is_text_file(const QString &path);

ORV_BASE_EXPORT std::vector<QString> get_qt_image_ext();
ORV_BASE_EXPORT std::unordered_set<QString, QHashString> get_qt_image_ext_hash();
ORV_BASE_EXPORT bool is_qt_image(const QFileInfo &fi);
ORV_BASE_EXPORT bool is_qt_image(const QString &path);
ORV_BASE_EXPORT bool is_qt_image_ext(const QString &ext, bool lowerCase);
ORV_BASE_EXPORT bool canBe_QImage(const QString &path);
ORV_BASE_EXPORT bool canBe_QImage(const QFileInfo &fi);

ORV_BASE_EXPORT void set_application_name(const char *name);
ORV_BASE_EXPORT QString application_name();
// O_PATH, O_DIR, O_FILE, O_SUFFIX and O_BASE for child processes.
ORV_BASE_EXPORT void fileInfo_to_env(const QFileInfo &fi);
ORV_BASE_EXPORT void fileInfo_env_show(unsigned space);
ORV_BASE_EXPORT QString shortenFilePath(const QString &path, int maxLength);
ORV_BASE_EXPORT QString shortenFilePath(const QFileInfo &fi, int maxLength);
// name007 with 3 digits gives name008.
ORV_BASE_EXPORT QString get_string_number(const QString &text, unsigned digits);
ORV_BASE_EXPORT QString get_last_error_message();

ORV_BASE_EXPORT void show_QDir(unsigned space, const QDir &dir);
ORV_BASE_EXPORT void show_QFileInfo(unsigned space, const QFileInfo &fi);
ORV_BASE_EXPORT void show_debug_locations();

} // namespace orv
