// The navigation bar of the main window and the navigation through the tree and its history.
#include "gui/win/WinFinder.h"

#include "dir/PreviewDir.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/win/WinFinderTexts.h"

#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/Preview.h>
#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XMouseEvent.h>
#include <orv/XPanelStacked.h>
#include <orv/XTools.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QDir>

namespace orvFinder {

namespace {
const QSize buttonIconSize(16, 16);

// Whether the tree's selection is the typed path, or the folder of a typed file (all that a tree
// of folders only can select): a search then runs on what the path field shows. A missing path
// stands for nothing, least of all for the folder it would be in.
bool shows_typed_path(const QFileInfo &selected, const QString &typed)
{
    // Without an existing selection there is nothing to compare, so even an equal path text does
    // not count.
    if (!selected.exists())
        return false;
    // Both sides are made absolute and cleaned before the comparison, so spelling does not matter:
    // a typed /home/a/../b/ and a selected /home/b both come to /home/b. A relative path is
    // resolved against the current directory of the process.
    const QFileInfo file(typed);
    const QString path = QDir::cleanPath(file.absoluteFilePath());
    const QString shown = QDir::cleanPath(selected.absoluteFilePath());
    // With /data selected, a typed /data/a.txt that exists as a file is accepted. A typed
    // /data/sub that is a folder is not, since the tree could have selected it, and neither is a
    // missing /data/none.txt.
    return shown == path
        || (file.exists() && !file.isDir() && selected.isDir()
            && shown == QDir::cleanPath(file.absolutePath()));
}
} // namespace

WinFinder::NavigationBar::NavigationBar()
    : orv::XPanel(true)
{ }

WinFinder::NavigationBar::~NavigationBar() = default;

bool WinFinder::NavigationBar::has_focus_path() const
{
    return editPath && QApplication::focusWidget() == editPath;
}

// Must run before the methods that use the path field or the buttons. The listeners keep the bare
// win pointer, so the window has to outlive this bar.
void WinFinder::NavigationBar::setup(WinFinder *win)
{
    window = win;
    set_orientation(Qt::Horizontal);
    auto button = [this](const char *icon, const char *tip) {
        return createButtonImageIcon(icon_path(QString::fromLatin1(icon)),
                                     orv::xt(QString::fromUtf8(tip)), buttonIconSize);
    };
    buttonBack =
        button("ar_left.svg",
               "Go backward one directory  [ Alt + left arrow ]\nRight click for context menu !");
    *buttonBack = [win] {
        win->on_navi_back();
    };
    buttonForward =
        button("ar_right.svg",
               "Go forward one directory [ Alt + right arrow ]\nRight click for context menu !");
    *buttonForward = [win] {
        win->on_navi_forward();
    };
    buttonUp = button("ar_up.svg",
                      "Go to parent directory  [ Alt + up arrow ]\nRight click for context menu !");
    *buttonUp = [win] {
        win->on_navi_up();
    };
    buttonRoot = button("root.svg", "Go to root directory [ Alt + r ]");
    *buttonRoot = [win] {
        win->on_navi_root();
    };
    buttonHome = button("home.svg", "Go to home directory");
    *buttonHome = [win] {
        win->on_navi_home();
    };
    buttonFilter = createButtonImageIcon595(icon_path(QStringLiteral("filter_dir.svg")),
                                            orv::xt(QStringLiteral("Filter main directories")),
                                            buttonIconSize);
    orv::XButton *refresh = button("refresh.svg", "Refresh [ F5 ]");
    *refresh = [win] {
        orv::Logger::logFormatted<orv::INFO>("WinFinder_navigate::on_refresh");
        win->on_refresh();
    };
    editPath = new orv::XLineEdit();
    // A pasted path is taken whole: the system says whether it is too long.
    orv::XLineEdit::take_any_length(editPath);
    add(editPath, true);
    buttonThumbs = createButtonImageIcon595(icon_path(QStringLiteral("picture.svg")),
                                            orv::xt(QStringLiteral("Thumbs ( Symbolic View )")),
                                            buttonIconSize);
    // Only the mode is set here. The size buttons follow view_mode through the listener installed
    // at the end of this method, so they also react when the mode is changed from another place.
    buttonThumbs->listenerChecked = [win](bool on) {
        win->set_view_mode(on ? 2 : 0);
    };
    panelSize = createPanelHorizontal(false);
    panelSize->setMargins(0, 0, 0, 0);
    *panelSize->createButtonImageIcon(icon_path(QStringLiteral("minus.svg")),
                                      orv::xt(QStringLiteral("Smaller")), buttonIconSize) = [win] {
        win->on_thumb_size(false);
    };
    *panelSize->createButtonImageIcon(icon_path(QStringLiteral("plus.svg")),
                                      orv::xt(QStringLiteral("Bigger")), buttonIconSize) = [win] {
        win->on_thumb_size(true);
    };
    // Hidden until view_mode reports flag 2, since the size buttons act on thumbnails.
    panelSize->hide();

    // These three buttons share one right-click menu, the whole history. Other mouse buttons are
    // left to the click handlers set above.
    for (orv::XButton *b : {buttonBack, buttonForward, buttonUp}) {
        b->listenerMousePress = [win](const orv::XMouseEvent &e) {
            if (e.isRightButton())
                win->menu_history();
        };
    }
    // The property and its button are both given the configured value, so they start in agreement.
    win->prop_filter = winFinderConfig.flagUseFilter;
    win->prop_filter.registerButton(buttonFilter, true, winFinderConfig.flagUseFilter);
    win->view_mode.guiThreadListeners = [this](orv::AtomicBits &bits) {
        panelSize->setVisible(bits.isFlag(2));
    };
}

void WinFinder::on_navi_back()
{
    // An entry that no longer exists on disk, or no entry at all, ends the step here, before the
    // recording flag is touched.
    const QFileInfo f = history.get_prev();
    if (!f.exists())
        return;
    // Has to come before selectFile: the selection would otherwise be recorded as a new visit, and
    // stepping back would itself lengthen the history.
    flag_record_history = 0;
    treeView->selectFile(f.absoluteFilePath(), false);
}

void WinFinder::on_navi_forward()
{
    const QFileInfo f = history.get_next();
    if (!f.exists())
        return;
    flag_record_history = 0;
    treeView->selectFile(f.absoluteFilePath(), false);
}

// From /home/a this selects /home. From /home the parent is the root, so on_navi_root takes over
// and also collapses the tree. The same happens when the parent folder has vanished. The recording
// flag is left alone, so going up counts as an ordinary visit.
void WinFinder::on_navi_up()
{
    const QFileInfo sel = treeView->selectedFile();
    if (!sel.exists())
        return;
    const QFileInfo folder(sel.absolutePath());
    if (!folder.isRoot() && folder.exists())
        treeView->selectFile(folder.absoluteFilePath(), true);
    else
        on_navi_root();
}

void WinFinder::on_navi_root()
{
    orv::Logger::logFormatted<orv::INFO>("WinFinder::on_navi_root");
    // Made absolute because on Windows a bare slash means the root of the current drive. The tree
    // is collapsed afterwards, as selecting may open branches.
    treeView->selectFile(QFileInfo(QStringLiteral("/")).absoluteFilePath(), true);
    treeView->collapseAll();
}

void WinFinder::on_navi_home()
{
    // With no home folder configured, or one that does not exist, the button leaves the selection
    // as it is.
    const QFileInfo home(winFinderConfig.homeFolder);
    if (!winFinderConfig.homeFolder.isEmpty() && home.exists())
        treeView->selectFile(home.absoluteFilePath(), true);
}

// Returns an empty string on success, otherwise the reason to show. The tree is asked afterwards
// what it really selected, because a path can exist on disk and still lie outside what the tree
// shows.
QString WinFinder::select_typed_path(const QString &text)
{
    // A path the system refuses (too long, missing, not allowed) is said in its words.
    const QString refusal = orv::pathRefusal(text);
    if (!refusal.isEmpty())
        return refusal;
    treeView->selectFile(text, true);
    return shows_typed_path(treeView->selectedFile(), text) ? QString() : path_not_in_tree_text();
}

void WinFinder::on_key_return()
{
    // Copied before the tree is touched: selecting can rewrite the field, and the refusal must
    // speak of what was typed.
    const QString text = navigationBar->editPath->text();
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder_navigate::on_key_return <$>", text);
    const QString refusal = select_typed_path(text);
    // Set on success as well, where the empty text clears the tooltip of an earlier refusal.
    navigationBar->editPath->setToolTip(refusal);
    if (refusal.isEmpty())
        return;
    orv::Logger::logFormatted<orv::WARNING>("WinFinder_navigate::on_key_return, <<<$>>> $", text,
                                            refusal);
    const QString said = path_refused_text(text, refusal);
    // A selection the tree made on the way must not put another path in the field.
    navigationBar->editPath->setText(text);
    if (status_label)
        status_label->setText(said);
    // The typed path stays, to be mended; the search refuses it too until the field agrees with
    // the tree.
    refuse_input(navigationBar->editPath, said, text);
}

// Tells a search whether the path field and the tree agree, and tries to bring them together
// first. With the tree on /a and /b typed, the call to on_key_return selects /b and the answer is
// true. With a missing path typed, that call shows the refusal and the answer is false.
bool WinFinder::path_field_taken()
{
    orv::XLineEdit *edit = navigationBar->editPath;
    const QFileInfo selected = treeView->selectedFile();
    // An empty field takes over the selected path. If nothing is selected either, it stays empty
    // and the next test lets it pass.
    if (edit->text().isEmpty() && selected.exists())
        edit->setText(selected.absoluteFilePath());
    if (edit->text().isEmpty() || shows_typed_path(selected, edit->text()))
        return true;
    on_key_return();
    return shows_typed_path(treeView->selectedFile(), edit->text());
}

// Brings the folder listing back while the search page is in front. False means nothing was done
// and on_refresh has to refresh the current preview itself.
bool WinFinder::show_listing_again()
{
    if (!stackTop->isCurrentWidget(pageSearch))
        return false;
    const QFileInfo folder = treeView->selectedFile();
    PreviewDir *dir = current_preview_dir();
    if (!folder.isDir() || !dir)
        return false;
    // The listing is already in front, so selecting the folder again would gain nothing. Returning
    // false lets on_refresh renew it in place.
    if (stacked->isCurrentWidget(containerPreviews)
        && containerPreviews->currentWidget() == dir->widget_preview())
        return false;
    // The same folder again: no second entry in the history.
    flag_record_history = 0;
    on_treeView_selectFile(folder);
    return true;
}

void WinFinder::on_refresh()
{
    orv::Logger::logFormatted<orv::INFO>("WinFinder::on_refresh");
    // The next search lists its folder from disk, also what no folder's time shows.
    thScanDir.dirInfo.atomicRefresh = true;
    // The flag above is set before this return, so the next search is affected whichever way the
    // refresh ends.
    if (show_listing_again())
        return;
    orv::Preview *p = ContextPreviews::currentPreview();
    if (!p)
        return;
    orv::Logger::logFormatted<orv::INFO>("WinFinder::on_refresh, prevCurr@$", p->name());
    p->refresh();
}

void WinFinder::on_thumb_size(bool bigger)
{
    PreviewDir *dir = current_preview_dir();
    if (!dir)
        return;
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder_navigate::on_thumb_size, flagBigger:$, sz:$",
                                          bigger, dir->thumb_size());
    const unsigned size = next_thumb_size(unsigned(dir->thumb_size()), bigger);
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder_navigate::on_thumb_size, sz now:$", size);
    // The size has to be stored before refresh, which draws the thumbnails again with it.
    dir->set_thumb_size(int(size));
    dir->refresh();
}

