// Hot keys, the settings menu, the context menus and their shared entries.
#include "gui/win/WinFinder.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/bookmarks/DiaBookmark.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/history/DiaHistory.h"
#include "gui/previews/XContainerPreviews.h"
#include "gui/results/PanelResults.h"
#include "gui/services/Terminal.h"
#include "gui/services/WebSearchMenu.h"
#include "gui/win/WinFinderTexts.h"
#include "gui/win/WinFinder_open_with.h"

#include <orv/Logger.h>
#include <orv/Preview.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XCache.h>
#include <orv/XClipboard.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XPanelStacked.h>
#include <orv/XStatusBar.h>
#include <orv/XTools.h>
#include <orv/XTree.h>
#include <orv/XTreeViewFiles.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace orvFinder {

void WinFinder::on_hide_window()
{
    hide_to_tray();
}

// Returns whether a result page was up when the call came, not whether the search page was
// reached; on_search_row_key chooses its action by that answer. On any other page it does nothing
// and returns false, so a caller may call it without checking the page first.
bool WinFinder::back_to_search_page()
{
    // The loop below makes at most two escape steps, so it ends even if on_escape_key leaves the
    // page as it is. It tests the page before each step, because an escape pressed on the search
    // page itself would do something the user did not ask for.
    if (!stackTop->isCurrentWidget(pageScanResult) && !stackTop->isCurrentWidget(pageContentResult))
        return false;
    // Back first gives a file shown by a program's run its preview again; then the page goes.
    for (int i = 0; i < 2 && !stackTop->isCurrentWidget(pageSearch); ++i)
        on_escape_key();
    return true;
}

// The argument is a mask in filter_flags, not a row index. On the search page the key toggles the
// flag. From a result page it never switches a flag off: with Alt+N (4), a clear flag is set,
// while a flag already set stays and its row gets the focus. A plain toggle would take away the
// very row the user wanted to reach.
void WinFinder::on_search_row_key(unsigned bit)
{
    // The call both changes the page and gives the answer, so it has to come first: the branches
    // below then work on flags and rows with the search page already asked for.
    if (!back_to_search_page())
        filter_flags.toggle_flag(bit, true);
    else if (!filter_flags.isFlag(bit))
        filter_flags.set_flag(bit, true, true);
    else
        focus_search_row(bit);
}

// Binds each key to a small lambda that calls a member of this window. The lambdas hold a bare
// this, so the bindings must not outlive the window.
void WinFinder::setup_hotkeys()
{
    auto key = [this](int k, std::function<void()> fn) {
        return addHotKeyMethod(k, std::move(fn));
    };
    // The digit on the key is not the mode number: Ctrl+1 asks for mode 2 and Ctrl+2 for mode 0.
    key(Qt::CTRL | Qt::Key_1, [this] { set_view_mode(2); });
    key(Qt::CTRL | Qt::Key_2, [this] { set_view_mode(0); });
    key(Qt::CTRL | Qt::Key_N, [this] { on_open_new_win(); });
    key(Qt::ALT | Qt::Key_R, [this] { on_navi_root(); });
    key(Qt::Key_F5, [this] { on_refresh(); });
    key(Qt::Key_Escape, [this] { on_escape_key(); });
    // Return has one binding for two jobs, so the focus decides when it is pressed: in the path
    // edit it goes to on_key_return, anywhere else it starts the search.
    key(Qt::Key_Return, [this] {
        if (navigationBar->has_focus_path()) {
            orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setup_hotkeys - FOCUS ON EDIT PATH");
            on_key_return();
        } else {
            on_find();
        }
    });
    key(Qt::ALT | Qt::Key_B, [this] { on_bookmarks(); });
    key(Qt::ALT | Qt::Key_H, [this] { on_hide_window(); });
    key(Qt::ALT | Qt::Key_Left, [this] {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setup_hotkeys - LEFT");
        on_navi_back();
    });
    key(Qt::ALT | Qt::Key_Right, [this] {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setup_hotkeys - RIGHT");
        on_navi_forward();
    });
    key(Qt::ALT | Qt::Key_Up, [this] {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setup_hotkeys - UP");
        on_navi_up();
    });
    key(Qt::ALT | Qt::Key_Down,
        [] { orv::Logger::logFormatted<orv::DEBUG>("WinFinder::setup_hotkeys - DOWN"); });
    // Each of these five keys passes a mask with a single bit set, since on_search_row_key tests
    // and sets that one flag; a value such as 6 would address two flags at once.
    key(Qt::ALT | Qt::Key_P, [this] { on_search_row_key(2); });
    key(Qt::ALT | Qt::Key_N, [this] { on_search_row_key(4); });
    key(Qt::ALT | Qt::Key_T, [this] { on_search_row_key(8); });
    key(Qt::ALT | Qt::Key_S, [this] { on_search_row_key(16); });
    key(Qt::ALT | Qt::Key_C, [this] { on_search_row_key(128); });
    // The answer of back_to_search_page is ignored here, because the flags are reset whichever
    // page was up.
    key(Qt::ALT | Qt::Key_0, [this] {
        back_to_search_page();
        filter_flags.reset_flags(true);
    });
    key(Qt::CTRL | Qt::Key_Q, [this] { quit_application(this); });
    // The page is changed before the menu opens, so that the menu comes up with the search page
    // behind it.
    key(Qt::ALT | Qt::Key_F, [this] {
        back_to_search_page();
        show_filter_menu();
    });
    key(Qt::Key_F2, [this] { on_rename(); });
    key(Qt::Key_F4, [this] { on_delete_cache(); });
}

