/*
 * Drives a process-wide touch filter with synthetic Qt touch events and checks the gestures, log
 * lines and forwarded events that result, then tests the value types for events, lines,
 * directions, parameters and per-finger points directly. A Step describes one event, makeTouch
 * turns it into a QTouchEvent, and FilterRun sends it to a Target whose installed filter sees it
 * first. Since the filter and its atomic flags are shared by all tests, FilterRun sets them back
 * on construction and unhooks its listener and target at the end. Log checks need the capture to
 * start before the events are sent.
 */
#include <orv/XBasicTouchEventFilter.h>
#include <orv/XNode.h>
#include <orv/XSingleFingerGesture.h>
#include <orv/XTouchEvent.h>
#include <orv/XTouchLine.h>
#include <orv/XTouchParameter.h>
#include <orv/XTouchPoints.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TextCases.h"

#include <QCoreApplication>
#include <QObject>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using orv::XBasicTouchEvent;
using orv::XBasicTouchEventFilter;
using orv::XSingleFingerGesture;
using orv::XTouchLine;

// One touch event: its type and the (id, position) of each touch point.
struct Step
{
    QEvent::Type type;
    std::vector<std::pair<int, QPointF>> points;
};

// Position and last position are equal, so a point carries no movement of its own. Callers here
// leave states at its default, so begin and end events also carry TouchPointMoved and only the
// event type tells the phases apart.
QTouchEvent makeTouch(const Step &s, Qt::TouchPointStates states = Qt::TouchPointMoved)
{
    QList<QTouchEvent::TouchPoint> list;
    for (const auto &p : s.points) {
        QTouchEvent::TouchPoint tp(p.first);
        tp.setPos(p.second);
        tp.setLastPos(p.second);
        list.append(tp);
    }
    return QTouchEvent(s.type, nullptr, Qt::NoModifier, states, list);
}

// The finger id is always 0, so consecutive steps belong to the same finger.
Step one(QEvent::Type type, QPointF p)
{
    return {type, {{0, p}}};
}

// A swipe of n points along a straight line.
std::vector<Step> swipe(QPointF from, QPointF to, int n)
{
    std::vector<Step> steps;
    for (int i = 0; i < n; ++i) {
        // n must be at least 2, because with 1 the fraction would be 0/0. For n = 6 it runs 0,
        // 0.2, 0.4 and so on up to 1, so both ends of the line are included.
        const QPointF p = from + (to - from) * (double(i) / (n - 1));
        // n counts the begin and the end too: 12 points give one begin, ten updates and one end.
        const QEvent::Type type = i == 0 ? QEvent::TouchBegin
            : i == n - 1                 ? QEvent::TouchEnd
                                         : QEvent::TouchUpdate;
        steps.push_back(one(type, p));
    }
    return steps;
}

// Counts the events that reach it past the filter.
class Target : public QObject
{
public:
    bool event(QEvent *e) override
    {
        // Qt calls an installed filter before event(), and a filter that returns true ends the
        // delivery there, so a swallowed event does not raise this count.
        ++seen;
        return QObject::event(e);
    }
    int seen = 0;
};

// The filter in its state after construction, installed on a plain object.
struct FilterRun
{
    FilterRun()
        : filter(XBasicTouchEventFilter::get_instance(5))
    {
        // The filter outlives each run, so values changed by an earlier test are set back here. A
        // test that wants other values has to set them after constructing the FilterRun.
        filter.minPoints = 5;
        filter.setOneFingerOnly(true);
        // A null rectangle sets no area limit: the table cases that pass QRect() still get their
        // gestures.
        filter.setRectValid(QRect());
        filter.arPoints.clear();
        XBasicTouchEventFilter::atomicEnableFilter = true;
        XBasicTouchEventFilter::atomicDebugFlag = false;
        // The lambda captures this, so a FilterRun must stay where it was built. The id returned
        // by += is what the destructor needs to take the listener out again.
        id = filter.listeners += [this](const XBasicTouchEvent &e) {
            gestures.push_back(e);
        };
        target.installEventFilter(&filter);
    }
    ~FilterRun()
    {
        // Without this the shared filter would keep a listener whose gestures vector is gone.
        // Members are destroyed after the destructor body, so target is still alive for the line
        // that follows.
        filter.listeners -= id;
        target.removeEventFilter(&filter);
    }

