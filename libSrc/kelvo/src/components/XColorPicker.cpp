/*
 * Lets the user pick a colour from a wheel for hue and saturation and a slider for brightness.
 * Both are drawn into a canvas the size of the widget, so mouse positions are canvas positions;
 * the markers and the swatch are painted over it. A press decides whether wheel or slider is in
 * use until the release, and drags follow that choice. Each picked point becomes a colour in
 * colorForPoint() and goes through setColor(), which redraws and tells the listeners. Drawing and
 * picking must use the same geometry.
 */
#include <orv/XColorPicker.h>

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XMouseEvent.h>
#include <orv/XResizeEvent.h>
#include <orv/XTools.h>

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double wheelTurnRad = 1.8325957145940461; // 105 degrees
constexpr int maxWidth = 2000;

} // namespace

XColorPicker::XColorPicker()
{
    setMinimumSize(150, 80);
    setMaximumSize(maxWidth, maxWidth);
    setCursor(Qt::CrossCursor);
    listenerWidgetResize += [this](const XResizeEvent &e) {
        onResize(e);
    };
    listenerMousePress += [this](const XMouseEvent &e) {
        onPress(e);
    };
    listenerMouseRelease += [this](const XMouseEvent &) {
        inWheel = false;
        inSlider = false;
    };
    listenerMouseDrag += [this](const XMouseEvent &e) {
        onDrag(e);
    };
}

XColorPicker::~XColorPicker() = default;

QSize XColorPicker::sizeHint() const
{
    return QWidget::sizeHint();
}

QSize XColorPicker::minimumSizeHint() const
{
    return QWidget::minimumSizeHint();
}

QString XColorPicker::toString() const
{
    return QStringLiteral("XColorPicker");
}

int XColorPicker::wheelSize() const
{
    // The 20 pixels keep room for the slider to the right of the wheel in a square widget. The
    // minimum size of 150 by 80 gives 60.
    return std::min(width(), height()) - 20;
}

int XColorPicker::sliderWidth() const
{
    // Grows with the wheel: at wheel size 400 the factor is 500 / 2000, a quarter of
    // sliderBaseWidth.
    return int(double(sliderBaseWidth) * ((100.0 + wheelSize()) / double(maxWidth)));
}

double XColorPicker::sliderValue(const QPoint &point) const
{
    const int s = wheelSize();
    // The top is 1 and the bottom 0. With margin 10 and s 220, y 60 gives 1 - 50 / 200 = 0.75.
    // Points above or below the slider give values outside 0 to 1, which callers have to test.
    return 1.0 - double(point.y() - margin) / double(s - 2 * margin);
}

void XColorPicker::setColor(const QColor &color)
{
    currentColor = color;
    // drawWheel() clears the whole canvas, so the slider must be drawn after it. The listeners are
    // fired on each call, so a listener that calls setColor() again would loop.
    drawWheel();
    drawSlider();
    update();
    listenerColor.fire(color);
}

QColor XColorPicker::colorForPoint(const QPoint &p)
{
    if (!canvas.valid(p)) {
        Logger::logFormatted<WARNING>("XColorPicker::colorForPoint, img ! point:$, img-size:$",
                                      qt::toString(p), qt::toString(canvas.size()));
        return QColor();
    }
    if (inWheel) {
        const double S = wheelSize();
        // Moves the origin to the centre, with y pointing up and 1 at the rim. For S 200 the point
        // (0, 100) gives (-1, 0): saturation 1, and 180 - 105 = 75 degrees, thus hue 75 / 360 =
        // 0.208.
        const double xn = 2.0 * p.x() / S - 1.0;
        const double yn = 1.0 - 2.0 * p.y() / S;
        const double saturation = std::min(std::hypot(xn, yn), 1.0);
        double angle = std::atan2(yn, xn) - wheelTurnRad;
        // atan2() minus 105 degrees lies between -285 and 75 degrees, so one added turn is enough
        // to bring it into the hue range.
        if (angle < 0)
            angle += 2 * M_PI;
        const double hue = angle * 180.0 / M_PI / 360.0;
        return QColor::fromHsvF(hue, saturation, currentColor.valueF(), 1.0);
    }
    if (inSlider) {
        const double value = sliderValue(p);
        if (value >= 0.0 && value <= 1.0)
            return QColor::fromHsvF(std::max(0.0, currentColor.hsvHueF()),
                                    currentColor.hsvSaturationF(), value, 1.0);
    }
    return QColor();
}

bool XColorPicker::checkIfSaturationForPointIsGood(const QPoint &point)
{
    // Looks at the height of the point but not at its x, so a slider drag may stray sideways.
    if (!inSlider)
        return false;
    const double value = sliderValue(point);
    return value >= 0.0 && value <= 1.0;
}

