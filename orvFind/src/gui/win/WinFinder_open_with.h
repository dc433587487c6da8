#pragma once

#include "prog/GuiNode.h"
#include "prog/OpenWith.h"

#include <QFileInfo>
#include <QString>

namespace orv {
class XMenu;
}

namespace orvFinder {
class ContextPreviews;
class WinFinder;
} // namespace orvFinder

// The main window's side of the applications: the "Open with ..." part of a file's context
// menu, binding an extension by SHIFT, and showing what a run with output wrote. GUI thread only.
class WinFinder_open_with
{
public:
    // The submenu from the open-with file, headed by the application the file's extension is
    // bound to, and the entry that configures that binding. context may be null.
    static void create_open_with_app(orvFinder::WinFinder *window, orv::XMenu *menu,
                                     const QFileInfo &file, orvFinder::ContextPreviews *context);
    // One entry per enabled child of node: applications, submenus and separators.
    static void create_ow_menu_structure(orvFinder::WinFinder *window, orv::XMenu *menu,
                                         const orvFinder::GNode *node, const QFileInfo &file);
    static void open_with(orvFinder::WinFinder *window, const QFileInfo &file,
                          const orvFinder::OpenWith &ow);
    // Asks, then binds the file's lower-case extension to the application and saves the binding.
    static void ask_bind_extension(orvFinder::WinFinder *window, const QFileInfo &file,
                                   const orvFinder::OpenWith &ow);
    static void on_app_editor();
    // Whether the window is one of the shown framework windows.
    static bool check_winfinder_win(orvFinder::WinFinder *window);
    // Makes room in the cache folder, writes the output file and shows it; the file work runs
    // on the pool, the showing back on the GUI thread.
    static void process_output(orvFinder::WinFinder *window, const orvFinder::OpenWith &ow);
    static orvFinder::WinFinder *active_winfinder();

    // The existing file named by the output's "$OUTPUT=<path>" line; empty without one.
    static QString output_pointer(const QString &output);
    // Deletes the oldest cache files of folder (files of the cache's own name form only) until
    // need more bytes fit below limit; the bytes freed.
    static qint64 trim_cache_folder(const QString &folder, qint64 need, qint64 limit);
};
