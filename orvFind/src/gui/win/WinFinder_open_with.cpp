/*
 * Builds the "Open with ..." menu of a file, starts the chosen program and brings its output back
 * into the window. The menu comes from the stored program tree; picking an entry either starts the
 * program or, with SHIFT held, binds it to the file's extension. Output returns through
 * show_string_in_win, is written to a file on the thread pool and is then shown on the GUI thread.
 * The window property contextPreview links both halves: it is set when the menu is built and read
 * when output arrives, so the latest menu decides which pane shows it.
 */
#include "gui/win/WinFinder_open_with.h"

#include "gui/apps/WinTreeEditorApps.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/ContextPreviews.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/win/WinFinder.h"
#include "main/ProgramEntry.h"
#include "prog/GModel.h"
#include "prog/MapOpenWith.h"
#include "prog/OutputCache.h"
#include "prog/XAppRunner.h"

#include <orv/AbstractWindow.h>
#include <orv/FileTools.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/Preview.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XCache.h>
#include <orv/XDirInfo.h>
#include <orv/XMenu.h>
#include <orv/XPanelStacked.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QDir>
#include <QIcon>
#include <QPointer>

#include <memory>

using namespace orv;
using orvFinder::ContextPreviews;
using orvFinder::GModel;
using orvFinder::GNode;
using orvFinder::OpenWith;
using orvFinder::OutputCache;
using orvFinder::WinFinder;

namespace {

QString shown_name(const OpenWith &ow)
{
    return ow.title.isEmpty() ? ow.name : ow.title;
}

// The chooser the property names, when it is still one of the window's panes.
ContextPreviews *context_of(WinFinder *window)
{
    // The pane is stored as a plain number, with 0 or a missing property meaning none. It may have
    // been destroyed since, so the number is only compared with the addresses of the window's
    // present panes and is not turned back into a pointer.
    const auto it = window->properties.find(QStringLiteral("contextPreview"));
    const qint64 key = it == window->properties.end() ? 0 : it->second.toLongLong();
    if (key == 0)
        return nullptr;
    for (ContextPreviews *c : window->contexts) {
        if (qint64(quintptr(c)) == key)
            return c;
    }
    return nullptr;
}

// The entry of one application: bind with SHIFT, else start it.
void run_entry(const QPointer<WinFinder> &window, const QFileInfo &file, const OpenWith &ow,
               bool shiftAtTrigger)
{
    if (!window)
        return;
    // SHIFT counts if it was down when the entry was picked or is down now.
    if (shiftAtTrigger || orvFinder::shift_pressed.load()) {
        // A binding is keyed by the extension, so a name such as README has nothing to bind. The
        // program is not started in its place.
        if (file.suffix().isEmpty()) {
            Logger::logFormatted<DEBUG>(
                "WinFinder_open_with::create_ow_menu_structure - no file extension !");
            return;
        }
        WinFinder_open_with::ask_bind_extension(window, file, ow);
        return;
    }
    // The preview keeps the file: the program reads it from its folder.
    XTools::run_in_gui_thread(
        [window, file, ow] {
            // Checked a second time because the window can close during the 200 ms.
            if (window)
                WinFinder_open_with::open_with(window, file, ow);
        },
        200);
}

// The action of an application entry; SHIFT is taken when the entry is picked, as the run
// itself comes 200 ms later, when the key may be up again.
XAction *create_entry(const QPointer<WinFinder> &window, orv::XMenu *menu, const QFileInfo &file,
                      const OpenWith &ow)
{
    XAction *action = menu->createAction(shown_name(ow));
    action->set_icon_file(ow.icon);
    if (!ow.toolTip.isEmpty())
        action->setToolTip(ow.toolTip);
    // Both lambdas below hold the same bool: the triggered handler writes it and the listener
    // reads it. A plain bool captured by value would give each its own copy. Every pick overwrites
    // it, so an earlier SHIFT does not carry over.
    auto shift = std::make_shared<bool>(false);
    QObject::connect(action, &QAction::triggered, action,
                     [shift] { *shift = orvFinder::shift_pressed.load(); });
    action->listeners = [window, file, ow, shift] {
        run_entry(window, file, ow, *shift);
    };
    return action;
}

// Where the output went and what to show, handed from the pool back to the GUI thread.
struct Written
{
    QString file;
    // Empty in the normal case, where the written file itself is shown. Otherwise the path of an
    // existing file which the output named after $OUTPUT, and which is selected in the tree
    // instead.
    QString pointer;
};

// Touches widgets, so it has to run on the GUI thread. process_output posts it there once the file
// is written.
void show_output(WinFinder *window, const Written &written)
{
    if (!written.pointer.isEmpty()) {
        // Only selected: whatever the file is, nothing is opened or started for it here.
        Logger::logFormatted<INFO>("WinFinder_open_with::process_output, sFileOutput: '$'",
                                   written.pointer);
        window->tree()->selectFile(written.pointer, true);
        return;
    }
    ContextPreviews *context = context_of(window);
    // No pane is found if the one the menu was opened for has gone. The output file stays on disk,
    // it is just not shown.
    if (!context) {
        Logger::logFormatted<ERROR>("WinFinder_open_with::process_output, NO CONTEXT");
        return;
    }
    // Straight into the text preview: through the extension map an application bound to
    // "txt" would start on the output, and a run with output would start the next one.
    context->on_select_textviewer(QFileInfo(written.file));
    // In the main pane the search results may cover the previews, so the previews are brought
    // forward. Output for another pane leaves the results in front.
    if (context == &window->contextPreviews && window->stack_right()
        && window->stack_right()->isCurrentWidget(window->results()))
        window->stack_right()->setCurrentWidget(window->containerPreviews);
}

// Whether path is an output file in the cache folder or in the private folder.
bool is_output_location(const QString &path)
{
    // Both the file name and its folder must fit. The folder has to be the cache or private folder
    // itself: with a cache folder /c, a file in /c/x is turned down because /c/x is not equal to
    // /c.
    const QFileInfo info(path);
    if (!OutputCache::is_output_file_name(info.fileName()))
        return false;
    const QString dir = QDir::cleanPath(info.absolutePath());
    if (dir == QDir::cleanPath(XCache::get_dir().absolutePath()))
        return true;
    const QString own = OutputCache::folder();
    return !own.isEmpty() && dir == QDir::cleanPath(own);
}

} // namespace

