/*
 * Checks how the propagation classes turn a Qt event into calls of listener lists and into one
 * answer, consumed or not. A table of events with the expected list names is run through a bare
 * propagation, a moved one and a move-assigned one, with ListRecorder noting what fired. The
 * widget tests follow the whole path: dispatchers are asked first, then focus is taken, then the
 * lists fire, and an event nobody consumed goes on to QWidget::event(). Others cover taps turned
 * into clicks, widgets deleted during an event, the enter switch and the delayed focus. The focus
 * tests need a window that can become active.
 */
#include <orv/XEventPropagation.h>

#include "LogRecorder.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTest>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// A widget that follows the calling contract of the framework's widgets.
class TestWidget : public QWidget, public orv::XEventPropagation<TestWidget>
{
public:
    // QWidget stands first in the base list, so it is fully built when XEventPropagation receives
    // the pointer. Swapping the two bases would hand over a widget that doesn't exist yet.
    TestWidget()
        : XEventPropagation<TestWidget>(this)
    { }
    // Counts the events that reached the Qt base class, which are those that propagateEvent() did
    // not consume.
    int baseCalls = 0;

protected:
    bool event(QEvent *e) override
    {
        // The true branch must not touch a member: a dispatcher may have deleted this widget and
        // answered true, as the Deleter further down does.
        if (propagateEvent(e))
            return true;
        ++baseCalls;
        return QWidget::event(e);
    }
};

// The propagation alone, to check its moves.
struct Propagation : orv::BaseEventPropagation
{
    using BaseEventPropagation::_propagateEvent;
};

// Writes the name of every list fired, marking the values of the lists in `consume` consumed.
struct ListRecorder
{
    Names fired;
    // Holds the same names that attach() passes to on(), without the "+" or "-" that onBool()
    // adds.
    std::set<std::string> consume;

    // The name is noted before the value is marked, so a consumed event still shows up in `fired`.
    // Lists hand over const values, hence setConsumed() has to work on a const object.
    template<typename V>
    void hit(const char *name, const V &value)
    {
        fired.push_back(name);
        if (consume.count(name))
            value.setConsumed(true);
    }
    // The returned callback keeps `this` and the bare name pointer. The recorder must therefore
    // stay in place while the lists can fire, and the name must be a string literal or live as
    // long.
    auto on(const char *name)
    {
        return [this, name](const auto &value) {
            hit(name, value);
        };
    }
    // For lists that pass a plain bool, which has no consumed mark. The value becomes a suffix, so
    // a focus gain is noted as "Focus+" and a loss as "Focus-".
    auto onBool(const char *name)
    {
        return [this, name](bool b) {
            fired.push_back(name + std::string(b ? "+" : "-"));
        };
    }

    void attach(orv::BaseEventPropagation &p)
    {
        p.listenerMouseMove += on("MouseMove");
        p.listenerMouseDrag += on("MouseDrag");
        p.listenerMousePress += on("MousePress");
        p.listenerMouseRelease += on("MouseRelease");
        p.listenerMouseDoubleClick += on("MouseDoubleClick");
        p.listenerContextPress += on("ContextPress");
        p.listenerWheel += on("Wheel");
        p.listenerWheelForward += onBool("WheelForward");
        p.listenerFocus += onBool("Focus");
        p.listenerAfterInput += [this] {
            fired.push_back("AfterInput");
        };
        p.listenerKeyPress += on("KeyPress");
        p.listenerKeyRelease += on("KeyRelease");
        p.listenerEnter += on("Enter");
        p.listenerEnterLeave += onBool("EnterLeave");
        p.listenerWidgetResize += on("WidgetResize");
        // The width goes into the name, so the table can check the value too: a resize to 640 x
        // 480 gives "WidgetSize 640".
        p.listenerWidgetSize += [this](const QSize &s) {
            fired.push_back("WidgetSize " + std::to_string(s.width()));
        };
        p.listenerTouch += on("Touch");
    }
};

// `button` is the one that caused the event and `buttons` are those held after it. A release
// therefore passes an empty set, and a move passes NoButton as its cause.
std::unique_ptr<QEvent> mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    return std::make_unique<QMouseEvent>(type, QPointF(4, 5), button, buttons, Qt::NoModifier);
}

