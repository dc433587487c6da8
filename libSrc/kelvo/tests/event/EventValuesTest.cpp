/*
 * Checks the value classes that wrap Qt's key, mouse, wheel, touch, resize and enter events, along
 * with two classes that work on them. Most tests are tables: a Qt event is built by a small
 * helper, wrapped with a null widget, and its answers and text form are compared with the row.
 * XMouseDelta is then fed a series of points, where each step builds on the one before, so the
 * order of those calls matters. XMouseEventListener gets short streams of events, and the recorded
 * handler names show which button calls they became.
 */
#include <orv/XEnterEvent.h>
#include <orv/XMouseDelta.h>
#include <orv/XMouseEvent.h>
#include <orv/XMouseEventListener.h>
#include <orv/XOrvKeyEvent.h>
#include <orv/XResizeEvent.h>
#include <orv/XTouchEvent.h>
#include <orv/XWheelEvent.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TextCases.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The initializer is what counts here: it runs before main(), so the installation is in place when
// the first test starts.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

using orv::XOrvKeyEvent;

// `button` is the cause of the event and `buttons` the set held afterwards. The tests for "caused
// by" and "held" depend on keeping the two apart.
QMouseEvent mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return QMouseEvent(type, QPointF(pos), button, buttons, mods);
}

// One position serves as both the local and the global one; the turn is given as an angle for both
// axes, x horizontal and y vertical.
QWheelEvent wheel(QPoint angle, QPointF pos = QPointF(10, 20),
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return QWheelEvent(pos, pos, QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
}

// Sets the present and the previous position separately, since the text form prints both.
QTouchEvent::TouchPoint touchPoint(int id, QPointF pos, QPointF last)
{
    QTouchEvent::TouchPoint p(id);
    p.setPos(pos);
    p.setLastPos(last);
    return p;
}

} // namespace

TEST(XOrvKeyEvent, EachKeyTestAnswersOnlyItsKey)
{
    using Test = bool (XOrvKeyEvent::*)() const;
    // Pointers to the test methods, so that every key below can be put to every test: 19 keys
    // against 17 tests. A method that also answers for a second key is found this way.
    const std::vector<std::pair<const char *, Test>> tests = {
        {"Alt", &XOrvKeyEvent::isKeyAlt},
        {"Control", &XOrvKeyEvent::isKeyControl},
        {"Shift", &XOrvKeyEvent::isKeyShift},
        {"Escape", &XOrvKeyEvent::isKeyEscape},
        {"Return", &XOrvKeyEvent::isKeyReturn},
        {"Space", &XOrvKeyEvent::isKeySpace},
        {"Insert", &XOrvKeyEvent::isKeyInsert},
        {"Delete", &XOrvKeyEvent::isKeyDelete},
        {"F1", &XOrvKeyEvent::isKeyF1},
        {"Up", &XOrvKeyEvent::isKeyUp},
        {"Down", &XOrvKeyEvent::isKeyDown},
        {"Left", &XOrvKeyEvent::isKeyLeft},
        {"Right", &XOrvKeyEvent::isKeyRight},
        {"PageUp", &XOrvKeyEvent::isKeyPageUp},
        {"PageDown", &XOrvKeyEvent::isKeyPageDown},
        {"Home", &XOrvKeyEvent::isKeyHome},
        {"End", &XOrvKeyEvent::isKeyEnd},
    };
    const struct
    {
        int key;
        const char *answers; // the one test that answers true, or "" for none
    } rows[] = {
        {Qt::Key_Alt, "Alt"},
        {Qt::Key_Control, "Control"},
        {Qt::Key_Shift, "Shift"},
        {Qt::Key_Escape, "Escape"},
        {Qt::Key_Return, "Return"},
        {Qt::Key_Space, "Space"},
        {Qt::Key_Insert, "Insert"},
        {Qt::Key_Delete, "Delete"},
        {Qt::Key_F1, "F1"},
        {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},
        {Qt::Key_Left, "Left"},
        {Qt::Key_Right, "Right"},
        {Qt::Key_PageUp, "PageUp"},
        {Qt::Key_PageDown, "PageDown"},
        {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},
        {Qt::Key_Enter, ""}, // the keypad's Enter is not Return
        {Qt::Key_A, ""},
    };
    for (const auto &row : rows) {
        QKeyEvent qe(QEvent::KeyPress, row.key, Qt::NoModifier);
        // The wrapper only gets the address of the Qt event, which therefore has to live as long
        // as the wrapper is used.
        const XOrvKeyEvent e(nullptr, &qe);
        for (const auto &[name, test] : tests) {
            SCOPED_TRACE(std::string("key ") + std::to_string(row.key) + ", test " + name);
            // An empty `answers` equals none of the names, so for the last two rows all tests must
            // answer false.
            EXPECT_EQ((e.*test)(), std::string(name) == row.answers);
        }
    }
}