void WinFinder_open_with::create_open_with_app(WinFinder *window, orv::XMenu *menu,
                                               const QFileInfo &file, ContextPreviews *context)
{
    const QString config = winFinderConfig.openWithConfig;
    Logger::logFormatted<INFO>("WinFinder_open_with::create_open_with_app, file '$' ?", config);
    if (!window || !menu)
        return;
    // Remembered for later, when the output of a started program arrives and context_of looks up
    // the pane.
    window->properties[QStringLiteral("contextPreview")] = QVariant(qint64(quintptr(context)));
    window->properties[QStringLiteral("file")] = QVariant(file.absoluteFilePath());
    const QPointer<WinFinder> guarded(window);

    orv::XMenu *sub = menu->createSubMenu(xt(QStringLiteral("Open with ...")));
    const QString ext = getFileExtension(file, true);
    const MapOpenWith &map = MapOpenWith::instance();
    // A program already bound to the extension is offered first, set apart from the full list by a
    // separator.
    if (!ext.isEmpty() && map.has_OpenWith(ext)) {
        const OpenWith bound = map.get_OpenWith(ext);
        XAction *head = sub->createAction(shown_name(bound));
        head->set_icon_file(bound.icon);
        // Without SHIFT the pane opens the file with its bound program. With SHIFT, run_entry sees
        // the key itself and asks about binding, which is why false is enough as its last
        // argument. Without a pane, run_entry starts the program directly.
        head->listeners = [guarded, context, file, bound] {
            if (guarded && context && !orvFinder::shift_pressed.load())
                context->open_bound(file);
            else
                run_entry(guarded, file, bound, false);
        };
        sub->addSeparator();
    }
    const QFileInfo stored(config);
    std::unique_ptr<GNode> root;
    // Only a path with nothing at it means that there are no programs yet. exists() follows links,
    // so a link whose target is missing also reports false; isSymLink keeps that case out of this
    // branch and sends it on to the next test.
    if (!stored.exists() && !stored.isSymLink()) {
        // A new user's data folder has none yet: the editor and the form below are where the
        // first program is added.
        Logger::logFormatted<INFO>(
            "WinFinder_open_with::create_open_with_app, '$' does not exist: no programs yet",
            config);
        root.reset(GModel::new_tree_root());
    } else if (!fileExists(config)) {
        Logger::logFormatted<ERROR>("WinFinder_open_with::create_open_with_app, file '$' ?",
                                    config);
        // Leaving here means the submenu holds at most the bound program: the list, the editor
        // entry and the Configure entry are not added.
        return;
    } else {
        root.reset(GModel::load_from_xml_file(stored));
        if (!root) {
            Logger::logFormatted<ERROR>(
                "WinFinder_open_with::create_open_with_app, problems loading from file '$' ?",
                config);
            return;
        }
    }
    // The tree belongs to root and is freed when this method returns, while the menu entries live
    // on. They must therefore hold copies of their OpenWith, as the lambda in create_entry does.
    create_ow_menu_structure(window, sub, root.get(), file);

    sub->addSeparator();
    XAction *editor = sub->createAction(QIcon(orvFinder::icon_path(QStringLiteral("app.svg"))),
                                        xt(QStringLiteral("Application Editor")), false, false,
                                        !orvFinder::WinTreeEditorApps::is_open());
    editor->listeners = [] {
        on_app_editor();
    };

    // Sits in the outer menu, not in the submenu. For a file without an extension the text reads
    // Configure: <>.
    menu->createAction(QStringLiteral("Configure: <%1>").arg(ext))->listeners = [guarded, context,
                                                                                 file] {
        if (guarded && context)
            context->on_select_default(file);
    };
}

