#pragma once

#include "gui/apps/Tree_DelegateApps.h"
#include "gui/win/WindowBase.h"
#include "prog/GModel.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QString>
#include <QVariant>

class QCloseEvent;

namespace orv {
class XMenu;
class XNode;
class XPanelStacked;
} // namespace orv

namespace orvFinder {

class PanelMenu;
class PanelOpenWith;
class XTreeViewGNodes;

// The window in which the user edits the application tree of the open-with file: menus,
// applications and separators, their order and nesting, and the values of each. At most one
// exists at a time.
class WinTreeEditorApps : public WindowBase
{
    Q_OBJECT

public:
    explicit WinTreeEditorApps(QWidget *parent = nullptr);
    ~WinTreeEditorApps() override;

    static bool is_open();
    // Closes the open editor, asking as its close button does; not again once the user chose to
    // stay.
    static void close_instance();
    static WinTreeEditorApps *instance();
    // What the main window's "Custom Applications" button does: a new editor on the "GUI"/"Apps"
    // node of the program, at 50, 50, 800 x 500, shown. An open editor is raised instead.
    static WinTreeEditorApps *open_editor();

    // Once; node keeps the window's state.
    void setup(orv::XNode *node);

    QString tray_prefix() const override { return QStringLiteral("Apps"); }
    QString toString() override;

    QVariant app_node_data(GNode *node, int role) const;
    // A menu's or an application's title; empty for a separator or none.
    static QString title_of(const GNode *node);
    // The node of the view's current row; the root without one.
    GNode *selected_node() const;
    // Whether closing now loses something: the tree, or values typed into the application
    // panel, differ from what the file holds.
    bool is_changed() const;
    // name when no application of the tree has it (except may), else the name with the next
    // free number.
    QString unique_app_name(const QString &name, const GNode *except = nullptr) const;

    void on_treeView_selected(GNode *node);
    void on_treeView_contextMenu(GNode *node);
    // The context menu of the selected node, for the caller to show.
    orv::XMenu *create_context_menu();
    void on_confirm();
    void on_new_app();
    void on_new_menu();
    void on_new_separator();
    void on_selected_node_duplicate();
    void on_selected_node_copy();
    void on_cut();
    void on_paste();
    void on_delete();
    void on_delete_all();
    void on_move_up();
    void on_move_down();
    bool on_drag_target(GNode *node);
    void on_drag_leave();
    void on_drop(GNode *node);
    // Each true when the tree was written.
    bool on_save();
    bool on_save_as();
    void on_load_from();
    void on_ok();
    void on_Cancel();

    GModel &model() { return gModel; }
    XTreeViewGNodes *tree_view() const { return treeView; }
    Tree_DelegateApps &delegate() { return treeDelegate; }

    XTreeViewGNodes *treeView = nullptr;
    orv::XPanelStacked *stacked = nullptr;
    PanelOpenWith *panelOpenWith = nullptr;
    PanelMenu *panelMenu = nullptr;
    GNode *editedNode = nullptr;
    GNode *clipboardNode = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Empties every node kept outside the tree that is leaving or lies below it.
    void forget_nodes_below(const GNode *leaving);
    void forget_all_nodes();
    // Shows the current row's values after the tree changed under it.
    void show_current();
    // Yes takes the panel's values into the edited application, No drops them; false for
    // Cancel.
    bool settle_panel_values();
    // The panel's values into node when its name is set and no other application has it; a
    // warning else.
    bool take_panel_values(GNode *node);
    bool panel_differs() const;
    void set_saved_form();
    QString tree_form() const;
    void set_title_path(const QString &path);
    // Writes the tree to path; a failure warns. The saved form follows a success.
    bool write_tree(const QString &path);
    // The trimmed answer of the input box that names a new entry; empty for Cancel.
    QString ask_new_title(const QString &title, const QString &text);
    void place_new_node(GNode *node, const char *where);
    void move_selected(int step);
    void make_names_unique(GNode *node);

    GModel gModel;
    Tree_DelegateApps treeDelegate;
    QFileIconProvider iconProvider;
    // The tree as the file holds it (the build of the last load or save).
    QString savedForm;
    // Set by OK and by an answered close question, so the close itself asks no more.
    bool flagCloseSettled = false;
    // While the close question is shown, and once the user answered it by staying.
    bool flagAsking = false;
    bool flagKeptOpen = false;
    // Set while rows move: the selection events of their removal are not the user's.
    bool flagRestructuring = false;
};

} // namespace orvFinder
