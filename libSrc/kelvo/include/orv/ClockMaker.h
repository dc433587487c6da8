#pragma once

#include <orv/XAtomic.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

namespace orv {

class OrvTime;
class XPainter;

// The clock's switches; one thread may change them while another draws.
struct ORV_KELVO_EXPORT ConfigClockMaker
{
    ConfigClockMaker();
    ~ConfigClockMaker();

    XAtomic<bool> showInfo {true}; // the box with date and time, and the frame
    XAtomic<bool> showMillis {false}; // the bar that grows during each second
    XAtomic<float> radiusDivisor {3.0f}; // dial radius = image height / this
};

// A row of dots along one period of a sine curve, moved by its phase.
struct ORV_KELVO_EXPORT SinWave
{
    SinWave();

    // Past two pi the phase starts again at 0.
    void increment(float step);
    void paintWave(XPainter &painter, QRectF rect);

    float period;
    XAtomic<float> phase {0.0f};
    QColor colorBackground {Qt::white};
};

// An analogue clock of the local time, painted into a new image on every call, optionally over
// a background image and a sine wave.
class ORV_KELVO_EXPORT ClockMaker
{
public:
    ClockMaker(ConfigClockMaker &config, int width, int height);
    ClockMaker(ConfigClockMaker &config, QSize size);
    ClockMaker(const ClockMaker &other);
    virtual ~ClockMaker();

    void setSize(QSize size);
    QSize size() const { return QSize(width, height); }
    void setSinWave(SinWave *wave) { sine = wave; }
    SinWave *sinWave() const { return sine; }
    void setImgBackground(const QImage &image) { imgBackground = image; }
    QImage getImgBackground() const { return imgBackground; }

    // The clock at the current local time.
    QImage nextImage();
    // The clock at the given time.
    QImage imageAt(const OrvTime &time);

    XAtomic<bool> flagSinWave {false}; // paint the attached sine wave under the clock
    XAtomic<bool> flagImgBackground {false}; // paint the background image

private:
    int width;
    int height;
    ConfigClockMaker *config; // not owned
    SinWave *sine = nullptr; // not owned
    QImage imgBackground;
};

} // namespace orv