// The turn goes into the vertical part of the angle delta; the pixel delta stays empty.
std::unique_ptr<QEvent> wheel(int delta)
{
    return std::make_unique<QWheelEvent>(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, delta),
                                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
}

// One finger with id 0. The point state is Pressed for every type, so update and end are told
// apart by the event type alone.
std::unique_ptr<QEvent> touch(QEvent::Type type, QPointF pos = QPointF(30, 40))
{
    QTouchEvent::TouchPoint p(0);
    p.setPos(pos);
    return std::make_unique<QTouchEvent>(type, nullptr, Qt::NoModifier, Qt::TouchPointPressed,
                                         QList<QTouchEvent::TouchPoint> {p});
}

struct PropagationRow
{
    const char *what;
    // A factory instead of a ready event: the table serves three runs, and each of them needs a
    // fresh event that no earlier run has changed.
    std::function<std::unique_ptr<QEvent>()> make;
    std::set<std::string> consume;
    Names fired;
    // The answer of _propagateEvent(). In the rows it is true where a list that can consume has
    // done so.
    bool result;
};

// Built at the first call and then shared. The callbacks capture by value because the static rows
// outlive the local constants used in them.
const std::vector<PropagationRow> &propagationRows()
{
    const auto L = Qt::LeftButton, R = Qt::RightButton;
    const auto none = Qt::MouseButtons(Qt::NoButton);
    using T = QEvent;
    static const std::vector<PropagationRow> rows = {
        {"left press",
         [=] { return mouse(T::MouseButtonPress, L, L); },
         {},
         {"MousePress", "AfterInput"},
         false},
        {"consumed left press",
         [=] { return mouse(T::MouseButtonPress, L, L); },
         {"MousePress"},
         {"MousePress", "AfterInput"},
         true},
        {"right press, context list consumes: no press list",
         [=] { return mouse(T::MouseButtonPress, R, R); },
         {"ContextPress"},
         {"ContextPress", "AfterInput"},
         true},
        {"right press, context list leaves it",
         [=] { return mouse(T::MouseButtonPress, R, R); },
         {},
         {"ContextPress", "MousePress", "AfterInput"},
         false},
        {"release",
         [=] { return mouse(T::MouseButtonRelease, L, none); },
         {"MouseRelease"},
         {"MouseRelease", "AfterInput"},
         true},
        {"double click",
         [=] { return mouse(T::MouseButtonDblClick, L, L); },
         {},
         {"MouseDoubleClick", "AfterInput"},
         false},
        {"move without a button",
         [=] { return mouse(T::MouseMove, Qt::NoButton, none); },
         {"MouseMove"},
         {"MouseMove", "AfterInput"},
         true},
        {"move with a button is a drag",
         [=] { return mouse(T::MouseMove, Qt::NoButton, R); },
         {},
         {"MouseDrag", "AfterInput"},
         false},
        {"key press, consumed, no after-input",
         [] { return std::make_unique<QKeyEvent>(T::KeyPress, Qt::Key_A, Qt::NoModifier); },
         {"KeyPress"},
         {"KeyPress"},
         true},
        {"key release",
         [] { return std::make_unique<QKeyEvent>(T::KeyRelease, Qt::Key_A, Qt::NoModifier); },
         {},
         {"KeyRelease"},
         false},
        {"focus in is never consumed",
         [] { return std::make_unique<QFocusEvent>(T::FocusIn); },
         {},
         {"Focus+"},
         false},
        {"focus out",
         [] { return std::make_unique<QFocusEvent>(T::FocusOut); },
         {},
         {"Focus-"},
         false},
        {"enter, consumed",
         [] { return std::make_unique<QEvent>(T::Enter); },
         {"Enter"},
         {"EnterLeave+", "Enter", "AfterInput"},
         true},
        {"leave",
         [] { return std::make_unique<QEvent>(T::Leave); },
         {},
         {"EnterLeave-", "Enter", "AfterInput"},
         false},
        {"resize: the size first, the result from the resize value",
         [] { return std::make_unique<QResizeEvent>(QSize(640, 480), QSize(1, 1)); },
         {"WidgetResize"},
         {"WidgetSize 640", "WidgetResize"},
         true},
        {"wheel forward, consumed, still tells the direction",
         [] { return wheel(120); },
         {"Wheel"},
         {"Wheel", "WheelForward+", "AfterInput"},
         true},
        {"wheel without a turn is not forward",
         [] { return wheel(0); },
         {},
         {"Wheel", "WheelForward-", "AfterInput"},
         false},
        {"touch begin",
         [] { return touch(T::TouchBegin); },
         {"Touch"},
         {"Touch", "AfterInput"},
         true},
        {"touch update", [] { return touch(T::TouchUpdate); }, {}, {"Touch", "AfterInput"}, false},
        {"an event outside the table",
         [] { return std::make_unique<QEvent>(T::Paint); },
         {},
         {},
         false},
    };
    return rows;
}

