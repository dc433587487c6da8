// The tree changes of the applications editor: new entries, copies, deletion, moves, drag and
// drop, and the context menu.
#include "gui/apps/PanelMenu.h"
#include "gui/apps/PanelOpenWith.h"
#include "gui/apps/WinTreeEditorApps.h"
#include "gui/apps/XTreeViewGNodes.h"

#include <orv/Logger.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XBoxInput.h>
#include <orv/XMenu.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QIcon>

#include <functional>
#include <set>

namespace orvFinder {

namespace {

// Climbs the parent links from node, so a node counts as below itself. A null node gives false at
// once, even when top is null too.
bool atOrBelow(const GNode *node, const GNode *top)
{
    for (const GNode *n = node; n; n = n->parent)
        if (n == top)
            return true;
    return false;
}

// name, or its stem (the name without trailing digits) with the first free number from 2 on.
QString nextFreeName(const QString &name, const std::function<bool(const QString &)> &taken)
{
    // An empty name comes back as it is and never gets a number; a free name is kept too, digits
    // included.
    if (name.isEmpty() || !taken(name))
        return name;
    int end = name.size();
    while (end > 0 && name.at(end - 1).isDigit())
        --end;
    // A name made only of digits has no stem to cut back to and is used whole: if "42" is taken,
    // "422" is tried next. A taken "Edit7" has the stem "Edit" and starts again at "Edit2", not at
    // "Edit8".
    const QString stem = end > 0 ? name.left(end) : name;
    for (int n = 2;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace

QString WinTreeEditorApps::ask_new_title(const QString &title, const QString &text)
{
    // Blanks alone are trimmed to an empty answer, which on_new_app and on_new_menu take as giving
    // up.
    return orv::XBoxInput::get_text(this, orv::xt(title), text, QString()).trimmed();
}

QString WinTreeEditorApps::unique_app_name(const QString &name, const GNode *except) const
{
    return nextFreeName(name, [this, except](const QString &candidate) {
        return gModel.containsName(candidate, except);
    });
}

// Renames the applications of a copied subtree, parents before children, and has to run before the
// copy is inserted. If the tree holds "vi" and "vi2" and a menu with both is copied, "vi" becomes
// "vi3"; "vi2" then finds 2 in the tree and 3 in given, and becomes "vi4".
void WinTreeEditorApps::make_names_unique(GNode *node)
{
    // Names given in this copy count as taken too: the copy is not in the tree yet.
    std::set<QString> given;
    // The lambda calls itself through this variable, which a plain auto lambda could not do.
    const std::function<void(GNode *)> visit = [&](GNode *n) {
        if (auto *ow = std::get_if<OpenWith>(&n->data)) {
            ow->name = nextFreeName(ow->name, [&](const QString &candidate) {
                return given.count(candidate) != 0 || gModel.containsName(candidate, nullptr);
            });
            given.insert(ow->name);
        }
        // Menus and separators keep their data; the walk only passes through them to reach
        // applications further down.
        for (GNode *child : n->children)
            visit(child);
    };
    visit(node);
}

// Clears the kept pointers that lead to the leaving node or into its subtree. It must run while
// that subtree still exists, because the test follows the parent links of the kept nodes.
void WinTreeEditorApps::forget_nodes_below(const GNode *leaving)
{
    for (GNode **kept :
         {&editedNode, &clipboardNode, &treeDelegate.dropTarget, &treeDelegate.draggedNode})
        if (atOrBelow(*kept, leaving))
            *kept = nullptr;
}

// When the whole tree goes, no kept node can survive, so the same four pointers are cleared
// without a walk.
void WinTreeEditorApps::forget_all_nodes()
{
    editedNode = nullptr;
    clipboardNode = nullptr;
    treeDelegate.dropTarget = nullptr;
    treeDelegate.draggedNode = nullptr;
}

// Brings the panels in line with the selection after a deletion. The root counts as nothing to
// edit, just like no selection: both panels are disabled and editedNode is cleared.
void WinTreeEditorApps::show_current()
{
    GNode *now = selected_node();
    if (now && now != gModel.root_node()) {
        treeView->select_node(now);
        return;
    }
    editedNode = nullptr;
    panelOpenWith->inner->setEnabled(false);
    panelMenu->inner->setEnabled(false);
}

// Takes over the node: it either goes into the model or is deleted here, so callers must not use
// or free it afterwards. A selected menu receives it as a child, and any other accepted selection
// gets it as a sibling in front.
void WinTreeEditorApps::place_new_node(GNode *node, const char *where)
{
    GNode *selected = selected_node();
    if (orvFinder::isSeparator(selected) || !selected) {
        orv::Logger::logFormatted<orv::ERROR>(where);
        delete node;
        return;
    }
    if (isMenu(selected))
        gModel.append_child(selected, node);
    else
        gModel.insertRow(selected, node, false);
    // Selected only after insertion, since the view can find the node only once it is part of the
    // model.
    treeView->select_node(node);
}

void WinTreeEditorApps::on_new_app()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_new_app");
    const QString answer = ask_new_title(QStringLiteral("new App"), QStringLiteral("app"));
    if (answer.isEmpty())
        return;
    OpenWith ow;
    ow.enabled = true;
    // Only the name has to be unique, the title stays as typed: entering "vi" while "vi" is taken
    // gives the name "vi2" and the title "vi".
    ow.name = unique_app_name(answer);
    ow.title = answer;
    place_new_node(new GNode(GuiNode(ow)), "WinTreeEditorApps::on_new_app - should not be here");
}

void WinTreeEditorApps::on_new_menu()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_new_menu");
    const QString answer = ask_new_title(QStringLiteral("new Menu"), QStringLiteral("ab"));
    if (answer.isEmpty())
        return;
    Menu menu;
    // A menu title is taken as typed; the search for a free name covers applications only.
    menu.title = answer;
    menu.toolTip = QStringLiteral("Mega Tooltip - YEAH");
    menu.icon = QStringLiteral(":/ov/icons/menu_new.svg");
    menu.enabled = true;
    place_new_node(new GNode(GuiNode(menu)), "WinTreeEditorApps::on_new_menu - should not be here");
}

void WinTreeEditorApps::on_new_separator()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_new_separator");
    GNode *selected = selected_node();
    // The root has no parent and so no place for a sibling. Unlike place_new_node, a separator
    // goes in front of the selection even if that is a menu or another separator.
    if (!selected || !selected->parent)
        return;
    auto *node = new GNode(GuiNode(Separator()));
    gModel.insertRow(selected, node, false);
    treeView->select_node(node);
}

void WinTreeEditorApps::on_selected_node_duplicate()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::setup, on_selected_node_duplicate");
    GNode *selected = selected_node();
    // Only applications can be duplicated; for any other node, or none, ow stays null and nothing
    // is asked.
    const auto *ow = isOpenWith(selected) ? std::get_if<OpenWith>(&selected->data) : nullptr;
    if (!ow)
        return;
    // The name offered is already a free one.
    const QString offered = unique_app_name(ow->name);
    // Asks until the answer is usable or empty. Each round offers the same free name again, not
    // the answer just refused.
    for (;;) {
        const QString answer =
            orv::XBoxInput::get_text(
                this, QStringLiteral("Duplicate Node"), offered,
                QStringLiteral("Enter a NEW name for the copy of Application\nName must be unique "
                               "and minimum 2 characters"))
                .trimmed();
        orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::find_app_by_name, '$'", answer);
        if (answer.isEmpty())
            return;
        // The name of the selected application is taken as well, so confirming the old name asks
        // again.
        if (answer.size() == 1 || gModel.containsName(answer, nullptr))
            continue;
        orv::Logger::logFormatted<orv::DEBUG>("ok, new name:'$'", answer);
        GNode *copy = selected->clone();
        // The copy gets its new name before it enters the tree, so the tree does not hold the same
        // name twice in between.
        std::get<OpenWith>(copy->data).name = answer;
        gModel.insertRow(selected, copy, true);
        treeView->select_node(copy);
        return;
    }
}

