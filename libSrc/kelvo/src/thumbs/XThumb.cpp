/*
 * Shows one file as a fixed-size tile and keeps finished thumbnails in the disk cache. set_file()
 * picks the thumb object that suits the file, work() loads it, on a worker or on the GUI thread,
 * and paintEvent() draws the placeholder until the object reports ready or error. The tile owns
 * thumbObject, and its state decides what is loaded, drawn and stored. set_file() or
 * set_thumb_object() has to come before work(), which otherwise only logs an error.
 */
#include <orv/XThumb.h>

#include <orv/FileTools.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/XCache.h>
#include <orv/XPainter.h>
#include <orv/XThumbNotices.h>
#include <orv/XThumbObject.h>
#include <orv/XTools.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSvgRenderer>
#include <QThread>

namespace orv {

QSvgRenderer &XThumb::renderer_svg_default_symbol()
{
    // Built on the first call and kept for the process, so a later change of style does not swap
    // the symbol. A file that does not load is only logged here; drawContent() then paints plain
    // gray instead.
    static QSvgRenderer *renderer = [] {
        const QString path = XTools::isOrvStyleDark()
            ? QStringLiteral(":/res/icons/svg/dark/thumb.svg")
            : QStringLiteral(":/res/icons/svg/thumb.svg");
        auto *r = new QSvgRenderer(path);
        if (!r->isValid())
            Logger::logFormatted<WARNING>("XThumb::XThumb - Problems loading SVG '$'", path);
        return r;
    }();
    return *renderer;
}

XThumb::XThumb()
    : backgroundRgba(XTools::isOrvStyleDark() ? QColor(QStringLiteral("#31363b")).rgba()
                                              : QColor(Qt::white).rgba())
{
    // Creates the shared placeholder while the widget is constructed, so a worker that draws
    // through write_to_bytes() finds it already there.
    renderer_svg_default_symbol();
}

XThumb::~XThumb()
{
    delete thumbObject;
}

// The first match decides: an existing cache file, then a folder, an SVG, a picture Qt can read,
// and last the general file symbol. The previous object is deleted here, so no load may still be
// running on it.
void XThumb::set_file(const QString &f, const QSize &size)
{
    const bool enabled = XCache::is_cache_enabled();
    // A grid sets a file per tile on the GUI thread: the lines are formatted only when wanted.
    const bool debug = Logger::isRunning() && (Logger::getLogLevel() & DEBUG) != 0;
    if (debug) {
        Logger::logFormatted<DEBUG>("XThumb::set_file, sFile '$'", f);
        Logger::logFormatted<DEBUG>("XThumb::set_file, cache '$'", enabled);
    }
    file = f;
    delete thumbObject;
    thumbObject = nullptr;
    set_size(size);

    const QString name =
        XCache::make_cache_fileName(f, unsigned(size.width()), QStringLiteral(".bin"));
    // Never resets the folder: a folder chosen elsewhere stays.
    const QFileInfo cacheFile = XCache::get_absolute_cache_file_path(name, false);
    if (debug)
        Logger::logFormatted<DEBUG>("XThumb::set_file, fi '$'", cacheFile.absoluteFilePath());

    if (!name.isEmpty() && enabled && cacheFile.isFile()) {
        // The object receives the path of the source, not of the cache file. It works out the
        // cache name again when loading and can fall back to the source.
        thumbObject = new XThumb_Image_Cached(f, size);
        return;
    }
    // Tested before the extension, so a folder named "icons.svg" gets the folder symbol and is not
    // parsed as a drawing.
    if (QFileInfo(f).isDir()) {
        const QString symbol = XTools::isOrvStyleDark()
            ? QStringLiteral(":/res/icons/svg/dark/folder.svg")
            : QStringLiteral(":/res/icons/svg/folder.svg");
        auto *svg = new XThumb_SVG(symbol, size);
        // A tenth of the width on each side: 200 gives margins of 20, while a width below 10 gives
        // 0 by integer division.
        const int m = size.width() > 0 ? size.width() / 10 : size.width();
        svg->setMargins(QMargins(m, m, m, m));
        thumbObject = svg;
        return;
    }
    const QString ext = getFileExtension(f, true);
    if (ext == QLatin1String("svg")) {
        thumbObject = new XThumb_SVG(f, size);
    } else if (XTools::isQtImage(ext)) {
        if (debug)
            Logger::logFormatted<DEBUG>("XThumb::set_file - new XThumb_Image");
        thumbObject = new XThumb_Image(f, size);
    } else {
        thumbObject = new XThumbObject(f, size);
        // The base class has nothing to load and its load_thumb() leaves the state alone. Ready is
        // set here so that the symbol is drawn at once; work() then returns early and
        // listenerLoaded does not fire.
        thumbObject->set_atomic_state(XThumbObject::STATE_READY);
    }
}

void XThumb::set_file(const QString &f, unsigned int size)
{
    set_file(f, QSize(int(size), int(size)));
}

void XThumb::work()
{
    if (!thumbObject) {
        Logger::logFormatted<ERROR>("XThumb::work, thumbObject == nullptr");
        return;
    }
    // Only an object in its initial state is loaded, so a repeated call neither decodes nor
    // notifies again.
    if (!thumbObject->is_ini())
        return;
    // The name before decoding: a file replaced meanwhile gets a new name at its next showing.
    const bool cacheWanted =
        !thumbObject->isCacheObject() && thumbObject->can_be_cached() && XCache::is_cache_enabled();
    const QString name = cacheWanted ? thumbObject->get_cache_filename() : QString();
    load();

    QString writeName = name;
    // A cached object normally has nothing to write. If its cache file was unusable and it decoded
    // the source instead, the new thumbnail is stored under the name it fixed before decoding.
    if (auto *cached = dynamic_cast<XThumb_Image_Cached *>(thumbObject))
        writeName = cached->is_rebuilt() && XCache::is_cache_enabled()
            ? cached->rebuilt_cache_filename()
            : QString();
    // Only a good thumbnail is kept, and a file already there is not written again.
    if (!writeName.isEmpty() && thumbObject->is_ready()) {
        const QFileInfo target = XCache::get_absolute_cache_file_path(writeName, false);
        if (!target.exists()) {
            // What is stored is the drawn tile, background included, as a JPEG of quality 85, not
            // the source picture.
            XTree tree = create_x_tree(85);
            tree.saveAsFile(target.absoluteFilePath(), XTypeSupporter::basicTypes());
        }
    }

    // The notice may run after the tile has been deleted; the QPointer is null then and nothing
    // fires. It is also sent after a failed load, so listeners have to ask is_ready() or
    // is_error().
    const QPointer<XThumb> self(this);
    auto notice = [self]() {
        if (self)
            self->listenerLoaded.fire();
    };
    if (qt::is_Gui_Thread())
        notice();
    else
        XThumbNotices::post(std::move(notice));
}

void XThumb::load()
{
    Logger::logFormatted<DEBUG>("XThumb::load");
    if (!thumbObject) {
        Logger::logFormatted<ERROR>("XThumb::load_thumb, thumbObject == nullptr");
        return;
    }
    if (thumbObject->load_thumb())
        Logger::logFormatted<DEBUG>("XThumb::load - loaded");
    else
        Logger::logFormatted<ERROR>("XThumb::load_thumb, err");
}

void XThumb::drawContent(XPainter &painter, const QRect &rect) const
{
    // thumbObject must not be null; both callers check that. A failed object also draws itself, so
    // the placeholder does not stay up as if loading went on.
    if (thumbObject->is_ready() || thumbObject->is_error()) {
        thumbObject->draw_thumb(painter, rect);
        return;
    }
    QSvgRenderer &placeholder = renderer_svg_default_symbol();
    if (placeholder.isValid())
        XThumbObject::renderShared(placeholder, painter, QRectF(rect));
    else
        painter.fillRect(rect, Qt::gray);
}

XByteArray XThumb::write_to_bytes(unsigned int quality) const
{
    // The stored dimensions let a worker draw the tile without asking the widget. width() and
    // height() are read only on the widget's own thread; without a usable size the result is
    // empty.
    int w = tileWidth.load();
    int h = tileHeight.load();
    if (w <= 0 && QThread::currentThread() == thread()) {
        w = width();
        h = height();
    }
    XByteArray bytes;
    if (w <= 0 || h <= 0) {
        Logger::logFormatted<ERROR>("XThumb::write_to_bytes, pm.save ?");
        return bytes;
    }
    QImage image(w, h, QImage::Format_RGB32);
    {
        XPainter painter(&image);
        const QRect rect(0, 0, w, h);
        painter.fillRect(rect, background());
        // An object that is still loading yields a picture of the placeholder. That is why work()
        // checks is_ready() before it stores anything.
        if (thumbObject)
            drawContent(painter, rect);
        else
            painter.fillRect(rect, Qt::red);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "jpg", int(quality)))
        Logger::logFormatted<ERROR>("XThumb::write_to_bytes, pm.save ?");
    return bytes;
}

