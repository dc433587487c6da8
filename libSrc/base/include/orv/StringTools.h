#pragma once

#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>

#include <cstddef>

namespace orv {

// Encodings for texts kept in XML attributes.
ORV_BASE_EXPORT QString base64_encode(const QString &text);
ORV_BASE_EXPORT QString base64_decode(const QString &text);
ORV_BASE_EXPORT QString encode_char(QChar c);
ORV_BASE_EXPORT QString encode_entities(const QString &text, const QString &chars);
ORV_BASE_EXPORT QString decode_entities(const QString &text);
ORV_BASE_EXPORT char *qStringTo_char_buffer(const QString &text, char *buffer, int size);

// Display texts.
ORV_BASE_EXPORT QString createSpace(unsigned int count);
ORV_BASE_EXPORT QString fillUpTo(const QString &text, unsigned int width);
ORV_BASE_EXPORT QString elidedString(const QString &text, unsigned int head, unsigned int tail);
// The line generator's shortening: head, "...", tail.
ORV_BASE_EXPORT QString elidedLine(const QString &text, unsigned int head, unsigned int tail);
ORV_BASE_EXPORT QString ensureStringIsQuoted(const QString &text);
ORV_BASE_EXPORT QString format_toString_arguments(const QString &text);
ORV_BASE_EXPORT void toUpperCase(char *text, std::size_t length);

// Paths. Both "/" and "\" end a folder name; joined paths use "/", the separator of this platform.
ORV_BASE_EXPORT QString getDirPath(const QString &path);
ORV_BASE_EXPORT QString getAbsPath(const QString &base, const QString &relative);
ORV_BASE_EXPORT int drive_num_from_path(const QFileInfo &file);
ORV_BASE_EXPORT bool is_drive(const QFileInfo &file);

ORV_BASE_EXPORT QString string_from_file(const QString &path);
ORV_BASE_EXPORT QString string_from_file(const QFileInfo &file);
ORV_BASE_EXPORT bool checkArgsHelp(int argc, char **argv);
// Whether the caller runs in the thread that the logger took as the main thread.
ORV_BASE_EXPORT bool isMainThread();
ORV_BASE_EXPORT QString getOSVersion();

// Byte search in memory; every occurrence counts, overlapping ones too.
ORV_BASE_EXPORT char *memSearch(const char *memory, std::size_t memorySize, const char *search,
                                std::size_t searchLength, bool ignoreCase);
ORV_BASE_EXPORT char *memSearch(const char *memory, std::size_t memorySize, const QString &search,
                                bool ignoreCase);
ORV_BASE_EXPORT char *memSearchWord(const char *memory, std::size_t memorySize,
                                    const QString &search, bool ignoreCase);

} // namespace orv
