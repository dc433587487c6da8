#include <orv/ClockMaker.h>
#include <orv/OrvTime.h>
#include <orv/XPainter.h>

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

using orv::ClockMaker;
using orv::ConfigClockMaker;
using orv::SinWave;

namespace {

// Local 03:00:00 plus ms on some day.
orv::OrvTime at(int h, int m, int s, int ms = 0)
{
    const QDateTime t(QDate(2024, 5, 17), QTime(h, m, s, ms), Qt::LocalTime);
    return orv::OrvTime((unsigned long long)t.toMSecsSinceEpoch() * 1000ull);
}

bool isWhite(QColor c)
{
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

bool isDarkBlue(QColor c)
{
    return c.blue() > 90 && c.red() < 90 && c.green() < 90;
}

int grey(QColor c)
{
    return (c.red() + c.green() + c.blue()) / 3;
}

// Lines are antialiased: ink is a dark pixel among the 3 x 3 around a point, clear means all
// nine are white.
bool inkNear(const QImage &img, QPoint p)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (grey(img.pixelColor(p + QPoint(dx, dy))) < 150)
                return true;
    return false;
}

bool clearNear(const QImage &img, QPoint p)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (!isWhite(img.pixelColor(p + QPoint(dx, dy))))
                return false;
    return true;
}

// The point at angle (clockwise from twelve) and distance d from the centre of a 300 x 300 clock.
QPoint onDial(double degrees, double d)
{
    const double a = degrees * M_PI / 180.0;
    return QPoint(int(std::lround(150 + d * std::sin(a))), int(std::lround(150 - d * std::cos(a))));
}

} // namespace

TEST(ClockMaker, AtThreeTheHourHandPointsRightTheOthersUp)
{
    ConfigClockMaker config;
    config.showInfo = false;
    ClockMaker clock(config, 300, 300);
    const QImage img = clock.imageAt(at(3, 0, 0));
    ASSERT_EQ(img.size(), QSize(300, 300));
    // The dial radius R is 100. Hour hand: dark blue to 0.5 R on the right, 0.05 R on the left.
    EXPECT_TRUE(isDarkBlue(img.pixelColor(180, 150)));
    EXPECT_TRUE(isDarkBlue(img.pixelColor(197, 150)));
    EXPECT_TRUE(clearNear(img, QPoint(210, 150)));
    EXPECT_TRUE(clearNear(img, QPoint(140, 150)));
    // Minute hand (0.8 R) and second hand (0.9 R) up.
    EXPECT_TRUE(inkNear(img, QPoint(150, 60)));
    EXPECT_TRUE(inkNear(img, QPoint(150, 85)));
    EXPECT_TRUE(clearNear(img, QPoint(153, 85))) << "the second hand alone past 0.8 R is thin";
    const QColor minute = img.pixelColor(149, 100); // half under the black second hand
    EXPECT_GT(minute.blue(), minute.red() + 30);
    // Nothing points down or left beyond the short back ends.
    for (const QPoint p : {QPoint(150, 200), QPoint(150, 170), QPoint(110, 150), QPoint(120, 120)})
        EXPECT_TRUE(clearNear(img, p)) << p.x() << "," << p.y();
}

TEST(ClockMaker, HourTicksRunFromEightyToAHundred)
{
    ConfigClockMaker config; // radius divisor 3: R = 100 on a 300 x 300 image
    config.showInfo = false;
    ClockMaker clock(config, QSize(300, 300));
    const QImage img = clock.imageAt(at(6, 30, 30)); // the hands point down
    for (int hour = 0; hour < 12; ++hour) {
        SCOPED_TRACE(hour);
        if (hour == 6)
            continue;
        EXPECT_TRUE(inkNear(img, onDial(hour * 30, 83)));
        EXPECT_TRUE(inkNear(img, onDial(hour * 30, 98)));
        EXPECT_TRUE(clearNear(img, onDial(hour * 30, 75)));
        EXPECT_TRUE(clearNear(img, onDial(hour * 30, 105)));
    }
    // A minute tick runs from 90 to 100 only.
    EXPECT_TRUE(clearNear(img, onDial(12, 84)));
    EXPECT_TRUE(inkNear(img, onDial(12, 95)));
}

