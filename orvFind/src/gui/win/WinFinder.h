#pragma once

#include "find/OrvFind.h"
#include "gui/previews/ContextPreviews.h"
#include "gui/services/History.h"
#include "gui/win/ThreadScanDir.h"
#include "gui/win/WindowBase.h"

#include <orv/AtomicBits.h>
#include <orv/FileOpener.h>
#include <orv/XFilter.h>
#include <orv/XPanel.h>
#include <orv/XProp.h>
#include <orv/XTimer.h>
#include <orv/XTypedComboBox.h>

#include <QColor>
#include <QFileInfo>
#include <QString>
#include <QVariant>

#include <array>
#include <map>
#include <vector>

struct Bookmark;
class QComboBox;
class QMenu;

namespace orv {
class KernelGUI;
class Preview;
class XButton;
class XComboBox;
class XDateEdit;
class XLabel;
class XLineEdit;
class XMenu;
class XNode;
class XPanelStacked;
class XProgressBar;
class XSplitter;
class XStatusBar;
class XTreeViewFiles;
namespace find {
class XRamLayer;
}
} // namespace orv

namespace orvFinder {

class OpenWith;
class PanelResults;
class AbstractPreviewDir;
class PreviewDir;
class SearchNoteLabel;
class XContainerPreviews;
struct FileResult;

// The application's main window: the file tree on the left, previews or search results on the
// right, the navigation bar above and the search panel with its state pages below.
class WinFinder : public WindowBase, public orv::FileOpener
{
    Q_OBJECT

public:
    using ThreadScanDir = orvFinder::ThreadScanDir;

    // The navigation bar above the tree.
    class NavigationBar : public orv::XPanel
    {
    public:
        NavigationBar();
        ~NavigationBar() override;
        void setup(WinFinder *window);
        bool has_focus_path() const;

        WinFinder *window = nullptr;
        orv::XLineEdit *editPath = nullptr;
        orv::XButton *buttonBack = nullptr;
        orv::XButton *buttonForward = nullptr;
        orv::XButton *buttonUp = nullptr;
        orv::XButton *buttonHome = nullptr;
        orv::XButton *buttonRoot = nullptr;
        orv::XButton *buttonFilter = nullptr;
        orv::XButton *buttonThumbs = nullptr;
        orv::XPanel *panelSize = nullptr;
    };

    // Tree-view modes of the tree-view button.
    enum TREE_VIEW : unsigned { NORMAL = 0, DETAILS = 1, NO_TREE = 2 };

    WinFinder();
    ~WinFinder() override;

    void init_window(orv::XNode *n);
    void setUp(const QString &sSelectFile);

    static void ini();
    // Shows the output of a finished run in the window that started it, while that is shown.
    static void show_string_in_win(const OpenWith &ow);
    static void new_win(const QString &path);
    // A main window on the node, set up at start (may be empty) with its tray entry and placed in
    // the middle of the screen at 1200 x 600 or its remembered bounds; not shown yet.
    static WinFinder *create_window(orv::XNode *node, const QString &start);
    void on_open_new_win_here(const QFileInfo &file);
    void on_open_new_win();

    // Selection and previews.
    void on_treeView_selectFile(const QFileInfo &file);
    void select_preview(QWidget *widget, const QString &type);
    void key_cycle_previews(QWidget *widget);
    void open_stand_alone_preview(const QFileInfo &file, const orv::find::XRamLayer &layer,
                                  const orv::find::XContentFilter &query);
    void open_stand_alone_preview(const QFileInfo &file);
    void open_stand_alone_preview(const orv::Preview *preview);
    void on_open_stand_alone_preview(const QFileInfo &file, const orv::find::XRamLayer &layer);
    void on_open_stand_alone_preview(const QFileInfo &file);
    void on_double_click_file(const QFileInfo &file);
    void on_hidden_files(bool show);
    void set_find_text(const QString &text);
    void manage_combo_History(QComboBox *comboBox, const QString &text);
    void update_tree_background();
    void set_view_mode(unsigned mode);
    // The container's directory preview when it is the folder listing, else null.
    PreviewDir *current_preview_dir() const;
    static QString tooltip_file_info(const QFileInfo &file);
    // from: the window the user quits from; it closes after the other main windows, so that its
    // place, size, splitter and filters are the ones the next start opens with. Without one, the
    // active window.
    static void quit_application(WinFinder *from = nullptr);
    static void quit_the_app(WinFinder *from = nullptr);