// The check marks start from winFinderConfig, and each listener writes the new state back there.
// This method does not save the configuration to disk.
void WinFinder::on_settings_menu()
{
    orv::XMenu menu;
    menu.enabledToolTips = true;
    orv::XAction *mouse = menu.createAction(QStringLiteral("Mouse Over Info"), true,
                                            winFinderConfig.flagTreeMouseOverInfo);
    // The listener keeps a bare pointer to an action of the local menu. That holds because the
    // menu lives until exec_at_mouse_Pos returns; a menu shown without waiting would leave the
    // pointer dangling.
    mouse->listeners = [mouse] {
        winFinderConfig.flagTreeMouseOverInfo = mouse->isChecked();
    };
    orv::XAction *status =
        menu.createAction(QStringLiteral("Status Bar"), true, winFinderConfig.flagStatusBar);
    // Unlike the entry above, this one also has to act on a widget: storing the flag alone would
    // leave the bar as it was.
    status->listeners = [this, status] {
        winFinderConfig.flagStatusBar = status->isChecked();
        statusBar->setVisible(winFinderConfig.flagStatusBar);
    };
    menu.addSeparator();
    menu.createAction(QIcon(icon_path(QStringLiteral("wheel.svg"))),
                      QStringLiteral("Configuration Dialog"))
        ->listeners = [this] {
        on_config();
    };
    menu.addSeparator();
    menu.createAction(orv::xt(QStringLiteral("Language Editor")))->listeners = [] {
        on_lang_editor();
    };
    menu.exec_at_mouse_Pos();
}

// Entries common to the tree's and the right side's menus. It begins with a separator, so the
// builders add none before the call. Every listener takes its own copy of the file, and so does
// not depend on the caller's reference.
void WinFinder::add_shared_entries(orv::XMenu &menu, const QFileInfo &file)
{
    menu.addSeparator();
    menu.createAction(orv::xt(QStringLiteral("Window")))->listeners = [this, file] {
        on_open_new_win_here(file);
    };
    menu.createAction(orv::xt(QStringLiteral("File Manager")))->listeners = [file] {
        orv::XTools::showFolderInFileManager(file.absoluteFilePath());
    };
    menu.createAction(orv::xt(QStringLiteral("Terminal")))->listeners = [file] {
        Terminal::open_here(file);
    };
    menu.addSeparator();
    context_menu_fi_path_to_clipboard(&menu, file);
    context_menu_fi_name_to_clipboard(&menu, file);
    menu.addSeparator();
    context_menu_webSearchFile(&menu, file);
    menu.addSeparator();
    context_menu_bookmark(&menu, file);
}