    // Sends the steps; before the end, the begin is moved msBack into the past.
    void run(const std::vector<Step> &steps, unsigned long long msBack = 0)
    {
        for (const Step &s : steps) {
            // Shifting msStart makes a gesture last at least msBack without any sleeping: 6000
            // goes past the limit of 5000 ms although the events follow each other at once.
            if (s.type == QEvent::TouchEnd)
                filter.msStart -= msBack;
            // sendEvent delivers synchronously and does not take ownership, so an event on the
            // stack is enough and the filter has finished with the steps when run returns.
            QTouchEvent e = makeTouch(s);
            QCoreApplication::sendEvent(&target, &e);
        }
    }

    // A reference to the shared instance, so two FilterRuns alive at once would work on the same
    // settings and points.
    XBasicTouchEventFilter &filter;
    Target target;
    std::vector<XBasicTouchEvent> gestures;
    unsigned id = 0;
};

} // namespace

// Works in two passes. The first sends each case through a FilterRun of its own and keeps the
// gestures; the second compares them, by case index, with the log lines cut apart at the markers.
TEST(XBasicTouchEventFilter, SequencesGiveTheirGestureOrTheirWarning)
{
    const QEvent::Type B = QEvent::TouchBegin, U = QEvent::TouchUpdate, E = QEvent::TouchEnd;
    const QPointF a(100, 300);
    const struct
    {
        const char *what;
        std::vector<Step> steps;
        // The two-finger cases use 1, since their three events would be too few for a minimum of 5
        // and the finger rule would not be tested by itself.
        unsigned minPoints;
        // QRect(50, 250, 100, 100) spans x 50 to 149 and y 250 to 349. It holds the start (100,
        // 300) and the end (110, 260) but not (110, 100), and a gesture refused for that reason
        // writes no touchEnd line.
        QRect valid;
        unsigned long long msBack;
        // 0 is up, 1 right, 2 down and 3 left. Y grows downwards, so going from y 300 to y 100 is
        // up. With equal shares, such as 50 across and 50 down, the vertical direction wins.
        int direction; // -1: no gesture
        const char *warning; // the one WARNING line expected, or nullptr
    } cases[] = {
        {"a 12-point swipe upwards", swipe(a, QPointF(110, 100), 12), 5, QRect(), 400, 0, nullptr},
        {"the same swipe, 6 s long", swipe(a, QPointF(110, 100), 12), 5, QRect(), 6000, -1,
         "XBasicTouchEventFilter::touchEnd, gesture not valid, time bigger than timeout, "},
        {"right", swipe(a, QPointF(300, 310), 6), 5, QRect(), 0, 1, nullptr},
        {"left", swipe(a, QPointF(0, 310), 6), 5, QRect(), 0, 3, nullptr},
        {"down", swipe(a, QPointF(90, 500), 6), 5, QRect(), 0, 2, nullptr},
        {"a tie down-right counts as vertical", swipe(a, a + QPointF(50, 50), 6), 5, QRect(), 0, 2,
         nullptr},
        {"a tie up-right counts as vertical", swipe(a, a + QPointF(50, -50), 6), 5, QRect(), 0, 0,
         nullptr},
        {"no movement comes out as bottom", swipe(a, a, 6), 5, QRect(), 0, 2, nullptr},
        {"too few points", swipe(a, QPointF(110, 100), 4), 5, QRect(), 0, -1,
         "XBasicTouchEventFilter::touchEnd, too less points, minimal points for a gesture:5, but "
         "we have:4"},
        {"the valid rectangle holds the start but not the end", swipe(a, QPointF(110, 100), 6), 5,
         QRect(50, 250, 100, 100), 0, -1, nullptr},
        {"the valid rectangle holds both", swipe(a, QPointF(110, 260), 6), 5,
         QRect(50, 250, 100, 100), 0, 0, nullptr},
        {"two fingers at the begin",
         {{B, {{0, a}, {1, a}}}, one(U, a), one(E, a)},
         1,
         QRect(),
         0,
         -1,
         "XBasicTouchEventFilter::touchEnd, one finger allowed only ! - this event is not valid"},
        {"two fingers at the end",
         {one(B, a), one(U, a), {E, {{0, a}, {1, a}}}},
         1,
         QRect(),
         0,
         -1,
         "XBasicTouchEventFilter::touchEnd, one finger allowed only !"},
        {"no points and minPoints 0",
         {{B, {}}, {U, {}}, {E, {}}},
         0,
         QRect(),
         0,
         -1,
         "XBasicTouchEventFilter::touchEnd, no touch points, no gesture"},
        {"one point and minPoints 0", {one(B, a), {E, {}}}, 0, QRect(), 0, 2, nullptr},
    };
    // One capture for the table: each case's lines follow its marker line.
    orvtest::LogCapture log;
    // Kept outside the loop because each FilterRun, with its own gestures, ends with its
    // iteration.
    std::vector<std::vector<XBasicTouchEvent>> gestures;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The marker goes through the logger that the capture listens to, so it stands ahead of
        // the lines its case causes.
        orv::Logger::logFormatted<orv::INFO>("case $", c.what);
        FilterRun run;
        run.filter.minPoints = c.minPoints;
        run.filter.setRectValid(c.valid);
        run.run(c.steps, c.msBack);
        gestures.push_back(run.gestures);
        EXPECT_EQ(run.target.seen, int(c.steps.size())); // nothing swallowed
    }
    // One inner list per case, opened by its marker. Lines with another prefix are left out, such
    // as the touchBegin warning of the case with two fingers at the begin.
    std::vector<std::vector<std::string>> touchEndLines;
    for (const std::string &l : log.stop()) {
        // rfind with position 0 can match only at the start of the string, so this is a prefix
        // test.
        if (l.rfind("case ", 0) == 0)
            touchEndLines.emplace_back();
        else if (!touchEndLines.empty() && l.rfind("XBasicTouchEventFilter::touchEnd", 0) == 0)
            touchEndLines.back().push_back(l);
    }
    // The loop below indexes this list by case, so a missing marker has to stop the test here;
    // otherwise warnings would be compared with the wrong case.
    ASSERT_EQ(touchEndLines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.what);
        if (c.direction < 0) {
            EXPECT_TRUE(gestures[i].empty());
        } else {
            ASSERT_EQ(gestures[i].size(), 1u);
            EXPECT_EQ(gestures[i][0].direction, c.direction);
            // Each step that has a touch point must add exactly one point to the gesture. In the
            // last case the end event is empty, so only the point of the begin counts and the size
            // is 1.
            EXPECT_EQ(gestures[i][0].points.size(),
                      std::count_if(c.steps.begin(), c.steps.end(),
                                    [](const Step &s) { return !s.points.empty(); }));
        }
        if (c.warning) {
            ASSERT_EQ(touchEndLines[i].size(), 1u);
            // Only the beginning is compared, because the timeout warning goes on with measured
            // numbers that differ from run to run.
            EXPECT_EQ(touchEndLines[i][0].rfind(c.warning, 0), 0u) << touchEndLines[i][0];
        } else {
            EXPECT_TRUE(touchEndLines[i].empty());
        }
    }
}

