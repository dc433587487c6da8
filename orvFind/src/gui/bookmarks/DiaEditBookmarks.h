#pragma once

#include <orv/XDialog.h>

#include <memory>

namespace orv {
class XButton;
class XListView;
} // namespace orv

namespace orvFinder {

class ListModelBookmarks;

// The bookmark list editor: reorders, retitles and deletes bookmarks in a working list that only
// OK writes into the bookmark tree and its file.
class DiaEditBookmarks : public orv::XDialog
{
    Q_OBJECT

public:
    explicit DiaEditBookmarks(QWidget *parent);
    ~DiaEditBookmarks() override;

    void setup();

    void on_up();
    void on_down();
    void on_edit_bookmark();
    void delete_row();
    void delete_all();
    // Writes the list and closes; a failed save is reported and the editor stays open.
    void on_accept();

    orv::XListView *view() const { return listView; }
    ListModelBookmarks *model() const { return listModel.get(); }
    orv::XButton *buttonOk = nullptr;
    orv::XButton *buttonCancel = nullptr;

private:
    ListModelBookmarks *checked_model() const;

    orv::XListView *listView = nullptr;
    std::unique_ptr<ListModelBookmarks> listModel;
};

} // namespace orvFinder