void WinTreeEditorApps::on_selected_node_copy()
{
    GNode *selected = gModel.root_node() ? selected_node() : nullptr;
    // Only a pointer is kept, not a copy, which is why a deletion has to clear it. Copying with
    // the root or nothing selected empties the clipboard.
    clipboardNode = selected && selected->parent ? selected : nullptr;
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_selected_node_copy, nCopy: '$'",
                                          title_of(clipboardNode));
}

void WinTreeEditorApps::on_cut()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_cut");
}

void WinTreeEditorApps::on_paste()
{
    GNode *selected = selected_node();
    if (!clipboardNode || !selected || orvFinder::isSeparator(selected))
        return;
    // Cloning happens at paste time, so changes made since the copy are included and pasting can
    // be repeated. The clone is complete before it is inserted, so a menu can be pasted into
    // itself without endless nesting.
    GNode *copy = clipboardNode->clone();
    make_names_unique(copy);
    if (isMenu(selected))
        gModel.append_child(selected, copy);
    else
        gModel.insertRow(selected, copy, false);
    treeView->expand(gModel.index_of_node(copy));
    treeView->select_node(copy);
}

void WinTreeEditorApps::on_delete()
{
    GNode *selected = selected_node();
    if (!selected || !selected->parent)
        return;
    const auto answer = orv::XBox::ask_yes_no(
        this, QStringLiteral("delete"),
        orv::xprintF("Do you really want to delete '$' ?", title_of(selected)));
    if (answer != orv::XBox::YES)
        return;
    // Has to come before the removal, which frees the nodes these pointers may refer to.
    forget_nodes_below(selected);
    // The flag is up just while the tree is being changed and down again before show_current
    // selects a node. The last argument of remove_node is true here because the node is not needed
    // any more; the moves pass false and insert the same node again.
    flagRestructuring = true;
    gModel.remove_node(treeView, selected, true);
    flagRestructuring = false;
    show_current();
}

