/*
 * Hands files and folders to the desktop and loads icons, images and text for the user interface.
 * Paths become file URLs before they go to the desktop; if it does not take one, the failure is
 * logged, told to the user through XStartNotices and returned as false. Showing a folder has two
 * stages, first the file manager and then the general opener, and the notice joins the reasons of
 * both. The loaders report failure by an empty or null result, so callers must test what they get.
 */
#include <orv/XTools.h>

#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/XMemFile.h>
#include <orv/XStartNotices.h>

#include <QBuffer>
#include <QCursor>
#include <QDesktopServices>
#include <QDrag>
#include <QFile>
#include <QFileIconProvider>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace orv {

namespace {

// One provider serves all icon requests; it is built at the first of them, not at program start.
QFileIconProvider &iconProvider()
{
    static QFileIconProvider provider;
    return provider;
}

QString fileManagerFor(const QString &path)
{
    return QStringLiteral("A file manager for ") + path;
}

// The folder opened as the desktop opens any folder; fileManager says what became of the file
// manager asked first.
bool openFolder(const QString &folder, const QString &fileManager)
{
    if (QDesktopServices::openUrl(fileUrl(folder)))
        return true;
    Logger::logFormatted<ERROR>("XTools::showFolderInFileManager, problems to showInfo '$'",
                                folder);
    // Both attempts have failed by now, so the notice strings their reasons together: "no file
    // manager answers on the session bus, and" is followed by the opener's own problem.
    XStartNotices::notStarted(fileManagerFor(folder),
                              fileManager + QStringLiteral(", and ") + desktopOpenerProblem(false));
    return false;
}

} // namespace

// Blocks until the user drops or cancels. IgnoreAction comes back for a missing file, where no
// drag starts, as well as for a cancelled drag. Copy is proposed, but the target may choose to
// move.
Qt::DropAction XTools::drop_file(QWidget *source, const QFileInfo &file)
{
    if (!file.exists())
        return Qt::IgnoreAction;
    auto *data = new QMimeData;
    data->setUrls({fileUrl(file.absoluteFilePath())});
    auto *drag = new QDrag(source);
    // The drag takes ownership of the data, and Qt deletes the drag itself once it is over, so
    // neither is deleted here.
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    Logger::logFormatted<DEBUG>("drop_file, drop *** action:$", drop_action_to_string(action));
    return action;
}

Qt::DropAction XTools::drop_file(QWidget *source, const QString &path)
{
    return drop_file(source, QFileInfo(path));
}

bool XTools::open_file_with_default_program(const QFileInfo &file)
{
    return open_file_with_default_program(file.absoluteFilePath());
}

// A true result says that the desktop took the request, not that a program managed to show the
// file.
bool XTools::open_file_with_default_program(const QString &path)
{
    const RESOURCE_LOGGER_DEBUG context(QStringLiteral("XTools::open_file_with_default_program"));
    Logger::logFormatted<DEBUG>("XTools::open_file_with_default_program, <<<$>>>", path);
    if (QDesktopServices::openUrl(fileUrl(path)))
        return true;
    Logger::logFormatted<ERROR>("XTools::open_file_with_default_program, <<<$>>> does not work!",
                                path);
    XStartNotices::notStarted(QStringLiteral("The default program for ") + path,
                              desktopOpenerProblem(false));
    return false;
}

bool XTools::showFolderInFileManager(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        Logger::logFormatted<ERROR>("XTools::showFolderInFileManager, problems to showInfo '$'",
                                    path);
        XStartNotices::notStarted(fileManagerFor(path), QStringLiteral("it does not exist"));
        return false;
    }
    // The general opener is given a folder: for /a/b.txt that is /a, for the directory /a it is /a
    // itself. The file manager gets the full path instead.
    const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
    // A file manager that takes the request but then refuses it gets the folder opened instead,
    // so the user sees one window in either case.
    if (showInFileManager(file.absoluteFilePath(), [folder] {
            // The folder is captured by value, so the callback still has it should it run after
            // this method has returned. Its result has no receiver; a failure reaches the user by
            // the notice.
            openFolder(folder, QStringLiteral("the file manager refused it"));
        }))
        return true;
    return openFolder(folder, QStringLiteral("no file manager answers on the session bus"));
}

QIcon XTools::get_file_icon_association(const QFileInfo &file)
{
    return iconProvider().icon(file);
}

