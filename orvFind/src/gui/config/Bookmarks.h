#pragma once

#include <QString>

#include <vector>

namespace orv {
class XTree;
}

// One bookmark: a title of its own and the absolute path of a file or folder.
struct Bookmark
{
    QString title;
    QString path;

    QString toString() const;
};

// The bookmarks of the application: one process-wide typed tree, its file in the configuration
// folder, and the operations on its list. GUI thread only.
//
// The file is never lost: a save goes through a temporary file and a rename and keeps the file it
// replaces as "<file>.bak", unless that file holds no bookmarks and the backup does; bookmarks the
// file holds already are not written again, so the backup is the file before the last change; a
// file that is damaged (empty, not a bookmarks file, no regular file or over 64 MiB) is kept
// aside (StoredFile::keepDamaged) and the backup read instead; a file that could not be read (or
// a folder) is not replaced in that run. Both are said at start (XFileNotices), and so is a failed
// save.
class Bookmarks
{
public:
    static orv::XTree &instance();
    static void load_instance();

    static void load(orv::XTree &tree);
    // True when the file holds the tree. A file that holds it already is not written again, and
    // its backup stays as it is.
    static bool save(orv::XTree &tree);
    // The same on a file of the caller's choice.
    static bool load(orv::XTree &tree, const QString &path);
    static bool save(orv::XTree &tree, const QString &path);
    // Why the last save's write failed (the system's words); empty after a save that wrote or
    // that wrote nothing on purpose.
    static QString last_write_error();

    static bool has_bookmark(orv::XTree &tree, const QString &path);
    static Bookmark title_of(orv::XTree &tree, const QString &path);
    static void add_bookmark(orv::XTree &tree, const Bookmark &bookmark);
    static void set_bookmark(orv::XTree &tree, const Bookmark &bookmark);
    static void remove_bookmark(orv::XTree &tree, const QString &path);
    static std::vector<Bookmark> from_tree(orv::XTree &tree);
    static void to_tree(orv::XTree &tree, const std::vector<Bookmark> &list);

    static QString file_name() { return QStringLiteral("orvFind-bookmarks.bin"); }
    // The bookmarks file in the configuration folder of the running GUI program.
    static QString file_path();
    // Forgets which files could not be read (tests).
    static void reset_file_state();
};
