/*
 * Runs the window that edits the application tree: a tree view with a column of tool buttons, a
 * stacked panel for the selected node and a row of file buttons. setup loads the configured file
 * into gModel, keeps the serialised tree as a baseline and connects the view's events. Selecting a
 * node fills its panel, while an application's typed values reach the node through
 * take_panel_values. Saving writes the model and not the panel, so typed values have to be settled
 * first. closeEvent asks when the tree differs from the baseline or the panel from its node.
 */
#include "gui/apps/WinTreeEditorApps.h"

#include "gui/apps/PanelMenu.h"
#include "gui/apps/PanelOpenWith.h"
#include "gui/apps/XTreeViewGNodes.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/SettingsSave.h"
#include "gui/win/WinFinder.h"
#include "prog/MapOpenWith.h"

#include <orv/DialogProviders.h>
#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/StoredFile.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>
#include <orv/XSpacer.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QCloseEvent>
#include <QDir>
#include <QIcon>

#include <memory>

namespace orvFinder {

namespace {

// Set by the constructor and cleared by the destructor; the static functions find the window
// through it.
WinTreeEditorApps *openEditor = nullptr;

// Every stored field, compared as the panel gives them back (trimmed).
bool sameStoredValues(const OpenWith &a, const OpenWith &b)
{
    // Both sides are trimmed because the panel returns trimmed texts: a stored "vim " shown as
    // "vim" would otherwise count as an edit the user never made.
    const auto t = [](const QString &s) {
        return s.trimmed();
    };
    return t(a.name) == t(b.name) && t(a.title) == t(b.title) && t(a.program) == t(b.program)
        && t(a.arguments) == t(b.arguments) && t(a.icon) == t(b.icon)
        && t(a.working_dir) == t(b.working_dir) && t(a.env) == t(b.env)
        && t(a.toolTip) == t(b.toolTip) && a.flagTerminal == b.flagTerminal
        && a.flagKeepTerminalOpen == b.flagKeepTerminalOpen && a.flagShowOutput == b.flagShowOutput
        && a.enabled == b.enabled;
}

QIcon iconIfFound(const QString &path)
{
    // The null icon for an empty or missing path is what app_node_data tests for before it falls
    // back to the icon provider.
    return !path.isEmpty() && QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

} // namespace

WinTreeEditorApps::WinTreeEditorApps(QWidget *parent)
    : WindowBase(parent)
{
    openEditor = this;
    set_icon(QStringLiteral(":/ov/icons/app.svg"), QSize(64, 64));
}

WinTreeEditorApps::~WinTreeEditorApps()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::~WinTreeEditorApps");
    // The view goes before the model and delegate it shows, which are members.
    delete treeView;
    treeView = nullptr;
    // Only the registered window clears the pointer, so destroying another instance leaves the
    // registration alone.
    if (openEditor == this)
        openEditor = nullptr;
}

bool WinTreeEditorApps::is_open()
{
    return openEditor != nullptr;
}

WinTreeEditorApps *WinTreeEditorApps::instance()
{
    return openEditor;
}

void WinTreeEditorApps::close_instance()
{
    // Asked again while its question is open, or after the user chose to stay, nothing happens.
    if (!openEditor || openEditor->flagAsking || openEditor->flagKeptOpen)
        return;
    openEditor->close();
}

WinTreeEditorApps *WinTreeEditorApps::open_editor()
{
    // An editor that is already open keeps its tree and typed values, since setup is not run on it
    // again.
    if (openEditor) {
        openEditor->show();
        openEditor->raise();
        openEditor->activateWindow();
        return openEditor;
    }
    auto *win = new WinTreeEditorApps();
    win->setup(getCreateNodeGuiApps());
    win->setBounds(50, 50, 800, 500);
    win->show();
    return win;
}

QString WinTreeEditorApps::toString()
{
    return QStringLiteral("WinTreeEditorApps");
}

void WinTreeEditorApps::setup(orv::XNode *node)
{
    if (node == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nView == NULL"));
    // A content panel that already exists means setup has run before on this window.
    if (contentPanel() != nullptr)
        boolExpressionHandling(__FILE__, __LINE__);
    setTitle(orv::xt(QStringLiteral("Edit Applications")));
    setCloseOnKeyEscape();
    orv::XMainPanel *content = createContentPanel(true);

    // Close margins: the panel of an application fits the 800 x 500 the window opens with.
    content->setMargins(6, 6, 6, 6);
    auto *row = content->create<orv::XPanel>(Qt::Horizontal);
    row->setGrowable();
    row->setMargins(0, 0, 0, 0);
    auto *treePanel = row->create<orv::XPanel>(Qt::Vertical);
    treeView = treePanel->add(new XTreeViewGNodes(), true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    treePanel->setSizePolicy(policy);
    treeView->setSizePolicy(policy);

    auto *side = row->create<orv::XPanel>(Qt::Vertical);
    side->setSunken();
    // Side buttons show their icon, the text as tool tip; bottom buttons the text and an icon.
    const auto button = [this](orv::XPanel *panel, bool side, const char *icon, const char *text,
                               auto handler) {
        const QString words = orv::xt(QLatin1String(text));
        auto *b = panel->create<orv::XButton>(side ? QSize(24, 24) : QSize(16, 16),
                                              icon_path(QLatin1String(icon)),
                                              side ? QString() : words, side ? words : QString());
        *b = [this, handler] {
            (this->*handler)();
        };
    };
    // This helper holds button by reference, as bottomButton does, so both may be called only
    // while setup runs. The click handlers copy the member pointer and this, and therefore outlive
    // it.
    const auto sideButton = [&button, side](const char *icon, const char *tip, auto handler) {
        button(side, true, icon, tip, handler);
    };
    sideButton("ar_up.svg", "Move Application up", &WinTreeEditorApps::on_move_up);
    sideButton("ar_down.svg", "Move Application down", &WinTreeEditorApps::on_move_down);
    sideButton("app_new.svg", "New Application", &WinTreeEditorApps::on_new_app);
    sideButton("menu_new.svg", "New Menu", &WinTreeEditorApps::on_new_menu);
    sideButton("separator_new.svg", "New Separator", &WinTreeEditorApps::on_new_separator);
    sideButton("copy.svg", "Copy Application", &WinTreeEditorApps::on_selected_node_duplicate);
    sideButton("delete.svg", "Delete", &WinTreeEditorApps::on_delete);
    side->create<orv::XSpacer>();
    sideButton("delete_all.svg", "Delete all Applications", &WinTreeEditorApps::on_delete_all);

    auto *editors = row->create<orv::XPanel>(Qt::Vertical);
    editors->setMargins(0, 0, 0, 0);
    stacked = editors->create<orv::XPanelStacked>();
    panelOpenWith = stacked->add(new PanelOpenWith());
    panelMenu = stacked->add(new PanelMenu());
    editors->create<orv::XSpacer>();
    auto *confirmRow = editors->create<orv::XPanel>(Qt::Horizontal);
    confirmRow->setMargins(0, 0, 0, 0);
    auto *confirm = confirmRow->create<orv::XButton>(orv::xt(QStringLiteral("&Confirm")), QString(),
                                                     false, false);
    confirm->setMinimumHeight(50);
    *confirm = [this] {
        on_confirm();
    };

    auto *bottom = content->create<orv::XPanel>(Qt::Horizontal);
    bottom->setMargins(0, 0, 0, 0);
    const auto bottomButton = [&button, bottom](const char *icon, const char *text, auto handler) {
        button(bottom, false, icon, text, handler);
    };
    bottomButton("apply.svg", "OK", &WinTreeEditorApps::on_ok);
    bottomButton("save_as.svg", "Save", &WinTreeEditorApps::on_save);
    bottomButton("save_as.svg", "Save as", &WinTreeEditorApps::on_save_as);
    bottomButton("load_from.svg", "Load from", &WinTreeEditorApps::on_load_from);
    bottom->create<orv::XSpacer>();
    bottomButton("cancel.svg", "Cancel", &WinTreeEditorApps::on_Cancel);

    const QString path = winFinderConfig.openWithConfig;
    // With no configured path, or a file that does not load, the editor starts on a fresh root and
    // the title keeps its general text.
    if (!path.isEmpty() && gModel.load_model_from_xml_file(QFileInfo(path))) {
        set_title_path(path);
    } else {
        clipboardNode = nullptr;
        gModel.reset_root();
    }
    // Installed before the view gets the model, so the first rows shown already have their texts
    // and icons.
    gModel.dataFunction = [this](GNode *n, int role) {
        return app_node_data(n, role);
    };
    treeView->set_node_model(&gModel);
    treeView->expandAll();
    // The baseline is taken after the load or reset; taken earlier, an untouched tree would count
    // as changed when the window closes.
    set_saved_form();

    treeView->listenerSelected += [this](GNode *n) {
        on_treeView_selected(n);
    };
    treeView->listenerContextMenu += [this](GNode *n) {
        on_treeView_contextMenu(n);
    };
    treeView->listenerDrop += [this](GNode *n) {
        on_drop(n);
    };
    treeView->acceptDropOnNode = [this](GNode *n) {
        return on_drag_target(n);
    };
    treeView->listenerDragLeave += [this] {
        on_drag_leave();
    };
    setNodeWin(node);
    addHotKeyMethod(Qt::CTRL | Qt::Key_Return, [this] { on_confirm(); });
    // The delegate needs the model to turn a row's index into a node; while it is null, paint
    // draws no drop marks.
    treeDelegate.model = &gModel;
    treeView->setItemDelegate(&treeDelegate);
}

QVariant WinTreeEditorApps::app_node_data(GNode *node, int role) const
{
    if (!node)
        return QVariant();
    if (role == Qt::DecorationRole) {
        QIcon icon;
        if (isMenu(node))
            icon = iconIfFound(icon_path(QStringLiteral("details.svg")));
        else if (const auto *ow = std::get_if<OpenWith>(&node->data))
            icon =
                ow->icon.isEmpty() ? QIcon() : iconIfFound(QFileInfo(ow->icon).absoluteFilePath());
        else
            icon = iconIfFound(icon_path(QStringLiteral("separator.svg")));
        // Reached when a node has no icon of its own or its file is missing: menus then get the
        // folder icon, applications and separators the file icon.
        if (icon.isNull())
            icon = iconProvider.icon(isMenu(node) ? QFileIconProvider::Folder
                                                  : QFileIconProvider::File);
        return icon;
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (const auto *menu = std::get_if<Menu>(&node->data))
            return menu->title;
        // An application without a title is listed by its name, so its row is not blank. For
        // example, the name "vim" with an empty title shows "vim", whereas title_of returns an
        // empty text for it.
        if (const auto *ow = std::get_if<OpenWith>(&node->data))
            return ow->title.isEmpty() ? ow->name : ow->title;
        return QString();
    }
    return QVariant();
}

QString WinTreeEditorApps::title_of(const GNode *node)
{
    if (const auto *menu = node ? std::get_if<Menu>(&node->data) : nullptr)
        return menu->title;
    if (const auto *ow = node ? std::get_if<OpenWith>(&node->data) : nullptr)
        return ow->title;
    return QString();
}

GNode *WinTreeEditorApps::selected_node() const
{
    // Before setup has created the view there is no current row, so the root stands in; on_confirm
    // treats the root as nothing selected.
    return treeView ? treeView->node_of(treeView->currentSelection()) : gModel.root_node();
}

// ---------------------------------------------------------------- selection and confirmation

bool WinTreeEditorApps::panel_differs() const
{
    // Only an edited application can differ. With a menu shown, editedNode is null, and with a
    // separator it holds no OpenWith, so the result is false in both cases.
    const auto *ow = isOpenWith(editedNode) ? std::get_if<OpenWith>(&editedNode->data) : nullptr;
    return ow && panelOpenWith && !sameStoredValues(panelOpenWith->to_OpenWith(), *ow);
}

bool WinTreeEditorApps::take_panel_values(GNode *node)
{
    const OpenWith ow = panelOpenWith->to_OpenWith();
    // Both name checks come before the node is touched, so a refused name leaves the stored
    // application as it was and the typed values in the panel.
    if (ow.name.isEmpty()) {
        orv::Logger::logFormatted<orv::ERROR>("WinTreeEditorApps::on_confirm - NAME is empty !");
        orv::XBox::warn(this, QStringLiteral("Name Problems"),
                        QStringLiteral("Name of App must not be empty!"));
        return false;
    }
    // The node itself is left out of the search; otherwise confirming an application whose name
    // has not changed would be refused as a duplicate.
    if (gModel.containsName(ow.name, node)) {
        orv::Logger::logFormatted<orv::ERROR>(
            "WinTreeEditorApps::on_confirm - NAME must be unique !");
        orv::XBox::warn(this, QStringLiteral("Name Problems"),
                        QStringLiteral("Name of App must be unique!"));
        return false;
    }
    node->data = GuiNode(ow);
    gModel.update_node(node);
    return true;
}

// True means the caller may move on from the edited application. Besides Cancel, a Yes whose name
// is empty or taken also gives false, because take_panel_values has refused it.
bool WinTreeEditorApps::settle_panel_values()
{
    if (!panel_differs())
        return true;
    const OpenWith shown = panelOpenWith->to_OpenWith();
    const auto answer = orv::XBox::ask_yes_no_cancel(
        this, QStringLiteral("Confirm ?"),
        orv::xprintF("Applications properties have been changed!\nApp name:$\nConfirm changes ?",
                     shown.name));
    if (answer == orv::XBox::YES) {
        orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_treeView_selected, YES");
        return take_panel_values(editedNode);
    }
    if (answer == orv::XBox::NO) {
        orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_treeView_selected, NO");
        // Reloading the stored values makes panel_differs false again, so the same edits are not
        // asked about twice. std::get cannot throw here, since panel_differs has just found an
        // OpenWith in this node.
        panelOpenWith->from_OpenWith(std::get<OpenWith>(editedNode->data));
        return true;
    }
    return false;
}

void WinTreeEditorApps::on_treeView_selected(GNode *node)
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_treeView_selected");
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_treeView_selected, nCurrent:$",
                                          title_of(node));
    // Skipping the node already being edited keeps its typed values: loading it again would
    // overwrite them.
    if (flagRestructuring || !node || node == editedNode)
        return;
    // This has to come before either panel is filled, because from_OpenWith below would replace
    // the values still in question.
    if (!settle_panel_values()) {
        // The user goes on editing the application: it stays selected with the typed values.
        QItemSelectionModel *selection = treeView->selectionModel();
        // The view has already moved to the new row, so the selection is set back. With its
        // signals blocked, this does not enter on_treeView_selected again and ask a second time.
        const bool blocked = selection->blockSignals(true);
        const QModelIndex index = gModel.index_of_node(editedNode);
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->blockSignals(blocked);
        // The view did not hear of the blocked change either, so it is repainted by hand.
        treeView->viewport()->update();
        stacked->setCurrentWidget(panelOpenWith);
        return;
    }
    if (const auto *menu = std::get_if<Menu>(&node->data)) {
        orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_treeView_selected - MENU");
        panelMenu->from_Menu(*menu);
        stacked->setCurrentWidget(panelMenu);
        // A menu is not remembered as edited, so panel_differs ignores it and the next selection
        // asks nothing.
        editedNode = nullptr;
    } else if (const auto *ow = std::get_if<OpenWith>(&node->data)) {
        panelOpenWith->from_OpenWith(*ow);
        stacked->setCurrentWidget(panelOpenWith);
        editedNode = node;
    } else {
        // A separator has no values to show: the stack keeps the panel it had, but that panel no
        // longer belongs to an edited node.
        editedNode = node;
    }
}

void WinTreeEditorApps::on_confirm()
{
    orv::Logger::logFormatted<orv::INFO>("WinTreeEditorApps::on_confirm");
    GNode *node = selected_node();
    // The root is also what selected_node returns without a current row, and it has no panel, so
    // there is nothing to confirm.
    if (!node || node == gModel.root_node())
        return;
    if (isOpenWith(node)) {
        // The panel's values go into the selected node; on a refused name editedNode stays as it
        // was.
        if (!take_panel_values(node))
            return;
        editedNode = node;
    } else if (isMenu(node)) {
        node->data = GuiNode(panelMenu->to_Menu());
    }
    gModel.update_node(node);
}

// ---------------------------------------------------------------- files

QString WinTreeEditorApps::tree_form() const
{
    // Serialises the tree into a temporary XNode root, freed on return. Comparing texts instead of
    // keeping a changed flag means an edit that is undone by hand counts as no change: "vim"
    // renamed to "vi" and back gives the same form.
    std::unique_ptr<orv::XNode> root(
        orv::XNode::createRoot(QStringLiteral("OVOpenWithInterface"), QString(), nullptr));
    GModel::build_xnodes(gModel.root_node(), root.get());
    return orv::XNode::saveNodeToString(*root, QString());
}

void WinTreeEditorApps::set_saved_form()
{
    savedForm = tree_form();
}

bool WinTreeEditorApps::is_changed() const
{
    return panel_differs() || tree_form() != savedForm;
}

void WinTreeEditorApps::set_title_path(const QString &path)
{
    setTitle(orv::xprintF("Edit Apps $", QFileInfo(path).absoluteFilePath()));
}

bool WinTreeEditorApps::write_tree(const QString &path)
{
    // An empty path fails without trying to write, so Save with no configured file ends in the
    // warning.
    if (path.isEmpty() || !gModel.save_to_xml_file(QFileInfo(path))) {
        orv::Logger::logFormatted<orv::ERROR>("WinTreeEditorApps::on_save_as, problem with '$'",
                                              path);
        orv::XBox::warn(this, orv::xt(QStringLiteral("Save")),
                        orv::xprintF("The applications could not be written to\n'$'\n$", path,
                                     orv::lastSaveError()));
        return false;
    }
    // Baseline and title move only after a successful write; after a failure the tree still counts
    // as changed and closing asks about it.
    set_saved_form();
    set_title_path(path);
    // The bindings hold copies of the applications: they take the edited ones at once.
    MapOpenWith::reload(path);
    return true;
}

bool WinTreeEditorApps::on_save()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_save");
    return write_tree(winFinderConfig.openWithConfig);
}

