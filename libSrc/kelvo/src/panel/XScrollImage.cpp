/*
 * Paints an image on black, scaled by zoomFactor and shifted by the scroll position when there is
 * a scroll pane. The wheel with Control held changes the factor, a context menu resets or fits it,
 * and a resize fits it again. Painting, getColumns and getRows all read that one factor, so they
 * agree on the scaled size. Painting works without a scroll pane, but resetView, getColumns and
 * getRows report a missing one.
 */
#include <orv/XScrollImage.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XAction.h>
#include <orv/XMenu.h>
#include <orv/XMouseEvent.h>
#include <orv/XPainter.h>
#include <orv/XScrollPane.h>
#include <orv/XWheelEvent.h>

#include <QPaintEvent>
#include <QPointer>

namespace orv {

const float XScrollImage::ZOOM_MIN = 0.05f;
const float XScrollImage::ZOOM_MAX = 20.0f;
bool XScrollImage::flagDebug = true;

XScrollImage::XScrollImage()
{
    listenerWheel += [this](const XWheelEvent &e) {
        if (e.isControl())
            zoom(e.delta() > 0);
    };
    listenerContextPress += [this](const XMouseEvent &e) {
        onContextMenu(e);
    };
    listenerWidgetResize += [this](const XResizeEvent &) {
        onResize();
    };
}

XScrollImage::~XScrollImage() = default;

void XScrollImage::setImage(QImage newImage)
{
    image = std::move(newImage);
}

bool XScrollImage::hasValidImage() const
{
    return image.width() > 0 && image.height() > 0;
}

void XScrollImage::setZoom(float z)
{
    zoomFactor = z;
}

// Each step multiplies or divides by 1.2, so one step in and one step out cancel out, apart from
// rounding, unless a limit was hit. From 18, zooming in gives 21.6, which is cut to ZOOM_MAX, 20.
float XScrollImage::zoom(bool zoomIn)
{
    const double z = zoomIn ? double(zoomFactor) * 1.2 : double(zoomFactor) / 1.2;
    zoomFactor = float(z);
    if (zoomFactor > ZOOM_MAX)
        zoomFactor = ZOOM_MAX;
    if (zoomFactor < ZOOM_MIN)
        zoomFactor = ZOOM_MIN;
    if (flagDebug)
        Logger::logFormatted<DEBUG>("XScrollImage::zoom, zoom:$", double(zoomFactor));
    update();
    updateScrollDimension();
    return zoomFactor;
}

void XScrollImage::updateScrollDimension()
{
    if (XScrollPane *pane = getScrollPane())
        pane->updateScrollDimension();
}

int XScrollImage::getColumns() const
{
    if (!const_cast<XScrollImage *>(this)->getScrollPane())
        nullPointerHandling("XScrollImage", __LINE__, QStringLiteral("scrollPane == NULL"));
    // The part of the scaled image that doesn't fit in the widget: 800 pixels at zoom 1.5 in a
    // width of 1000 give 200. A negative result means the image is narrower than the widget.
    const int columns = int(float(image.width()) * zoomFactor - float(width()));
    Logger::logFormatted<DEBUG>("XScrollImage::getColumns, columns:$, img.width:$, width:$, zoom:$",
                                columns, image.width(), width(), double(zoomFactor));
    return columns;
}

int XScrollImage::getRows() const
{
    if (!const_cast<XScrollImage *>(this)->getScrollPane())
        nullPointerHandling("XScrollImage", __LINE__, QStringLiteral("scrollPane == NULL"));
    const int rows = int(float(image.height()) * zoomFactor - float(height()));
    Logger::logFormatted<DEBUG>("XScrollImage::getRows, rows:$, img.height:$, height:$, zoom:$",
                                rows, image.height(), height(), double(zoomFactor));
    return rows;
}

void XScrollImage::resetView()
{
    zoomFactor = 1.0f;
    XScrollPane *pane = getScrollPane();
    if (!pane)
        nullPointerHandling("XScrollImage", __LINE__, QStringLiteral("scrollPane == NULL"));
    pane->updateScrollDimension();
    pane->scrollToPos(0, 0);
}

void XScrollImage::onFitInFrame()
{
    Logger::logFormatted<DEBUG>("XScrollImage::onFitInFrame");
    // Keeps the division below from meeting a width of 0, which an image that was never set would
    // have.
    if (!hasValidImage())
        return;
    resetView();
    // The tighter side decides: an 800 by 600 image in a 400 by 400 widget scales to 400 by 300,
    // which gives a factor of 0.5.
    const QSize scaled = image.size().scaled(rect().size(), Qt::KeepAspectRatio);
    zoomFactor = float(scaled.width()) / float(image.width());
}

// A zoom chosen by the user doesn't outlast a resize while a valid image is set, since the view is
// fitted afresh.
void XScrollImage::onResize()
{
    Logger::logFormatted<DEBUG>("XScrollImage::onResize");
    onFitInFrame();
}

XMenu *XScrollImage::create_context_menu()
{
    auto *menu = new XMenu(this);
    // The handlers hold a guarded pointer, which turns null if the widget is destroyed, so a late
    // action does nothing.
    QPointer<XScrollImage> alive(this);
    *menu->createAction(QStringLiteral("reset_thumb view"), false, false, true, 200) += [alive] {
        if (alive)
            alive->resetView();
    };
    *menu->createAction(QStringLiteral("fit in view"), false, false, true, 200) += [alive] {
        if (alive)
            alive->onFitInFrame();
    };
    return menu;
}

void XScrollImage::onContextMenu(const XMouseEvent &event)
{
    XMenu *menu = create_context_menu();
    menu->exec(event.posGlobal());
    delete menu;
}

void XScrollImage::paintEvent(QPaintEvent *event)
{
    XPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    XScrollPane *pane = getScrollPane();
    const int h = pane ? getPosH() : 0;
    const int v = pane ? getPosV() : 0;
    // Translating before scaling keeps the offset in screen pixels: at zoom 2, a position of 100
    // moves the picture by 100 pixels, not 200. The black fill comes earlier because its rectangle
    // is in widget coordinates.
    painter.translate(-h, -v);
    painter.scale(double(zoomFactor), double(zoomFactor));
    painter.drawImage(0, 0, image);
}

} // namespace orv