QIcon XTools::get_file_icon_association(const QString &path)
{
    return get_file_icon_association(QFileInfo(path));
}

QDir XTools::get_home_dir()
{
    return QDir(get_home_dir_string());
}

// Yields an empty string if the home location does not exist as a directory.
QString XTools::get_home_dir_string()
{
    return QStandardPaths::locate(QStandardPaths::HomeLocation, QString(),
                                  QStandardPaths::LocateDirectory);
}

// Text ends at the first zero byte: "ab", zero, "cd" gives "ab". Bytes map one to one to Latin-1
// characters, so decoding cannot fail, but a UTF-8 letter of two bytes becomes two characters. An
// unreadable file and an empty one both give an empty string.
QString XTools::readFromAsciiFile(const QString &path)
{
    Logger::logFormatted<DEBUG>("::readFromAsciiFile, strFile '$'", path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<DEBUG>("::readFromAsciiFile, problems reading strFile '$'", path);
        return QString();
    }
    const QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(bytes.constData(), end < 0 ? bytes.size() : end);
}

// A width below 1 keeps the image's own size. Otherwise the height follows the width: 64 x 32 at
// width 16 becomes 16 x 8. A failed load is returned as a null pixmap without a log entry.
QPixmap XTools::read_pixMap(const QString &name, int width, const char *format)
{
    QPixmap pixmap(name, format);
    if (width >= 1 && !pixmap.isNull() && pixmap.width() != width)
        pixmap = pixmap.scaledToWidth(width, Qt::SmoothTransformation);
    return pixmap;
}

QIcon XTools::get_icon(const QString &name, int width, const char *format)
{
    // Width 0 builds the icon straight from the name and does not use the format; other widths go
    // through a pixmap, and a negative one leaves that unscaled.
    if (width != 0)
        return QIcon(read_pixMap(name, width, format));
    QIcon icon(name);
    // An icon made from a file name may be non-null although the file cannot be read, so its sizes
    // are asked for too.
    if (icon.isNull() || icon.availableSizes().isEmpty())
        Logger::logFormatted<ERROR>("XTools::get_icon, icon.isNull() or empty <<<$>>>", name);
    return icon;
}

QPixmap XTools::pixmap_from_file(const QString &path, QSize size)
{
    QPixmap pixmap(path);
    if (pixmap.isNull()) {
        Logger::logFormatted<ERROR>("XTools::pixmap_from_file, '$' ?", path);
        return QPixmap();
    }
    // Fits the image into the box, enlarging small ones as well: 200 x 100 in a box of 50 x 50
    // becomes 50 x 25.
    return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

// Width is an upper bound unless forced, and 0 means no scaling. With width 200, an image 800 wide
// shrinks to 200, while one 100 wide stays as it is and grows to 200 only with forceWidth.
QImage XTools::imageFromXMem(const XMemFile &memory, unsigned width, bool forceWidth)
{
    const XMimeType &mime = memory.getMimeType();
    if (!mime.isQtImage()) {
        Logger::logFormatted<TEST>("XTools::imageFromXMem, !mime.isQtImage()");
        return QImage();
    }
    QBuffer buffer;
    buffer.setData(memory.mem(), int(memory.length()));
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    image.load(&buffer, mime.getFileExtension().toLatin1().constData());
    if (image.isNull() || width == 0)
        return image;
    if (forceWidth || unsigned(image.width()) > width)
        return image.scaledToWidth(int(width), Qt::FastTransformation);
    return image;
}

// Compares exactly, so the extension must be lower case and without its dot: "png" matches, "PNG"
// and ".png" do not.
bool XTools::isQtImage(const QString &extension)
{
    return extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")
        || extension == QLatin1String("png") || extension == QLatin1String("gif")
        || extension == QLatin1String("bmp");
}

// The hot spot is in pixels of the pixmap. On a null widget or an unreadable file the cursor stays
// as it was.
void XTools::setCursorPixmap(QWidget *widget, const QString &file, const QPoint &hotSpot)
{
    if (!widget) {
        Logger::logFormatted<ERROR>("XTools::setCursorPixmap - widget == nullptr");
        return;
    }
    const QPixmap pixmap(file);
    if (pixmap.isNull()) {
        Logger::logFormatted<ERROR>("XTools::setCursorPixmap - pixmap problems with '$'", file);
        return;
    }
    widget->setCursor(QCursor(pixmap, hotSpot.x(), hotSpot.y()));
}

} // namespace orv