// For each row, `make` sets up a propagation, attaches the recorder and hands the propagation to
// the callback, which creates the event and checks the answer. Leaving the setup to `make` lets
// the caller keep a moved-from source alive during the run. The recorder lives outside it, so its
// notes can be compared once the propagation is gone.
void runPropagationTable(
    const char *how,
    const std::function<void(ListRecorder &, const std::function<void(Propagation &)> &)> &make)
{
    QWidget widget;
    for (const PropagationRow &row : propagationRows()) {
        SCOPED_TRACE(std::string(how) + ": " + row.what);
        ListRecorder recorder;
        recorder.consume = row.consume;
        make(recorder, [&](Propagation &p) {
            const std::unique_ptr<QEvent> event = row.make();
            EXPECT_EQ(p._propagateEvent(&widget, event.get()), row.result);
        });
        EXPECT_EQ(recorder.fired, row.fired);
    }
}

// A shown, active window whose widget has no focus yet, so focus changes can be seen.
bool showActiveWithoutFocus(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    // The focus is cleared after the wait, since becoming active can itself give the widget the
    // focus.
    const bool active = QTest::qWaitForWindowActive(&w);
    w.clearFocus();
    return active;
}

struct Dispatcher : orv::XEventDispatcher
{
    Dispatcher(bool answer, Names *log, const char *name)
        : answer(answer)
        , log(log)
        , name(name)
    { }
    // Notes the deletion as "~" plus the name, so a test can count deletions and see their order.
    // The log must outlive the dispatcher.
    ~Dispatcher() override
    {
        if (log)
            log->push_back(std::string("~") + name);
    }
    bool dispatchEvent(QWidget *, QEvent *) override
    {
        log->push_back(name);
        return answer;
    }
    bool answer;
    Names *log;
    const char *name;
};

} // namespace

TEST(BaseEventPropagation, EachEventFiresItsListsAndAnswersTheirResult)
{
    runPropagationTable("direct", [](ListRecorder &recorder, const auto &run) {
        Propagation p;
        recorder.attach(p);
        run(p);
    });
}

// Each list is attached to the source before the move and fired through the target, so a list left
// out of the move constructor or the move assignment makes its rows fail.
TEST(BaseEventPropagation, MovedPropagationKeepsEveryList)
{
    runPropagationTable("moved", [](ListRecorder &recorder, const auto &run) {
        Propagation source;
        recorder.attach(source);
        Propagation moved(std::move(source));
        run(moved);
    });
    runPropagationTable("move-assigned", [](ListRecorder &recorder, const auto &run) {
        Propagation source;
        recorder.attach(source);
        Propagation target;
        target = std::move(source);
        run(target);
    });
}