void WinFinder::on_contextMenu_treeView(const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_contextMenu_treeView, fi:$", file);
    orv::XMenu menu(this);
    build_menu_treeView(menu, file);
    menu.exec(QCursor::pos());
}

// Fills the menu without showing it. Two tests split the entries: isFile() for what needs a
// regular file, !isDir() for the rest. They are not opposites: for a path that no longer exists
// both isFile() and isDir() are false, so it gets the default program and Properties, but neither
// View nor the program list.
void WinFinder::build_menu_treeView(orv::XMenu &menu, const QFileInfo &file)
{
    if (file.isFile()) {
        menu.createAction(orv::xt(QStringLiteral("View")))->listeners = [this, file] {
            on_open_stand_alone_preview(file, orv::find::XRamLayer());
        };
        orv::XMenu *with = menu.createSubMenu(orv::xt(QStringLiteral("View with ...")));
        for (orv::Preview *p : containerPreviews->previews()) {
            // The listener uses the preview object itself, so the previews must stay alive while
            // the menu is up. The file is opened in the preview before that preview is made the
            // current one.
            with->createAction(p->name())->listeners = [this, p, file] {
                p->open_file(file);
                containerPreviews->setCurrentWidget(p->widget_preview());
                // Only the results panel gives way to the previews; if stacked shows another page,
                // that page stays.
                if (stacked->isCurrentWidget(panelResults))
                    stacked->setCurrentWidget(containerPreviews);
            };
        }
        menu.addSeparator();
    }
    if (!file.isDir()) {
        menu.createAction(orv::xt(QStringLiteral("Open with Default Program")))->listeners =
            [file] {
                orv::XTools::open_file_with_default_program(file);
            };
    }
    if (file.isFile())
        WinFinder_open_with::create_open_with_app(this, &menu, file, &contextPreviews);
    // Read-only mode is enforced for this menu by leaving out the modifying entries; the right
    // side's builder makes the same test for its own.
    if (!winFinderConfig.flag_ov_read_only) {
        menu.addSeparator();
        context_menu_modify(&menu, file);
    }
    add_shared_entries(menu, file);
    if (!file.isDir()) {
        menu.addSeparator();
        // Properties and View share one method; the second argument, passed only by View, is what
        // tells them apart.
        menu.createAction(orv::xt(QStringLiteral("Properties")))->listeners = [this, file] {
            on_open_stand_alone_preview(file);
        };
    } else {
        add_deep_info_entry(menu, file, false);
    }
}

// The dir may be null; the builder then falls back to the results panel's chooser.
void WinFinder::on_contextMenu_rightSide(const QFileInfo &file, AbstractPreviewDir *dir)
{
    orv::XMenu menu(this);
    build_menu_rightSide(menu, file, dir);
    menu.exec(orv::XMenu::requestPos());
}

