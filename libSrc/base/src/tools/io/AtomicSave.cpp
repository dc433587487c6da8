#include "AtomicSave_p.h"

#include <QSaveFile>

#include <cerrno>

namespace orv::detail {

SaveOutcome saveAtomically(const QString &path, const char *data, qint64 count,
                           QIODevice::OpenMode extraMode)
{
    SaveOutcome outcome;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | extraMode)) {
        outcome.step = SaveOutcome::NotOpened;
        outcome.err = errno;
        outcome.errorText = file.errorString();
        return outcome;
    }
    errno = 0;
    outcome.written = count == 0 ? 0 : file.write(data, count);
    if (outcome.written != count) {
        outcome.step = outcome.written < 0 ? SaveOutcome::WriteFailed : SaveOutcome::ShortWrite;
        outcome.err = errno;
        // Read before cancelling: the cancel leaves its own text.
        outcome.errorText = file.errorString();
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit()) {
        outcome.step = SaveOutcome::NotCommitted;
        outcome.err = errno;
        outcome.errorText = file.errorString();
    }
    return outcome;
}

} // namespace orv::detail
