// What the search panel says when a search is less than complete or does not start.
#include "gui/win/WinFinder.h"

#include "gui/win/WinFinderTexts.h"

#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XTools.h>

namespace orvFinder {

namespace {
const unsigned flashMilliseconds = 600;
} // namespace

void WinFinder::show_search_note(const QString &text)
{
    labelSearchNote->setString(text);
    labelSearchNote->setToolTip(text);
    labelSearchNote->setVisible(!text.isEmpty());
}

void WinFinder::refuse_input(QWidget *input, const QString &reason)
{
    if (auto *combo = qobject_cast<QComboBox *>(input))
        orv::XTools::flash_combobox_editable(combo, flashMilliseconds);
    else if (auto *edit = qobject_cast<orv::XLineEdit *>(input))
        edit->flash_error_input(flashMilliseconds);
    show_search_note(reason);
}

QStringList WinFinder::content_search_notes(const orv::XFindStats &) const
{
    QStringList notes;
    if (orvFind.was_stopped())
        notes << stopped_text(orvFind.files_searched(), orvFind.count_files());
    return notes;
}

} // namespace orvFinder