// Walks the tree depth first and keeps the stored order. A node is a program, a submenu or,
// failing both, a separator. A disabled submenu hides everything below it, including programs that
// are enabled themselves.
void WinFinder_open_with::create_ow_menu_structure(WinFinder *window, orv::XMenu *menu,
                                                   const GNode *node, const QFileInfo &file)
{
    if (!menu || !node)
        return;
    const QPointer<WinFinder> guarded(window);
    for (const GNode *child : node->children) {
        if (const auto *ow = std::get_if<OpenWith>(&child->data)) {
            if (ow->enabled)
                create_entry(guarded, menu, file, *ow);
        } else if (const auto *sub = std::get_if<orvFinder::Menu>(&child->data)) {
            if (sub->enabled)
                create_ow_menu_structure(window, menu->createSubMenu(sub->title), child, file);
        } else {
            menu->addSeparator();
        }
    }
}

void WinFinder_open_with::open_with(WinFinder *window, const QFileInfo &file, const OpenWith &ow)
{
    Logger::logFormatted<DEBUG>("WinFinder_open_with::open_with, fi:$", file);
    Logger::logFormatted<DEBUG>("WinFinder_open_with::open_with, ow:$", ow.toString());
    XAppRunner::start_open_with(window, ow, file);
}

// The key is the part after the last dot in lower case: Photo.JPG is bound as jpg, and a.tar.gz as
// gz. The binding then holds for every file with that extension, not just this one.
void WinFinder_open_with::ask_bind_extension(WinFinder *window, const QFileInfo &file,
                                             const OpenWith &ow)
{
    // One key rule with the default preview: the binding is found whatever case a name uses.
    const QString ext = file.suffix().toLower();
    if (ext.isEmpty())
        return;
    // The three values go in through one arg call, which replaces them in a single pass. Chained
    // calls would also fill in a %2 that happened to stand in the program's name.
    const QString text = QStringLiteral("Do you want to bind file extension\n'%1'\nto OpenWith\n"
                                        " name:'%2'\n title:'%3'\n ?\n")
                             .arg(ext, ow.name, ow.title);
    if (XBox::ask_yes_no(window, QStringLiteral("Default OpenWith"), text) != XBox::YES)
        return;
    // The map changes in memory before it is saved, so the binding already holds if the save
    // fails.
    MapOpenWith::instance().add_OpenWith(ext, ow);
    Logger::logFormatted<DEBUG>("AHA!");
    if (!MapOpenWith::save())
        Logger::logFormatted<WARNING>(
            "WinFinder_open_with::ask_bind_extension - TRANSACTION FAILED, '$' bound for this run "
            "only",
            ext);
}