void WinFinder::build_menu_rightSide(orv::XMenu &menu, const QFileInfo &file,
                                     AbstractPreviewDir *dir)
{
    if (file.isFile()) {
        menu.createAction(orv::xt(QStringLiteral("View")))->listeners = [this, file] {
            on_open_stand_alone_preview(file, orv::find::XRamLayer());
        };
        orv::XMenu *with = menu.createSubMenu(orv::xt(QStringLiteral("View with ...")));
        for (orv::Preview *p : containerPreviews->previews()) {
            // Only the type is kept, not the preview or the file: select_preview starts from the
            // widget that has the focus when the entry is chosen. With no focus widget the entry
            // does nothing.
            const QString type = p->type();
            with->createAction(p->name())->listeners = [this, type] {
                if (QWidget *focus = QApplication::focusWidget())
                    select_preview(focus, type);
            };
        }
    }
    menu.createAction(orv::xt(QStringLiteral("Tree")))->listeners = [this, file] {
        treeView->selectFile(file.absoluteFilePath(), true);
    };
    if (!file.isDir()) {
        menu.addSeparator();
        menu.createAction(orv::xt(QStringLiteral("Open with Default Program")))->listeners =
            [file] {
                orv::XTools::open_file_with_default_program(file);
            };
    }
    if (file.isFile()) {
        // The pane the menu came from shows what its programs print.
        ContextPreviews *chooser = dir ? dir->context_previews() : nullptr;
        // The results panel's chooser serves in two cases: no dir was given, or the dir has no
        // chooser of its own.
        WinFinder_open_with::create_open_with_app(
            this, &menu, file, chooser ? chooser : &panelResults->previewChooser());
    }
    if (!winFinderConfig.flag_ov_read_only) {
        menu.addSeparator();
        context_menu_modify(&menu, file);
    }
    add_shared_entries(menu, file);
    if (!file.isDir()) {
        menu.createAction(orv::xt(QStringLiteral("Properties")))->listeners = [this, file] {
            on_open_stand_alone_preview(file);
        };
    } else {
        add_deep_info_entry(menu, file, true);
    }
}

// A combo box that is not editable has no line edit, so it gets no menu, just like a null pointer.
void WinFinder::on_context_menu_pattern(QComboBox *comboBox)
{
    if (!comboBox || !comboBox->lineEdit())
        return;
    // Qt hands ownership of the standard menu to the caller, hence the unique_ptr. It is a plain
    // QMenu, which is why entries are added through the static helpers of XMenu.
    std::unique_ptr<QMenu> menu(comboBox->lineEdit()->createStandardContextMenu());
    // The presets are patterns, so they are offered only for the content field and only while
    // regular expressions are on.
    if (flag_regex && comboBox == combo_filter_content) {
        menu->addSeparator();
        orv::XMenu *sub =
            orv::XMenu::createSubMenu(menu.get(), QStringLiteral("Regular Expression"));
        // Pairs of menu label and pattern. The last one, for example, matches &#228; and captures
        // 228.
        const std::pair<const char *, const char *> presets[] = {
            {"EMails", R"(([\w\.-]+@[\w\.-]+))"},
            {"HTML Title", "<title[^>]*>([^<]+)</title>"},
            {"XML Entities", "&#([0-9]+);"},
        };
        for (const auto &p : presets) {
            const QString text = QString::fromUtf8(p.second);
            // The text is captured by value because the presets array is gone by the time the menu
            // runs.
            sub->createAction(QString::fromUtf8(p.first))->listeners = [this, text] {
                set_find_text(text);
            };
        }
    }
    menu->addSeparator();
    // QPointer turns null if the combo box is destroyed while the menu or the dialog is open. The
    // history is shared only when edit_history_of returns true.
    QPointer<QComboBox> combo(comboBox);
    orv::XMenu::createAction(menu.get(), orv::xt(QStringLiteral("Edit History")))->listeners =
        [this, combo] {
            if (DiaHistory::edit_history_of(combo, this))
                share_search_history(qobject_cast<orv::XComboBox *>(combo.data()));
        };
    menu->exec(QCursor::pos());
}

void WinFinder::context_menu_fi_path_to_clipboard(QMenu *menu, const QFileInfo &file)
{
    orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Copy Path to Clipboard")))->listeners =
        [file] {
            orv::Logger::logFormatted<orv::DEBUG>("WinFinder::context_menu_fi_path_to_clipboard");
            orv::XClipboard::setText(file.absoluteFilePath());
        };
}

void WinFinder::context_menu_fi_name_to_clipboard(QMenu *menu, const QFileInfo &file)
{
    orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Copy Filename to Clipboard")))
        ->listeners = [file] {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::context_menu_fi_name_to_clipboard");
        orv::XClipboard::setText(file.fileName());
    };
}

// The submenu is added only to an XMenu; a plain QMenu is left unchanged. The search text is the
// file name without its folder.
void WinFinder::context_menu_webSearchFile(QMenu *menu, const QFileInfo &file)
{
    if (auto *x = qobject_cast<orv::XMenu *>(menu))
        web_search_submenu(orv::xt(QStringLiteral("Web Search")))(*x, file.fileName());
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::context_menu_webSearchFile, fi: '$'", file);
}

