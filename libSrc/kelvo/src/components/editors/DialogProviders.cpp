/*
 * Routes the file, folder and font dialogs through functions that can be replaced at run time.
 * Each getter copies the current function under a lock and calls the copy after the lock is gone.
 * Each setter puts a new function in and returns the old one, so that the caller can restore it
 * later. Setting an empty function brings the Qt dialog back.
 */
#include <orv/DialogProviders.h>

#include <QFileDialog>
#include <QFontDialog>
#include <QMutex>
#include <QMutexLocker>

namespace orv {

namespace {

QString qtOpenFile(QWidget *parent, const QString &caption, const QString &start,
                   const QString &filter)
{
    // Qt returns an empty string when the user cancels; the save and folder dialogs do the same.
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString qtSaveFile(QWidget *parent, const QString &caption, const QString &start,
                   const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString qtFolder(QWidget *parent, const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

// Runs a modal dialog and calls tried with each font the user picks while it is open. chosen is
// written only on acceptance, so after a false result the caller has to undo whatever tried has
// changed.
bool qtFont(QWidget *parent, const QFont &initial, const std::function<void(const QFont &)> &tried,
            QFont &chosen)
{
    QFontDialog dialog(initial, parent);
    // Capturing tried by reference works because exec blocks, and the dialog with its connection
    // is gone before this function returns.
    QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog,
                     [&tried](const QFont &font) {
                         if (tried)
                             tried(font);
                     });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.selectedFont();
    return true;
}

// The four functions in use, each starting with its Qt dialog, and the one mutex that guards them
// all.
struct Choosers
{
    QMutex mutex;
    DialogProviders::FileChooser open = qtOpenFile;
    DialogProviders::FileChooser save = qtSaveFile;
    DialogProviders::FolderChooser folder = qtFolder;
    DialogProviders::FontChooser font = qtFont;
};

Choosers &choosers()
{
    // Built on first use, so it is ready even for a call made while other static objects are being
    // set up. The language guarantees a single initialisation across threads.
    static Choosers c;
    return c;
}

template<typename F>
F exchange(F &slot, F replacement, F fallback)
{
    QMutexLocker lock(&choosers().mutex);
    F old = std::move(slot);
    // The fallback keeps the slot from being empty, which is why the getters call the function
    // without testing it. Both moves happen under the lock, so no reader sees the slot in between.
    slot = replacement ? std::move(replacement) : std::move(fallback);
    return old;
}

template<typename F>
F current(const F &slot)
{
    QMutexLocker lock(&choosers().mutex);
    // Returns a copy so that the lock ends before the dialog opens. If it were held during the
    // call, a chooser that itself called a getter or setter would block on this non-recursive
    // mutex.
    return slot;
}

} // namespace

QString DialogProviders::getOpenFileName(QWidget *parent, const QString &caption,
                                         const QString &start, const QString &filter)
{
    return current(choosers().open)(parent, caption, start, filter);
}

QString DialogProviders::getSaveFileName(QWidget *parent, const QString &caption,
                                         const QString &start, const QString &filter)
{
    return current(choosers().save)(parent, caption, start, filter);
}

QString DialogProviders::getExistingDirectory(QWidget *parent, const QString &caption,
                                              const QString &start)
{
    return current(choosers().folder)(parent, caption, start);
}

bool DialogProviders::getFont(QWidget *parent, const QFont &initial,
                              const std::function<void(const QFont &)> &tried, QFont &chosen)
{
    return current(choosers().font)(parent, initial, tried, chosen);
}

DialogProviders::FileChooser DialogProviders::setOpenFileChooser(FileChooser chooser)
{
    return exchange(choosers().open, std::move(chooser), FileChooser(qtOpenFile));
}

DialogProviders::FileChooser DialogProviders::setSaveFileChooser(FileChooser chooser)
{
    return exchange(choosers().save, std::move(chooser), FileChooser(qtSaveFile));
}

DialogProviders::FolderChooser DialogProviders::setFolderChooser(FolderChooser chooser)
{
    return exchange(choosers().folder, std::move(chooser), FolderChooser(qtFolder));
}

DialogProviders::FontChooser DialogProviders::setFontChooser(FontChooser chooser)
{
    return exchange(choosers().font, std::move(chooser), FontChooser(qtFont));
}

} // namespace orv
