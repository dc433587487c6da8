#pragma once

#include <orv/XDialog.h>

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QComboBox;

namespace orv {
class XListView;
}

namespace orvFinder {

class ListModelHistory;

// The modal editor of a search field's history: reorder, change and delete its entries. It edits
// only the list it is given.
class DiaHistory : public orv::XDialog
{
    Q_OBJECT

public:
    explicit DiaHistory(QWidget *parent = nullptr);
    ~DiaHistory() override;

    // The edited list and true when the user pressed OK; an empty list and false otherwise.
    static std::pair<std::vector<QString>, bool> run(QWidget *parent,
                                                     const std::vector<QString> &entries);
    static std::pair<std::vector<QString>, bool> run(const std::vector<QString> &entries);

    // The "Edit History" entry of a search field: its items through the editor; on OK the field
    // holds the edited list, with its former text current again when that is still there. Whether
    // the user pressed OK.
    static bool edit_history_of(QComboBox *combo, QWidget *parent);

    // Once, before the dialog is shown; also gives the title.
    void setup(const std::vector<QString> &entries);

    void on_up();
    void on_down();
    void on_edit();
    void on_delete_row();
    void on_delete_all();

    orv::XListView *list_view() const { return listView; }
    ListModelHistory *model() const;

private:
    orv::XListView *listView = nullptr;
    std::unique_ptr<ListModelHistory> listModel;
};

} // namespace orvFinder
