/*
 * Picks the preview that shows a file in one pane, opens the file in it and turns the container to
 * it. ini comes first: it binds the pane to its container, hooks up the listeners and copies the
 * list that cycling walks. select_file chooses by folder, modifier keys, extension and then
 * default, and remembers the file; cycle_previews and set_preview later reopen that remembered
 * file in other previews. The remembered file and the cycle position belong to each chooser, but
 * the current preview is one pointer shared by all of them. Programs start through XAppRunner,
 * from open_bound or after the user confirms DiaExecFile.
 */
#include "gui/previews/ContextPreviews.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/DiaExecFile.h"
#include "gui/previews/PreviewDefault.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/win/WinFinder.h"
#include "prog/MapOpenWith.h"
#include "prog/XAppRunner.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/Preview.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/XPanelStacked.h>
#include <orv/XTools.h>

#include <algorithm>

namespace orvFinder {

namespace {
// Shared by the choosers of all panes and not owned. It is the preview last shown with makeCurrent
// set, so the one select_file closes may sit in another pane. forget_preview has to be called
// before a preview is deleted, or the next close_preview would go through a dangling pointer.
orv::Preview *current = nullptr;

// Turns every stacked panel between the pane and its window to the pane, so that a pane covered
// by a neighbour (the result list's summary, the main window's result list) comes to the front.
void raise_pane(QWidget *pane)
{
    // The parent is tested at each level because a stack can only turn to its own direct pages:
    // for a pane nested deep inside a page, it is the page, not the pane, that must be passed.
    for (QWidget *w = pane; w && !w->isWindow(); w = w->parentWidget()) {
        auto *stack = qobject_cast<orv::XPanelStacked *>(w->parentWidget());
        if (stack && !stack->isCurrentWidget(w))
            stack->setCurrentWidget(w);
    }
}
} // namespace

ContextPreviews::ContextPreviews() = default;
ContextPreviews::~ContextPreviews() = default;

// Both the container and the widget are needed. The listeners set here capture this object, so it
// has to live as long as the container can still call them.
void ContextPreviews::ini(QWidget *widget, XContainerPreviews *container)
{
    if (!container)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("c == NULL"));
    if (!widget)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    containerPreviews = container;
    boundWidget = widget;
    // The window is looked up when the text arrives, not now, so a pane that has since moved to
    // another window still reaches the right search field. In a window that is no WinFinder the
    // text is dropped.
    container->propCopyToSearch.listeners += [this](const QString &text) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "ContextPreviews::ini, context menu, SEL CHANGED :'$'", text);
        if (auto *win = qobject_cast<WinFinder *>(boundWidget->window()))
            win->set_find_text(text);
    };
    PreviewDefault *previewDefault = container->preview_default();
    if (!previewDefault)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("previewDefault == NULL"));
    // The default preview's request for a hex view comes back here, so that the hex preview is
    // also recorded as the current one.
    previewDefault->listenerHexViewer = [this](const QFileInfo &f) {
        on_select_hexviewer(f);
    };
    fill_cycle_list();
}

// Takes a copy: a preview registered with the container after this call is not part of the cycle
// until the list is filled again.
void ContextPreviews::fill_cycle_list()
{
    cycleList = containerPreviews->standard_previews();
    // -1 stands for an empty list. With 0, the first cycling step opens index 1, unless
    // select_file has moved the index to the preview it chose.
    cycleIndex = cycleList.empty() ? -1 : 0;
}

orv::Preview *ContextPreviews::currentPreview()
{
    if (!current)
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::currentPreview - NULLPTR");
    return current;
}

// Compares addresses only and never calls the preview, so it can be used while that preview is
// being destroyed. A current preview other than the given one stays.
void ContextPreviews::forget_preview(const orv::Preview *preview)
{
    if (preview && preview == current)
        current = nullptr;
}

// Runs before each opening that uses it, so a changed configuration takes effect with the next
// file. Ruler and wrapping apply to text previews only; the cast leaves the others with just the
// font.
void ContextPreviews::prepare(orv::Preview *preview)
{
    preview->set_font(orv::XTools::getMonoFont(int(winFinderConfig.fontSize)));
    if (auto *text = dynamic_cast<orv::PreviewAscii *>(preview)) {
        text->set_ruler(winFinderConfig.flagRuler);
        text->set_auto_wrap(winFinderConfig.flagAutoWrap);
    }
}

// With makeCurrent false, as cycling uses it, the container turns to the preview but
// currentPreview() keeps its old answer and the first-visibility action is not run.
void ContextPreviews::bring_to_front(orv::Preview *preview, bool makeCurrent)
{
    if (makeCurrent)
        current = preview;
    containerPreviews->setCurrentWidget(preview->widget_preview());
    // Comes after setCurrentWidget, when the widget is already the container's front page.
    if (makeCurrent)
        preview->post_first_time_visibilty_action();
}