TEST(XBasicTouchEventFilter, TheSwipeReportsItsDurationAndTheTimeoutItsNumbers)
{
    const std::vector<Step> steps = swipe(QPointF(100, 300), QPointF(110, 100), 12);
    {
        FilterRun run;
        run.run(steps, 400);
        ASSERT_EQ(run.gestures.size(), 1u);
        EXPECT_TRUE(run.gestures[0].isTop());
        // The duration is the shifted 400 ms plus the time really spent, so the upper bound leaves
        // a slow machine one second.
        EXPECT_GE(run.gestures[0].ms, 400u);
        EXPECT_LT(run.gestures[0].ms, 1400u);
        EXPECT_EQ(run.gestures[0].points.front(), QPoint(100, 300));
        EXPECT_EQ(run.gestures[0].points.back(), QPoint(110, 100));
    }
    // Started after the first run has ended, so only the swipe that is too long can add lines.
    orvtest::LogCapture log;
    {
        FilterRun run;
        run.run(steps, 6000);
    }
    const auto lines = log.stop("XBasicTouchEventFilter::touchEnd, gesture not valid");
    ASSERT_EQ(lines.size(), 1u);
    const QString line = QString::fromStdString(lines[0]);
    // The warning ends with the measured time, " > " and the limit. Cutting after "timeout, " and
    // splitting the rest gives two numbers, for example 6000 and 5000.
    const QStringList numbers = line.section(QStringLiteral("timeout, "), 1).split(" > ");
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_GE(numbers[0].toULongLong(), 6000u);
    EXPECT_EQ(numbers[1], QStringLiteral("5000"));
}

