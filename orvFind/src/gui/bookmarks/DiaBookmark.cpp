/*
 * Shows a single bookmark for editing its title, and words the warning for a failed save. The
 * constructor builds no widgets, so setup has to run before the dialog is shown. It copies the
 * bookmark into the members and fills the fields from them; bookmark() reads the members, so a
 * typed title appears there only after OK.
 */
#include "gui/bookmarks/DiaBookmark.h"

#include "gui/config/DialogButtons.h"

#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XTools.h>

namespace orvFinder {

void warn_bookmarks_not_saved(QWidget *parent)
{
    QString text = QStringLiteral("The bookmarks could not be saved:\n%1").arg(Bookmarks::file_path());
    // A write that failed says why; a refusal without a write has logged its reason.
    if (!Bookmarks::last_write_error().isEmpty())
        text += QStringLiteral("\n") + Bookmarks::last_write_error();
    orv::XBox::warn(parent, QStringLiteral("Bookmarks"), text);
}

DiaBookmark::DiaBookmark(QWidget *parent)
    : orv::XDialog(parent)
{ }

DiaBookmark::~DiaBookmark() = default;

void DiaBookmark::setup(const Bookmark &bookmark)
{
    title = bookmark.title;
    path = bookmark.path;
    orv::XMainPanel *content = create_main_panel(Qt::Vertical);

    orv::XPanel *name = content->createPanelHorizontal(false);
    name->createLabel(orv::xt(QStringLiteral("Name")), false)->setMinimumWidth(120);
    editName = name->createLineEdit(title, true);

    orv::XPanel *where = content->createPanelHorizontal(false);
    where->createLabel(orv::xt(QStringLiteral("Path")), false)->setMinimumWidth(120);
    editPath = where->createLineEdit(path, true);
    editPath->setMinimumWidth(600);
    // Shown as read-only too: the path is never changed here.
    editPath->set_read_only(true, true);

    ok_cancel_row(content, &buttonOk, &buttonCancel, orv::xt(QStringLiteral("OK")),
                  orv::xt(QStringLiteral("Cancel")));
    *buttonOk = [this] {
        // The title is taken untrimmed and may be empty; DiaEditBookmarks drops a blank one after
        // the dialog has closed.
        title = editName->text();
        accept();
    };
    *buttonCancel = [this] {
        reject();
    };
}

} // namespace orvFinder