bool XThumb::save_as(const QString &path, unsigned int quality) const
{
    XByteArray bytes = write_to_bytes(quality);
    if (bytes.isEmpty())
        return false;
    return bytes.saveToFile(path, static_cast<unsigned long long>(bytes.size()));
}

XTree XThumb::create_x_tree(unsigned int quality) const
{
    XTree tree;
    tree.set<QSize>(QStringLiteral("size"), thumbObject ? thumbObject->size() : QSize(0, 0));
    // XThumb_Image_Cached::from_x_tree() reads "sizeReal" and "jpgBytes" back by these names.
    // Renaming either here alone makes new cache files unreadable there or loses the real size.
    tree.set<QSize>(QStringLiteral("sizeReal"),
                    thumbObject ? thumbObject->get_real_size() : QSize(0, 0));
    tree.set_XByteArray(QStringLiteral("jpgBytes"), write_to_bytes(quality));
    return tree;
}

QSize XThumb::get_size() const
{
    return thumbObject ? thumbObject->size() : QSize(0, 0);
}

QSize XThumb::get_real_size() const
{
    return thumbObject ? thumbObject->get_real_size() : QSize(0, 0);
}

QMargins XThumb::getMargins() const
{
    return thumbObject ? thumbObject->getMargins() : QMargins(0, 0, 0, 0);
}

