// What the search panel says when a search does not start.
#include "gui/win/WinFinder.h"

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

} // namespace orvFinder