TEST(BaseEventPropagation, DispatchersComeFirstInOrder)
{
    TestWidget w;
    ASSERT_TRUE(showActiveWithoutFocus(w));
    // Showing and activating the window already sent events through event(), so the count starts
    // afresh here.
    w.baseCalls = 0;
    ListRecorder recorder;
    recorder.attach(w);
    // Declared before the dispatchers and thus destroyed after them, because their destructors
    // still write to it.
    Names asked;
    Dispatcher no(false, &asked, "no"), yes(true, &asked, "yes"), never(true, &asked, "never");
    w.add_event_dispatcher(&no);
    w.add_event_dispatcher(&yes);
    w.add_event_dispatcher(&never);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
    EXPECT_EQ(asked, (Names {"no", "yes"})) << "the first that consumes ends the walk";
    EXPECT_TRUE(recorder.fired.empty());
    EXPECT_FALSE(w.hasFocus()) << "a swallowed press gives no focus";
    EXPECT_EQ(w.baseCalls, 0) << "the Qt base class never saw it";

    // These dispatchers live on the stack, so the list must drop its pointers without deleting
    // them.
    w.clear_event_dispatcher(false);
    EXPECT_TRUE(w.get_event_dispatcher().empty());
    // Taking the focus sends a FocusIn event in the middle of the press. This puts "Focus+" ahead
    // of "MousePress", and both events reach the base class, since no list consumed them.
    QCoreApplication::sendEvent(&w, &press);
    EXPECT_EQ(recorder.fired, (Names {"Focus+", "MousePress", "AfterInput"}))
        << "a press takes the focus first";
    EXPECT_TRUE(w.hasFocus());
    EXPECT_EQ(w.baseCalls, 2) << "the focus event and the press";
}

TEST(BaseXEventDispatchers, ClearDeletesEachDispatcherOnceWhenAsked)
{
    Names log;
    orv::BaseXEventDispatchers list;
    list.add_event_dispatcher(new Dispatcher(false, &log, "a"));
    // Written straight into the list through the returned reference, to place a gap between two
    // real entries.
    list.get_event_dispatcher().push_back(nullptr);
    list.add_event_dispatcher(new Dispatcher(false, &log, "b"));
    QWidget w;
    QEvent e(QEvent::Paint);
    EXPECT_FALSE(list.dispatch_event(&w, &e)) << "null entries are passed over";
    // With true the list deletes what it holds, so the entries must come from new and must not be
    // used afterwards. The single "~a" and "~b" in the log rule out a second deletion.
    list.clear_event_dispatcher(true);
    EXPECT_EQ(log, (Names {"a", "b", "~a", "~b"}));
    EXPECT_TRUE(list.get_event_dispatcher().empty());
    EXPECT_FALSE(list.dispatch_event(&w, &e));
}

TEST(BaseEventPropagation, TouchTapBecomesALeftClickAtTheTouchPoint)
{
    TestWidget w;
    w.resize(100, 100);
    std::vector<std::pair<std::string, QPoint>> clicks;
    // Asks for the button that caused the event, not for the held ones; the release handler below
    // does the same, as a released button is no longer held.
    w.listenerMousePress += [&](const orv::XMouseEvent &e) {
        clicks.push_back({e.isLeftButton(true) ? "press left" : "press", e.pos()});
    };
    w.listenerMouseRelease += [&](const orv::XMouseEvent &e) {
        clicks.push_back({e.isLeftButton(true) ? "release left" : "release", e.pos()});
    };

    EXPECT_FALSE(w.propagateEvent(touch(QEvent::TouchBegin).get()));
    // The click position is rounded to whole pixels: 30.4 becomes 30 and 40.6 becomes 41. The end
    // is consumed even though neither click handler marks anything consumed.
    EXPECT_TRUE(w.propagateEvent(touch(QEvent::TouchEnd, QPointF(30.4, 40.6)).get()))
        << "a touch end is always consumed";
    using Clicks = std::vector<std::pair<std::string, QPoint>>;
    EXPECT_EQ(clicks, (Clicks {{"press left", {30, 41}}, {"release left", {30, 41}}}));
    EXPECT_FALSE(w.flagTouchMoved);

    clicks.clear();
    w.propagateEvent(touch(QEvent::TouchBegin).get());
    // The update has the same position as the begin, so it is the arrival of an update, not a
    // distance, that counts as movement. The touch end then clears the flag for the next tap.
    w.propagateEvent(touch(QEvent::TouchUpdate).get());
    EXPECT_TRUE(w.flagTouchMoved);
    EXPECT_TRUE(w.propagateEvent(touch(QEvent::TouchEnd).get()));
    EXPECT_TRUE(clicks.empty()) << "a moved finger is no tap";
    EXPECT_FALSE(w.flagTouchMoved);
}

