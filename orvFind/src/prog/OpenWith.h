#pragma once

#include <QFileInfo>
#include <QString>

namespace orv {
class XNode;
}

namespace orvFinder {

class WinFinder;

// One external application the user opens files with, plus the state of one run of it. A value
// type: it is copied into every request.
class OpenWith
{
public:
    // The stored description (written to the open-with file).
    QString name;
    QString title;
    QString toolTip;
    QString icon;
    bool flagTerminal = false;
    bool flagKeepTerminalOpen = false;
    bool flagShowOutput = false;
    bool enabled = true;
    QString program;
    QString arguments;
    QString env;
    QString working_dir;

    // The state of one run (never written).
    QString sProcessOutput;
    QString file;
    long long processID = 0;
    WinFinder *window = nullptr;
    QString cacheFile;
    bool cached = false;

    OpenWith() = default;

    bool operator==(const OpenWith &other) const;
    bool operator!=(const OpenWith &other) const { return !(*this == other); }

    void from_XNode(const orv::XNode *n);
    void to_XNode(orv::XNode *n) const;

    bool is_pure_background() const;
    bool is_cached() const { return cached; }
    void set_cached(bool on) { cached = on; }
    // Empties the state of a run, so a record never carries one run's output into another.
    void clear_run_fields();

    QString get_cache_file_name();
    QFileInfo get_cache_file_info();
    QString get_md5() const;
    static QString get_md5_path_time_only(const QString &path);

    static void cache_add_OpenWith(OpenWith &ow);
    static bool has_cache_entry(const QFileInfo &file);
    static OpenWith get_cache_entry(const QFileInfo &file);
    static QFileInfo get_cache_file(const QFileInfo &file);

    void print(unsigned space) const;
    QString toString() const;
};

} // namespace orvFinder