    // Search panel and filter.
    void setup_panel_find();
    void setup_panel_scanDir();
    void setup_panel_scanDir_result();
    void setup_panel_findContents();
    void setup_panel_findContents_result();
    // The filter of the panel's widgets; errorWidget gets the input whose text did not compile or
    // read, errorText why.
    orv::find::XFilter filter_from_GUI(QWidget **errorWidget, QString *errorText = nullptr);
    void show_filter_menu();
    void apply_filter_bits(unsigned bits);
    void restoreSearchHistory();
    void saveSearchHistory();
    // The fields whose texts are kept: name patterns, NOT patterns, content.
    std::array<orv::XComboBox *, 3> history_fields() const;
    // A text searched in field joins its history at the end, once, in every main window.
    void remember_search_text(orv::XComboBox *field, const QString &text);
    // The same field of every main window, and the stored history, take field's items: what was
    // searched or edited in any window is kept, whichever window closes last.
    void share_search_history(orv::XComboBox *field);
    void on_traditional_chinese(bool traditional);
    void cycle_tree_view();

    // Search flow.
    void on_find();
    void setup_thread_scan_dir();
    void on_find_dir_scanned();
    void on_find_done();
    void on_escape_key();
    void show_scan_counters();
    void onContextMenu_rightSide_FileResults(const FileResult &result);
    // Whether a scan or a content search still runs (its end callbacks not yet run); state 1
    // stays after a scan without content query, which has ended.
    bool is_search_busy() const;
    // The search page's note until the next search (empty: none): why nothing started, or that
    // the scan was stopped. path: the part of the text that is a path, which alone is shortened
    // when the note is wider than its room.
    void show_search_note(const QString &text, const QString &path = QString());
    // A refused input flashes and its reason becomes the note, which goes when that input (or
    // the time or size filter it belongs to) changes or is hidden.
    void refuse_input(QWidget *input, const QString &reason, const QString &path = QString());
    // The search page's inputs tell note_input_changed of their changes.
    void follow_note_inputs();
    // A note goes when the input it speaks of changes; a note of no input speaks of the folder.
    void note_input_changed(QWidget *input);
    // After filter fields were shown or hidden: a note of a hidden input goes.
    void note_inputs_shown();
    // A scan stopped before its end: the note and the status line say so.
    void show_scan_stopped();
    // "stopped: N of M files searched" when the content search was stopped part-way; else empty.
    QString content_search_stopped() const;

    // The counters of the content search that has ended, with the scan's files not searched.
    orv::XFindStats content_search_stats() const;
    // What the content search's status text adds when it was stopped, left files unsearched or
    // "Text Files only" left files out.
    QStringList content_search_notes(const orv::XFindStats &stats) const;
    // What a listing's status text adds: files not searched, files "Text Files only" left out.
    static QStringList listing_notes(const orv::XFindStats &stats);

    // Navigation.
    // Takes the tree to the typed path; why it cannot, in the system's words, empty when it went.
    QString select_typed_path(const QString &text);
    // Whether the path field shows what the tree has selected, after a path typed there without
    // Return was taken to the tree; a path the tree cannot go to is refused.
    bool path_field_taken();
    void on_navi_back();
    void on_navi_forward();
    void on_navi_up();
    void on_navi_root();
    void on_navi_home();
    void on_key_return();
    // On the search page, the listing of the tree's folder back on the right side where another
    // page took its place (an open-with panel, the empty result list); false when it is shown.
    bool show_listing_again();
    void on_refresh();
    void on_thumb_size(bool bigger);
    void menu_history();
    void on_hist_state_change();
    void on_root_changed(const QString &path);

