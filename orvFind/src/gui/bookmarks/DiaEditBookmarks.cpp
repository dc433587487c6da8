/*
 * Edits the bookmarks as a list with buttons for order, title and deletion. The handlers find the
 * model through checked_model and the row through the view, change the model and, where rows
 * moved, select again. OK puts the list into the shared tree and saves it, while Cancel leaves
 * that tree alone. setup has to run first, because it creates the view and the model that the
 * handlers use.
 */
#include "gui/bookmarks/DiaEditBookmarks.h"

#include "gui/bookmarks/DiaBookmark.h"
#include "gui/bookmarks/ListModelBookmarks.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/DialogButtons.h"
#include "gui/win/WindowBase.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XListView.h>
#include <orv/XMainPanel.h>
#include <orv/XTools.h>

#include <QItemSelectionModel>

namespace orvFinder {

using orv::xt;

DiaEditBookmarks::DiaEditBookmarks(QWidget *parent)
    : orv::XDialog(parent)
{ }

DiaEditBookmarks::~DiaEditBookmarks()
{
    // The view lets go of the model before the model goes.
    if (listView)
        listView->setModel(nullptr);
}

void DiaEditBookmarks::setup()
{
    orv::XMainPanel *content = create_main_panel(Qt::Vertical);
    orv::XPanel *main = content->createPanelHorizontal(true);
    // from_tree copies titles and paths, so edits of this model do not reach the shared tree
    // before on_accept.
    listModel = std::make_unique<ListModelBookmarks>(Bookmarks::from_tree(Bookmarks::instance()));
    listView = main->add(new orv::XListView);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    listView->setSizePolicy(policy);
    listView->setMinimumWidth(480);
    // The view does not own the model; listModel does, which is why the destructor detaches it.
    listView->setModel(listModel.get());

    orv::XPanel *side = main->createPanelVertical(false);
    const QSize icon(16, 16);
    auto button = [&](const char *file, const char *tip) {
        return side->createButtonImageIcon(icon_path(QLatin1String(file)), xt(QLatin1String(tip)),
                                           icon);
    };
    *button("ar_up.svg", "Move Bookmark up") = [this] {
        on_up();
    };
    *button("ar_down.svg", "Move Bookmark down") = [this] {
        on_down();
    };
    *button("edit.svg", "Edit Bookmark") = [this] {
        on_edit_bookmark();
    };
    *button("delete.svg", "Delete Bookmark") = [this] {
        delete_row();
    };
    side->createSpacer();
    *button("delete_all.svg", "Delete all Bookmark") = [this] {
        delete_all();
    };

    ok_cancel_row(content, &buttonOk, &buttonCancel, xt(QStringLiteral("OK")),
                  xt(QStringLiteral("Cancel")));
    *buttonOk = [this] {
        on_accept();
    };
    *buttonCancel = [this] {
        reject();
    };
}

ListModelBookmarks *DiaEditBookmarks::checked_model() const
{
    // A view that was not created yet and a model of another type are handled alike, as no model.
    auto *model = listView ? dynamic_cast<ListModelBookmarks *>(listView->model()) : nullptr;
    if (!model)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("model == NULL"));
    return model;
}

void DiaEditBookmarks::on_up()
{
    ListModelBookmarks *model = checked_model();
    if (model->rowCount() < 2)
        return;
    const int row = listView->get_selected_row();
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::setup, up, row:$", row);
    if (row < 0 || row == 0)
        return;
    // The swap resets the model and the view loses its selection, so the row is selected again at
    // its new place. Pressing the button repeatedly thus keeps moving the same bookmark.
    model->swap(row, row - 1);
    listView->select_row(row - 1);
}

void DiaEditBookmarks::on_down()
{
    ListModelBookmarks *model = checked_model();
    const int row = listView->get_selected_row();
    // The last row cannot go down: with 3 rows, row 2 fails because 2 + 1 reaches the count.
    if (model->rowCount() < 2 || row < 0 || row + 1 >= model->rowCount())
        return;
    model->swap(row, row + 1);
    listView->select_row(row + 1);
}

void DiaEditBookmarks::on_edit_bookmark()
{
    ListModelBookmarks *model = checked_model();
    const int row = listView->get_selected_row();
    if (row < 0)
        return;
    DiaBookmark dialog(this);
    dialog.setWindowTitle(QStringLiteral("Bookmark"));
    // The dialog works on a copy of the bookmark; the row changes only through set_bmark_at below.
    dialog.setup(model->bmark_at(row));
    if (!dialog.isExecOK(1))
        return;
    orv::Logger::logFormatted<orv::DEBUG>("WinFinder::DiaEditBookmarks::on_edit_bookmark");
    const Bookmark edited = dialog.bookmark();
    orv::Logger::logFormatted<orv::DEBUG>("bm:$", edited.toString());
    // A title of blanks alone discards the edit and keeps the old title. The trimming is for this
    // test only, so other titles are stored with their outer blanks.
    if (edited.title.trimmed().isEmpty())
        return;
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::on_edit_bookmark, got bm <$>",
                                          edited.toString());
    model->set_bmark_at(row, edited);
}

void DiaEditBookmarks::delete_row()
{
    ListModelBookmarks *model = checked_model();
    QItemSelectionModel *selection = listView->selectionModel();
    if (!selection)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("selModel == NULL"));
    // Without a current row the index is invalid and its row is -1, which the range test below
    // catches.
    const int row = selection->currentIndex().row();
    const int count = model->rowCount();
    if (row < 0 || row >= count)
        return;
    // Picks the row to select afterwards, counted after the deletion. Of 3 rows, deleting row 1
    // selects row 1, the former row 2; deleting row 2 selects row 1. Deleting the only row gives
    // -1.
    const int next = row == count - 1 ? count - 2 : row;
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::delete_row, row:$", row);
    model->erase(row);
    listView->select_row(next);
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::setup, delete row:$", row);
}

void DiaEditBookmarks::delete_all()
{
    const auto answer =
        orv::XBox::ask_yes_no(this, xt(QStringLiteral("Delete Bookmarks")),
                              xt(QStringLiteral("Do you really want to delete\nall Bookmarks ?")));
    if (answer != orv::XBox::YES)
        return;
    orv::Logger::logFormatted<orv::DEBUG>("delete all bookmarks");
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::delete_all");
    checked_model()->clear();
}

void DiaEditBookmarks::on_accept()
{
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::on_accept");
    ListModelBookmarks *model = checked_model();
    orv::XTree &tree = Bookmarks::instance();
    // The old list is copied out first, because save writes what the tree holds and the new list
    // must therefore be in the tree before it is known whether saving works.
    const std::vector<Bookmark> before = Bookmarks::from_tree(tree);
    Bookmarks::to_tree(tree, model->list());
    if (!Bookmarks::save(tree)) {
        // The tree goes back to the list it held; the edits stay in the editor for another try.
        Bookmarks::to_tree(tree, before);
        warn_bookmarks_not_saved(this);
        return;
    }
    accept();
}

} // namespace orvFinder
