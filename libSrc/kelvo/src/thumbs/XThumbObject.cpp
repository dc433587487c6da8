/*
 * Holds the kinds of thumbnail a tile can show: a general file symbol, a decoded picture, a
 * picture read back from the cache, and an SVG drawing. Loading moves the state from loading to
 * ready or error, and drawing relies on what was loaded before that last change. The cached kind
 * falls back to decoding the source when its entry cannot be used. Loading may run on a worker
 * while the GUI thread paints, so the state is atomic and SVG renderers are used under a mutex.
 */
#include <orv/XThumbObject.h>

#include <orv/FileTools.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/StoredFile.h>
#include <orv/XCache.h>
#include <orv/XMemoryWrapper.h>
#include <orv/XPainter.h>
#include <orv/XTools.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <mutex>

namespace orv {

namespace {

// One lock for the renderers that many tiles share. They are used by GUI repaints and by workers
// drawing a tile for the cache, and a QSvgRenderer must not render on two threads at once.
QMutex &sharedDrawMutex()
{
    static QMutex mutex;
    return mutex;
}

// Made once, by the first object built from a file, on the GUI thread; kept for the process.
QSvgRenderer &fileSymbol()
{
    static QSvgRenderer *renderer = [] {
        const QString path = XTools::isOrvStyleDark()
            ? QStringLiteral(":/res/icons/svg/dark/file.svg")
            : QStringLiteral(":/res/icons/svg/file.svg");
        return new QSvgRenderer(path);
    }();
    return *renderer;
}

} // namespace

// XThumbObject

XThumbObject::XThumbObject() = default;

XThumbObject::XThumbObject(const QString &f, const QSize &s)
    : file(f)
    , thumbSize(s)
    , margins(0, 0, 0, 0)
{
    fileSymbol();
}

XThumbObject::XThumbObject(const XThumbObject &other)
    : file(other.file)
    , thumbSize(other.thumbSize)
    , margins(other.margins)
    , state(other.state.load())
{ }

XThumbObject &XThumbObject::operator=(const XThumbObject &other)
{
    file = other.file;
    thumbSize = other.thumbSize;
    margins = other.margins;
    state.store(other.state.load());
    return *this;
}

XThumbObject::~XThumbObject() = default;

void XThumbObject::reset_thumb()
{
    // Back in the initial state, the object is loaded again by the next XThumb::work(). What was
    // decoded before stays in place until then.
    state.store(STATE_INI);
}

bool XThumbObject::load_thumb()
{
    return true;
}

void XThumbObject::draw_thumb(XPainter &painter, QRect rect)
{
    renderShared(fileSymbol(), painter, QRectF(rect));
}

QSize XThumbObject::get_real_size() const
{
    return QSize(16, 16);
}

QString XThumbObject::get_cache_filename() const
{
    // These are the same arguments that XThumb::set_file() and XThumb_Image_Cached::load_thumb()
    // use. If one of the three differed, stored thumbnails would no longer be found.
    return XCache::make_cache_fileName(file, unsigned(thumbSize.width()), QStringLiteral(".bin"));
}

bool XThumbObject::isCacheObject() const
{
    return false;
}

bool XThumbObject::can_be_cached() const
{
    return false;
}

bool XThumbObject::is_directory() const
{
    if (file.isEmpty())
        return false;
    return QFileInfo(file).isDir();
}

void XThumbObject::renderShared(QSvgRenderer &renderer, XPainter &painter, const QRectF &rect)
{
    // On the GUI thread the drawing is kept as a pixmap per size: a grid repaints many tiles.
    const QSize size = rect.size().toSize();
    // A QPixmap and its cache belong to the GUI thread and need an application. An animated
    // drawing would freeze on its first frame, and a painter that scales or rotates would distort
    // a pixmap made for one size, so these cases render directly.
    if (qt::is_Gui_Thread() && QCoreApplication::instance() && !size.isEmpty()
        && !renderer.animated() && painter.deviceTransform().type() <= QTransform::TxTranslate) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The renderer's address keeps different symbols apart. This works because the renderers
        // passed here live for the whole process; one that was deleted could leave its address,
        // and so its old pixmaps, to another.
        const QString key = QStringLiteral("orv-thumb-%1-%2x%3@%4")
                                .arg(quintptr(&renderer))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(ratio);
        QPixmap pixmap;
        if (!QPixmapCache::find(key, &pixmap)) {
            // At a ratio of 2, a 100x80 symbol gets a pixmap of 200x160 pixels. Setting the ratio
            // on it lets the painter below go on using 100x80 coordinates. The transparent fill is
            // needed because a new pixmap has undefined content.
            pixmap = QPixmap(size * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            {
                QPainter into(&pixmap);
                QMutexLocker lock(&sharedDrawMutex());
                renderer.render(&into, QRectF(QPointF(0, 0), QSizeF(size)));
            }
            QPixmapCache::insert(key, pixmap);
        }
        // The target is given in logical units and the source in the pixmap's own pixels, hence
        // size on one side and pixmap.size() on the other.
        painter.drawPixmap(QRectF(rect.topLeft(), QSizeF(size)), pixmap,
                           QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
        return;
    }
    QMutexLocker lock(&sharedDrawMutex());
    renderer.render(&painter, rect);
}

// XThumb_Image

XThumb_Image::XThumb_Image() = default;

XThumb_Image::XThumb_Image(const QString &f, const QSize &s)
    : XThumbObject(f, s)
{ }

XThumb_Image::XThumb_Image(const XThumb_Image &other)
    : XThumbObject(other)
    , image(other.image)
    , realSize(other.realSize)
{ }

XThumb_Image::XThumb_Image(XThumb_Image &&other) noexcept
    : XThumbObject(other)
    , image(std::move(other.image))
    , realSize(other.realSize)
{ }

XThumb_Image &XThumb_Image::operator=(const XThumb_Image &other)
{
    XThumbObject::operator=(other);
    image = other.image;
    realSize = other.realSize;
    return *this;
}

XThumb_Image &XThumb_Image::operator=(XThumb_Image &&other) noexcept
{
    XThumbObject::operator=(other);
    image = std::move(other.image);
    realSize = other.realSize;
    return *this;
}

XThumb_Image::~XThumb_Image() = default;

// Checks the size in the header first, then decodes, reduced if the picture is big, and finally
// fits the result to the thumbnail. Each failure ends in the error state, so the tile stops
// showing its placeholder.
bool XThumb_Image::load_thumb()
{
    state.store(STATE_LOADING);
    QImageReader reader(file);
    reader.setAutoTransform(true);
    // The size is asked for without decoding the pixels. Some formats do not report it; then the
    // limit and the reduced decoding below are both skipped and the picture is read in full.
    const QSize header = reader.size();
    // Multiplied in 64 bits: 50000 x 50000 is 2.5 billion and would overflow an int, which could
    // slip under the limit.
    if (header.isValid() && qint64(header.width()) * header.height() > maxPixels) {
        Logger::logFormatted<WARNING>("XThumb_Image::load_thumb, problems with '$'", file);
        Logger::logFormatted<WARNING>("XThumb_Image::load_thumb, '$' claims $x$ pixels, refused",
                                      file, header.width(), header.height());
        state.store(STATE_ERROR);
        return false;
    }
    // A big picture is decoded at about thumbnail size (the JPEG decoder does that cheaply).
    QSize fullSize = header;
    bool scaledRead = false;
    // Reduced decoding starts above four times the thumbnail's area. For 100x100 the bound is
    // 40000 pixels: a 200x200 picture is still read in full, one of 4000x3000 is decoded at
    // 100x75.
    if (header.isValid() && thumbSize.isValid() && !thumbSize.isEmpty()
        && qint64(header.width()) * header.height()
            > 4 * qint64(thumbSize.width()) * thumbSize.height()) {
        // The reader scales before it applies the stored rotation, so for a quarter turn either
        // way the box has to be turned too. A 4000x3000 picture shown upright in 100x50 is fitted
        // into 50x100, decoded at 50x37 and turned to 37x50; its full size becomes 3000x4000.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize box = turned ? thumbSize.transposed() : thumbSize;
        // A very thin picture can round down to nothing: 10000x10 fitted into 100x100 has a height
        // of 0, which is raised to 1.
        reader.setScaledSize(header.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        if (turned)
            fullSize.transpose();
        scaledRead = true;
    }
    const QImage read = reader.read();
    if (read.isNull()) {
        Logger::logFormatted<WARNING>("XThumb_Image::load_thumb, problems with '$'", file);
        state.store(STATE_ERROR);
        return false;
    }
    // After a reduced read the decoded size says nothing about the original, so the size from the
    // header is used. A full read already has the rotation applied.
    realSize = scaledRead ? fullSize : read.size();
    // In the format a widget paints fastest, made here on the worker and not at each repaint.
    image = read.scaled(thumbSize, Qt::KeepAspectRatio, Qt::FastTransformation)
                .convertToFormat(read.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32);
    // Stored last: once the state is ready, the GUI thread may draw the image, which therefore has
    // to be complete.
    state.store(STATE_READY);
    return true;
}

void XThumb_Image::draw_thumb(XPainter &painter, QRect)
{
    // The image was fitted when loaded, so it goes unscaled to the top left corner; the rectangle
    // and the margins play no part.
    painter.drawImage(0, 0, image);
}

QSize XThumb_Image::get_real_size() const
{
    return realSize;
}

bool XThumb_Image::can_be_cached() const
{
    return XCache::is_cache_enabled();
}

// XThumb_Image_Cached

XThumb_Image_Cached::XThumb_Image_Cached() = default;

XThumb_Image_Cached::XThumb_Image_Cached(const QString &f, const QSize &s)
    : XThumb_Image(f, s)
{ }

XThumb_Image_Cached::XThumb_Image_Cached(const XThumb_Image_Cached &other) = default;

XThumb_Image_Cached::XThumb_Image_Cached(XThumb_Image_Cached &&other) noexcept
    : XThumb_Image(std::move(other))
    , storedRealSize(other.storedRealSize)
    , rebuilt(other.rebuilt)
    , rebuiltName(std::move(other.rebuiltName))
{ }

XThumb_Image_Cached &XThumb_Image_Cached::operator=(const XThumb_Image_Cached &other) = default;

XThumb_Image_Cached &XThumb_Image_Cached::operator=(XThumb_Image_Cached &&other) noexcept
{
    XThumb_Image::operator=(std::move(other));
    storedRealSize = other.storedRealSize;
    rebuilt = other.rebuilt;
    rebuiltName = std::move(other.rebuiltName);
    return *this;
}

XThumb_Image_Cached::~XThumb_Image_Cached() = default;

// Tries the cache file first and removes one that is too large or does not read back. After that,
// a picture is decoded from its source, and is_rebuilt() tells XThumb::work() to store it again.
bool XThumb_Image_Cached::load_thumb()
{
    Logger::logFormatted<DEBUG>("XThumb_Image_Cached::load_thumb");
    state.store(STATE_LOADING);
    const QString name =
        XCache::make_cache_fileName(file, unsigned(thumbSize.width()), QStringLiteral(".bin"));
    const QFileInfo cacheFile = XCache::get_absolute_cache_file_path(name, false);
    bool read = false;
    if (name.isEmpty() || !cacheFile.isFile()) {
        Logger::logFormatted<ERROR>("XThumb_Image_Cached::load_thumb, problems  with '$'",
                                    cacheFile.absoluteFilePath());
    } else if (cacheFile.size() > StoredFile::maxTreeBytes) {
        // No thumbnail is that large: the entry is not mapped, it goes as a damaged one does.
        Logger::logFormatted<WARNING>(
            "XThumb_Image_Cached::load_thumb, cache file '$' holds $ bytes, removed",
            cacheFile.absoluteFilePath(), cacheFile.size());
        if (XCacheDir::isCacheFile(cacheFile, XCache::get_dir()))
            QFile::remove(cacheFile.absoluteFilePath());
    } else {
        XTree tree;
        read = tree.loadFromFile(cacheFile.absoluteFilePath(), XTypeSupporter::basicTypes())
            && from_x_tree(tree);
        if (!read) {
            // Only a file of the cache's own name form inside its folder is removed.
            Logger::logFormatted<WARNING>(
                "XThumb_Image_Cached::load_thumb, cache file '$' does not read back, removed",
                cacheFile.absoluteFilePath());
            if (XCacheDir::isCacheFile(cacheFile, XCache::get_dir()))
                QFile::remove(cacheFile.absoluteFilePath());
        }
    }
    if (read) {
        state.store(STATE_READY);
        return true;
    }
    // The file may have changed since the cache file was chosen, or its cache file was damaged:
    // the picture comes from the source again and is cached anew.
    if (name.isEmpty() || !XTools::isQtImage(getFileExtension(file, true))) {
        state.store(STATE_ERROR);
        return false;
    }
    // The name made before decoding is kept, so a source replaced meanwhile does not get its old
    // picture stored under its new name.
    rebuiltName = name;
    rebuilt = XThumb_Image::load_thumb();
    // get_real_size() answers from storedRealSize in this class, so the size found by the base
    // class has to be copied over.
    storedRealSize = realSize;
    return rebuilt;
}

QSize XThumb_Image_Cached::get_real_size() const
{
    return storedRealSize;
}

QString XThumb_Image_Cached::get_cache_filename() const
{
    // Empty, since the entry normally exists already. A rebuilt thumbnail is written under
    // rebuilt_cache_filename() instead.
    return QString();
}

bool XThumb_Image_Cached::isCacheObject() const
{
    return true;
}

// Reads the tree that XThumb::create_x_tree() wrote. False means the entry is unusable, and
// load_thumb() then removes it and turns to the source.
bool XThumb_Image_Cached::from_x_tree(const XTree &tree)
{
    storedRealSize = tree.get<QSize>(QStringLiteral("sizeReal"), QSize());
    const XTreeArray &array = tree.get_tree_array(QStringLiteral("jpgBytes"));
    XByteArray bytes;
    // The element type is checked before the bytes are fetched; any other type leaves bytes empty
    // and is treated as damage.
    if (array.isType(QStringLiteral("int8")))
        bytes = tree.get_XByteArray(QStringLiteral("jpgBytes"));
    if (!bytes.isEmpty() && !bytes.isError()) {
        XMemoryWrapper device(bytes, QIODevice::ReadWrite);
        QImageReader reader(&device, "jpg");
        reader.setAutoTransform(true);
        QImage decoded = reader.read();
        if (!decoded.isNull()) {
            image = decoded.format() == QImage::Format_RGB32
                ? std::move(decoded)
                : decoded.convertToFormat(QImage::Format_RGB32);
            state.store(STATE_READY);
            return true;
        }
    }
    Logger::logFormatted<ERROR>("XThumb_Image_Cached::from_x_tree, arX NOT VALID");
    return false;
}

// XThumb_SVG

// The renderer is made by the loader on its worker and handed to the GUI thread, so that an
// animated drawing's timer lives where the drawing is shown.
struct XThumb_SVG::Drawing
{
    std::unique_ptr<QSvgRenderer> renderer;
    // Guards the renderer pointer between a worker that swaps it and the thread that draws with
    // it.
    QMutex mutex;
};

XThumb_SVG::XThumb_SVG() = default;

XThumb_SVG::XThumb_SVG(const QString &f, const QSize &s)
    : XThumbObject(f, s)
    , drawing(std::make_shared<Drawing>())
{ }

XThumb_SVG::XThumb_SVG(const XThumb_SVG &other)
    : XThumbObject(other)
    , drawing(other.drawing)
{ }

XThumb_SVG &XThumb_SVG::operator=(const XThumb_SVG &other)
{
    XThumbObject::operator=(other);
    drawing = other.drawing;
    return *this;
}

XThumb_SVG::~XThumb_SVG() = default;

bool XThumb_SVG::load_thumb()
{
    state.store(STATE_LOADING);
    if (!drawing) {
        state.store(STATE_ERROR);
        Logger::logFormatted<ERROR>("XThumb_SVG::load_thumb, svgRenderer == nullptr");
        return false;
    }
    auto renderer = std::make_unique<QSvgRenderer>();
    const bool ok = renderer->load(file);
    // Has to happen before the swap: an object can only be moved by the thread it lives on, and
    // after the swap the GUI thread may already be using it.
    if (QCoreApplication *app = QCoreApplication::instance())
        renderer->moveToThread(app->thread());
    {
        QMutexLocker lock(&drawing->mutex);
        // Parsing is done outside the lock, so painting waits only for the exchange of two
        // pointers. Afterwards the local variable holds the previous renderer, if there was one.
        std::swap(drawing->renderer, renderer);
    }
    // A drawing loaded before goes on the thread it belongs to.
    if (renderer)
        renderer.release()->deleteLater();
    state.store(ok ? STATE_READY : STATE_ERROR);
    return ok;
}

void XThumb_SVG::draw_thumb(XPainter &painter, QRect rect)
{
    if (!drawing) {
        Logger::logFormatted<ERROR>("XThumb_SVG::draw_thumb, svgRenderer ?");
        painter.fillRect(rect, Qt::red);
        return;
    }
    // Margins shrink the drawing area: with 20 on each side, a 200x200 rectangle leaves 160x160.
    const QRect inner =
        rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    QMutexLocker lock(&drawing->mutex);
    // Before the first load there is no renderer yet, and nothing is drawn.
    if (drawing->renderer)
        drawing->renderer->render(&painter, QRectF(inner));
}

bool XThumb_SVG::can_be_cached() const
{
    // The folder symbol is a resource, drawn anew each time.
    return XCache::is_cache_enabled() && !file.startsWith(QLatin1Char(':'));
}

} // namespace orv
