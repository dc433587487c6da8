#pragma once

// The texts a widget paints, as its painter hands them to the paint engine: a text cut to its
// room arrives cut, with "…". And a style whose items keep wider margins beside their text, as
// some desktop styles do.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <QTextItem>
#include <QWidget>

namespace orvtest {

class TextRecordingEngine : public QPaintEngine
{
public:
    TextRecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawPath(const QPainterPath &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

// A device of the widget's size and resolution, so that its fonts come out as on the screen.
class TextRecordingDevice : public QPaintDevice
{
public:
    explicit TextRecordingDevice(const QWidget *widget)
        : like(widget)
    { }

    QPaintEngine *paintEngine() const override { return &engine; }
    QStringList texts() const { return engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return like->width();
        case PdmHeight:
            return like->height();
        case PdmWidthMM:
            return like->widthMM();
        case PdmHeightMM:
            return like->heightMM();
        case PdmNumColors:
            return like->colorCount();
        case PdmDepth:
            return like->depth();
        case PdmDpiX:
            return like->logicalDpiX();
        case PdmDpiY:
            return like->logicalDpiY();
        case PdmPhysicalDpiX:
            return like->physicalDpiX();
        case PdmPhysicalDpiY:
            return like->physicalDpiY();
        case PdmDevicePixelRatio:
            return like->devicePixelRatio();
        case PdmDevicePixelRatioScaled:
            return int(like->devicePixelRatioF() * QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget *like;
    mutable TextRecordingEngine engine;
};

// Every text the widget and its children paint now, in painting order.
inline QStringList paintedTexts(QWidget *widget)
{
    TextRecordingDevice device(widget);
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
}

// Fusion with six pixels beside an item's text instead of three.
class WideItemMargins : public QProxyStyle
{
public:
    WideItemMargins()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")))
    { }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        return metric == PM_FocusFrameHMargin ? 5
                                              : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace orvtest
