// What the search panel says when a search is less than complete or does not start.
#include "gui/win/WinFinder.h"

#include "gui/win/SearchNoteLabel.h"
#include "gui/win/WinFinderTexts.h"

#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XTools.h>

namespace orvFinder {

namespace {
const unsigned flashMilliseconds = 600;
} // namespace

void WinFinder::show_search_note(const QString &text, const QString &path)
{
    noteInput = nullptr;
    // The result pages say it too: a path typed there is refused there. A search's start clears
    // the note, so that a result page shows only what was said while it was up.
    for (SearchNoteLabel *label : {labelSearchNote, labelScanResultNote, labelContentResultNote}) {
        label->setNote(text, path);
        label->setToolTip(text);
        label->setVisible(!text.isEmpty());
    }
    // On a result page the note stands in the place of the page's notes until it goes: beside
    // them it had only the room they leave, often none. The counts' tool tip keeps them.
    for (orv::XLabel *notes : {labelScanNotes, labelContentNotes})
        notes->setVisible(text.isEmpty() && !notes->text().isEmpty());
}

void WinFinder::show_scan_stopped()
{
    show_search_note(stopped_scan_text());
    if (status_label)
        status_label->setString(stopped_scan_text());
}

void WinFinder::refuse_input(QWidget *input, const QString &reason, const QString &path)
{
    if (auto *combo = qobject_cast<QComboBox *>(input))
        orv::XTools::flash_combobox_editable(combo, flashMilliseconds);
    else if (auto *edit = qobject_cast<orv::XLineEdit *>(input))
        edit->flash_error_input(flashMilliseconds);
    else
        orv::XTools::flash_widget_themes(input);
    show_search_note(reason, path);
    noteInput = input;
    for (QWidget *panel : {static_cast<QWidget *>(panelTime), static_cast<QWidget *>(panelSize)})
        if (panel->isAncestorOf(input))
            noteInput = panel;
}

orv::XFindStats WinFinder::content_search_stats() const
{
    orv::XFindStats stats = orvFind.stats();
    stats.filesTotal = orvFind.count_files();
    for (int i = 1; i < orv::notSearchedReasons; ++i)
        stats.notSearched[i] += thScanDir.stats.notSearched[i].load();
    stats.leftOutNotText = thScanDir.stats.leftOutNotText.load();
    stats.foldersLeftOut = thScanDir.stats.foldersLeftOut.load();
    return stats;
}

QString WinFinder::content_search_stopped() const
{
    if (!orvFind.was_stopped())
        return QString();
    return stopped_text(orvFind.files_searched(), orvFind.count_files());
}

QStringList WinFinder::content_search_notes(const orv::XFindStats &stats) const
{
    QStringList notes;
    if (orvFind.was_stopped())
        notes << content_search_stopped();
    return notes + listing_notes(stats);
}

QStringList WinFinder::listing_notes(const orv::XFindStats &stats)
{
    QStringList notes;
    if (const quint64 count = stats.notSearchedTotal())
        notes << not_searched_text(count);
    if (const quint64 count = stats.leftOutNotText.load())
        notes << left_out_text(count);
    if (const quint64 count = stats.foldersLeftOut.load())
        notes << folders_left_out_text(count);
    return notes;
}

} // namespace orvFinder
