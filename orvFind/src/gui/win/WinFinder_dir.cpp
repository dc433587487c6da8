// The main window's side of the folder listing: its settings, chooser and listeners.
#include "gui/win/WinFinder.h"

#include "dir/PreviewDir.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/win/FilterDescription.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/XAction.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XRamLayer.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QPointer>

namespace orvFinder {

// Null in three cases: no container, no directory preview, or a directory preview of another class
// than PreviewDir. Callers have to check the result.
PreviewDir *WinFinder::current_preview_dir() const
{
    return containerPreviews ? dynamic_cast<PreviewDir *>(containerPreviews->previewDirectory())
                             : nullptr;
}

// Connects the directory preview with this window. containerPreviews must exist before the call,
// as it is used unchecked, and each call adds the preview's chooser to contexts again.
void WinFinder::setup_preview_dir()
{
    AbstractPreviewDir *dir = containerPreviews->previewDirectory();
    if (!dir)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("previewDir == NULL"));
    dir->set_text_extensions(winFinderConfig.textFileExtensions);
    dir->set_hidden_files(saved_filter_flags() & FILTER_HIDDEN_FILES);
    // The address of this entry is what shown_in_context and on_escape_key compare with to find
    // the chooser a menu was opened from.
    if (ContextPreviews *chooser = dir->context_previews())
        contexts.push_back(chooser);

    // Hovering and single selection in the listing are given listeners that do nothing.
    dir->listenerHover = [](const QFileInfo &) {
    };
    dir->listenerSelect = [](const QFileInfo &) {
    };
    dir->listenerContextMenu = [this, dir](const QFileInfo &f) {
        on_contextMenu_rightSide(f, dir);
    };
    // A folder is opened by moving the tree to it, a file in a preview of its own with a
    // default-made layer.
    dir->listenerDoubleClick = [this](const QFileInfo &f) {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp, doubleClick:$", f);
        if (f.isDir())
            treeView->selectFile(f.absoluteFilePath(), true);
        else
            on_open_stand_alone_preview(f, orv::find::XRamLayer());
    };
    // The settings are read each time a preview appears, not when the listener is set, so a
    // changed font size reaches a text or hex preview the next time it comes up. Other kinds of
    // preview are left alone.
    dir->listenerWillAppear = [](orv::Preview *p) {
        if (!p)
            return;
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setUp, will appear:$", p->name());
        if (auto *text = dynamic_cast<orv::PreviewAscii *>(p)) {
            text->set_font(orv::XTools::getMonoFont(int(winFinderConfig.fontSize)));
            text->set_auto_wrap(winFinderConfig.flagAutoWrap);
            text->set_ruler(winFinderConfig.flagRuler);
        } else if (auto *hex = dynamic_cast<orv::PreviewHex *>(p)) {
            hex->set_font_size(int(winFinderConfig.fontSizeHexView));
        }
    };
}

void WinFinder::on_directory_loaded(const QString &folder)
{
    // A folder read that ends after a quit began starts no listing: the pool must be idle when
    // the loop ends.
    if (quitting)
        return;
    // Only the folder shown: the tree reads every folder it opens, and none of those is a
    // selection.
    PreviewDir *dir = current_preview_dir();
    // Both paths are compared in absolute form, so a folder reported by a relative path still
    // matches the current one.
    if (!dir || QFileInfo(folder).absoluteFilePath() != currentFile.absoluteFilePath())
        return;
    // A listing that is not the widget on view is not refreshed.
    if (containerPreviews->currentWidget() == dir->widget_preview())
        dir->refresh();
}

// rightSide changes only the tool tip and the log lines; the action is the same for both menus.
// Without a directory preview the menu gets neither the entry nor its separator.
void WinFinder::add_deep_info_entry(orv::XMenu &menu, const QFileInfo &folder, bool rightSide)
{
    AbstractPreviewDir *dir = containerPreviews->previewDirectory();
    if (!dir)
        return;
    menu.addSeparator();
    orv::XAction *deep = menu.createAction(orv::xt(QStringLiteral("Deep Info")));
    if (rightSide)
        deep->setToolTip(orv::xt(QStringLiteral("Count files recursively")));
    // The entry runs a moment later: the window may have gone by then.
    const QPointer<WinFinder> win(this);
    deep->listeners = [win, folder, rightSide] {
        if (!win)
            return;
        if (rightSide) {
            orv::Logger::logFormatted<orv::DEBUG>(
                "WinFinder::on_contextMenu_rightSide - prev dir, deep info");
        } else {
            orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_contextMenu_treeView - deep view");
            orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_deep_view, fi:$", folder);
        }
        // Asked for again when the entry runs, since the directory preview may have changed since
        // the menu was built. The call takes no path: folder is captured for the log only.
        if (AbstractPreviewDir *d = win->containerPreviews->previewDirectory())
            d->onDeepInfo();
    };
}

} // namespace orvFinder
