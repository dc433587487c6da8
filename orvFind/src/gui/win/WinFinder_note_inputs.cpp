// Which input the search page's note speaks of, and when the note goes: an old refusal must not
// stand beside an input that has been mended or put away.
#include "gui/win/WinFinder.h"

#include "gui/win/SearchNoteLabel.h"

#include <orv/XComboBox.h>
#include <orv/XDateEdit.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XTypedComboBox.h>

namespace orvFinder {

void WinFinder::follow_note_inputs()
{
    for (QComboBox *combo :
         {static_cast<QComboBox *>(combo_filter_content), static_cast<QComboBox *>(combo_pattern),
          static_cast<QComboBox *>(combo_not_pattern)}) {
        connect(combo, &QComboBox::editTextChanged, this,
                [this, combo] { note_input_changed(combo); });
    }
    // The same text reads otherwise with the switch.
    flag_regex.listeners += [this](const bool &) {
        note_input_changed(combo_filter_content);
    };
    for (QComboBox *combo :
         {static_cast<QComboBox *>(combo_time), static_cast<QComboBox *>(combo_size)}) {
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, combo] { note_input_changed(combo); });
    }
    for (orv::XDateEdit *date : {date1, date2}) {
        connect(date, &QDateTimeEdit::dateChanged, this,
                [this, date] { note_input_changed(date); });
    }
    for (QLineEdit *edit :
         {static_cast<QLineEdit *>(editSize1), static_cast<QLineEdit *>(editSize2),
          static_cast<QLineEdit *>(navigationBar->editPath)}) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { note_input_changed(edit); });
    }
}

void WinFinder::note_input_changed(QWidget *input)
{
    if (labelSearchNote->text().isEmpty())
        return;
    QWidget *subject = noteInput ? noteInput : navigationBar->editPath;
    if (input == subject || subject->isAncestorOf(input))
        show_search_note(QString());
}

void WinFinder::note_inputs_shown()
{
    if (noteInput && !noteInput->isVisibleTo(this))
        show_search_note(QString());
}

} // namespace orvFinder