// Lists the visited files with the current one marked, so docs appears as *** docs ***. The full
// path is in the tooltip, since entries from different folders can share a name.
void WinFinder::menu_history()
{
    orv::XMenu menu(this);
    menu.enabledToolTips = true;
    const std::vector<QFileInfo> &files = history.files();
    for (unsigned i = 0; i < files.size(); ++i) {
        const QFileInfo &f = files[i];
        const QString text =
            i == history.index() ? orv::xprintF("*** $ ***", f.fileName()) : f.fileName();
        orv::XAction *a = menu.createAction(orv::XTools::get_file_icon_association(f), text);
        a->setToolTip(f.absoluteFilePath());
        // Only the index is kept, so it is checked again when the entry is picked, in case the
        // list has become shorter. The index moves first and recording is switched off before the
        // selection, so that the jump stays a move within the history. update_state comes last,
        // when the position is final.
        a->listeners = [this, i] {
            if (i >= history.count())
                return;
            history.set_index(i);
            flag_record_history = 0;
            treeView->selectFile(history.files()[i].absoluteFilePath(), false);
            history.update_state();
        };
    }
    if (!files.empty())
        menu.addSeparator();
    menu.createAction(QIcon(icon_path(QStringLiteral("delete.svg"))),
                      orv::xt(QStringLiteral("Clear History")))
        ->listeners = [this] {
        // After the reset the current selection is put back, so the history starts again from
        // where the user is.
        history.reset();
        history.addFile(treeView->selectedFile());
    };
    menu.exec_at_mouse_Pos();
}

void WinFinder::on_hist_state_change()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_hist_state_change, hist:$",
                                          history.state_as_string());
    // Runs on a change of the history, so the two buttons can be clicked only where there is an
    // entry to go to.
    navigationBar->buttonBack->setEnabled(history.is_prev());
    navigationBar->buttonForward->setEnabled(history.is_next());
}

void WinFinder::on_root_changed(const QString &path)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_root_changed, is_root:$",
                                          treeView->is_root_path());
    winFinderConfig.root = path;
    update_tree_background();
}

} // namespace orvFinder
