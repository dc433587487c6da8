#pragma once

// Whole-file saves that replace the old file only once the new content is complete on disk.

#include <QString>
#include <QtGlobal>

namespace orv::detail {

// How far a save got, with what the failing step left behind.
struct SaveOutcome
{
    enum Step { Saved, NotOpened, WriteFailed, ShortWrite, NotCommitted };

    Step step = Saved;
    qint64 written = 0; // what the write reported
    int err = 0; // errno right after the failing step
    QString errorText; // the system's reason for it ("No space left on device")

    bool saved() const { return step == Saved; }
};

// Writes count bytes beside path and renames them over it; on any failure the old file stays
// as it was. Through a link, the file behind it is replaced.
SaveOutcome saveAtomically(const QString &path, const char *data, qint64 count);

// The file a save of path replaces: the file behind a link, else path itself.
QString saveTarget(const QString &path);
// Why target cannot be replaced by a save (EISDIR, EACCES, EROFS), or 0.
int saveRefusal(const QString &target);
// A new name beside target for the content of a save: "<target>.orvtmp-<process id>-<n>".
QString saveTempPath(const QString &target);
// Removes the temporary files that saves of target left behind when they were killed: regular
// files of the temporary name form, made before this process started by a process that no
// longer runs. Each folder is listed once per process.
void removeSaveLeftovers(const QString &target);
// What lastSaveError() answers on this thread; saveAtomically sets it itself.
void setLastSaveError(const QString &text);

} // namespace orv::detail