void WinTreeEditorApps::on_delete_all()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_delete_all");
    if (!gModel.root_node()) {
        orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_delete_all - no model ?");
        return;
    }
    const auto answer = orv::XBox::ask_yes_no(this, QStringLiteral("delete"),
                                              QStringLiteral("Do you really want to delete all ?"));
    if (answer != orv::XBox::YES) {
        orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_delete_all - cancelled");
        return;
    }
    // The kept pointers go first, because reset_root ends the nodes they refer to; show_current
    // then settles the panels.
    forget_all_nodes();
    gModel.reset_root();
    show_current();
}

// Moves the selected node by one place among its siblings, with step -1 or 1. It stays under its
// parent: at the first or last row the move is simply dropped.
void WinTreeEditorApps::move_selected(int step)
{
    GNode *node = selected_node();
    if (!node || !node->parent)
        return;
    const int row = node->index_of_parent() + step;
    if (row < 0 || row >= node->parent->count())
        return;
    // The neighbour is fetched before the removal, which shifts the rows. For row 1 of 3 and step
    // 1 it is the node at row 2; after the removal it sits at row 1, and inserting behind it puts
    // the moved node at row 2.
    GNode *sibling = static_cast<GNode *>(node->parent->child_at(row));
    flagRestructuring = true;
    gModel.remove_node(treeView, node, false);
    gModel.insertRow(sibling, node, step > 0);
    flagRestructuring = false;
    treeView->select_node(node);
}

void WinTreeEditorApps::on_move_up()
{
    move_selected(-1);
}

void WinTreeEditorApps::on_move_down()
{
    move_selected(1);
}

