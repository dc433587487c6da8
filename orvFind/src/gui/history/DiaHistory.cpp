/*
 * Lets the user edit a list of strings in a modal dialog and hands the result back, leaving the
 * caller's list as it was. The static run builds the dialog, fills it through setup, blocks in
 * exec and on OK takes the entries out of the list model. The buttons beside the list act on the
 * current row of that model. Because a change resets the model, moving, editing and deleting a row
 * end by selecting a row again. edit_history_of wraps run for a combo box: it collects the items
 * first and writes the answer back only after OK.
 */
#include "gui/history/DiaHistory.h"

#include "gui/history/ListModelHistory.h"
#include "gui/win/WindowBase.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XBox.h>
#include <orv/XBoxInput.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XListView.h>
#include <orv/XMainPanel.h>
#include <orv/XPanel.h>
#include <orv/XTools.h>

#include <QComboBox>
#include <QItemSelectionModel>

namespace orvFinder {

DiaHistory::DiaHistory(QWidget *parent)
    : orv::XDialog(parent, Qt::WindowFlags())
{ }

// listModel is a member, so it is destroyed before the base class deletes the child widgets;
// without this step the view would outlive the model it shows.
DiaHistory::~DiaHistory()
{
    // The view lets go of the model before the model goes.
    if (listView)
        listView->setModel(nullptr);
}

std::pair<std::vector<QString>, bool> DiaHistory::run(QWidget *parent,
                                                      const std::vector<QString> &entries)
{
    DiaHistory dialog(parent);
    dialog.setup(entries);
    if (dialog.exec() != QDialog::Accepted)
        return {std::vector<QString>(), false};
    // The entries are copied into the pair before the dialog, and the model with it, goes out of
    // scope.
    return {dialog.model()->entries(), true};
}

std::pair<std::vector<QString>, bool> DiaHistory::run(const std::vector<QString> &entries)
{
    return run(nullptr, entries);
}

bool DiaHistory::edit_history_of(QComboBox *combo, QWidget *parent)
{
    if (!combo)
        return false;
    // Read before the refill below, which changes the current text.
    const QString current = combo->currentText();
    std::vector<QString> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->itemText(i));
    const std::pair<std::vector<QString>, bool> answer = run(parent, items);
    if (!answer.second)
        return false;
    // An orv::XComboBox takes the whole list through set_data; any other combo box is emptied and
    // filled item by item.
    if (auto *x = dynamic_cast<orv::XComboBox *>(combo)) {
        x->set_data(answer.first, false);
    } else {
        combo->clear();
        for (const QString &item : answer.first)
            combo->addItem(item);
    }
    // The former text is looked up by content, since its position may have changed: with "a", "b",
    // "c" and "b" current, moving "b" to the top gives index 0 here. If the entry was edited or
    // deleted the index is -1, and the field keeps what the refill left it with.
    const int index = combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
    return true;
}

// Asks the view rather than listModel, so before setup has run there is no model to return and the
// call goes to nullPointerHandling.
ListModelHistory *DiaHistory::model() const
{
    auto *m = listView ? qobject_cast<ListModelHistory *>(listView->model()) : nullptr;
    if (!m)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("model == NULL"));
    return m;
}

