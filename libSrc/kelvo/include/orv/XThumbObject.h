#pragma once

#include <orv/kelvo_export.h>

#include <QImage>
#include <QMargins>
#include <QMutex>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

class QSvgRenderer;

namespace orv {

class XPainter;

// What a thumbnail shows of one file, and how far its loading got. The loader sets the picture
// first and the state last; the GUI thread draws only in the states ready and error.
class ORV_KELVO_EXPORT XThumbObject
{
public:
    enum STATE { STATE_INI = 1, STATE_LOADING = 2, STATE_READY = 3, STATE_ERROR = 4 };

    XThumbObject();
    XThumbObject(const QString &file, const QSize &size);
    XThumbObject(const XThumbObject &other);
    XThumbObject &operator=(const XThumbObject &other);

    virtual ~XThumbObject();
    virtual void reset_thumb();
    virtual bool load_thumb();
    // The plain file symbol.
    virtual void draw_thumb(XPainter &painter, QRect rect);
    virtual QSize get_real_size() const;
    virtual QString get_cache_filename() const;
    virtual bool isCacheObject() const;
    virtual bool can_be_cached() const;

    QSize size() const { return thumbSize; }
    QString get_file() const { return file; }
    QMargins getMargins() const { return margins; }
    void setMargins(const QMargins &m) { margins = m; }
    bool is_ini() const { return state.load() == STATE_INI; }
    bool is_loading() const { return state.load() == STATE_LOADING; }
    bool is_ready() const { return state.load() == STATE_READY; }
    bool is_error() const { return state.load() == STATE_ERROR; }
    STATE get_state() const { return STATE(state.load()); }
    void set_atomic_state(STATE s) { state.store(s); }
    bool is_directory() const;

    // Renders one of the process-wide drawings (placeholder, file symbol) under the lock they
    // share: up to five loaders draw them at once.
    static void renderShared(QSvgRenderer &renderer, XPainter &painter, const QRectF &rect);

protected:
    QString file;
    QSize thumbSize;
    QMargins margins;
    std::atomic<int> state {STATE_INI};
};

// A picture file, decoded once and kept at thumbnail size.
class ORV_KELVO_EXPORT XThumb_Image : public XThumbObject
{
public:
    // Pictures whose header claims more pixels are refused before decoding.
    static constexpr qint64 maxPixels = 256LL * 1024 * 1024;

    XThumb_Image();
    XThumb_Image(const QString &file, const QSize &size);
    XThumb_Image(const XThumb_Image &other);
    XThumb_Image(XThumb_Image &&other) noexcept;
    XThumb_Image &operator=(const XThumb_Image &other);
    XThumb_Image &operator=(XThumb_Image &&other) noexcept;
    ~XThumb_Image() override;

    bool load_thumb() override;
    void draw_thumb(XPainter &painter, QRect rect) override;
    QSize get_real_size() const override;
    bool can_be_cached() const override;

    const QImage &getImage() const { return image; }

protected:
    QImage image;
    QSize realSize;
};

// A thumbnail read back from its cache file. A cache file that is gone or does not read back is
// removed and the picture is made from the source file again.
class ORV_KELVO_EXPORT XThumb_Image_Cached : public XThumb_Image
{
public:
    XThumb_Image_Cached();
    XThumb_Image_Cached(const QString &file, const QSize &size);
    XThumb_Image_Cached(const XThumb_Image_Cached &other);
    XThumb_Image_Cached(XThumb_Image_Cached &&other) noexcept;
    XThumb_Image_Cached &operator=(const XThumb_Image_Cached &other);
    XThumb_Image_Cached &operator=(XThumb_Image_Cached &&other) noexcept;
    ~XThumb_Image_Cached() override;

    bool load_thumb() override;
    QSize get_real_size() const override;
    QString get_cache_filename() const override;
    bool isCacheObject() const override;

    bool from_x_tree(const class XTree &tree);
    // True when the cache file failed and the picture came from the source file.
    bool is_rebuilt() const { return rebuilt; }
    // The name the rebuilt picture is cached under.
    QString rebuilt_cache_filename() const { return rebuiltName; }

private:
    QSize storedRealSize;
    bool rebuilt = false;
    QString rebuiltName;
};

// An SVG drawing (also the folder symbol). The GUI thread may draw a ready drawing while its
// loader still draws it into the cache image, so both draw under the object's lock.
class ORV_KELVO_EXPORT XThumb_SVG : public XThumbObject
{
public:
    XThumb_SVG();
    XThumb_SVG(const QString &file, const QSize &size);
    // Copies share the renderer; the last one deletes it.
    XThumb_SVG(const XThumb_SVG &other);
    XThumb_SVG &operator=(const XThumb_SVG &other);
    ~XThumb_SVG() override;

    bool load_thumb() override;
    void draw_thumb(XPainter &painter, QRect rect) override;
    bool can_be_cached() const override;

private:
    struct Drawing;
    std::shared_ptr<Drawing> drawing;
};

} // namespace orv
