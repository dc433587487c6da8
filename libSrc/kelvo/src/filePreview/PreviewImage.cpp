/*
 * Decodes picture files on a thread pool and shows them in a viewer widget, or shows a line with
 * the reason when there is no picture. An opening checks the file, takes a ticket from a counter
 * and hands the path to a pool task; the result comes back to the GUI thread and reaches the
 * screen only if its ticket is still current. Pictures already in memory skip the pool and the
 * ticket and go straight to the viewer. ini() builds the widgets, so it has to run before a
 * picture can be shown.
 */
#include <orv/PreviewImage.h>

#include "PreviewAuthor_p.h"
#include "PreviewFailure_p.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/XImageViewer.h>
#include <orv/XMemFile.h>
#include <orv/XPanel.h>
#include <orv/XPathLabel.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>

#include <QImageReader>
#include <QPointer>

#include <atomic>

namespace orv {

namespace {

// What the decode on the pool gave.
struct Decoded
{
    QImage image;
    bool ok = false;
    // Why there is no picture, for the user.
    QString error;
};

// Runs on a pool thread and touches no widget or preview state: everything it finds travels back
// in the returned value. Each early return leaves ok false and sets error.
Decoded decodeFile(const QString &path)
{
    Decoded out;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The size is asked for before the pixels are read, so an oversized picture is refused without
    // being decoded. Some formats give no size up front; those go on to read().
    const QSize claimed = reader.size();
    if (claimed.isValid()
        && qint64(claimed.width()) * claimed.height() > PreviewImage::pixelLimit) {
        // The product is taken in 64 bits: 70000 x 70000 is 4,900,000,000, which does not fit a
        // 32-bit int and would slip past the comparison as a wrong number.
        Logger::logFormatted<WARNING>(
            "private_PreviewImage::load_image, image file <<<$>>> claims $x$ pixels, refused", path,
            claimed.width(), claimed.height());
        out.error = QStringLiteral("%1 x %2 pixels, more than the preview shows")
                        .arg(claimed.width())
                        .arg(claimed.height());
        return out;
    }
    out.image = reader.read();
    if (out.image.isNull()) {
        Logger::logFormatted<DEBUG>(
            "private_PreviewImage::load_image, image isNull, file <<<$>>> not valid !", path);
        out.error = reader.errorString();
        return out;
    }
    if (!out.image.valid(0, 0)) {
        Logger::logFormatted<DEBUG>(
            "private_PreviewImage::load_image, image file <<<$>>> not valid !", path);
        out.image = QImage();
        out.error = QStringLiteral("the picture has no pixels");
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace

// Holds the widgets and the loading state behind PreviewImage. Apart from the decode itself, its
// methods work on widgets and so belong on the GUI thread.
class private_PreviewImage
{
public:
    explicit private_PreviewImage(PreviewImage *owner)
        : preview(owner)
        , self(std::make_shared<private_PreviewImage *>(this))
    { }

    // A callback holding a strong reference to the cell can still be running while this object
    // dies; the null tells it that the object is gone even though the cell is not.
    ~private_PreviewImage() { *self = nullptr; }

    // Reports a missing viewer before the caller uses it. Callers dereference the result at once,
    // so they need ini() to have run and the panel to be alive.
    XImageViewer *viewer()
    {
        if (!viewImage)
            nullPointerHandling("private_PreviewImage", 47, QStringLiteral("viewImage == NULL"));
        return viewImage;
    }

    void ini()
    {
        if (initialised) {
            Logger::logFormatted<ERROR>("PreviewImage::Impl::ini - already initialized");
            return;
        }
        initialised = true;
        panel = new XPanel(true);
        panel->setObjectName(QStringLiteral("PreviewImage"));
        panel->setMargins(0, 0, 0, 0);
        panel->setBackground(Qt::green);
        failureLine = panel->add(new XPathLabel);
        failureLine->hide();
        viewImage = panel->add(new XImageViewer);
        viewImage->set_args(XGrowableYes);
        viewer()->listenerMouseDoubleClick += [this](const XMouseEvent &) {
            Logger::logFormatted<DEBUG>("PreviewImage::ini - img 2 click");
            preview->listenerDoubleClick.fire(preview);
        };
    }

    // False means the file was refused here, with the failure line already shown and no
    // listenerImageLoaded. True means only that a decode has started: whether it gave a picture is
    // told later by listenerImageLoaded.
    bool open(const QString &path)
    {
        file = path;
        // The ticket is taken before the checks, so that even an opening that fails at once makes
        // the result of an earlier decode stale.
        const unsigned ticket = ++generation;
        if (!fileExists(path)) {
            Logger::logFormatted<DEBUG>(
                "private_PreviewImage::load_image, file <<<$>>> does not exist!", path);
            showFailure(path, QStringLiteral("the file does not exist"));
            return false;
        }
        if (getFileLength(path) <= 0) {
            Logger::logFormatted<DEBUG>(
                "private_PreviewImage::load_image, image isNull, file <<<$>>> not valid !", path);
            showFailure(path, QStringLiteral("the file is empty"));
            return false;
        }
        // The task gets a weak reference to the cell instead of this, because the preview may be
        // destroyed while the file is being decoded.
        std::weak_ptr<private_PreviewImage *> cell = self;
        XThreadPool::start_function_global([cell, path, ticket] {
            auto decoded = std::make_shared<Decoded>(decodeFile(path));
            XTools::run_in_gui_thread(
                [cell, decoded, ticket] {
                    const std::shared_ptr<private_PreviewImage *> alive = cell.lock();
                    if (alive && *alive)
                        (*alive)->decodeEnded(ticket, *decoded);
                },
                0);
        });
        return true;
    }

    // Opening A takes ticket 1 and opening B ticket 2: if A's decode ends last, 1 no longer equals
    // 2 and its picture is dropped without a notification.
    void decodeEnded(unsigned ticket, const Decoded &decoded)
    {
        // A newer opening or a close came after this decode began.
        if (ticket != generation.load() || !viewImage)
            return;
        if (decoded.ok) {
            clearFailure();
            viewImage->setImageSink(decoded.image);
            Logger::logFormatted<DEBUG>("PreviewImage::Impl::open_file, loaded !");
            viewImage->update_image_info();
            viewImage->updateProcessingImage();
            fitInFrame();
        } else {
            showFailure(file, decoded.error);
        }
        // Fired last, so that listeners find the viewer and the failure text already matching the
        // result.
        preview->listenerImageLoaded.fire(decoded.ok);
    }

    // No picture of an earlier file, nor a stand-in, stays on screen: a line says which file
    // failed and why.
    void showFailure(const QString &path, const QString &reason)
    {
        if (viewImage)
            viewImage->clear_image();
        // The text is kept apart from the label, so failure_text() can answer even when the label
        // is gone.
        failure = previewFailureLine(path, reason);
        if (failureLine) {
            failureLine->setText(failure);
            failureLine->show();
        }
    }

    void clearFailure()
    {
        failure.clear();
        if (failureLine)
            failureLine->hide();
    }

    // Puts up a picture that is already decoded. Unlike decodeEnded(), it neither fits it to the
    // frame nor fires listenerImageLoaded.
    void show(const QImage &image)
    {
        clearFailure();
        viewer()->setImageSink(image);
        viewImage->update_image_info();
        viewImage->updateProcessingImage();
    }

    void fitInFrame()
    {
        viewer()->on_fit();
        viewImage->update();
    }

    PreviewImage *preview;
    // The widgets belong to the panel's Qt parent and may go before the preview.
    QPointer<XPanel> panel;
    bool initialised = false;
    // Path of the latest opening, failed ones included. It outlives close_preview(), so
    // file_info() still names the file afterwards.
    QString file;
    QPointer<XImageViewer> viewImage;
    QPointer<XPathLabel> failureLine;
    QString failure;
    XNode *node = nullptr;
    // Raised by every opening and close; a decode shows only while its ticket is current.
    std::atomic<unsigned> generation {0};
    // Shared cell pointing back to this object. Pool tasks keep weak references to it, so they
    // never extend the life of the preview.
    std::shared_ptr<private_PreviewImage *> self;
};

PreviewImage::PreviewImage()
    : d(std::make_unique<private_PreviewImage>(this))
{
    file_extensions = get_qt_image_ext_hash();
    listenerImageLoaded.enable(true);
}

PreviewImage::~PreviewImage()
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("PreviewImage::~PreviewImage");
}

bool PreviewImage::open_file(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    if (is_debug())
        Logger::logFormatted<DEBUG>("PreviewImage::open_file, <<<$>>>", path);
    count_open();
    return d->open(path);
}

QString PreviewImage::name()
{
    return QStringLiteral("Image");
}

void PreviewImage::from_node(XNode *node)
{
    d->node = node;
}

// Null before ini(), and again once the panel has been destroyed by its Qt parent.
QWidget *PreviewImage::widget_preview()
{
    return d->panel;
}

void PreviewImage::post_first_time_visibilty_action()
{
    Logger::logFormatted<DEBUG>("PreviewImage::post_first_time_visibilty_action");
    transformation_fit_best();
}

unsigned int PreviewImage::get_category() const
{
    return CategoryImage;
}

void PreviewImage::ini()
{
    d->ini();
}

void PreviewImage::set_background_color(QColor) { }

QFileInfo PreviewImage::file_info()
{
    return QFileInfo(d->file);
}

bool PreviewImage::set_mem_file(const XMemFile &file)
{
    Logger::logFormatted<DEBUG>("PreviewImage::Impl::set_mem_file, mem:$",
                                (file.length() > 0 && !file.isError()) ? 1 : 0);
    const QImage image = XTools::imageFromXMem(file, 0, false);
    if (!image.valid(0, 0)) {
        Logger::logFormatted<DEBUG>("PreviewImage::Impl::set_mem_file, img is NOT valid !");
        return true;
    }
    d->show(image);
    return true;
}

QString PreviewImage::type()
{
    return QStringLiteral("PreviewImage");
}

QString PreviewImage::author()
{
    return frameworkPreviewAuthor();
}

QString PreviewImage::toString()
{
    return name() + QStringLiteral(": can handle '") + file_extentions_as_string()
        + QStringLiteral("' ");
}

QString PreviewImage::failure_text() const
{
    return d->failure;
}

void PreviewImage::close_preview()
{
    // Makes a decode still under way stale, otherwise its picture would appear in a preview
    // already closed.
    ++d->generation;
    d->clearFailure();
    if (d->viewImage) {
        d->viewImage->deleteImageData();
        d->viewImage->update();
    }
    count_close();
}

XImageViewer *PreviewImage::img_view()
{
    return d->viewer();
}

void PreviewImage::set_image(QImage image)
{
    d->show(image);
}

void PreviewImage::transformation_fit_in_frame()
{
    d->fitInFrame();
}

void PreviewImage::transformation_reset()
{
    d->viewer()->on_reset();
    d->viewImage->update();
}

// Needs both sides to fit before it resets the view. In a frame of 800 x 600, a picture of 640 x
// 480 is reset, while one of 1600 x 500 is fitted because its width alone is too large.
void PreviewImage::transformation_fit_best()
{
    const QSize frame = current_size();
    const QSize picture = d->viewer()->get_image_size();
    if (picture.width() <= frame.width() && picture.height() <= frame.height())
        transformation_reset();
    else
        transformation_fit_in_frame();
}

} // namespace orv