bool WinTreeEditorApps::on_save_as()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_save_as");
    const QFileInfo current(winFinderConfig.openWithConfig);
    // The dialog starts in the folder of the configured file if that folder still exists, else in
    // the working directory.
    const QString start =
        !winFinderConfig.openWithConfig.isEmpty() && current.absoluteDir().exists()
        ? current.absolutePath()
        : QStringLiteral(".");
    const QString path = orv::DialogProviders::getSaveFileName(
        this, orv::xt(QStringLiteral("Save as")), start, QString());
    if (path.isEmpty()) {
        orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_save_as - cancelled");
        return false;
    }
    if (!write_tree(path))
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    orv::Logger::logFormatted<orv::INFO>("WinTreeEditorApps::on_save_as, '$' DOWN", absolute);
    // The configured path changes only once the new file is written, so after a failure Save still
    // goes to the former file.
    winFinderConfig.openWithConfig = absolute;
    return true;
}

void WinTreeEditorApps::on_load_from()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_load_from");
    clipboardNode = nullptr;
    // Without a window node the last folder is neither read nor stored, and the dialog starts in
    // the working directory.
    orv::XNode *state = getNodeWin()
        ? getNodeWin()->getCreateNode(QStringLiteral("OWInterface"), QString(), nullptr)
        : nullptr;
    const QString start = state
        ? state->getString(QStringLiteral("lastPathRead"), QStringLiteral("."))
        : QStringLiteral(".");
    const QString path = orv::DialogProviders::getOpenFileName(
        this, orv::xt(QStringLiteral("Load from")), start, QString());
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    // The file is read into a separate root first, so one that cannot be read leaves the current
    // tree in place.
    GNode *root = GModel::load_from_xml_file(file);
    if (!root) {
        orv::XBox::warn(this, orv::xt(QStringLiteral("Load from")),
                        orv::xprintF("The applications could not be read from\n'$'", path));
        return;
    }
    // The kept node pointers refer to the old tree, so they are emptied before the root is
    // replaced.
    forget_all_nodes();
    gModel.set_root_node(root);
    treeView->expandAll();
    if (state)
        state->setString(QStringLiteral("lastPathRead"),
                         orv::get_directory(file, true).absolutePath());
    set_title_path(path);
    // From here on Save writes to the loaded file, and the new baseline below makes the fresh tree
    // count as unchanged.
    winFinderConfig.openWithConfig = file.absoluteFilePath();
    set_saved_form();
}