// Bookmarks are looked up by absolute path. The choice between Edit with Remove and Add is made
// while the menu is built, so the entries show the state at that moment.
void WinFinder::context_menu_bookmark(QMenu *menu, const QFileInfo &file)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::context_menu_bookmark");
    const QString path = file.absoluteFilePath();
    if (Bookmarks::has_bookmark(Bookmarks::instance(), path)) {
        const Bookmark bookmark = Bookmarks::title_of(Bookmarks::instance(), path);
        orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Edit Bookmark")))->listeners =
            [this, bookmark] {
                on_edit_bookmark(bookmark);
            };
        orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Remove Bookmark")))->listeners =
            [this, path, file] {
                // The file is captured for the log line alone; the removal goes by path. If saving
                // fails the user is warned, but the bookmark stays removed from the list in
                // memory.
                orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_remove_bookmark <$>", file);
                Bookmarks::remove_bookmark(Bookmarks::instance(), path);
                // Saved at once, as every other change of the list.
                if (!Bookmarks::save(Bookmarks::instance()))
                    warn_bookmarks_not_saved(this);
            };
    } else {
        orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Add Bookmark")))->listeners =
            [this, file] {
                on_add_bookmark(file);
            };
    }
}

void WinFinder::on_bookmarks()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_bookmarks");
    const std::vector<Bookmark> list = Bookmarks::from_tree(Bookmarks::instance());
    if (list.empty()) {
        orv::XBox::info(this, QStringLiteral("Bookmarks"),
                        QStringLiteral("There are actually no bookmarks!\nHow to create ?\nContext "
                                       "Menu somewhere\nand select add bookmark!"));
        return;
    }
    orv::XMenu menu;
    menu.enabledToolTips = true;
    for (const Bookmark &b : list) {
        orv::XAction *a =
            menu.createAction(orv::XTools::get_file_icon_association(b.path), b.title);
        a->setToolTip(b.path);
        const QString path = b.path;
        const QString title = b.title;
        a->listeners = [this, path, title] {
            orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_bookmarks <$> <$>", path, title);
            // A relative bookmark path is resolved against the current working directory here,
            // while the tool tip shows it as stored.
            open_bookmark(QFileInfo(path).absoluteFilePath());
        };
    }
    menu.addSeparator();
    menu.createAction(QIcon(icon_path(QStringLiteral("edit.svg"))),
                      orv::xt(QStringLiteral("Edit Bookmarks")))
        ->listeners = [this] {
        on_edit_bookmarks();
    };
    menu.exec_at_mouse_Pos();
}

void WinFinder::open_bookmark(const QString &path)
{
    // The tree goes there as for a typed path; a folder gone since is said where the user looks,
    // and the folder shown stays.
    const QString refusal = select_typed_path(path);
    // An empty string means the tree accepted the path; any other text is the reason for the
    // refusal.
    if (refusal.isEmpty())
        return;
    orv::Logger::logFormatted<orv::WARNING>("WinFinder::open_bookmark, <<<$>>> $", path, refusal);
    const QString said = path_refused_text(path, refusal);
    // The status label may not exist, so the search note below is set in either case.
    if (status_label)
        status_label->setText(said);
    show_search_note(said, path);
}

// F4 leads straight here, so this question is what stands between the key and the deletion; any
// answer but YES leaves the cache alone.
void WinFinder::on_delete_cache()
{
    const auto answer =
        orv::XBox::ask_yes_no(this, QStringLiteral("Cache"),
                              QStringLiteral("Do you really want to delete the cache files"));
    if (answer == orv::XBox::YES) {
        orv::XCache::delete_cache_dir(false);
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_delete_cache - DONE");
    } else {
        orv::Logger::logFormatted<orv::DEBUG>("WinFinder::on_delete_cache - Cancel");
    }
}

} // namespace orvFinder