// The first match decides: a folder takes the directory preview, a vanished file the text preview,
// CONTROL+ALT the run dialog, CONTROL alone the text preview. Otherwise the extension is asked,
// then the default preview. So a.png goes to whatever is registered for png, but with CONTROL held
// it opens as text.
void ContextPreviews::select_file(const QFileInfo &listed)
{
    if (!containerPreviews)
        return;
    // The file as it is now, not as a listing or a search saw it.
    const QFileInfo file(listed.absoluteFilePath());
    // Stored before any of the early returns, so file() names the new selection even when the pane
    // goes on showing the old one.
    fileInfo = file;
    WinFinder_status_bar::show_file_info(containerPreviews, file);
    orv::Logger::logFormatted<orv::INFO>("ContextPreviews::select_file '$'", file);

    orv::Preview *candidate = nullptr;
    if (file.isDir()) {
        // A container without a directory preview keeps what it shows.
        candidate = containerPreviews->previewDirectory();
        // This return has to stay ahead of close_preview below, otherwise the preview that is kept
        // would be closed.
        if (!candidate)
            return;
    }
    if (current)
        current->close_preview();
    // Gone since it was listed: the text preview says so in place of what was shown.
    const bool gone = !file.filePath().isEmpty() && !file.exists();
    // A deleted folder ends up here too, since isDir() is false for a path that does not exist.
    // Without a text preview the candidate stays null and the lookup by extension below takes
    // over.
    if (gone)
        candidate = containerPreviews->preview_by_extension(QStringLiteral("txt"));
    // Tested before CONTROL alone, which is true here as well and would otherwise win.
    if (!gone && orv::XTools::is_modifier_control() && orv::XTools::is_modifier_alt()) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "ContextPreviews::select_file, CONTROL KEY + ALT KEY, fi '$'", file);
        on_exec_file(file);
        return;
    }
    // A folder has no text: it stays with the directory preview.
    if (!gone && orv::XTools::is_modifier_control() && !file.isDir()) {
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::select_file, CONTROL KEY, fi '$'",
                                              file);
        candidate = containerPreviews->preview_by_extension(QStringLiteral("txt"));
    }
    // A bound extension starts nothing here: the default preview shows the binding, and only
    // open_bound starts the application.
    if (!candidate) {
        // Reached only when neither the folder, the vanished file nor CONTROL has settled the
        // choice.
        candidate =
            containerPreviews->preview_by_extension(orv::getFileExtension(file.fileName(), true));
        if (!candidate)
            candidate = containerPreviews->preview_default();
    }
    if (!candidate) {
        orv::Logger::logFormatted<orv::ERROR>("ContextPreviews::select_file, preview == nullptr");
        return;
    }
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::select_file - got preview:$",
                                          candidate->name());
    containerPreviews->cancel_loading_current();
    prepare(candidate);
    candidate->open_file(file);
    // The result of open_file is not asked: the chosen preview comes to the front even when it
    // could not load the file, unlike in cycle_previews.
    bring_to_front(candidate, true);
    // Cycling goes on from what is shown: a candidate at index 2 makes the next step open index 3.
    // A preview outside the list, for example a directory preview that is not a standard one,
    // leaves the index as it was.
    const auto at = std::find(cycleList.begin(), cycleList.end(), candidate);
    if (at != cycleList.end())
        cycleIndex = int(at - cycleList.begin());
}

// Null before ini and when the pane sits in a window that is no WinFinder; callers must cope with
// both.
WinFinder *ContextPreviews::main_window() const
{
    return boundWidget ? qobject_cast<WinFinder *>(boundWidget->window()) : nullptr;
}

// Waits for the user's answer in the dialog; nothing is started unless it was accepted.
void ContextPreviews::on_exec_file(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::on_exec_file, '$'", file);
    const auto [accepted, ow] = DiaExecFile::exec_file(boundWidget, file);
    if (!accepted)
        return;
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::on_exec_file, ow:'$'", ow.toString());
    // The record names the file as its program already.
    XAppRunner::start_open_with(main_window(), ow, QFileInfo());
}

bool ContextPreviews::open_bound(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::open_bound, fi '$'", file);
    if (file.isDir())
        return false;
    // The suffix as written first, then in lower case: bindings made in the default preview are
    // lower case.
    const MapOpenWith &map = MapOpenWith::instance();
    // suffix() is the part after the last dot: a.tar.gz is looked up as gz. For A.TXT, TXT is
    // tried first and then txt, so a binding made for the upper-case form wins.
    QString ext = file.suffix();
    if (!map.has_OpenWith(ext))
        ext = ext.toLower();
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::open_bound, sExt:'$'", ext);
    // The empty test keeps a file without an extension unbound even if the map should hold an
    // entry under an empty key.
    if (ext.isEmpty() || !map.has_OpenWith(ext)) {
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::open_bound, NO MOW !");
        return false;
    }
    WinFinder *win = main_window();
    // Set before the start, so that it is in place when the runner gets the window. The address is
    // stored as a plain number: it does not keep this chooser alive, and a reader must not use it
    // after the chooser is gone.
    if (win)
        win->properties[QStringLiteral("contextPreview")] = QVariant(qint64(quintptr(this)));
    else
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::open_bound, win == nullptr !");
    XAppRunner::start_open_with(win, map.get_OpenWith(ext), file);
    return true;
}