TEST(XBasicTouchEventFilter, TwoFingersAtTheBeginAreRefusedWhileUpdatesStillCollect)
{
    const QPointF a(10, 10);
    orvtest::LogCapture log;
    std::size_t collected = 0;
    {
        FilterRun run;
        // No end is sent yet, so the filter stays in the middle of a sequence, and the second call
        // of run carries on with it.
        run.run({{QEvent::TouchBegin, {{0, a}, {1, a}}},
                 one(QEvent::TouchUpdate, a),
                 one(QEvent::TouchUpdate, a)});
        // Read while the sequence is still open, and copied because run is gone when the check
        // follows.
        collected = run.filter.arPoints.size();
        run.run({one(QEvent::TouchEnd, a)});
        EXPECT_TRUE(run.gestures.empty());
    }
    // Two and not three: the refused begin leaves no point behind, while both updates add theirs.
    EXPECT_EQ(collected, 2u);
    const auto lines = log.stop("XBasicTouchEventFilter::");
    // The search text covers the whole class, so exactly two lines also show that the updates
    // wrote none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "XBasicTouchEventFilter::touchBegin, one finger allowed only !");
    EXPECT_EQ(lines[1],
              "XBasicTouchEventFilter::touchEnd, one finger allowed only ! - this event is not "
              "valid");
}

TEST(XBasicTouchEventFilter, SwitchedOffItOnlyWritesDebugLinesAndNeverSwallows)
{
    orvtest::LogCapture log;
    {
        FilterRun run;
        // Must follow the construction of run, which switches the filter on.
        XBasicTouchEventFilter::atomicEnableFilter = false;
        run.run(swipe(QPointF(0, 0), QPointF(0, 200), 6));
        EXPECT_EQ(run.target.seen, 6);
        EXPECT_TRUE(run.gestures.empty());
        EXPECT_TRUE(run.filter.arPoints.empty());
        // Nothing in the destructor restores the flag, so it is set back by hand for whatever uses
        // the filter next.
        XBasicTouchEventFilter::atomicEnableFilter = true;
    }
    const auto lines = log.stop("XBasicTouchEventFilter::eventFilter,disabled");
    // One line per event: a begin, four updates and an end, hence the indexes 0, 1 and 5 below.
    // They are written although atomicDebugFlag is false.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "XBasicTouchEventFilter::eventFilter,disabled, touchBegin not used");
    EXPECT_EQ(lines[1], "XBasicTouchEventFilter::eventFilter,disabled, touchUpdate not used");
    EXPECT_EQ(lines[5], "XBasicTouchEventFilter::eventFilter,disabled, touchEnd not used");
}

