#pragma once

#include <orv/kelvo_export.h>

#include <QString>
#include <QStringList>

class QWidget;

namespace orv {

// What became of the user's stored files that the program could not read or write, told in
// one message box at a time instead of only in the log.
class ORV_KELVO_EXPORT XFileNotices
{
public:
    // A stored file that could not be read: kept as copy, or left where it is and not replaced
    // in this run when copy is empty. Counted once per file and run; any thread. Once the start's
    // box has been shown, a later one is told in a box of its own from the event loop.
    static void setAside(const QString &file, const QString &copy, const QString &reason);
    // One box naming every file set aside and not yet told; none when there is no such file.
    // The first call ends the start.
    static void tellSetAside(QWidget *parent);
    // The box's text for the files not yet told (empty when there are none).
    static QString setAsideText();

    // A save that failed; the file keeps its old content.
    static void saveFailed(const QString &file, const QString &error);
    // One box naming every failed save not yet told.
    static void tellSaveFailures(QWidget *parent);
    static QString saveFailuresText();

    static QString setAsideTitle() { return QStringLiteral("Damaged files"); }
    static QString saveFailuresTitle() { return QStringLiteral("Files not saved"); }

    // Forgets everything (tests).
    static void reset();
};

} // namespace orv
