#pragma once

#include <orv/BasicScrollChild.h>
#include <orv/kelvo_export.h>

#include <QImage>

class QPaintEvent;

namespace orv {

class XMenu;
class XMouseEvent;

// One image with zoom as the child of a scroll pane; the bars count in screen pixels of the
// scaled image.
class ORV_KELVO_EXPORT XScrollImage : public BasicScrollChild
{
    Q_OBJECT

public:
    XScrollImage();
    ~XScrollImage() override;

    void setImage(QImage image);
    bool hasValidImage() const;
    void setZoom(float zoom);
    float zoom() const { return zoomFactor; }
    // Steps of 1.2 between ZOOM_MIN and ZOOM_MAX; the new zoom.
    float zoom(bool zoomIn);
    void updateScrollDimension();
    // Without a pane these stop the program.
    int getRows() const override;
    int getColumns() const override;
    void resetView();
    void onFitInFrame();
    void onResize();
    void onContextMenu(const XMouseEvent &event);
    // The context menu with its entries, not yet shown.
    XMenu *create_context_menu();

    static void setDebug(bool on) { flagDebug = on; }
    static bool isDebug() { return flagDebug; }

    static const float ZOOM_MIN;
    static const float ZOOM_MAX;
    static bool flagDebug;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image;
    float zoomFactor = 1.0f;
};

} // namespace orv