// Notes the selected node as the dragged one and node as the target, for painting and for on_drop.
// The target is noted even when the drop is refused; the return value alone carries the verdict.
bool WinTreeEditorApps::on_drag_target(GNode *node)
{
    GNode *dragged = selected_node();
    treeDelegate.draggedNode = dragged;
    const bool allowed = !drop_refused(dragged, node);
    // The view is repainted only when the target changes, not on every call over the same node.
    if (node != treeDelegate.dropTarget) {
        treeDelegate.dropTarget = node;
        treeView->viewport()->update();
        gModel.update_node(node);
    }
    return allowed;
}

void WinTreeEditorApps::on_drag_leave()
{
    treeDelegate.dropTarget = nullptr;
    treeDelegate.draggedNode = nullptr;
    treeView->viewport()->update();
    orv::Logger::logFormatted<orv::DEBUG>("DROP CANCELLED");
}

void WinTreeEditorApps::on_drop(GNode *node)
{
    // The dragged node is read before the drag state is cleared, so each way out below leaves no
    // stale target or drag behind.
    GNode *dragged = treeDelegate.draggedNode;
    const bool dragging = gModel.root_node() && dragged && treeDelegate.dropTarget && node;
    treeDelegate.dropTarget = nullptr;
    treeDelegate.draggedNode = nullptr;
    treeView->viewport()->update();
    if (!dragging)
        return;
    // Tested again for the node really dropped on. It must precede the removal: a target inside
    // the dragged subtree would leave the tree together with it.
    if (drop_refused(dragged, node)) {
        orv::Logger::logFormatted<orv::DEBUG>("DROP NOT ALLOWED HERE");
        treeView->select_node(dragged);
        return;
    }
    flagRestructuring = true;
    gModel.remove_node(treeView, dragged, false);
    if (isMenu(node))
        gModel.append_child(node, dragged);
    else
        gModel.insertRow(node, dragged, false);
    flagRestructuring = false;
    treeView->select_node(dragged);
}

// Builds a new menu on each call, so the paste entry reflects the clipboard at that moment. The
// caller has to dispose of the menu.
orv::XMenu *WinTreeEditorApps::create_context_menu()
{
    auto *menu = new orv::XMenu(this);
    const auto entry = [this, menu](const char *icon, const char *text, bool enabled,
                                    void (WinTreeEditorApps::*handler)()) {
        orv::XAction *action =
            menu->createAction(QIcon(icon_path(QLatin1String(icon))), orv::xt(QLatin1String(text)),
                               false, false, enabled);
        // The handler is captured by value, because the parameters of entry are gone when the
        // action fires.
        action->listeners += [this, handler] {
            (this->*handler)();
        };
        return action;
    };
    entry("cut.svg", "cut", true, &WinTreeEditorApps::on_cut);
    entry("copy.svg", "copy", true, &WinTreeEditorApps::on_selected_node_copy);
    entry("insert.svg", "paste", clipboardNode != nullptr, &WinTreeEditorApps::on_paste);
    menu->addSeparator();
    entry("delete.svg", "delete", true, &WinTreeEditorApps::on_delete);
    menu->addSeparator();
    entry("menu_new.svg", "new Menu", true, &WinTreeEditorApps::on_new_menu);
    entry("app_new.svg", "new Application", true, &WinTreeEditorApps::on_new_app);
    entry("separator_new.svg", "new Separator", true, &WinTreeEditorApps::on_new_separator);
    return menu;
}

// The node is used for the log only; the entries act on the selection.
void WinTreeEditorApps::on_treeView_contextMenu(GNode *node)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_treeView_contextMenu: '$'",
                                          title_of(node));
    orv::XMenu *menu = create_context_menu();
    menu->exec_at_mouse_Pos();
    // Deletion waits for the event loop, so the menu is not destroyed while its own events may
    // still be running.
    menu->deleteLater();
}

} // namespace orvFinder
