#pragma once

#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>

#include <unordered_set>
#include <vector>

namespace orv {

// Decides whether one file takes part in a search: size, modification time, text extension and
// wildcard patterns to include and to exclude.
struct ORV_BASE_EXPORT XFileFilter
{
    enum Area : quint32 {
        NO_AREA = 0,
        BEFORE = 1,
        EQUAL = 2,
        BETWEEN = 3,
        AFTER = 4,
        MARK = 5,
    };

    bool has_Pattern() const { return !patterns.empty(); }
    bool has_not_Pattern() const { return !notPatterns.empty(); }
    bool has_size_filter() const { return sizeArea != NO_AREA; }
    bool has_time_filter() const { return timeArea != NO_AREA; }
    bool has_TextFile_extensions() const { return !textExtensions.empty(); }

    // Appends the patterns of text, cut at blanks, commas and semicolons.
    void setPattern(const QString &text, bool negative);
    QString pattern(bool negative) const;
    bool isTextFile(const QFileInfo &file) const;
    // A pattern with a '/' is matched against the absolute path, any other against the file name.
    bool match(const QFileInfo &file) const;
    // Whether the text-extension test alone keeps the file out: it passes every other test.
    bool leftOutAsNotText(const QFileInfo &file) const;
    QString toString() const;

    static QString area_to_String(Area area);
    static QString area_to_String_operator(Area area);

    std::vector<QString> patterns;
    std::vector<QString> notPatterns;
    quint64 time1 = 0;
    quint64 time2 = 0;
    Area timeArea = NO_AREA;
    quint64 size1 = 0;
    quint64 size2 = 0;
    Area sizeArea = NO_AREA;
    std::unordered_set<QString> textExtensions;

private:
    bool passesSizeAndTime(const QFileInfo &file) const;
    bool passesPatterns(const QFileInfo &file) const;
};

} // namespace orv