TEST(ClockMaker, TheMillisecondBarGrowsDuringTheSecond)
{
    ConfigClockMaker config;
    config.showInfo = false;
    config.showMillis = true;
    ClockMaker clock(config, 300, 300);
    // Left edge 50, top 259, width ms / 1000 x 200, height 3.
    const QImage half = clock.imageAt(at(9, 0, 0, 500));
    EXPECT_FALSE(isWhite(half.pixelColor(55, 260)));
    EXPECT_FALSE(isWhite(half.pixelColor(145, 260)));
    EXPECT_TRUE(isWhite(half.pixelColor(155, 260)));
    EXPECT_TRUE(isWhite(half.pixelColor(55, 265)));
    const QColor bar = half.pixelColor(100, 260);
    EXPECT_LT(bar.red(), bar.blue());
    EXPECT_TRUE(isWhite(clock.imageAt(at(9, 0, 0, 0)).pixelColor(55, 260)));
    config.showMillis = false;
    EXPECT_TRUE(isWhite(clock.imageAt(at(9, 0, 0, 500)).pixelColor(55, 260)));
}

TEST(ClockMaker, TheInfoBoxAndFrame)
{
    ConfigClockMaker config;
    ClockMaker clock(config, 300, 300);
    const QImage img = clock.imageAt(at(3, 0, 0));
    EXPECT_LT(grey(img.pixelColor(14, 36)), 90); // inside the box, below the text
    const QColor outline = img.pixelColor(10, 25);
    EXPECT_TRUE(outline.red() > 120 && outline.green() > 120 && outline.blue() < 60);
    EXPECT_EQ(img.pixelColor(0, 150).blue(), 255); // the image's blue frame
    EXPECT_TRUE(isWhite(img.pixelColor(3, 150)));
}

TEST(ClockMaker, CopiesAndSizes)
{
    ConfigClockMaker config;
    ClockMaker clock(config, 20, 10);
    clock.flagSinWave = true;
    SinWave wave;
    clock.setSinWave(&wave);
    const ClockMaker copy(clock);
    EXPECT_TRUE(copy.flagSinWave);
    EXPECT_EQ(copy.sinWave(), &wave);
    EXPECT_EQ(copy.size(), QSize(20, 10));
    clock.setSize(QSize(0, 0));
    EXPECT_TRUE(clock.nextImage().isNull());
    EXPECT_EQ(copy.getImgBackground().isNull(), true);
}

TEST(SinWave, DotsAreYellowBelowThePeriodAndRedPastIt)
{
    // After the shrink by one: 1220 x 120, so the dots lie 12 pixels apart and do not overlap.
    const int w = 1221, h = 121;
    auto paint = [&](float phase) {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(Qt::white);
        SinWave wave;
        wave.phase = phase;
        orv::XPainter p(&img);
        wave.paintWave(p, QRectF(0, 0, w, h));
        return img;
    };
    // The centre of the dot at step i: x = 10 + 12 i, y = 60 + sin(angle) x 50.
    auto dot = [&](const QImage &img, float phase, int i) {
        const double angle = phase + i * 2 * M_PI / 100;
        return img.pixelColor(10 + 12 * i, int(std::lround(60 + std::sin(angle) * 50)));
    };
    const QImage one = paint(1.0f);
    for (int i : {0, 50, 84})
        EXPECT_EQ(dot(one, 1.0f, i), QColor(Qt::yellow)) << i;
    for (int i : {85, 90, 100}) // from (2 pi - 1) / (2 pi / 100) = 84.1 on
        EXPECT_EQ(dot(one, 1.0f, i), QColor(Qt::red)) << i;
    const QImage zero = paint(0.0f);
    EXPECT_EQ(dot(zero, 0.0f, 0), QColor(Qt::yellow));
    EXPECT_EQ(dot(zero, 0.0f, 99), QColor(Qt::yellow));
    EXPECT_EQ(dot(zero, 0.0f, 100), QColor(Qt::red)) << "the final dot at two pi";
    EXPECT_EQ(zero.pixelColor(600, 30), QColor(Qt::white)) << "the background";
}

TEST(SinWave, IncrementWrapsPastTwoPi)
{
    SinWave wave;
    wave.phase = 6.0f;
    wave.increment(1.0f);
    EXPECT_EQ(wave.phase.load(), 0.0f);
    wave.increment(0.5f);
    EXPECT_EQ(wave.phase.load(), 0.5f);
}

TEST(ClockMaker, TheSineWaveIsPaintedUnderTheClock)
{
    ConfigClockMaker config;
    config.showInfo = false;
    ClockMaker clock(config, 300, 300);
    SinWave wave;
    wave.colorBackground = Qt::transparent;
    clock.setSinWave(&wave);
    EXPECT_TRUE(isWhite(clock.imageAt(at(3, 0, 0)).pixelColor(10, 150)));
    clock.flagSinWave = true;
    // The first dot: x 10, at the middle of the height (sin 0).
    EXPECT_EQ(clock.imageAt(at(3, 0, 0)).pixelColor(10, 149), QColor(Qt::yellow));
}
