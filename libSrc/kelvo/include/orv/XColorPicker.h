#pragma once

#include <orv/XEventListener.h>
#include <orv/XWidget2D.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <functional>

class QPainter;

namespace orv {

class XMouseEvent;
class XResizeEvent;

// A painted colour chooser: a hue and saturation wheel, a value slider beside it and a square of
// the chosen colour. A drag with Ctrl or Shift held takes the colour of the screen under the
// mouse. GUI thread only.
class ORV_KELVO_EXPORT XColorPicker : public XWidget2D
{
    Q_OBJECT

public:
    XColorPicker();
    ~XColorPicker() override;

    QColor color() const { return currentColor; }
    // Fires listenerColor also when the colour did not change.
    void setColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString toString() const override;

    XEventListener<std::function<void(QColor)>> listenerColor;

protected:
    void paintEvent(QPaintEvent *event) override;

    QColor colorForPoint(const QPoint &point);
    bool checkIfSaturationForPointIsGood(const QPoint &point);
    void drawWheel();
    void drawSlider();
    void drawWheelDot(QPainter &painter);
    void drawSliderBar(QPainter &painter);
    int wheelSize() const;

private:
    int sliderWidth() const;
    // The value a point of the slider stands for (outside [0, 1] above or below it).
    double sliderValue(const QPoint &point) const;
    void onPress(const XMouseEvent &e);
    void onDrag(const XMouseEvent &e);
    void onResize(const XResizeEvent &e);

    QImage canvas;
    QPoint lastPoint;
    int margin = 5;
    int sliderBaseWidth = 100;
    QRegion wheelRegion;
    QRegion sliderRegion;
    QColor currentColor = Qt::white;
    bool inWheel = false;
    bool inSlider = false;
};

} // namespace orv