TEST(XBasicTouchEvent, TextsAndMoves)
{
    XBasicTouchEvent two;
    two.points = {QPoint(3, 4), QPoint(5, 6)};
    XBasicTouchEvent twelve;
    // Twelve points are enough for the shortened text: points 0 to 4 and 7 to 11 are written, 5
    // and 6 give way to the dots, and the count in front stays 12.
    for (int i = 0; i < 12; ++i)
        twelve.points.push_back(QPoint(i, -i));
    XBasicTouchEvent nine;
    for (int i = 0; i < 9; ++i)
        nine.points.push_back(QPoint(i, i));
    XBasicTouchEvent odd;
    // Outside the directions 0 to 3, so the text must fall back instead of naming a side. The
    // untouched default direction reads as TOP.
    odd.direction = 7;
    XBasicTouchEvent left;
    left.direction = 3;
    orvtest::checkTexts({
        {"two points", two.toStringPoints(), "[2] {3/4, 5/6}"},
        {"nine points are all written", nine.toStringPoints(),
         "[9] {0/0, 1/1, 2/2, 3/3, 4/4, 5/5, 6/6, 7/7, 8/8}"},
        {"twelve points: first five, last five", twelve.toStringPoints(),
         "[12] {0/0, 1/-1, 2/-2, 3/-3, 4/-4, ... 7/-7, 8/-8, 9/-9, 10/-10, 11/-11}"},
        {"no points", XBasicTouchEvent().toStringPoints(), "[0] {}"},
        {"top", XBasicTouchEvent().toString(), "TOP"},
        {"left", left.toString(), "LEFT"},
        {"unknown", odd.toString(), "??? DIRECTION"},
    });
    // The texts had to be taken before this, because the move empties twelve. The moved-from
    // objects are read on purpose, to pin that construction and assignment both leave no points
    // behind.
    XBasicTouchEvent moved(std::move(twelve));
    EXPECT_EQ(moved.points.size(), 12u);
    EXPECT_TRUE(twelve.points.empty());
    two = std::move(moved);
    EXPECT_EQ(two.points.size(), 12u);
    EXPECT_TRUE(moved.points.empty());
}

TEST(XTouchLine, BearingQuadrantLengthAndTexts)
{
    const struct
    {
        QPoint to;
        // Degrees clockwise from straight up, with y growing downwards: (0, -10) is 0, (10, 0) is
        // 90 and (0, 10) is 180.
        float bearing;
        // Bearings on an axis do not follow one rule: 90 still belongs to quadrant 0 and 180 to 1,
        // but 270 already belongs to 3.
        unsigned quadrant;
        float length;
    } cases[] = {
        {{0, -10}, 0, 0, 10},   {{10, -10}, 45, 0, std::sqrt(200.0f)},
        {{10, 0}, 90, 0, 10},   {{10, 10}, 135, 1, std::sqrt(200.0f)},
        {{0, 10}, 180, 1, 10},  {{-10, 10}, 225, 2, std::sqrt(200.0f)},
        {{-10, 0}, 270, 3, 10}, {{-10, -10}, 315, 3, std::sqrt(200.0f)},
    };
    for (const auto &c : cases) {
        const XTouchLine line(QPoint(0, 0), c.to);
        SCOPED_TRACE(line.toString().toStdString());
        EXPECT_NEAR(line.degreesF(), c.bearing, 1e-3);
        EXPECT_EQ(line.degrees(), unsigned(std::lround(c.bearing)));
        EXPECT_EQ(line.quadrant(), c.quadrant);
        EXPECT_FLOAT_EQ(line.length(), c.length);
        EXPECT_FALSE(line.isDot());
    }
    // A dot has no bearing: degreesF gives NaN, while degrees gives 0, the same as a line straight
    // up. Callers that use degrees have to ask isDot to tell the two apart.
    const XTouchLine dot(QPoint(3, 4), QPoint(3, 4));
    EXPECT_TRUE(dot.isDot());
    EXPECT_TRUE(std::isnan(dot.degreesF()));
    EXPECT_EQ(dot.degrees(), 0u);
    EXPECT_EQ(dot.length(), 0.0f);
    orvtest::checkTexts({
        {"dot", dot.toString(), "(3, 4):DOT"},
        {"line", XTouchLine(QPoint(1, 2), QPoint(3, -4)).toString(), "(1, 2) - (3, -4)"},
        {"edge", XTouchLine::intersectionToString(XTouchLine::BOTTOM), "BOTTOM"},
        {"none", XTouchLine::intersectionToString(XTouchLine::NOT_INTERESECTED),
         "NOT_INTERESECTED"},
        {"unknown", XTouchLine::intersectionToString(XTouchLine::INTERSECT(9)), "unknown-enum"},
    });
}