TEST(BaseEventPropagation, TapWhosePressDeletesTheWidgetEndsQuietly)
{
    // A dispatcher that closes the widget on a press, as a close button might.
    struct Deleter : orv::XEventDispatcher
    {
        bool dispatchEvent(QWidget *widget, QEvent *event) override
        {
            // Touch events pass untouched; the press made from the tap is the one that triggers
            // the deletion.
            if (event->type() != QEvent::MouseButtonPress)
                return false;
            delete widget;
            return true;
        }
    } deleter;
    // On the heap because the dispatcher deletes it. The QPointer turns null at that moment and
    // shows afterwards that the widget is gone.
    auto *w = new TestWidget;
    w->add_event_dispatcher(&deleter);
    QPointer<TestWidget> alive(w);
    w->propagateEvent(touch(QEvent::TouchBegin).get());
    // The deletion happens inside this call, between the press and the release of the tap. After
    // the press the propagation must use neither the widget nor its own members, and `w` must not
    // be used below.
    EXPECT_TRUE(w->propagateEvent(touch(QEvent::TouchEnd).get()));
    EXPECT_TRUE(alive.isNull());
}

TEST(BaseEventPropagation, DisabledListsAndEnterSwitch)
{
    Propagation p;
    ListRecorder recorder;
    // MousePress would be consumed if its list fired, so the false answer below shows that the
    // disabled list was skipped, while AfterInput still fires.
    recorder.consume = {"MousePress", "Enter"};
    recorder.attach(p);
    QWidget w;
    p.listenerMousePress.enable(false);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_FALSE(p._propagateEvent(&w, &press)) << "a disabled list consumes nothing";
    EXPECT_EQ(recorder.fired, (Names {"AfterInput"}));

    recorder.fired.clear();
    QEvent enter(QEvent::Enter);
    // The switch is static and so shared by every propagation in the program. It is set back right
    // after the check; EXPECT doesn't leave the test on failure, so that line is reached.
    orv::BaseEventPropagation::enableEnterEvent(false);
    EXPECT_FALSE(p._propagateEvent(&w, &enter));
    orv::BaseEventPropagation::enableEnterEvent(true);
    EXPECT_TRUE(recorder.fired.empty()) << "with the switch off enter events go to Qt";

    // Started after the earlier events, so the capture holds just the line of the consumed enter
    // event.
    orvtest::LogCapture capture;
    EXPECT_TRUE(p._propagateEvent(&w, &enter));
    EXPECT_EQ(capture.stop("BaseEventPropagation"),
              (std::vector<std::string> {
                  "BaseEventPropagation::_propagateUpdateEvent, Enter, CONSUMED"}));
}

TEST(XEventPropagation, WidgetConveniences)
{
    TestWidget w;
    // Tracking is on straight after construction; without it Qt sends moves only while a button is
    // held.
    EXPECT_TRUE(w.testAttribute(Qt::WA_MouseTracking));
    EXPECT_EQ(w.toString(), QStringLiteral("XEventPropagation<TestWidget>"));
    w.enableTouchEvents(true);
    EXPECT_TRUE(w.testAttribute(Qt::WA_AcceptTouchEvents));
    w.enableTouchEvents(false);
    EXPECT_FALSE(w.testAttribute(Qt::WA_AcceptTouchEvents));
    w.setXStyle("color:#ff0000; /* ä */");
    EXPECT_EQ(w.styleSheet(), QStringLiteral("color:#ff0000; /* ä */"));
    // Replaces the whole style sheet: the colour rule set just before is gone from the result.
    w.setBorder(Qt::white, Qt::black, 2, QStringLiteral("unused"));
    EXPECT_EQ(w.styleSheet(),
              QStringLiteral("background-color:#ffffff; border-color:#000000; "
                             "border-width:2; border-style:solid;"));
}

TEST(XEventPropagation, DelayedFocusArrivesAndSkipsAWidgetThatIsGone)
{
    TestWidget w;
    ASSERT_TRUE(showActiveWithoutFocus(w));
    w.setFocusMS(10);
    // The timer needs the event loop, which hasn't run since the call, so the focus can't have
    // arrived yet.
    EXPECT_FALSE(w.hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.hasFocus(); }, 5000));

    // Deleted before the event loop runs again. The wait then gives a timer that was left behind
    // the time to fire on the dead widget, so getting through it is the check.
    auto *gone = new TestWidget;
    gone->setFocusMS(0);
    delete gone;
    QTest::qWait(20); // the timer went with the widget
}