void XColorPicker::drawWheel()
{
    // There is no canvas before the first resize. A colour set until then is kept, and onResize()
    // draws with it.
    if (canvas.isNull())
        return;
    const int s = wheelSize();
    const int r = s / 2;
    canvas.fill(0);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QConicalGradient conical(0, 0, 0);
    conical.setColorAt(0.0, Qt::red);
    conical.setColorAt(1.0 / 6.0, Qt::yellow);
    conical.setColorAt(0.375, Qt::green);
    conical.setColorAt(0.5, Qt::cyan);
    conical.setColorAt(2.0 / 3.0, Qt::blue);
    conical.setColorAt(0.875, Qt::magenta);
    conical.setColorAt(1.0, Qt::red);
    // White in the middle fading to nothing at the rim: this lays the saturation over the hues.
    QRadialGradient radial(0, 0, r);
    radial.setColorAt(0.0, Qt::white);
    radial.setColorAt(1.0, Qt::transparent);
    painter.translate(r, r);
    // The same turn as wheelTurnRad, here in degrees. drawWheelDot() uses it too; if one of them
    // changes alone, the painted hue, the picked hue and the dot no longer agree.
    painter.rotate(-105);
    painter.setPen(Qt::NoPen);
    const int radius = r - margin;
    painter.setBrush(conical);
    painter.drawEllipse(QPoint(0, 0), radius, radius);
    painter.setBrush(radial);
    painter.drawEllipse(QPoint(0, 0), radius, radius);
    const int d = s - 2 * margin;
    // The same circle as the one painted, kept for the hit tests in onPress() and onDrag().
    wheelRegion = QRegion(QRect(r - d / 2, r - d / 2, d, d), QRegion::Ellipse);
}

void XColorPicker::drawSlider()
{
    if (canvas.isNull())
        return;
    const int s = wheelSize();
    const int sw = sliderWidth();
    const int h = s - 2 * margin;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, sw, h);
    gradient.setColorAt(0.0, Qt::white);
    gradient.setColorAt(1.0, Qt::black);
    painter.setPen(Qt::NoPen);
    painter.translate(s, margin);
    painter.setBrush(gradient);
    painter.drawRect(0, 0, sw, h);
    // Covers the painted rectangle in canvas coordinates: the painter was moved by (s, margin),
    // the region has to include that.
    sliderRegion = QRegion(s, margin, sw, h);
}

void XColorPicker::drawWheelDot(QPainter &painter)
{
    const int c = (std::min(width(), height()) - 20) / 2;
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::black);
    painter.translate(c, c);
    // The inverse of colorForPoint(): hue 75 turns by 285 - 105 = 180 degrees, which puts the dot
    // at the left. Qt turns clockwise, hence 360 minus the hue; greys with hue -1 count as 0.
    painter.rotate(360 - std::max(0, currentColor.hsvHue()));
    painter.rotate(-105);
    painter.drawEllipse(QPointF(currentColor.hsvSaturationF() * c, 0), 4, 4);
    // The drawing that follows in paintEvent() expects plain widget coordinates.
    painter.resetTransform();
}

void XColorPicker::drawSliderBar(QPainter &painter)
{
    const int s = wheelSize();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::black);
    // The inverse of sliderValue(): value 1 lies at margin, value 0 at s - margin.
    painter.translate(s, (s - 2 * margin) * (1.0 - currentColor.valueF()) + margin);
    painter.drawRect(0, 0, sliderWidth(), 4);
    painter.resetTransform();
}

void XColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, canvas);
    drawWheelDot(painter);
    drawSliderBar(painter);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    // The swatch in the lower left corner scales with the wheel: wheel size 200 gives a side of 24
    // and a gap of 4.8.
    const float q = 0.12f * float(wheelSize());
    const float g = q / 5.0f;
    painter.setBrush(currentColor);
    painter.drawRect(QRectF(g, height() - q - g, q, q));
}

void XColorPicker::onPress(const XMouseEvent &e)
{
    lastPoint = e.pos();
    // With Control or Shift no part is chosen, so the press changes no colour; the drag that
    // follows takes colours from the screen.
    if (e.isControl() || e.isShift()) {
        Logger::logFormatted<TEST>("XColorPicker::XColorPicker, mouse press special !");
        return;
    }
    if (wheelRegion.contains(lastPoint)) {
        inWheel = true;
        inSlider = false;
    } else if (sliderRegion.contains(lastPoint)) {
        inWheel = false;
        inSlider = true;
    } else {
        return;
    }
    setColor(colorForPoint(lastPoint));
}

void XColorPicker::onDrag(const XMouseEvent &e)
{
    if (e.isControl() || e.isShift()) {
        Logger::logFormatted<TEST>("XColorPicker::XColorPicker, mouse drag special !");
        // Uses the global position, because a drag may leave the widget while Qt still sends it
        // the mouse moves.
        const QColor screen = XTools::grabScreenColor(e.posGlobal());
        Logger::logFormatted<TEST>("colScreen:$", XTools::colorAsString(screen));
        setColor(screen);
        return;
    }
    lastPoint = e.pos();
    // A drag that began in the wheel follows the mouse inside the wheel; one that began in the
    // slider follows it inside the widget while it stays within the slider's height.
    if (inWheel && wheelRegion.contains(lastPoint))
        setColor(colorForPoint(lastPoint));
    else if (inSlider && canvas.valid(lastPoint) && checkIfSaturationForPointIsGood(lastPoint))
        setColor(colorForPoint(lastPoint));
}

void XColorPicker::onResize(const XResizeEvent &e)
{
    // A new canvas is needed for each size, and the drawing calls also renew the two regions,
    // which would otherwise fit the old size.
    canvas = QImage(e.getSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(palette().color(QPalette::Window).rgb());
    drawWheel();
    drawSlider();
    update();
}

} // namespace orv