void DiaHistory::setup(const std::vector<QString> &entries)
{
    orv::Logger::logFormatted<orv::DEBUG>("DiaHistory::setup");
    setWindowTitle(orv::xt(QStringLiteral("History Editor")));
    // The model gets its own copy of the entries, which is why Cancel has nothing to undo.
    listModel = std::make_unique<ListModelHistory>(entries);
    orv::XMainPanel *content = createContentPanel(true);
    orv::XPanel *top = content->createPanelHorizontal(true);

    listView = top->add(new orv::XListView(), true);
    listView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    QSizePolicy policy = listView->sizePolicy();
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    listView->setSizePolicy(policy);
    listView->setMinimumWidth(480);
    listView->setModel(listModel.get());

    orv::XPanel *buttons = top->createPanelVertical(false);
    const QSize size(16, 16);
    // Builds one image button for a handler given as a member function pointer. The click listener
    // copies action because it runs long after this lambda's parameters are gone.
    const auto button = [&](const char *tip, const char *icon, void (DiaHistory::*action)()) {
        orv::XButton *b = buttons->createButtonImageIcon(icon_path(QString::fromLatin1(icon)),
                                                         orv::xt(QString::fromLatin1(tip)), size);
        b->listenerClick += [this, action] {
            (this->*action)();
        };
    };
    button("Move History Item up", "ar_up.svg", &DiaHistory::on_up);
    button("Move History Item down", "ar_down.svg", &DiaHistory::on_down);
    button("Edit History Item", "edit.svg", &DiaHistory::on_edit);
    button("Delete History Item", "delete.svg", &DiaHistory::on_delete_row);
    buttons->createSpacer();
    button("Delete all History Items", "delete_all.svg", &DiaHistory::on_delete_all);

    orv::XPanel *row = content->createPanelHorizontal(false);
    orv::XButton *ok = row->createButtonIcon(orv::xt(QStringLiteral("OK")),
                                             icon_path(QStringLiteral("apply.svg")), QString());
    // Return in the dialog is OK, not the first of the buttons beside the list.
    ok->setDefault(true);
    // accept makes exec return Accepted, the only result for which run hands the entries back.
    ok->listenerClick += [this] {
        accept();
    };
    orv::XButton *cancel = row->createButtonIcon(
        orv::xt(QStringLiteral("Cancel")), icon_path(QStringLiteral("cancel.svg")), QString());
    cancel->listenerClick += [this] {
        reject();
    };
    row->createSpacer();
}

void DiaHistory::on_up()
{
    ListModelHistory *m = model();
    if (m->rowCount() < 2)
        return;
    const int row = listView->get_selected_row();
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::setup, up, row:$", row);
    // Row 0 is already at the top, and a negative row stands for no selection.
    if (row <= 0)
        return;
    // swap resets the model, which clears the selection in the view. Selecting the new position
    // lets repeated clicks carry the same entry on: from row 2 to 1, then from 1 to 0.
    m->swap(row, row - 1);
    listView->select_row(row - 1);
}

void DiaHistory::on_down()
{
    ListModelHistory *m = model();
    if (m->rowCount() < 2)
        return;
    const int row = listView->get_selected_row();
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::setup, down, row:$", row);
    // The last row has nowhere to go: with 5 entries, row 4 gives 4 + 1 >= 5 and returns.
    if (row < 0 || row + 1 >= m->rowCount())
        return;
    m->swap(row, row + 1);
    listView->select_row(row + 1);
}

void DiaHistory::on_edit()
{
    ListModelHistory *m = model();
    const int row = listView->get_selected_row();
    if (row < 0)
        return;
    const QString entry = m->hist_at(row);
    orv::Logger::logFormatted<orv::DEBUG>("$", entry);
    const QString answer =
        orv::XBoxInput::get_text(this, QStringLiteral("Edit History"), entry, QString());
    // An empty answer counts as no change, so an entry can't be blanked here; removing one is the
    // job of on_delete_row.
    if (answer.isEmpty() || answer == entry)
        return;
    // set_hist_at changes the text without telling the view, so reset has to follow, and the
    // selection it clears is then set again.
    m->set_hist_at(row, answer);
    m->reset();
    listView->select_row(row);
}

void DiaHistory::on_delete_row()
{
    ListModelHistory *m = model();
    QItemSelectionModel *selModel = listView->selectionModel();
    if (!selModel)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("selModel == NULL"));
    const QModelIndex current = selModel->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const int count = m->rowCount();
    if (row < 0 || row >= count)
        return;
    // Picks the row to select after the deletion. Of 5 entries, deleting row 4 selects 5 - 2 = 3,
    // the new last one; deleting row 1 keeps 1, which by then holds the entry that followed. It
    // must be worked out from the count before delete_row shortens the list. For a single entry it
    // is -1, which is no row.
    const int next = row == count - 1 ? count - 2 : row;
    m->delete_row(row);
    listView->select_row(next);
    orv::Logger::logFormatted<orv::DEBUG>("DiaEditBookmarks::setup, delete row:$", row);
}

void DiaHistory::on_delete_all()
{
    if (orv::XBox::ask_yes_no(
            this, orv::xt(QStringLiteral("Delete History")),
            orv::xt(QStringLiteral("Do you really want to delete\nall History Elements ?")))
        != orv::XBox::YES)
        return;
    orv::Logger::logFormatted<orv::DEBUG>("delete all bookmarks");
    // Only the dialog's copy is emptied, so Cancel still leaves the caller's history as it was.
    model()->delete_all();
}

} // namespace orvFinder