TEST(XTouchLine, CrossingsWithARectangle)
{
    const QRect r(0, 0, 101, 101); // corners at 0 and 100
    // Both start outside the rectangle, so a point that was not written cannot pass for a
    // crossing.
    QPoint out(-1, -1), second(-1, -1);
    // From inside out through the right edge.
    XTouchLine right(QPoint(50, 50), QPoint(150, 50));
    EXPECT_EQ(right.intersetcsRect_1(r, out), XTouchLine::RIGHT);
    EXPECT_EQ(out, QPoint(100, 50));
    // The line starts inside and crosses the border only once, so there is no second point to
    // report.
    EXPECT_FALSE(right.intersetcsRect_2(r, out, second));
    // Across: right first (the order of the walk), then left.
    XTouchLine across(QPoint(-50, 30), QPoint(150, 30));
    // The line comes from the left, yet the right edge is reported, so the first crossing need not
    // be the one nearest to the start.
    EXPECT_EQ(across.intersetcsRect_1(r, out), XTouchLine::RIGHT);
    EXPECT_TRUE(across.intersetcsRect_2(r, out, second));
    EXPECT_EQ(out, QPoint(100, 30));
    EXPECT_EQ(second, QPoint(0, 30));
    // Fully inside: nothing crossed, out unchanged.
    out = QPoint(-7, -7);
    // A line that lies inside also gives this value, so the value does not prove that the line is
    // outside.
    EXPECT_EQ(XTouchLine(QPoint(10, 10), QPoint(20, 20)).intersetcsRect_1(r, out),
              XTouchLine::NOT_INTERESECTED);
    EXPECT_EQ(out, QPoint(-7, -7));
}

TEST(XSingleFingerGesture, DirectionsByBearingTolerance)
{
    // Reaches from -1000 to 1000 both ways, so lines of length 200 from the origin stay inside and
    // only the bearing decides.
    const QRect big(-1000, -1000, 2001, 2001);
    // A line of length 200 from the origin at the given bearing.
    auto at = [](double degrees) {
        // Bearing 0 points up and y grows downwards, hence sine for x and minus cosine for y: 90
        // gives (200, 0) and 180 gives (0, 200).
        const double a = degrees * M_PI / 180.0;
        return XTouchLine(
            QPoint(0, 0),
            QPoint(int(std::lround(200 * std::sin(a))), int(std::lround(-200 * std::cos(a)))));
    };
    const struct
    {
        double bearing;
        // Half the width of the band around each direction. With 10, north-east ends near 55 and
        // east starts near 80, so 60 falls between them. North wraps around, so 355 and 5 both
        // belong to it.
        float tol;
        XSingleFingerGesture::XDIR expected;
    } cases[] = {
        {50, 10, XSingleFingerGesture::NORTH_EAST}, {60, 10, XSingleFingerGesture::UNDEFINED},
        {355, 10, XSingleFingerGesture::NORTH},     {5, 10, XSingleFingerGesture::NORTH},
        {90, 10, XSingleFingerGesture::EAST},       {180, 10, XSingleFingerGesture::SOUTH},
        {270, 10, XSingleFingerGesture::WEST},      {315, 10, XSingleFingerGesture::NORTH_WEST},
        {70, 30, XSingleFingerGesture::NORTH_EAST}, // in the bands of 45 and 90: the first wins
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bearing);
        XSingleFingerGesture g;
        g.line = at(c.bearing);
        EXPECT_EQ(g.calcDirection(big, c.tol, 100), c.expected);
        EXPECT_EQ(g.direction, c.expected);
        EXPECT_EQ(g.isValid(), c.expected != XSingleFingerGesture::UNDEFINED);
    }
    // A bearing equal to the tolerance is not north (the lower bound is strict).
    XSingleFingerGesture g;
    // The bearing is about 9.93 degrees. Passing the line's own degreesF as the tolerance makes
    // the two exactly equal, and 0.01 more is enough for north.
    g.line = XTouchLine(QPoint(0, 0), QPoint(35, -200));
    EXPECT_EQ(g.calcDirection(big, g.line.degreesF(), 100), XSingleFingerGesture::UNDEFINED);
    EXPECT_EQ(g.calcDirection(big, g.line.degreesF() + 0.01f, 100), XSingleFingerGesture::NORTH);
}