void XThumb::setMargins(const QMargins &margins)
{
    if (thumbObject)
        thumbObject->setMargins(margins);
}

bool XThumb::is_ini() const
{
    return thumbObject && thumbObject->is_ini();
}

bool XThumb::is_loading() const
{
    return thumbObject && thumbObject->is_loading();
}

bool XThumb::is_ready() const
{
    return thumbObject && thumbObject->is_ready();
}

bool XThumb::is_error() const
{
    return thumbObject && thumbObject->is_error();
}

bool XThumb::is_directory() const
{
    return !file.isEmpty() && QFileInfo(file).isDir();
}

void XThumb::set_size(const QSize &size)
{
    tileWidth.store(size.width());
    tileHeight.store(size.height());
    // Equal minimum and maximum sizes keep a layout from stretching the tile, so the widget
    // matches the size stored for workers.
    setMinimumSize(size);
    setMaximumSize(size);
}

void XThumb::set_thumb_object(XThumbObject *object)
{
    // The tile takes ownership of the object. Without this check, setting the current object again
    // would delete it and keep a dangling pointer.
    if (object == thumbObject)
        return;
    delete thumbObject;
    thumbObject = object;
}

QString XThumb::toString() const
{
    return QStringLiteral("XThumb");
}

void XThumb::paintEvent(QPaintEvent *)
{
    XPainter painter(this);
    const QRect rect(0, 0, width() - 1, height() - 1);
    painter.fillRect(rect, background());
    if (thumbObject)
        drawContent(painter, rect);
}

} // namespace orv
