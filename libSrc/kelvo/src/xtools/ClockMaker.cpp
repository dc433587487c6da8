/*
 * Paints an analogue clock into a new QImage for a given time. imageAt works from back to front:
 * white ground, optional background image, optional sine wave, dial, hands, then the millisecond
 * bar and info box if the config asks for them. onDial turns a clock angle into a pixel position
 * for ticks and hands alike. The wave moves only when SinWave::increment is called; painting does
 * not advance it.
 */
#include <orv/ClockMaker.h>

#include <orv/GMath.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XPainter.h>

#include <cmath>

namespace orv {

namespace {

constexpr double degree = M_PI / 180.0;

// Clockwise from twelve o'clock, d from the centre.
QPointF onDial(double cx, double cy, double degrees, double d)
{
    // The half turn and the sign fit a y axis that grows downwards: 0 degrees gives sin 0 and cos
    // -1, a point d above the centre, and 90 degrees gives (cx + d, cy), three o'clock.
    const double a = -(degrees + 180.0) * degree;
    return QPointF(cx + d * std::sin(a), cy + d * std::cos(a));
}

void drawHand(XPainter &p, QPointF c, double degrees, double back, double front, double width)
{
    p.save();
    p.setPen(QPen(QBrush(Qt::darkBlue), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(onDial(c.x(), c.y(), degrees + 180.0, back), onDial(c.x(), c.y(), degrees, front));
    p.restore();
}

} // namespace

ConfigClockMaker::ConfigClockMaker()
{
    Logger::logFormatted<DEBUG>("ConfigClockMaker::ConfigClockMaker");
}

ConfigClockMaker::~ConfigClockMaker()
{
    Logger::logFormatted<DEBUG>("ConfigClockMaker::~ConfigClockMaker");
}

SinWave::SinWave()
    : period(GMath::TWO_PI)
{ }

void SinWave::increment(float step)
{
    // Past a full turn the phase restarts at 0 and drops the remainder: 6.2 + 0.2 = 6.4 exceeds
    // 6.283 and becomes 0.
    float next = phase.load() + step;
    if (next > GMath::TWO_PI)
        next = 0.0f;
    phase.store(next);
}

void SinWave::paintWave(XPainter &painter, QRectF rect)
{
    painter.setAntiAlias(true);
    rect.setWidth(rect.width() - 1);
    rect.setHeight(rect.height() - 1);
    if (colorBackground != QColor(Qt::transparent))
        painter.fillRect(rect, colorBackground);
    const int x0 = int(rect.x()), y0 = int(rect.y());
    const int w = int(rect.width()), h = int(rect.height());
    painter.drawLine(x0 + 10, y0 + h / 2, x0 + w - 20, y0 + h / 2);
    painter.drawLine(x0 + 10, y0 + 10, x0 + 10, y0 + h - 20);
    painter.drawLine(x0 + w - 20, y0 + 10, x0 + w - 20, y0 + h - 20);

    // Loaded once, so a step taken during painting cannot bend the curve.
    const double start = phase.load();
    const double end = start + double(period);
    // 100 steps give 101 circles: with w = 220 they are 2 pixels apart and run from x0 + 10 to x0
    // + 210. The loop ends because period is above zero.
    const double dx = (w - 20) / 100.0;
    // Counted steps: the last angle is reached without drift.
    for (int i = 0;; ++i) {
        const double angle = start + i * double(period) / 100.0;
        if (angle > end)
            break;
        const QPointF at(x0 + 10 + i * dx, y0 + h / 2.0 + std::sin(angle) * (h / 2.0 - 10));
        // Red marks angles from one full period on: at phase 0 that is the last circle alone, at
        // phase 1 every circle whose angle has reached 6.283.
        painter.fillCircle(at, 5, Qt::black, 1,
                           angle < double(period) ? QColor(Qt::yellow) : QColor(Qt::red));
    }
}

// Keeps a pointer to cfg, which must therefore outlive the clock; changes to it show in the next
// image.
ClockMaker::ClockMaker(ConfigClockMaker &cfg, int w, int h)
    : width(w)
    , height(h)
    , config(&cfg)
{ }

ClockMaker::ClockMaker(ConfigClockMaker &cfg, QSize s)
    : ClockMaker(cfg, s.width(), s.height())
{ }

ClockMaker::ClockMaker(const ClockMaker &other)
    : flagSinWave(other.flagSinWave)
    , flagImgBackground(other.flagImgBackground)
    , width(other.width)
    , height(other.height)
    , config(other.config)
    , sine(other.sine)
    , imgBackground(other.imgBackground)
{ }

ClockMaker::~ClockMaker() = default;

void ClockMaker::setSize(QSize s)
{
    width = s.width();
    height = s.height();
}

QImage ClockMaker::nextImage()
{
    return imageAt(OrvTime(true));
}

QImage ClockMaker::imageAt(const OrvTime &time)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // QImage is null for a zero or negative size or when its memory cannot be had, and cannot be
    // painted on.
    if (image.isNull())
        return image;
    XPainter p(&image);
    p.setAntiAlias(true);
    p.fillRect(image.rect(), Qt::white);
    if (flagImgBackground && !imgBackground.isNull())
        p.drawImage(0, 0, imgBackground);
    if (flagSinWave && sine)
        sine->paintWave(p, QRectF(0, 0, width - 1, height - 1));

    const QPointF c(width / 2, height / 2);
    const float divisor = config->radiusDivisor.load();
    // The radius depends on the height alone: 300 with a divisor of 2.5 gives 120. A divisor of
    // zero or less gives 0 instead of a division by zero.
    const double r = divisor > 0.0f ? height / double(divisor) : 0.0;
    for (int i = 0; i < 60; ++i) {
        const double inner = i % 5 == 0 ? r - 20 : r - 10;
        p.drawLine(onDial(c.x(), c.y(), i * 6.0, inner), onDial(c.x(), c.y(), i * 6.0, r));
    }

    const int h = time.tm_hour(), m = time.tm_min(), s = time.tm_sec();
    const int ms = time.getRelativeMilliseconds();
    // The hour hand creeps with the minutes: 3:30 gives 3.5 * 30 = 105 degrees. 15:30 gives 465,
    // the same direction, so 24-hour values need no reduction.
    drawHand(p, c, (h + m / 60.0) * 30.0, 0.05 * r, 0.5 * r, 3);
    drawHand(p, c, m * 6.0, 0.09 * r, 0.8 * r, 2);
    p.drawXLine(onDial(c.x(), c.y(), s * 6.0 + 180.0, 0.09 * r),
                onDial(c.x(), c.y(), s * 6.0, 0.9 * r), 1, Qt::black, Qt::SolidLine);

    if (config->showMillis) {
        p.setAntiAlias(false);
        // The bar starts at the dial's left edge and grows to its full width over a second: with r
        // = 120, 250 ms give 0.25 * 240 = 60 pixels.
        p.fillRect(QRectF((width - 2 * r) / 2, c.y() + r + 0.09 * r, ms / 1000.0 * 2 * r, 0.03 * r),
                   QColor(7, 64, 137, 100));
    }
    if (config->showInfo) {
        const QRectF box(10, 10, 240, 30);
        p.fillRect(box, QColor(0, 0, 0, 188));
        p.drawXRect(box, 1, Qt::yellow, Qt::SolidLine);
        p.save();
        p.setPen(Qt::yellow);
        p.drawString(20, 30, time.getTheTimeString("%Y/%m/%d - %H:%M:%S", OrvTime::SECONDS_ONLY));
        p.restore();
        p.drawXRect(QRectF(0, 0, width, height), 1, Qt::blue, Qt::SolidLine);
    }
    return image;
}

} // namespace orv