TEST(XSingleFingerGesture, OutsideShortDotAndCrossingLinesAreUndefined)
{
    const QRect r(0, 0, 301, 301);
    const struct
    {
        const char *what;
        // The rectangle spans 0 to 300 and only the part inside it counts as length. From y -400
        // to 50 just 50 are inside, too short; from -100 to 250 it is 250. The start may lie
        // outside, the end may not.
        XTouchLine line;
        XSingleFingerGesture::XDIR expected;
    } cases[] = {
        {"inside and long enough", {{150, 280}, {150, 20}}, XSingleFingerGesture::NORTH},
        {"the end outside", {{150, 280}, {150, -20}}, XSingleFingerGesture::UNDEFINED},
        {"a dot", {{150, 150}, {150, 150}}, XSingleFingerGesture::UNDEFINED},
        {"shorter than minLen", {{150, 150}, {150, 60}}, XSingleFingerGesture::UNDEFINED},
        {"long, but only 50 inside", {{150, -400}, {150, 50}}, XSingleFingerGesture::UNDEFINED},
        {"entering and long enough inside", {{150, -100}, {150, 250}}, XSingleFingerGesture::SOUTH},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XSingleFingerGesture g;
        g.line = c.line;
        EXPECT_EQ(g.calcDirection(r, orv::XTouchParameter()), c.expected);
    }
    XSingleFingerGesture g;
    EXPECT_EQ(g.toString(), QStringLiteral("no-gesture"));
    // A diagonal counts as neither of its two sides, so code that asks only for bottom or left
    // does not react to south-west.
    g.direction = XSingleFingerGesture::SOUTH_WEST;
    EXPECT_EQ(g.toString(), QStringLiteral("south-west"));
    EXPECT_FALSE(g.isDirectionBottom() || g.isDirectionLeft());
    EXPECT_EQ(XSingleFingerGesture::xDirToString(XSingleFingerGesture::XDIR(42)),
              QStringLiteral("UNDEFINED"));
}

TEST(XTouchParameter, FromNodeCompletesTheNodeWithDefaults)
{
    orv::XNode empty;
    orv::XTouchParameter p;
    // Differs from the default, so the 500 below can only have come from fromNode.
    p.timeout = 1;
    p.fromNode(&empty);
    EXPECT_EQ(p.timeout, 500u);
    EXPECT_EQ(empty.getString("timeout", ""), QStringLiteral("500"));
    EXPECT_EQ(empty.getString("minLenLine", ""), QStringLiteral("100"));
    EXPECT_EQ(empty.getString("degreeTolerance", ""), QStringLiteral("10"));
    EXPECT_EQ(p.toString(), QStringLiteral("degreeTolerance:10, minLen:100, timeout:500"));

    orv::XNode set;
    set.setString("timeout", "700");
    set.setString("minLenLine", "-4"); // not an unsigned number: the default is written back
    set.setString("degreeTolerance", "x");
    // Each value is judged by itself: the readable 700 stays, while the two unreadable ones are
    // replaced in the object and in the node.
    p.fromNode(&set);
    EXPECT_EQ(p.timeout, 700u);
    EXPECT_EQ(p.minLenLine, 100u);
    EXPECT_EQ(set.getString("minLenLine", ""), QStringLiteral("100"));
    EXPECT_EQ(set.getString("degreeTolerance", ""), QStringLiteral("10"));

    // 0x100000005 is 2 to the power of 32 plus 5, so the lower 32 bits leave 5.
    p.timeout = 0x100000005ull; // cut to 32 bits when stored
    p.degreeTolerance = 20;
    p.toNode(&set);
    EXPECT_EQ(set.getString("timeout", ""), QStringLiteral("5"));
    EXPECT_EQ(set.getString("degreeTolerance", ""), QStringLiteral("20"));
}

