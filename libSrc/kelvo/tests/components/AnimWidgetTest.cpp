// What the animation widget draws under its three flags.
#include <orv/XAnimWidget.h>

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Counts how often the widget calls its two paint hooks, then passes each call on to the base, so
// the counts and the real pixels come from the same paint.
class CountingAnim : public orv::XAnimWidget
{
public:
    int anims = 0;
    int overlays = 0;

protected:
    void paintAnim(orv::XPainter &p) override
    {
        ++anims;
        XAnimWidget::paintAnim(p);
    }
    void paintFPS(orv::XPainter &p) override
    {
        ++overlays;
        XAnimWidget::paintFPS(p);
    }
};

} // namespace

TEST(XAnimWidget, FlagsDecideWhatIsDrawn)
{
    CountingAnim w;
    w.resize(300, 100);
    w.grab();
    EXPECT_EQ(w.anims, 0) << "all flags clear";
    w.atomicFlagShowFPS = true;
    w.grab();
    EXPECT_EQ(w.anims + w.overlays, 0) << "the overlay alone draws nothing";

    w.atomicFlagAnimate = true;
    const QImage shown = w.grab().toImage();
    // Exactly 1 each, since the two grabs before this one ran neither hook.
    EXPECT_EQ(w.anims, 1);
    EXPECT_EQ(w.overlays, 1);
    EXPECT_EQ(w.fpsText(), QStringLiteral("FPS: 0.0"));
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
    const QColor box = shown.pixelColor(200, 35);
    // Black at about half opacity over white leaves 255 / 2, about 127; the margin of 3 takes up
    // rounding.
    EXPECT_NEAR(box.red(), 127, 3) << "half-transparent black over white";
}
