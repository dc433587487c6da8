// The bookmark dialogs of the main window.
#include "gui/win/WinFinder.h"

#include "gui/bookmarks/DiaBookmark.h"
#include "gui/bookmarks/DiaEditBookmarks.h"
#include "gui/config/Bookmarks.h"

#include <orv/Logger.h>
#include <orv/XTools.h>

namespace orvFinder {

namespace {

// The list is kept in the tree either way; a failed write is told, never passed over.
void save_or_warn(QWidget *parent)
{
    if (!Bookmarks::save(Bookmarks::instance()))
        warn_bookmarks_not_saved(parent);
}

} // namespace

// The dialog opens with the file's name as title and its absolute path. What gets added is read
// back from the dialog, so changes made there count; without an OK neither the list nor its saved
// copy is touched.
void WinFinder::on_add_bookmark(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_add_bookmark, fi <<<$>>>", file);
    DiaBookmark dialog(this);
    dialog.setWindowTitle(orv::xt(QStringLiteral("Bookmark")));
    dialog.setup(Bookmark {file.fileName(), file.absoluteFilePath()});
    if (!dialog.isExecOK(1))
        return;
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_add_bookmark, aha");
    Bookmarks::add_bookmark(Bookmarks::instance(), dialog.bookmark());
    save_or_warn(this);
}

// Works like on_add_bookmark but starts from the stored bookmark and hands the result to
// set_bookmark before saving.
void WinFinder::on_edit_bookmark(const Bookmark &bookmark)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_edit_bookmark, path <<<$>>>",
                                          bookmark.path);
    DiaBookmark dialog(this);
    dialog.setWindowTitle(orv::xt(QStringLiteral("Bookmark")));
    dialog.setup(bookmark);
    if (!dialog.isExecOK(1))
        return;
    const Bookmark edited = dialog.bookmark();
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_edit_bookmark, aha");
    orv::Logger::logFormatted<orv::DEBUG>("bm:$", edited.toString());
    // A title of nothing but blanks drops the whole edit without a message, a changed path
    // included, and the stored bookmark stays.
    if (edited.title.trimmed().isEmpty())
        return;
    Bookmarks::set_bookmark(Bookmarks::instance(), edited);
    save_or_warn(this);
}

// Modal: exec returns once the dialog is closed, so the dialog can live on the stack. Its result
// is not used here.
void WinFinder::on_edit_bookmarks()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_edit_bookmarks");
    DiaEditBookmarks dialog(this);
    dialog.setWindowTitle(orv::xt(QStringLiteral("Edit Bookmarks")));
    dialog.setup();
    dialog.setBounds(50, 50, 800, 600);
    dialog.exec();
}

} // namespace orvFinder