TEST(XTouchPoints, FingersInOrderOfAppearance)
{
    auto ev = [](QEvent::Type type, std::vector<std::pair<int, QPointF>> pts) {
        return makeTouch({type, std::move(pts)});
    };
    // The fractions are cut off, not rounded: (1.9, 2.9) is stored as (1, 2).
    QTouchEvent b = ev(QEvent::TouchBegin, {{5, {1.9, 2.9}}, {3, {10, 10}}});
    // The fingers come in the other order than in the begin, so points have to be matched by id
    // and not by place in the event.
    QTouchEvent u = ev(QEvent::TouchUpdate, {{3, {20, 10}}, {5, {4, 5}}});
    QTouchEvent e = ev(QEvent::TouchEnd, {{5, {8, 9}}});
    orv::XTouchPoints points;
    points.fingerIds = {99}; // emptied by the begin
    for (QTouchEvent *t : {&b, &u, &e})
        points.fromTouchEvent(orv::XTouchEvent(nullptr, t));
    ASSERT_EQ(points.countPointArrays(), 2u);
    EXPECT_EQ(points.fingerIds, (std::vector<int> {5, 3}));
    // The argument is an index into fingerIds, not a finger id: 0 means finger 5 and 1 means
    // finger 3.
    EXPECT_EQ(points.pointsFromFinger(0),
              (std::vector<QPoint> {QPoint(1, 2), QPoint(4, 5), QPoint(8, 9)}));
    EXPECT_EQ(points.touchLineFromFinger(1).toString(), QStringLiteral("(10, 10) - (20, 10)"));
    EXPECT_FALSE(points.isTimedOut());
    // One more than the timeout of 1000 ms.
    points.msLast = points.msStart + 1001;
    EXPECT_TRUE(points.isTimedOut());

    orvtest::LogCapture log;
    // With two fingers the valid indexes are 0 and 1. Index 2 gives an empty list and a log line,
    // while touchLineFromFinger answers with a dot and adds no line of its own.
    EXPECT_TRUE(points.pointsFromFinger(2).empty());
    EXPECT_TRUE(points.touchLineFromFinger(2).isDot());
    const auto lines = log.stop("XTouchPoints::");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "XTouchPoints::pointsFromFinger - index '2' >= fingers:2");

    points.clear();
    EXPECT_EQ(points.countPointArrays(), 0u);
    EXPECT_EQ(points.msTimeout, 1000u);
    // Equal times mean a duration of 0, so the time-out forced above is gone.
    EXPECT_EQ(points.msLast, points.msStart);
}

TEST(XBasicTouchEventFilter, OneInstanceInTheGuiThreadWhoeverAsksFirst)
{
    XBasicTouchEventFilter *fromWorker = nullptr;
    std::thread worker([&] { fromWorker = &XBasicTouchEventFilter::get_instance(3); });
    // The join must come before fromWorker is read, or the two threads would race for it.
    worker.join();
    XBasicTouchEventFilter &filter = XBasicTouchEventFilter::get_instance(9);
    EXPECT_EQ(fromWorker, &filter);
    // Qt does not call an event filter that lives in another thread than the watched object, so
    // the instance must not stay bound to the worker that asked for it.
    EXPECT_EQ(filter.thread(), QCoreApplication::instance()->thread());
}
