#pragma once

#include <orv/XByteArray.h>
#include <orv/XEventListener.h>
#include <orv/XWidget2D.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QMargins>
#include <QMutex>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

class QSvgRenderer;

namespace orv {

class XPainter;
class XThumbObject;
class XTree;

// A fixed-size thumbnail of one file. The GUI thread sets the file; work() loads it on a worker,
// writes the cache file when the cache is on and tells the GUI thread through listenerLoaded.
// The worker draws at the size given to set_file and never reads the widget's geometry.
class ORV_KELVO_EXPORT XThumb : public XWidget2D
{
    Q_OBJECT

public:
    XThumb();
    ~XThumb() override;

    void set_file(const QString &file, const QSize &size);
    void set_file(const QString &file, unsigned int size);
    void work();
    void load();
    XByteArray write_to_bytes(unsigned int quality) const;
    bool save_as(const QString &path, unsigned int quality) const;
    XTree create_x_tree(unsigned int quality) const;

    QString get_file() const { return file; }
    QSize get_size() const;
    QSize get_real_size() const;
    QMargins getMargins() const;
    void setMargins(const QMargins &margins);
    bool is_ini() const;
    bool is_loading() const;
    bool is_ready() const;
    bool is_error() const;
    bool is_directory() const;
    QColor background() const { return QColor::fromRgba(backgroundRgba.load()); }
    void setColorBackground(QColor color) { backgroundRgba.store(color.rgba()); }
    void set_size(const QSize &size);
    // The widget owns the object from then on.
    void set_thumb_object(XThumbObject *object);
    const XThumbObject *thumb_object() const { return thumbObject; }
    XThumbObject *thumb_object() { return thumbObject; }

    QString toString() const override;

    XEventListener<std::function<void()>> listenerLoaded;

    // The placeholder shown until a thumbnail is loaded; made by the first thumbnail.
    static QSvgRenderer &renderer_svg_default_symbol();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture of the object (or the placeholder) drawn into rect.
    void drawContent(XPainter &painter, const QRect &rect) const;

    XThumbObject *thumbObject = nullptr;
    std::atomic<unsigned int> backgroundRgba;
    QString file;
    // The tile size for the worker, set on the GUI thread before any work.
    std::atomic<int> tileWidth {0};
    std::atomic<int> tileHeight {0};
};

} // namespace orv
