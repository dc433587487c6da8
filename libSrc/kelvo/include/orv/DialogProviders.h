#pragma once

#include <orv/kelvo_export.h>

#include <QFont>
#include <QString>

#include <functional>

class QWidget;

namespace orv {

// The file, folder and font choosers of the editors and dialogs. Each is a replaceable function, so
// that a program or a test can answer without a modal loop; the defaults ask Qt's dialogs.
class ORV_KELVO_EXPORT DialogProviders
{
public:
    // parent, caption, start path, filter -> the chosen path, empty when cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &caption,
                                              const QString &start, const QString &filter)>;
    // parent, caption, start folder -> the chosen folder, empty when cancelled.
    using FolderChooser =
        std::function<QString(QWidget *parent, const QString &caption, const QString &start)>;
    // parent, initial font, told every font the user tries -> whether a font was chosen, and the
    // chosen one.
    using FontChooser =
        std::function<bool(QWidget *parent, const QFont &initial,
                           const std::function<void(const QFont &)> &tried, QFont &chosen)>;

    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &start,
                                   const QString &filter);
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &start,
                                   const QString &filter);
    static QString getExistingDirectory(QWidget *parent, const QString &caption,
                                        const QString &start);
    static bool getFont(QWidget *parent, const QFont &initial,
                        const std::function<void(const QFont &)> &tried, QFont &chosen);

    // Each setter answers the chooser it replaced; an empty function restores the default.
    static FileChooser setOpenFileChooser(FileChooser chooser);
    static FileChooser setSaveFileChooser(FileChooser chooser);
    static FolderChooser setFolderChooser(FolderChooser chooser);
    static FontChooser setFontChooser(FontChooser chooser);
};

} // namespace orv
