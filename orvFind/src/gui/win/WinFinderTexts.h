#pragma once

#include <orv/ArrayView.h>

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace orv {
// "[count] {0x........ ...}": at most head first and tail last values of the view, " ... " for
// the ones left out; for logs.
QString to_string_head_tail(const ArrayView<const QFileInfo *> &view, unsigned head, unsigned tail);
} // namespace orv

namespace orvFinder {

// The status-bar line of a file: "[path]" for a folder, "path  ( size )" for anything else.
QString file_info_text(const QFileInfo &file);
// The tree's tool tip of a file: "[path]" for a folder, else path, size and time on three lines.
QString tooltip_file_info(const QFileInfo &file);

// The thumbnail sizes of the directory preview, smallest first.
constexpr unsigned thumb_sizes[] = {64, 90, 128, 160, 200, 256};
// One step up or down the size table from current; the size stays at either end.
unsigned next_thumb_size(unsigned current, bool bigger);

// The progress of a search in percent, 0 to 100; 0 while nothing is to be read.
int progress_percent(quint64 done, quint64 total);

// The notes a search's status text adds when the search is less than complete, translated:
// "stopped: N of M files searched", "stopped while scanning", "N not searched (see log: Ctrl+L)",
// "N left out by 'Text Files only'".
QString stopped_text(quint64 searched, quint64 total);
QString stopped_scan_text();
QString not_searched_text(quint64 count);
QString left_out_text(quint64 count);
// "N folders left out by the tree's filter": folders a search did not enter.
QString folders_left_out_text(quint64 count);
// The summary's line for results whose hits were counted up to the per-file cap only:
// "Files capped at 100.000 hits:N".
QString capped_text(quint64 files);
// A size field's text that is no size.
QString size_refused_text(const QString &text);
// A range whose first bound lies after its second, with the bounds as the fields show them.
QString date_range_reversed_text(const QString &first, const QString &second);
QString size_range_reversed_text(const QString &first, const QString &second);
// "'path': why", for a path the path field cannot go to; why in the system's words.
QString path_refused_text(const QString &path, const QString &why);
// Why the tree cannot go to a path that exists (hidden files or the folder filter leave it out).
QString path_not_in_tree_text();
// "text, note, note"; the text alone without notes.
QString with_notes(const QString &text, const QStringList &notes);

// The new path of a rename inside folder, or an empty text when name is no plain file name
// (empty, ".", "..", or holding a separator) and would move the file elsewhere.
QString rename_target(const QString &folder, const QString &name);

} // namespace orvFinder
