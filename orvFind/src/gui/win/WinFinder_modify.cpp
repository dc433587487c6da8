// Renaming and deleting, and the ways to open one more main window.
#include "gui/win/WinFinder.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/win/WinFinderTexts.h"
#include "gui/win/WinTray.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/Preview.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XBoxInput.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QDir>
#include <QFile>
#include <QPointer>

namespace orvFinder {

namespace {

// While the configuration says read-only, nothing on disk is renamed or deleted, whichever way
// the request came (F2, a menu built before the switch): the user is told so.
bool refused_read_only(QWidget *parent, const char *what, const QFileInfo &file)
{
    if (!winFinderConfig.flag_ov_read_only)
        return false;
    orv::Logger::logFormatted<orv::WARNING>("WinFinder::$, read-only, <<<$>>> stays as it is", what,
                                            file.absoluteFilePath());
    orv::XBox::warn(parent, orv::xt(QStringLiteral("Read-Only")),
                    orv::xt(QStringLiteral("Delete,rename - not allowed")));
    return true;
}

} // namespace

// Both entries capture the file by value, so they act on the file the menu was built for, even if
// the selection has changed since. They are added whatever the read-only flag says, because
// rename_file and on_delete each ask refused_read_only themselves. The listeners hold a bare this,
// so the menu must not outlive the window.
void WinFinder::context_menu_modify(QMenu *menu, const QFileInfo &file)
{
    orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Rename")))->listeners = [this, file] {
        rename_file(file);
    };
    orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Delete")))->listeners = [this, file] {
        on_delete(file);
    };
}

void WinFinder::rename_file(const QFileInfo &file)
{
    if (refused_read_only(this, "rename_file", file))
        return;
    // The folder is worked out from the path text alone, so it still names the right place once
    // the file has its new name.
    const QFileInfo parent(file.absolutePath());
    const QString answer = orv::XBoxInput::get_text(this, orv::xt(QStringLiteral("Rename")),
                                                    file.fileName(), QString());
    // An empty answer renames nothing and is no error: control falls through to selecting the
    // parent folder.
    if (!answer.isEmpty()) {
        // A name with a separator, "." or ".." would move the file out of its folder.
        const QString target = rename_target(parent.absoluteFilePath(), answer);
        // QFile::rename does not overwrite. With a.txt and b.txt side by side, renaming a.txt to
        // b.txt returns false, both files stay and the warning appears. An answer that
        // rename_target turns down comes back as an empty target and ends in the same warning.
        if (target.isEmpty() || !QFile::rename(file.absoluteFilePath(), target)) {
            orv::XBox::warn(this, orv::xt(QStringLiteral("Error")),
                            orv::xt(QStringLiteral("Cannot rename file")));
            return;
        }
    }
    on_treeView_selectFile(parent);
}

// The order matters: the read-only check, the question, closing the preview, the deletion, and
// last the move to the parent folder. Anything but a clear YES leaves the disk and the preview
// untouched.
void WinFinder::on_delete(const QFileInfo &file)
{
    if (refused_read_only(this, "on_delete", file))
        return;
    const QFileInfo parent(file.absolutePath());
    // Read once while the entry still exists. The question, the way of deleting and the error text
    // after a failure all depend on it and must speak of the same kind.
    const bool dir = file.isDir();
    const QString title =
        orv::xt(dir ? QStringLiteral("Delete Directory") : QStringLiteral("Delete File"));
    const QString text = orv::xt(dir ? QStringLiteral("Do you really want to delete directory ?")
                                     : QStringLiteral("Do you really want to delete file ?"))
        + QLatin1Char('\n') + file.absoluteFilePath();
    if (orv::XBox::ask_yes_no(this, title, text) != orv::XBox::YES)
        return;
    // A preview may hold its file open, and some platforms refuse to delete an open file, so it
    // has to close first. The current preview is closed without comparing its file with the one to
    // be deleted.
    if (orv::Preview *p = ContextPreviews::currentPreview())
        p->close_preview();
    orv::Logger::logFormatted<orv::INFO>("WinFinder_modify::on_delete, Preview-Open-Counter:$",
                                         orv::Preview::open_counter());
    const bool done = dir ? QDir(file.absoluteFilePath()).removeRecursively()
                          : orv::deleteFile(file.absoluteFilePath());
    // The selection moves only on success. removeRecursively carries on past an entry it cannot
    // remove and then returns false, so the warning for a folder can appear when part of its
    // content is already gone.
    if (done) {
        on_treeView_selectFile(parent);
        return;
    }
    orv::XBox::warn(this, orv::xt(QStringLiteral("Error")),
                    orv::xt(dir ? QStringLiteral("Cannot Delete Directory")
                                : QStringLiteral("Cannot Delete File"))
                        + QLatin1Char('\n') + file.absoluteFilePath());
}

// Works on the file of the current preview, not on the tree's selection. With no preview open
// nothing happens.
void WinFinder::on_rename()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_rename");
    if (orv::Preview *p = ContextPreviews::currentPreview())
        rename_file(p->file_info());
}

void WinFinder::new_win(const QString &path)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::new_win");
    orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    if (!app)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nApp == NULL"));
    QString start;
    // An existing path wins, then the configured start folder if its flag is set, otherwise start
    // stays empty. A path that has since vanished therefore opens the window in startFolder, not
    // in the nearest folder left.
    if (!path.isEmpty() && QFileInfo::exists(path))
        start = path;
    else if (winFinderConfig.flagUseStartFolder)
        start = winFinderConfig.startFolder;
    orv::XNode *node = app->getCreateNode(QStringLiteral("GUI"), QString(), nullptr)
                           ->getCreateNode(QStringLiteral("Window"), QString(), nullptr);
    create_window(node, start)->show();
}

// The window comes back set up and centred but still hidden, so the caller has to show it, as
// new_win does.
WinFinder *WinFinder::create_window(orv::XNode *node, const QString &start)
{
    auto *win = new WinFinder();
    win->init_window(node);
    setupTray(win);
    win->setUp(start);
    orv::XTools::centerOnScreen(win, QSize(1200, 600));
    return win;
}

void WinFinder::on_open_new_win_here(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_open_new_win_here, fi:$", file);
    auto *win = new WinFinder();
    // The new window is initialised with this window's own node, where new_win fetches one below
    // the application node.
    win->init_window(getNodeWin());
    setupTray(win);
    win->setUp(file.absoluteFilePath());
    win->setBounds(50, 50, 900, 500);
    win->show();
}

void WinFinder::on_open_new_win()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_open_new_win");
    // The call runs 200 ms later, when this window may be closed, hence the guarded pointer. The
    // selection is read at that later moment, not when the request was made.
    QPointer<WinFinder> self(this);
    orv::XTools::run_in_gui_thread(
        [self] {
            if (self)
                self->on_open_new_win_here(self->treeView->selectedFile());
        },
        200);
}

} // namespace orvFinder
