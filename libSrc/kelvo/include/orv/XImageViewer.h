#pragma once

#include <orv/XGrowable.h>
#include <orv/XSinkImage.h>
#include <orv/XView2D.h>
#include <orv/kelvo_export.h>

#include <QFileInfo>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace orv {

namespace LW {
class ContentPanel;
class Label;
} // namespace LW

// One image centred at the world origin, with fit, 1:1, quarter turns, a grid, and its own
// lightweight control box (top right) and information strip (bottom).
class ORV_KELVO_EXPORT XImageViewer : public XView2D, public XSinkImage
{
    Q_OBJECT

public:
    XImageViewer();
    ~XImageViewer() override;

    XImageViewer *set_args(XGrowable growable);
    // False for a missing or unreadable picture, which leaves the current one.
    bool set_image_file(const QString &file);
    bool set_image_file(const QFileInfo &info);
    void update_image_info();
    // No picture at all: an empty sink, no size in the information strip.
    void clear_image();
    QSize get_image_size() const;
    // The image pixel under the cursor; the rotation is not taken into account.
    QPoint current_image_point() const;
    void on_fit();
    void on_reset() override;
    void on_rotate(bool left);
    int rotation() const { return rotationDegrees; }
    // A further lightweight content panel; the caller keeps it and takes it out before it goes.
    void add_content_panel(LW::ContentPanel *panel);
    // Asks for a repaint; any thread.
    void updateProcessingImage() override;
    void draw_contents(XPainter &painter) override;

    LW::ContentPanel *info_strip() const { return infoStrip.get(); }
    LW::ContentPanel *control_box() const { return controlBox.get(); }
    LW::Label *info_label() const { return labelInfo; }
    LW::Label *mouse_label() const { return labelMouse; }

private:
    void create_image_info();
    void create_image_control();

    std::unique_ptr<LW::ContentPanel> infoStrip;
    std::unique_ptr<LW::ContentPanel> controlBox;
    LW::Label *labelInfo = nullptr;
    LW::Label *labelMouse = nullptr;
    int rotationDegrees = 0;
    std::vector<LW::ContentPanel *> addedPanels;
};

} // namespace orv
