#pragma once

#include <orv/Preview.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QImage>

#include <functional>
#include <memory>

namespace orv {

class XImageViewer;
class private_PreviewImage;

// Pictures in the framework's image viewer. A file is decoded on the thread pool and shown on
// the GUI thread when ready; a newer file drops an older decode.
class ORV_KELVO_EXPORT PreviewImage : public Preview
{
public:
    PreviewImage();
    ~PreviewImage() override;

    // False at once for a missing, empty or non-regular file; otherwise true once the decode has
    // begun, and listenerImageLoaded tells how it ended.
    bool open_file(const QFileInfo &file) override;
    QString name() override;
    void from_node(XNode *node) override;
    QWidget *widget_preview() override;
    void post_first_time_visibilty_action() override;
    unsigned int get_category() const override;
    void ini() override;
    void set_background_color(QColor color) override;
    QFileInfo file_info() override;
    bool set_mem_file(const XMemFile &file) override;
    QString type() override;
    QString author() override;
    QString toString() override;
    void close_preview() override;

    // A call before ini stops the program.
    XImageViewer *img_view();
    void set_image(QImage image);
    void transformation_fit_in_frame();
    void transformation_reset();
    // 1:1 when the picture fits the preview, else fitted.
    void transformation_fit_best();

    // On the GUI thread when the decode of the last open_file has ended: whether the picture is
    // shown. A refused picture empties the viewer, and failure_text() says which file and why.
    XEventListener<std::function<void(bool)>> listenerImageLoaded;
    // The line shown above the empty viewer after a file gave no picture; empty while a picture
    // (or nothing) is shown.
    QString failure_text() const;

    // Headers that claim more pixels than this are refused before decoding.
    static constexpr qint64 pixelLimit = 256LL * 1024 * 1024;

private:
    std::unique_ptr<private_PreviewImage> d;
};

} // namespace orv