void WinFinder_open_with::on_app_editor()
{
    // The menu entry's state was fixed when the menu was built, so the check is repeated here
    // before an editor is opened.
    if (orvFinder::WinTreeEditorApps::is_open()) {
        Logger::logFormatted<ERROR>("WinFinder_open_with::on_app_editor - should never happen");
        return;
    }
    orvFinder::WinTreeEditorApps::open_editor();
}

// Tells whether the pointer still belongs to an open window. The answer holds only for the moment,
// so use the window at once, as show_string_in_win does.
bool WinFinder_open_with::check_winfinder_win(WinFinder *window)
{
    if (!window) {
        Logger::logFormatted<ERROR>("WinFinder_open_with::check_winfinder_win, win == nullptr");
        return false;
    }
    // Compared by address only: a window that has gone must not be touched.
    for (AbstractWindow *w : XTools::getAbstractWindows(true, false)) {
        // The cast is applied to the listed window, which is alive, and not to the pointer under
        // test.
        if (dynamic_cast<WinFinder *>(w) == window)
            return true;
    }
    Logger::logFormatted<ERROR>("WinFinder_open_with::check_winfinder_win, win not found !");
    return false;
}

// Returns null when no finder window is the active one, for example while another program is in
// front, so callers have to check.
WinFinder *WinFinder_open_with::active_winfinder()
{
    for (AbstractWindow *w : XTools::getAbstractWindows(true, false)) {
        auto *win = dynamic_cast<WinFinder *>(w);
        if (win && win->isActiveWindow())
            return win;
    }
    return nullptr;
}

// Picks out the file a program names in its output. For a first line $OUTPUT="/tmp/a.txt" the
// marker is at 0, the equals sign at 7 and the line break at 20, so mid(8, 12) takes the quoted
// path and removing the quotes leaves /tmp/a.txt.
QString WinFinder_open_with::output_pointer(const QString &output)
{
    const int marker = output.indexOf(QLatin1String("$OUTPUT"));
    if (marker < 0)
        return QString();
    const int eq = output.indexOf(QLatin1Char('='), marker);
    if (eq < 0)
        return QString();
    // A last line without a line break runs to the end of the output.
    int end = output.indexOf(QLatin1Char('\n'), eq + 1);
    if (end < 0)
        end = output.size();
    QString path = output.mid(eq + 1, end - eq - 1);
    path.remove(QLatin1Char('"'));
    path.remove(QLatin1Char('\''));
    // Trimmed after the quotes are gone, so blanks inside them go too, as does the carriage return
    // of a Windows line ending.
    path = path.trimmed();
    // A path that does not exist counts as no pointer, and the written output is then shown as
    // usual.
    return !path.isEmpty() && fileExists(path) ? path : QString();
}

// Makes room for need more bytes by deleting the oldest cache files, and returns the bytes freed.
// With need 10, files of 60 and 40 from old to new and limit 100, total starts at 110; deleting
// the first brings it to 50, the loop stops and 60 is returned. It works on the disk, so
// process_output calls it on the pool.
qint64 WinFinder_open_with::trim_cache_folder(const QString &folder, qint64 need, qint64 limit)
{
    Logger::logFormatted<DEBUG>(4u, "check cache size");
    Logger::logFormatted<DEBUG>(4u, "cache folder:'$'", folder);
    const QDir dir(folder);
    if (!dir.exists()) {
        Logger::logFormatted<DEBUG>(4u, "nix klar, folder ?");
        return 0;
    }
    Logger::logFormatted<DEBUG>(4u, "allet klar, folder exists");
    Logger::logFormatted<DEBUG>(4u, "dir '$'", dir.absolutePath());
    Logger::logFormatted<DEBUG>(4u, "need space for:$ bytes", format1000(need));
    Logger::logFormatted<DEBUG>(4u, "limit_cache_size:$ bytes", format1000(limit));
    const qint64 inFolder = XDirInfo::count_bytes(dir, false);
    Logger::logFormatted<DEBUG>(4u, "bytesInCacheDir:$ bytes", format1000(inFolder));
    qint64 total = need + inFolder;
    qint64 freed = 0;
    const std::vector<QFileInfo> files =
        XDirInfo::get_files_only(dir, XDirInfo::SORT_DATE, XDirInfo::SORT_ASCENDING);
    // Reaching the limit exactly still deletes: total must fall below it. The loop also ends when
    // the files run out, so the budget can remain exceeded.
    for (auto it = files.begin(); it != files.end() && total >= limit; ++it) {
        // Files of others and links stay, whatever the budget says.
        if (!XCacheDir::isCacheFile(*it, dir))
            continue;
        // Size and path are taken before the deletion, while the file is still there to be asked.
        const qint64 size = it->size();
        const QString path = it->absoluteFilePath();
        if (deleteFile(path)) {
            Logger::logFormatted<DEBUG>(4u, "file:$ deleted, $ bytes freed", path,
                                        format1000(size));
            // Only a successful deletion lowers total. After a failure the loop goes on to the
            // next newer file to find the space there.
            total -= size;
            freed += size;
            continue;
        }
        Logger::logFormatted<ERROR>("WinFinder_open_with::process_output, cannot delete file '$'",
                                    path);
        if (!QFileInfo::exists(path))
            Logger::logFormatted<ERROR>(
                4u, "WinFinder_open_with::process_output, file '$' does not exist", path);
    }
    return freed;
}