TEST(XOrvKeyEvent, ModifiersScanCodeAndText)
{
    // The key is Key_Control both times; what tells right from left is the native scan code, 105
    // here and 37 below.
    QKeyEvent ctrlRight(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, 105, 0, 0);
    EXPECT_TRUE(XOrvKeyEvent(nullptr, &ctrlRight).isControlKeyRight());
    QKeyEvent ctrlLeft(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, 37, 0, 0);
    EXPECT_FALSE(XOrvKeyEvent(nullptr, &ctrlLeft).isControlKeyRight());

    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    const XOrvKeyEvent withCtrl(nullptr, &ctrlA);
    EXPECT_TRUE(withCtrl.hasModifiers());
    EXPECT_EQ(withCtrl.modifiers(), int(Qt::ControlModifier));
    // 65 is the number of Qt::Key_A; the held Control key doesn't appear in the text.
    EXPECT_EQ(withCtrl.toString(), QStringLiteral("key:65"));
    QKeyEvent plainA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(XOrvKeyEvent(nullptr, &plainA).hasModifiers());

    // Without a Qt event there is no scan code to read, and the answer must be false, not a crash.
    EXPECT_FALSE(XOrvKeyEvent(nullptr, nullptr).isControlKeyRight());
}

TEST(XMouseEvent, ButtonsModifiersAndText)
{
    const struct
    {
        const char *what;
        QMouseEvent qe;
        // `left`, `right` and `middle` stand for held buttons, `leftCause` and `rightCause` for
        // the button that caused the event. `metaKey` covers Shift, Alt and Control, whereas
        // `hasMods` is true for the Meta modifier as well.
        bool left, leftCause, right, rightCause, middle, any, metaKey, hasMods;
        // The text names held buttons, not the cause, so the release of the left button prints no
        // BUTTON part at all.
        const char *text;
    } rows[] = {
        {"left held with shift",
         mouse(QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier), true,
         false, false, false, false, true, true, true,
         "Mouse {POS: 10,20, META ( , SHIFT )BUTTON (, LEFT)}"},
        {"plain move", mouse(QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::NoButton), false, false,
         false, false, false, false, false, false, "Mouse {POS: 3,4, }"},
        {"release of left: caused, no longer held",
         mouse(QEvent::MouseButtonRelease, {1, 2}, Qt::LeftButton, Qt::NoButton), false, true,
         false, false, false, false, false, false, "Mouse {POS: 1,2, }"},
        {"right press with middle held, every key",
         mouse(QEvent::MouseButtonPress, {5, 6}, Qt::RightButton,
               Qt::RightButton | Qt::MiddleButton,
               Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
         false, false, true, true, true, true, true, true,
         "Mouse {POS: 5,6, META ( , SHIFT, ALT, CONTROL )BUTTON (, RIGHT, MIDDLE)}"},
        {"back button and Meta count for nothing but the modifier word",
         mouse(QEvent::MouseMove, {0, 0}, Qt::NoButton, Qt::BackButton, Qt::MetaModifier), false,
         false, false, false, false, false, false, true, "Mouse {POS: 0,0, }"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QMouseEvent qe = row.qe;
        const orv::XMouseEvent e(nullptr, &qe);
        EXPECT_EQ(e.isLeftButton(), row.left);
        // The argument true switches from the held buttons to the cause. The release row shows the
        // difference: held is false, caused is true.
        EXPECT_EQ(e.isLeftButton(true), row.leftCause);
        EXPECT_EQ(e.isRightButton(), row.right);
        EXPECT_EQ(e.isRightButton(true), row.rightCause);
        EXPECT_EQ(e.isMiddleButton(), row.middle);
        EXPECT_EQ(e.isAnyButton(), row.any);
        EXPECT_EQ(e.isAnyMetaKey(), row.metaKey);
        EXPECT_EQ(e.hasModifiers(), row.hasMods);
        EXPECT_EQ(e.toString(), QString::fromLatin1(row.text));
        // The vector form repeats the whole-number position as floats.
        EXPECT_EQ(e.getVPos().getX(), float(e.pos().x()));
    }
}

TEST(XWheelEvent, DeltaFollowsTheAxisTurnedFurther)
{
    // The axis with the larger absolute turn gives the delta: for (-120, 60) it is -120. With
    // (-50, 50) both are equally large, and the vertical 50 is taken.
    const struct
    {
        const char *what;
        QPoint angle;
        int delta;
        bool positive;
    } rows[] = {
        {"forward", {0, 120}, 120, true},
        {"backward", {0, -120}, -120, false},
        {"horizontal wins when larger", {-120, 60}, -120, false},
        {"a tie goes to the vertical axis", {-50, 50}, 50, true},
        {"no turn counts as positive", {0, 0}, 0, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QWheelEvent qe = wheel(row.angle);
        const orv::XWheelEvent e(nullptr, &qe);
        EXPECT_EQ(e.delta(), row.delta);
        EXPECT_EQ(e.isPositive(), row.positive);
        // Zero belongs to the positive side, so the two answers are exact opposites and a wheel
        // event has one direction in every row.
        EXPECT_EQ(e.isNegative(), !row.positive);
    }
    QWheelEvent plain = wheel({0, 120});
    // The position (1.4, 2.6) prints as 1,3, which shows rounding; cutting off would give 1,2.
    QWheelEvent ctrl = wheel({0, -120}, QPointF(1.4, 2.6), Qt::ControlModifier);
    orvtest::checkTexts({
        {"wheel text", orv::XWheelEvent(nullptr, &plain).toString(), "DELTA: 120, POS: 10,20, "},
        {"with a key, position rounded", orv::XWheelEvent(nullptr, &ctrl).toString(),
         "DELTA: -120, POS: 1,3, META ( , CONTROL )"},
    });
}

TEST(EventValues, ResizeEnterAndTouchTexts)
{
    QResizeEvent resize(QSize(640, 480), QSize(10, 10));
    QEvent enter(QEvent::Enter);
    // Here the fractions are cut off, unlike in the wheel text: 10.7 and 20.9 print as 10,20.
    // Rounding would give 11,21.
    QTouchEvent begin(QEvent::TouchBegin, nullptr, Qt::NoModifier, Qt::TouchPointPressed,
                      {touchPoint(0, {10.7, 20.9}, {10.2, 20.1})});
    // The previous position (3, 4) is printed ahead of the present one (1, 2). The number in angle
    // brackets is the id of the point, and the one after TP counts the points. With no states set,
    // the place after "END:" stays empty.
    QTouchEvent end(QEvent::TouchEnd, nullptr, Qt::NoModifier, Qt::TouchPointStates(),
                    {touchPoint(3, {1, 2}, {3, 4})});
    QTouchEvent shifted(QEvent::TouchUpdate, nullptr, Qt::ShiftModifier | Qt::AltModifier,
                        Qt::TouchPointMoved | Qt::TouchPointStationary,
                        {touchPoint(1, {5, 6}, {5, 5}), touchPoint(2, {7, 8}, {7, 8})});
    orvtest::checkTexts({
        {"resize", orv::XResizeEvent(nullptr, &resize).toString(), "RESIZE: 640,480, "},
        {"enter", orv::XEnterEvent(nullptr, &enter, true).toString(), "ENTER"},
        {"leave", orv::XEnterEvent(nullptr, &enter, false).toString(), "LEAVE"},
        {"touch begin, positions cut towards zero", orv::XTouchEvent(nullptr, &begin).toString(),
         "BEGIN: Pressed TP[1] {<0>(10,20, 10,20),}"},
        {"touch end without states", orv::XTouchEvent(nullptr, &end).toString(),
         "END:  TP[1] {<3>(3,4, 1,2),}"},
        {"two points and keys", orv::XTouchEvent(nullptr, &shifted).toString(),
         "META { SHIFT ALT }UPDATE: Stationary |Moved TP[2] {<1>(5,5, 5,6),<2>(7,8, 7,8),}"},
    });
    // Its states are Moved and Stationary, so the question for a pressed point must be answered
    // with false.
    const orv::XTouchEvent e(nullptr, &shifted);
    EXPECT_TRUE(e.is_Update());
    EXPECT_FALSE(e.is_Begin() || e.is_End() || e.isTouchPointPressed());
    EXPECT_EQ(e.touchPoints().size(), 2);
    EXPECT_TRUE(orv::XResizeEvent(nullptr, &resize).getSize() == QSize(640, 480));
}

TEST(XMouseDelta, RecordsTheStartThenTheWayAndTheStep)
{
    QMouseEvent a = mouse(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::LeftButton);
    QMouseEvent b = mouse(QEvent::MouseMove, {8, 9}, Qt::NoButton, Qt::LeftButton);
    QMouseEvent c = mouse(QEvent::MouseMove, {10, 9}, Qt::NoButton, Qt::LeftButton);
    orv::XMouseDelta d;
    EXPECT_FALSE(d.getLineSegment().isDefined()) << "no step yet";
    // The first update has no earlier point to measure from. It sets the start and leaves both the
    // way and the step empty.
    d.fromMouse(orv::XMouseEvent(nullptr, &a), orv::XMouseDelta::DELTA_Y);
    EXPECT_TRUE(d.flagStart);
    EXPECT_FALSE(d.hasData()) << "the first update only records the start";
    // From the start (5, 5) to (8, 9) the way is 3 and 4. The previous point is the start itself,
    // so the last step has the same values.
    d.fromMouse(orv::XMouseEvent(nullptr, &b), orv::XMouseDelta::DELTA_Y);
    EXPECT_EQ(
        d.toString(),
        QStringLiteral("XMouseDelta, ptStart (5,5), pt (8,9) dx:3, dy:4, dxLast:3, dyLast:4"));
    // Now way and step part: the way from (5, 5) to (10, 9) is 5 and 4, the step from (8, 9) is 2
    // and 0.
    d.fromMouse(orv::XMouseEvent(nullptr, &c), orv::XMouseDelta::DELTA_Y);
    EXPECT_EQ(
        d.toString(),
        QStringLiteral("XMouseDelta, ptStart (5,5), pt (10,9) dx:5, dy:4, dxLast:2, dyLast:0"));
    // The segment covers the last step, from the previous point (8, 9) to the present one, and not
    // the whole way from the start.
    const orv::LineSegment2 step = d.getLineSegment();
    EXPECT_EQ(step.getPoint1().getX(), 8.0f);
    EXPECT_EQ(step.getPoint1().getY(), 9.0f);
    EXPECT_EQ(step.getPoint2().getX(), 10.0f);

    // The horizontal way is again measured from the start, 20 - 5 = 15. The vertical one keeps its
    // 4, although y has moved to 30.
    d.fromPoint({20, 30}, orv::XMouseDelta::DELTA_X);
    EXPECT_EQ(d.dx, 15);
    EXPECT_EQ(d.dy, 4) << "the vertical axis is left alone";
    // 3 stands for no known axis choice. The point moves on to (40, 50), but the way stays at the
    // 15 and 4 from before.
    d.fromPoint({40, 50}, orv::XMouseDelta::DELTAS(3));
    EXPECT_EQ(d.pt, QPoint(40, 50)) << "a value outside the enumeration stores only the point";
    EXPECT_EQ(d.pointDelta(), QPoint(15, 4));

    // Clears the start flag and the distances, so a later update counts as a first one again. The
    // points keep their old values until then and mean nothing by themselves.
    d.reset();
    EXPECT_FALSE(d.flagStart || d.hasData() || d.hasDragData());
    EXPECT_EQ(d.getPoint().getX(), 40.0f) << "reset keeps the points";
    EXPECT_EQ(d.ptStart, QPoint(5, 5));
}

namespace {

// Names the handlers in the order they run.
struct CallRecorder : orv::XMouseEventListener
{
    // Filled by the overrides below, which take the place of the default handlers; what lands here
    // is the choice the doAction methods made.
    std::vector<std::string> calls;
    void mousePressLeft(const orv::XMouseEvent &) override { calls.push_back("pressLeft"); }
    void mousePressRight(const orv::XMouseEvent &) override { calls.push_back("pressRight"); }
    void mousePressMiddle(const orv::XMouseEvent &) override { calls.push_back("pressMiddle"); }
    void mouseReleaseLeft(const orv::XMouseEvent &) override { calls.push_back("releaseLeft"); }
    void mouseReleaseRight(const orv::XMouseEvent &) override { calls.push_back("releaseRight"); }
    void mouseReleaseMiddle(const orv::XMouseEvent &) override { calls.push_back("releaseMiddle"); }
    void mouseMove(const orv::XMouseEvent &) override { calls.push_back("move"); }
    void mouseDragLeft(const orv::XMouseEvent &) override { calls.push_back("dragLeft"); }
    void mouseDragRight(const orv::XMouseEvent &) override { calls.push_back("dragRight"); }
    void mouseDragMiddle(const orv::XMouseEvent &) override { calls.push_back("dragMiddle"); }
    void mouseEnter(const orv::XEnterEvent &) override { calls.push_back("enter"); }
    void mouseLeave(const orv::XEnterEvent &) override { calls.push_back("leave"); }
    void mouseWheelForward(const orv::XWheelEvent &) override { calls.push_back("forward"); }
    void mouseWheelBackward(const orv::XWheelEvent &) override { calls.push_back("backward"); }
    void mouseDoubleClick(const orv::XMouseEvent &) override { calls.push_back("double"); }
};

} // namespace

TEST(XMouseEventListener, TurnsEventStreamsIntoButtonCalls)
{
    using V = std::vector<std::string>;
    const auto L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
    const auto none = Qt::MouseButtons(Qt::NoButton);
    // Every row runs on a fresh listener. A release is reported for the button remembered from the
    // last press, not for the one in the event: with left and right held, pressRight comes last,
    // so the left release becomes "releaseRight". A double click stores no button, which is why
    // the release after it calls nothing.
    const struct
    {
        const char *what;
        std::vector<QMouseEvent> events;
        V calls;
    } rows[] = {
        {"left and right held: both presses; the release goes to the last one",
         {mouse(QEvent::MouseButtonPress, {}, R, L | R),
          mouse(QEvent::MouseButtonRelease, {}, L, none)},
         {"pressLeft", "pressRight", "releaseRight"}},
        {"double click: only the double-click handler, and the last release finds no press",
         {mouse(QEvent::MouseButtonPress, {}, L, L), mouse(QEvent::MouseButtonRelease, {}, L, none),
          mouse(QEvent::MouseButtonDblClick, {}, L, L),
          mouse(QEvent::MouseButtonRelease, {}, L, none)},
         {"pressLeft", "releaseLeft", "double"}},
        {"release without a press", {mouse(QEvent::MouseButtonRelease, {}, L, none)}, {}},
        {"a middle drag is no move",
         {mouse(QEvent::MouseMove, {}, Qt::NoButton, M)},
         {"dragMiddle"}},
        {"a back button drag is a move",
         {mouse(QEvent::MouseMove, {}, Qt::NoButton, Qt::BackButton)},
         {"move"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        CallRecorder listener;
        // The events go through one listener in order, because a release depends on the button
        // stored by an earlier press.
        for (QMouseEvent qe : row.events)
            listener.doActionMouseEvent(orv::XMouseEvent(nullptr, &qe));
        EXPECT_EQ(listener.calls, row.calls);
        // Zero means that no press is open. It must be back at zero at the end of each stream, or
        // a later stray release would be reported as a real one.
        EXPECT_EQ(listener.pressedButton, 0);
    }

    CallRecorder listener;
    QWheelEvent still = wheel({0, 0});
    QWheelEvent back = wheel({0, -120});
    QEvent enter(QEvent::Enter);
    // A wheel event without a turn counts as positive, so it lands in the forward handler.
    listener.doActionWheelEvent(orv::XWheelEvent(nullptr, &still));
    listener.doActionWheelEvent(orv::XWheelEvent(nullptr, &back));
    listener.doActionEnterEvent(orv::XEnterEvent(nullptr, &enter, true));
    listener.doActionEnterEvent(orv::XEnterEvent(nullptr, &enter, false));
    EXPECT_EQ(listener.calls, (V {"forward", "backward", "enter", "leave"}));
}

TEST(XMouseEventListener, DefaultHandlersTraceOnlyWhileTheFlagIsSet)
{
    orvtest::LogCapture capture;
    orv::XMouseEventListener listener;
    QMouseEvent press = mouse(QEvent::MouseButtonPress, {3, 4}, Qt::LeftButton, Qt::LeftButton);
    // Sent with the flag still off, so this press must leave no trace; the single expected line
    // comes from the second one.
    listener.doActionMouseEvent(orv::XMouseEvent(nullptr, &press));
    orv::XMouseEventListener::atomicDebugFlag = true;
    listener.doActionMouseEvent(orv::XMouseEvent(nullptr, &press));
    // The flag is static and shared by all listeners, so it is put back before the check;
    // otherwise later tests would write traces too.
    orv::XMouseEventListener::atomicDebugFlag = false;
    EXPECT_EQ(capture.stop("XMouseEventListener"),
              (std::vector<std::string> {
                  "XMouseEventListener::mousePressLeft, e:Mouse {POS: 3,4, BUTTON (, LEFT)}"}));
}
