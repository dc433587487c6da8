/*
 * Passes the folder preview's public calls on to an implementation object that holds the widgets,
 * the current directory and the settings. ini() sets that object up and connects its callbacks to
 * the public listeners; several calls made before it find no widget and do nothing. Opening a
 * folder, refreshing and changing the view all end in the implementation's setFilepath().
 */
#include "dir/PreviewDir.h"

#include "dir/impl/PreviewDirImpl.h"
#include "gui/previews/LimitedPreviewContainer.h"
#include "gui/win/WinFinder.h"
#include "gui/win/WinFinder_open_with.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XSplitter.h>
#include <orv/XStringStream.h>
#include <orv/XTableWidget.h>
#include <orv/XTools.h>

namespace orvFinder {

PreviewDir::PreviewDir()
    : d(std::make_unique<Impl>())
{ }

PreviewDir::~PreviewDir()
{
    if (is_debug())
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDir::~PreviewDir");
}

bool PreviewDir::open_file(const QFileInfo &file)
{
    if (is_debug())
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDir::open_file, <<<$>>>", file);
    // The window of this listing, else the active one; thumbnails offer that window's menus.
    WinFinder *win = d->panel ? qobject_cast<WinFinder *>(d->panel->window()) : nullptr;
    // qobject_cast gives null when the panel sits in a window that is not a WinFinder, such as a
    // test window.
    if (!win)
        win = WinFinder_open_with::active_winfinder();
    d->setFilepath(win, file.absoluteFilePath());
    // Says only that the path was handed over, not that the folder could be read.
    return true;
}

void PreviewDir::from_node(orv::XNode *node)
{
    orv::Preview::from_node(node);
    // Kept for to_node(), so the node has to outlive the last call of it. A null node means that
    // no splitter position is written.
    d->nodeState = node;
    if (node && d->splitter)
        d->splitter->nodeToState(node, QStringLiteral("splitter"));
}

void PreviewDir::to_node()
{
    orv::Preview::to_node();
    if (d->nodeState && d->splitter)
        d->splitter->stateToNode(d->nodeState, QStringLiteral("splitter"));
}

QWidget *PreviewDir::widget_preview()
{
    return d->panel;
}

void PreviewDir::ini()
{
    // An existing table marks that ini() has run. The hover and context-menu callbacks are added
    // with +=, so a second pass would report each of those events twice.
    if (d->table)
        return;
    d->ini(this);
    d->listenerDoubleClick = [this](const QFileInfo &f) {
        listenerDoubleClick.fire(f);
    };
    d->listenerSelect = [this](const QFileInfo &f) {
        listenerSelect.fire(f);
    };
    d->listenerHover += [this](const QFileInfo &f) {
        listenerHover.fire(f);
    };
    d->listenerContextMenu += [this](const QFileInfo &f) {
        listenerContextMenu.fire(f);
    };
    d->listenerWillAppear = [this](orv::Preview *p) {
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDir::ini, WILL APPEAR");
        listenerWillAppear.fire(p);
    };
}

QFileInfo PreviewDir::file_info()
{
    return QFileInfo(d->directory);
}

QString PreviewDir::toString()
{
    return orv::xprintF("$: can handle directories ", name());
}

void PreviewDir::refresh()
{
    orv::Logger::logFormatted<orv::INFO>("PreviewDir::refresh");
    // Going through open_file() looks the window up again instead of relying on the one used last
    // time.
    open_file(file_info());
}

void PreviewDir::set_text_extensions(const Extensions &extensions)
{
    // Without a container the extensions are dropped, not kept for later, so ini() has to come
    // first.
    if (d->container)
        d->container->textExtensions = extensions;
}

void PreviewDir::set_hidden_files(bool on)
{
    d->hiddenFiles = on;
}

bool PreviewDir::is_hidden_files() const
{
    return d->hiddenFiles;
}

ContextPreviews *PreviewDir::context_previews()
{
    // Points into the implementation, so it is valid only as long as this preview lives.
    return &d->chooser;
}

void PreviewDir::onDeepInfo()
{
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDir::onDeepInfo");
    if (!d->container)
        nullPointerHandling(__FILE__, __LINE__,
                            QStringLiteral("container_limited_preview == NULL"));
    // The recursive count belongs to the directory preview inside the small container; when there
    // is none, the request ends here.
    AbstractPreviewDir *summary = d->container->previewDirectory();
    if (!summary) {
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDir::onDeepInfo, prevDir == nullptr");
        return;
    }
    summary->onDeepInfo();
}

void PreviewDir::set_thumb_size(int pixels)
{
    d->thumbSize = pixels;
}

int PreviewDir::thumb_size() const
{
    return d->thumbSize;
}

QFileInfo PreviewDir::file_under_cursor() const
{
    // The cursor is tested so that a file hovered over earlier is not returned once the cursor is
    // outside the table.
    if (!d->table || !orv::XTools::is_cursor_inside_widget(d->table))
        return QFileInfo();
    return d->hovered;
}

void PreviewDir::on_active_win_view(WinFinder *win, int view)
{
    // The window that asks, else the active one.
    if (!win)
        win = WinFinder_open_with::active_winfinder();
    // The method is static and finds its target through the window's current listing; with no
    // window or no listing nothing changes.
    PreviewDir *dir = win ? win->current_preview_dir() : nullptr;
    if (!dir)
        return;
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDir::on_active_win_view, dView:$",
                                          view == 0 ? "TABLE"
                                                    : (view == 1 ? "THUMB" : "UNKNOWN_VIEW"));
    if (view == 0)
        orv::Logger::logFormatted<orv::DEBUG>("private_PreviewDir::on_active_win_view, da table");
    else if (view == 1)
        orv::Logger::logFormatted<orv::DEBUG>("private_PreviewDir::on_active_win_view, da thumb");
    // The view is switched first, then the same directory is set again, so that the listing is
    // made for the view now chosen.
    dir->d->show_view(view);
    dir->d->setFilepath(win, dir->d->directory);
}

} // namespace orvFinder