    // Menus, hot keys, clipboard, web search, bookmarks.
    void setup_hotkeys();
    void on_settings_menu();
    void on_contextMenu_treeView(const QFileInfo &file);
    // The menu of a file of the folder listing (dir) or, without one, of the result panel; its
    // programs show their output in the chooser of that pane.
    void on_contextMenu_rightSide(const QFileInfo &file, AbstractPreviewDir *dir = nullptr);
    // The entries of the context menus, without running them.
    void build_menu_treeView(orv::XMenu &menu, const QFileInfo &file);
    void build_menu_rightSide(orv::XMenu &menu, const QFileInfo &file,
                              AbstractPreviewDir *dir = nullptr);
    void build_menu_result(orv::XMenu &menu, const FileResult &result);
    // Window, file manager, terminal, clipboard, web search and bookmark entries.
    void add_shared_entries(orv::XMenu &menu, const QFileInfo &file);
    // "Deep Info" for a folder: the directory preview counts its tree.
    void add_deep_info_entry(orv::XMenu &menu, const QFileInfo &folder, bool rightSide);
    void on_context_menu_pattern(QComboBox *comboBox);
    void context_menu_fi_path_to_clipboard(QMenu *menu, const QFileInfo &file);
    void context_menu_fi_name_to_clipboard(QMenu *menu, const QFileInfo &file);
    void context_menu_webSearchFile(QMenu *menu, const QFileInfo &file);
    void context_menu_bookmark(QMenu *menu, const QFileInfo &file);
    void on_bookmarks();
    void on_add_bookmark(const QFileInfo &file);
    void on_edit_bookmark(const Bookmark &bookmark);
    void on_edit_bookmarks();
    // A bookmark chosen: the tree goes to its path, or the window says why it cannot.
    void open_bookmark(const QString &path);
    void on_delete_cache();
    void on_hide_window();
    // The key of a search row (a bit of the filter word): on the search page it shows or hides
    // the row; on a result page it goes back to the search page, where the row shows with the
    // cursor in it.
    void on_search_row_key(unsigned bit);
    // On a result page: back to the search page, as its button goes; false on any other page.
    // The keys that change the search rows act there, where the user sees them.
    bool back_to_search_page();

    // File operations.
    void context_menu_modify(QMenu *menu, const QFileInfo &file);
    void rename_file(const QFileInfo &file);
    void on_delete(const QFileInfo &file);
    void on_rename();

    // Status bar, progress, modifier previews.
    void setup_status_bar();
    static QString file_info_text(const QFileInfo &file);
    static void update_status_bars();
    void on_timer_progress();
    void setUp_shift_control();
    void on_treeView_selectFile_tree_forceView(const QFileInfo &file);

    // Configuration and language entries.
    void on_config();
    static void on_lang_editor();

    // WindowBase, FileOpener and AbstractWindow.
    QFileInfo current_file() const override { return currentFile; }
    QString tray_prefix() const override { return QStringLiteral("OV"); }
    void on_timer_check_gui() override;
    QString toString() override;
    bool open_file(const QFileInfo &file) override;
    QString name() override { return QString(); }

    orv::XTreeViewFiles *tree() const { return treeView; }
    PanelResults *results() const { return panelResults; }
    orv::XPanelStacked *stack_right() const { return stacked; }
    orv::XPanelStacked *stack_top() const { return stackTop; }

    orv::AtomicBits view_mode;
    orv::AtomicBits filter_flags;
    unsigned search_state = 0;
    NavigationBar *navigationBar = nullptr;
    orv::XTreeViewFiles *treeView = nullptr;
    orv::XPanelStacked *stacked = nullptr;
    XContainerPreviews *containerPreviews = nullptr;
    PanelResults *panelResults = nullptr;
    ContextPreviews contextPreviews;
    std::vector<ContextPreviews *> contexts;