void WinFinder_open_with::process_output(WinFinder *window, const OpenWith &record)
{
    Logger::logFormatted<DEBUG>("ow, cached:$", record.is_cached() ? "true" : "false");
    if (!window)
        return;
    OpenWith ow = record;
    const QString target = ow.get_cache_file_name();
    // Checked before any work is handed to the pool, so an unexpected target leads to neither
    // trimming nor writing.
    if (target.isEmpty() || !is_output_location(target)) {
        Logger::logFormatted<ERROR>(
            "WinFinder_open_with::process_output, no output file in the cache folders for '$'",
            target);
        return;
    }
    // Trimming applies only to new output going into the cache folder. A record already cached
    // adds nothing, and a file in the private folder does not count against the cache limit.
    const bool trim = XCache::is_cache_enabled() && !ow.is_cached()
        && QFileInfo(target).absolutePath() == XCache::get_dir().absolutePath();
    const QString folder = XCache::get_dir().absolutePath();
    // A megabyte is 1000000 bytes here. The cast comes before the multiplication, so 3000 MB gives
    // 3000000000, which would not fit into a 32-bit int.
    const qint64 limit = qint64(XCache::cache_size_mb()) * 1000000;
    const QString output = ow.sProcessOutput;
    // The worker only carries this pointer along. It is tested and used in the inner lambda on the
    // GUI thread.
    const QPointer<WinFinder> guarded(window);

    // Listing, deleting and writing wait on the disk: on the pool, the showing back here.
    XThreadPool::start_function_global([=] {
        // Done before the write, so the new file is neither counted twice nor deleted itself. The
        // need is measured in UTF-8 bytes, which can exceed the number of characters.
        if (trim)
            trim_cache_folder(folder, output.toUtf8().size(), limit);
        Logger::logFormatted<DEBUG>("*******************");
        Logger::logFormatted<DEBUG>("sFile:'$'", target);
        Logger::logFormatted<DEBUG>("*******************");
        // If the write fails nothing is shown, as there is no file to point the preview at.
        if (!OutputCache::write(target, output))
            return;
        Logger::logFormatted<DEBUG>("CREATED CACHE:$", target);
        Written written {target, QString()};
        if (output.contains(QLatin1String("$OUTPUT"))) {
            Logger::logFormatted<INFO>("VERY SPECIAL - SHOULD NOT BE HERE");
            written.pointer = output_pointer(output);
        }
        qt::run_in_Gui_Thread(
            [guarded, written] {
                if (guarded)
                    show_output(guarded, written);
            },
            0);
    });
}

void WinFinder::show_string_in_win(const OpenWith &ow)
{
    Logger::logFormatted<DEBUG>("WinFinder::show_string_in_win");
    // The record carries a bare window pointer from the time the program was started, and that
    // window may have been closed while it ran. It has to be found among the open windows before
    // anything uses it. The work is done for ow.window, which need not be this window.
    if (!WinFinder_open_with::check_winfinder_win(ow.window)) {
        Logger::logFormatted<DEBUG>(
            "WinFinder::show_string_in_win, win == nullptr OR win is closed ...");
        return;
    }
    WinFinder_open_with::process_output(ow.window, ow);
}
