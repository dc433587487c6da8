// The colour picker's wheel and slider in a 300 x 200 widget (wheel 180, centre (90, 90),
// margin 5, slider from x 180, 14 pixels wide, y 5 to 175).
#include <orv/XColorPicker.h>

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shows a picker of fixed size and records each colour it fires. The helpers send mouse events in
// widget coordinates, so a test reads as press, drag and release at points of the wheel or slider.
class Picker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        picker.resize(300, 200);
        picker.show();
        QCoreApplication::processEvents();
        picker.listenerColor += [this](QColor c) {
            fired.push_back(c);
        };
    }

    void send(QEvent::Type type, QPoint at, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // In Qt a move names no button of its own; the buttons held during a drag travel
        // separately in held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, picker.mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&picker, &e);
    }
    void press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    }
    void drag(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseMove, at, Qt::LeftButton, modifiers);
    }
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }

    orv::XColorPicker picker;
    std::vector<QColor> fired;
};

} // namespace

TEST_F(Picker, WheelGivesHueAndSaturation)
{
    press({90, 90});
    EXPECT_NEAR(picker.color().hsvSaturationF(), 0.0, 0.01) << "the centre is white";
    release({90, 90});
    press({170, 90});
    // The point lies 80 pixels from the centre of a wheel with radius 90, so the saturation is 80
    // / 90.
    EXPECT_NEAR(picker.color().hsvSaturationF(), 8.0 / 9.0, 0.01);
    EXPECT_EQ(picker.color().hsvHue(), 255) << "right of the centre lies 105 degrees before red";
    EXPECT_EQ(fired.size(), 2u);
    // Straight below the centre, a quarter turn from the last point: 255 - 90 = 165.
    drag({90, 170});
    EXPECT_EQ(picker.color().hsvHue(), 165) << "a wheel drag follows the mouse";
    drag({299, 10});
    EXPECT_EQ(fired.size(), 3u) << "outside the wheel it changes nothing";
}

TEST_F(Picker, SliderGivesValueAndDragsFollowIt)
{
    picker.setColor(QColor::fromHsvF(0.5, 1.0, 0.5));
    // setColor fires the listener too, so its entry is dropped before the drags are counted.
    fired.clear();
    press({187, 5});
    EXPECT_NEAR(picker.color().valueF(), 1.0, 0.01) << "top of the slider";
    EXPECT_NEAR(picker.color().hsvHueF(), 0.5, 0.01) << "hue and saturation kept";
    drag({187, 174});
    EXPECT_LT(picker.color().valueF(), 0.02) << "near the bottom";
    drag({250, 90});
    // The height alone counts once the drag has begun: (90 - 5) / 170 is one half, so the value is
    // 0.5 although x is far to the right.
    EXPECT_NEAR(picker.color().valueF(), 1.0 - 85.0 / 170.0, 0.01) << "sideways out of the slider";
    const size_t before = fired.size();
    // y 2 lies above the slider's 5 and y 190 below its 175; such points are ignored, not clamped
    // to the nearest end.
    drag({187, 2});
    drag({187, 190});
    EXPECT_EQ(fired.size(), before) << "above or below the slider nothing changes";
    release({187, 190});
    drag({187, 50});
    EXPECT_EQ(fired.size(), before) << "after the release drags change nothing";
}

TEST_F(Picker, OutsideCtrlAndSameColour)
{
    press({5, 195});
    EXPECT_TRUE(fired.empty()) << "neither wheel nor slider";
    press({90, 90}, Qt::ControlModifier);
    EXPECT_TRUE(fired.empty()) << "a press with Ctrl changes nothing";
    drag({90, 90}, Qt::ControlModifier);
    // The second move carries Shift instead of Ctrl and still fires, so the count reaches 2.
    drag({91, 90}, Qt::ShiftModifier);
    EXPECT_EQ(fired.size(), 2u) << "each screen-picker move sets a colour";
    picker.setColor(picker.color());
    EXPECT_EQ(fired.size(), 3u) << "the same colour fires again";
}