// Leaves fileInfo alone, so cycling continues with the file last selected. Besides turning the
// container, it raises the whole pane, which may be hidden behind a neighbour in an outer stack.
void ContextPreviews::on_select_default(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::on_select_default, fi:'$'", file);
    orv::Preview *p = containerPreviews ? containerPreviews->preview_default() : nullptr;
    if (!p)
        return;
    p->open_file(file);
    bring_to_front(p, true);
    raise_pane(containerPreviews);
}

void ContextPreviews::on_select_hexviewer(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::on_select_hexviewer, fi:'$'", file);
    orv::PreviewHex *hex = containerPreviews ? containerPreviews->preview_hex() : nullptr;
    if (!hex)
        return;
    // The hex view has its own font size in the configuration, so prepare, which sets the general
    // one, is not used.
    hex->set_font_size(int(winFinderConfig.fontSizeHexView));
    hex->open_file(file);
    bring_to_front(hex, true);
}

// The folder and the missing preview are ruled out before anything is changed, so in both cases
// the pane keeps its file and its open preview.
void ContextPreviews::on_select_textviewer(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::on_select_textviewer, fi:'$'", file);
    if (file.isDir())
        return;
    orv::Preview *text = containerPreviews
        ? containerPreviews->preview_by_extension(QStringLiteral("txt"))
        : nullptr;
    if (!text) {
        orv::Logger::logFormatted<orv::ERROR>(
            "ContextPreviews::on_select_textviewer, no text preview");
        return;
    }
    fileInfo = file;
    if (current)
        current->close_preview();
    containerPreviews->cancel_loading_current();
    prepare(text);
    text->open_file(file);
    bring_to_front(text, true);
}

// Steps to the next preview that can open the remembered file, wrapping at the end: with four
// previews and index 3, (3 + 1) % 4 gives 0. A failed opening moves on to the next one. If all
// four fail, the index is back at 3 and the container has not been turned.
void ContextPreviews::cycle_previews()
{
    // One pass over the list at most: a file no preview opens ends the walk.
    for (size_t tries = 0; tries < cycleList.size(); ++tries) {
        // The file may have gone or changed since it was selected.
        fileInfo = QFileInfo(fileInfo.absoluteFilePath());
        if (fileInfo.isDir()) {
            orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews@$::cycle_previews, [$]",
                                                  getName(), fileInfo);
            return;
        }
        if (!fileInfo.exists()) {
            orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews@$::cycle_previews, <<<$>>> 404",
                                                  getName(), fileInfo);
            return;
        }
        if (cycleIndex == -1)
            return;
        cycleIndex = (cycleIndex + 1) % int(cycleList.size());
        orv::Preview *p = cycleList[size_t(cycleIndex)];
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews@$::cycle_previews, <<<$>>>",
                                              getName(), fileInfo);
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews@$::cycle_previews, preview '$'",
                                              getName(), p->type());
        containerPreviews->cancel_loading_current();
        prepare(p);
        if (p->open_file(fileInfo)) {
            bring_to_front(p, false);
            return;
        }
        orv::Logger::logFormatted<orv::DEBUG>(
            "ContextPreviews::cycle_previews - PROBLEMS LOADING file");
    }
}

// Opens the remembered file in the first listed preview whose type() equals the given text
// exactly; an unknown type changes nothing.
void ContextPreviews::set_preview(const QString &type)
{
    orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews::set_preview, name '$'", type);
    fileInfo = QFileInfo(fileInfo.absoluteFilePath());
    if (fileInfo.isDir()) {
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews@$::set_preview, [$]", getName(),
                                              fileInfo);
        return;
    }
    if (!fileInfo.exists()) {
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews@$::set_preview, <<<$>>> 404",
                                              getName(), fileInfo);
        return;
    }
    for (size_t i = 0; i < cycleList.size(); ++i) {
        orv::Preview *p = cycleList[i];
        if (p->type() != type)
            continue;
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews@$::set_preview, <<<$>>>", getName(),
                                              fileInfo);
        orv::Logger::logFormatted<orv::DEBUG>("ContextPreviews@$::set_preview, preview '$'",
                                              getName(), type);
        containerPreviews->cancel_loading_current();
        prepare(p);
        // Set before opening, because the fallback below starts from it: if index 1 of four fails,
        // cycle_previews tries 2, 3, 0 and finally 1 again.
        cycleIndex = int(i);
        if (p->open_file(fileInfo)) {
            bring_to_front(p, false);
            return;
        }
        orv::Logger::logFormatted<orv::DEBUG>(
            "ContextPreviews::set_preview - PROBLEMS LOADING file");
        cycle_previews();
        return;
    }
}

} // namespace orvFinder