    // Widgets of the search panel.
    orv::XPanelStacked *stackTop = nullptr;
    orv::XPanel *pageSearch = nullptr;
    orv::XPanel *pageScan = nullptr;
    orv::XPanel *pageScanResult = nullptr;
    orv::XPanel *pageContentSearch = nullptr;
    orv::XPanel *pageContentResult = nullptr;
    orv::XPanel *rowContent = nullptr;
    orv::XComboBox *combo_filter_content = nullptr;
    orv::XComboBox *combo_pattern = nullptr;
    orv::XComboBox *combo_not_pattern = nullptr;
    orv::XTypedComboBox<unsigned> *combo_scope = nullptr;
    orv::XTypedComboBox<unsigned> *combo_time = nullptr;
    orv::XTypedComboBox<unsigned> *combo_size = nullptr;
    orv::XPanel *panelTime = nullptr;
    orv::XPanel *panelSize = nullptr;
    orv::XDateEdit *date1 = nullptr;
    orv::XDateEdit *date2 = nullptr;
    orv::XLineEdit *editSize1 = nullptr;
    orv::XLineEdit *editSize2 = nullptr;
    orv::XButton *buttonFilterMenu = nullptr;
    orv::XButton *buttonFind = nullptr;
    orv::XButton *buttonApps = nullptr;
    orv::XButton *buttonChinese = nullptr;
    SearchNoteLabel *labelSearchNote = nullptr;
    orv::XLabel *labelScanCounters = nullptr;
    // Each result page's notes stand in a label of their own before the counts, which take the
    // room that is left, so that a narrow window cuts the counts first.
    orv::XLabel *labelScanNotes = nullptr;
    // The search page's note where a result page shows instead (a typed path refused there).
    SearchNoteLabel *labelScanResultNote = nullptr;
    SearchNoteLabel *labelContentResultNote = nullptr;
    orv::XLabel *labelScanFiles = nullptr;
    orv::XLabel *labelScanFilter = nullptr;
    orv::XProgressBar *progressBar = nullptr;
    orv::XButton *buttonContentResults = nullptr;
    orv::XLabel *labelContentNotes = nullptr;
    orv::XLabel *labelContentStatus = nullptr;
    orv::XButton *buttonContentScope = nullptr;
    orv::XLineEdit *editContentPattern = nullptr;
    orv::XStatusBar *statusBar = nullptr;
    std::vector<orv::XButton *> buttonsFullScreen;
    std::vector<orv::XButton *> buttonsHide;
    unsigned tree_view_mode = NORMAL;

    orv::XLabel *status_label = nullptr;
    int id_key_listener_1 = -1;
    int id_key_listener_2 = -1;
    orv::XPropBool flag_regex;
    orv::XTimer timer_progress;
    OrvFind orvFind;
    QFileInfo currentFile;
    QColor color_root;
    QColor color_other;
    orv::XPropBool prop_filter;
    ThreadScanDir thScanDir;
    orv::find::XFilter filter;
    int flag_record_history = 1;
    History history;

    // Left by the open-with entries for on_escape_key: "file" and "contextPreview".
    std::map<QString, QVariant> properties;
    // Whether the preview chooser of that key ("contextPreview") shows the file at path.
    bool shown_in_context(qint64 context, const QString &path) const;

protected:
    void setup_window_appear_first_time(const QString &sSelectFile);
    // The filter flag word the first show applies: the window's own, else the favourite filter.
    unsigned saved_filter_flags();
    void save_window_state();
    // The folder listing's extensions, chooser and listeners.
    void setup_preview_dir();
    // Lowers the window's minimum to what its areas and status line need, once all are built.
    void limit_minimum_size();
    // A folder the tree has read: the listing of the folder shown is read again.
    void on_directory_loaded(const QString &folder);
    orv::XSplitter *splitter = nullptr;
    orv::XNode *nodeTree = nullptr;
    // From the scan's start until its end callback has run: the worker must not start twice.
    bool scan_running = false;
    // The input (or filter panel) the search page's note speaks of; null for a note of the search.
    QWidget *noteInput = nullptr;
    // The widget of a search row (a bit of the filter word) and the field the cursor goes to.
    QWidget *search_row(unsigned bit) const;
    QWidget *search_row_field(unsigned bit) const;
    // The row's field takes the cursor with its text selected.
    void focus_search_row(unsigned bit);
    // After rows were shown or hidden: a row just shown takes the cursor with its text selected;
    // a row hidden while it held the cursor gives it to the next shown search field.
    void place_search_cursor(unsigned shownBefore, unsigned held, unsigned shown);
    // Until the first show has applied the stored switches.
    bool filter_rows_applied = false;
};

// The status line of a widget's main window.
struct WinFinder_status_bar
{
    static void show_file_info(QWidget *widget, const QFileInfo &file);
};

// Nodes below the application node: "GUI" and the named child.
orv::XNode *getCreateNodeGuiApps();
orv::XNode *getCreateNodeGuiDiaExec();
orv::XNode *getCreateNodeGuiWinLang();

} // namespace orvFinder