// ---------------------------------------------------------------- leaving

void WinTreeEditorApps::on_ok()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_ok");
    // The order matters: a Yes puts the typed values into the tree before on_save writes it.
    // Cancel, a refused name or a failed write each leave the window open.
    if (!settle_panel_values() || !on_save())
        return;
    // Set before close, because closeEvent runs inside that call and reads it to skip its
    // question.
    flagCloseSettled = true;
    close();
    save_settings_now(nullptr);
}

void WinTreeEditorApps::on_Cancel()
{
    orv::Logger::logFormatted<orv::DEBUG>("WinTreeEditorApps::on_Cancel");
    close();
}

void WinTreeEditorApps::closeEvent(QCloseEvent *event)
{
    // The question runs its own event loop, so another close request can arrive while it is shown;
    // it is ignored instead of opening a second question.
    if (flagAsking) {
        event->ignore();
        return;
    }
    // No question is asked after OK has settled everything, while the program is quitting, or when
    // nothing has changed.
    if (!flagCloseSettled && !quitting && is_changed()) {
        flagAsking = true;
        const auto answer = orv::XBox::ask_yes_no_cancel(
            this, orv::xt(QStringLiteral("Edit Applications")),
            QStringLiteral("The applications have been changed!\nSave changes ?"));
        // Evaluated left to right: typed values are taken into the tree first, and the file is
        // written only if they were accepted. A refused name therefore counts as not saved.
        const bool saved = answer == orv::XBox::YES
            && (!panel_differs() || take_panel_values(editedNode)) && on_save();
        flagAsking = false;
        // No falls through and closes without saving; Cancel, or a Yes that could not be carried
        // out, keeps the window.
        if (answer == orv::XBox::CANCEL || (answer == orv::XBox::YES && !saved)) {
            // This stops close_instance from asking again, while the window's own close button
            // still works because closeEvent does not test the flag.
            flagKeptOpen = true;
            event->ignore();
            return;
        }
    }
    flagCloseSettled = true;
    WindowBase::closeEvent(event);
    // If the base class refuses the close, the window lives on and may be edited further, so the
    // flag is taken back and the next close asks again.
    if (!event->isAccepted())
        flagCloseSettled = false;
}

} // namespace orvFinder
