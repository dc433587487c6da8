/*
 * Feeds hand-built Qt events straight to orv::EventFilter::eventFilter() and compares return
 * values, callback counts and log lines with what is expected. The tests that look at output start
 * a LogCapture, run the filter, and call orv::Logger::quit() before they read the recorder's
 * lines. The last two tests cover XFilterQEvents, the record that carries the filter's settings:
 * first its way into and out of a filter, then its base64 form in an XNode. Event types in the
 * lists are plain QEvent::Type numbers, so 2 is MouseButtonPress and 12 is Paint.
 */
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <orv/EventFilter.h>
#include <orv/XNode.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <iterator>
#include <map>

using orv::EventFilter;
using orv::XFilterQEvents;
using orvtest::LogCapture;

namespace {

// Called for its side effect: the initializer runs during static initialization, so the
// installation is done before main() starts the tests.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// The left button is given twice, as the button that caused the event and as the one now held.
QMouseEvent press()
{
    return QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
}

} // namespace

TEST(EventFilter, DebugLinesForTheSelectedTypesOnly)
{
    struct Case
    {
        const char *what;
        // A bit set for setDebug(): 2 turns the output on, and 4 asks for the tree form, which
        // needs bit 2 as well.
        int flags;
        EventFilter::TypeSet white;
        EventFilter::TypeSet black;
        bool pressLogged;
        bool paintLogged;
    };
    // The lists hold type numbers. With black {12} the paint (12) is held back and the press (2)
    // is logged; with 2 in both lists the press is still logged, because a white list that isn't
    // empty decides alone.
    const Case cases[] = {
        {"both lists empty: nothing", 2, {}, {}, false, false},
        {"the white list wins over the black list", 2, {2}, {2}, true, false},
        {"a black list lets all others through", 2, {}, {12}, true, false},
        {"output off", 0, {2, 12}, {}, false, false},
        {"the tree bit alone is no output", 4, {2, 12}, {}, false, false},
    };
    // One logger for all cases: a marker line before each case tells its lines apart.
    LogCapture log;
    ASSERT_TRUE(log.started);
    std::vector<int> hooked;
    for (const Case &c : cases) {
        orv::Logger::logFormatted<orv::DEBUG>("case: $", QString::fromLatin1(c.what));
        EventFilter filter;
        filter.setObjectName(QStringLiteral("KernelGUI"));
        filter.setDebug(c.flags);
        filter.set_whiteList(c.white);
        filter.set_blackList(c.black);
        int calls = 0;
        // The hook is bound to the class name QMouseEvent, so of the two events sent below the
        // press alone can raise the counter.
        filter.set_filter(QStringLiteral("QMouseEvent"));
        filter.eventListeners += [&](QEvent *) {
            ++calls;
        };

        QWidget w;
        w.setObjectName(QStringLiteral("w"));
        QMouseEvent p = press();
        QPaintEvent paint(QRect(0, 0, 1, 1));
        // Logging an event must not swallow it, so the answer is false in every case, whether or
        // not a line is written.
        EXPECT_FALSE(filter.eventFilter(&w, &p));
        EXPECT_FALSE(filter.eventFilter(&w, &paint));
        hooked.push_back(calls);
    }
    orv::Logger::quit();
    std::map<std::string, std::vector<std::string>> lines;
    std::string current;
    for (const auto &l : log.recorder->lines) {
        // Lines belong to the last marker seen. The six characters of "case: " are cut off, which
        // leaves the text of c.what as the key.
        if (l.text.startsWith(QLatin1String("case: ")))
            current = l.text.mid(6).toStdString();
        else if (l.text.startsWith(QLatin1String("EventFilter@")))
            lines[current].push_back(l.text.toStdString());
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected;
        if (c.pressLogged)
            expected.push_back("EventFilter@KernelGUI[0], From:QWidget@w, MouseButtonPress");
        if (c.paintLogged)
            expected.push_back("EventFilter@KernelGUI[0], From:QWidget@w, Paint");
        // For a case without output, operator[] creates an empty vector, which then equals the
        // empty expectation.
        EXPECT_EQ(lines[c.what], expected);
        // The stage needs bit 2 and at least one filled list. Flags 4 give 4 & 2 = 0, so the hook
        // stays silent there even though the white list is filled.
        const bool stageRuns = (c.flags & 2) && (!c.white.empty() || !c.black.empty());
        EXPECT_EQ(hooked[i], stageRuns ? 1 : 0) << "the class hook runs in the debug stage only";
    }
}

TEST(EventFilter, TheFirstGeneralFilterThatAnswersTrueSwallowsTheEvent)
{
    LogCapture log;
    EventFilter filter;
    filter.setObjectName(QStringLiteral("KernelGUI"));
    int second = 0;
    EXPECT_TRUE(filter.add_general_filter(QStringLiteral("keys"), [](QObject *, QEvent *e) {
        return e->type() == QEvent::KeyPress;
    }));
    EXPECT_TRUE(filter.add_general_filter(QStringLiteral("count"), [&](QObject *, QEvent *) {
        ++second;
        return false;
    }));
    // A name already in use is refused and the first callback stays. The flag shows later that the
    // refused one was not stored in its place.
    bool replacementCalled = false;
    EXPECT_FALSE(filter.add_general_filter(QStringLiteral("keys"), [&](QObject *, QEvent *) {
        replacementCalled = true;
        return false;
    }));
    EXPECT_FALSE(filter.add_general_filter(QString(), [](QObject *, QEvent *) { return false; }));
    EXPECT_EQ(filter.size(), 2u);
    EXPECT_TRUE(filter.remove_general_filter(QStringLiteral("keys")))
        << "a registered name answers true";
    EXPECT_FALSE(filter.remove_general_filter(QStringLiteral("nobody")));
    EXPECT_FALSE(filter.remove_general_filter(QString()));

    QWidget w;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QMouseEvent p = press();
    EXPECT_TRUE(filter.eventFilter(&w, &key)) << "the filter stays in place and swallows";
    EXPECT_EQ(second, 0) << "the second filter never sees a swallowed event";
    EXPECT_FALSE(filter.eventFilter(&w, &p));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(replacementCalled);
    // A missing receiver or event is answered with false before the general filters run, so the
    // counter stays at 1.
    EXPECT_FALSE(filter.eventFilter(nullptr, &p));
    EXPECT_FALSE(filter.eventFilter(&w, nullptr));
    EXPECT_EQ(second, 1);

    orv::Logger::quit();
    const auto filtered = log.recorder->withPrefix("EventFilter@KernelGUI => ");
    // One line for two events: the swallowed key press is reported, the mouse press that passed is
    // not. No setDebug() call was made, so this line doesn't depend on the debug flags.
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].text, "EventFilter@KernelGUI => KeyPress (6), FILTERED!");
    EXPECT_EQ(filtered[0].space, 4u);
}

TEST(EventFilter, TheTreeOutputWalksFromTheWindowDown)
{
    LogCapture log;
    EventFilter filter;
    filter.setObjectName(QStringLiteral("KernelGUI"));
    // 6 is 2 + 4, output and tree together.
    filter.setDebug(6);
    filter.set_whiteList({2});
    QWidget window;
    window.setObjectName(QStringLiteral("win"));
    // Left without an object name, so its line must show the bare class name with no "@" part.
    QWidget middle(&window);
    QWidget receiver(&middle);
    receiver.setObjectName(QStringLiteral("leaf"));
    QMouseEvent p = press();
    filter.eventFilter(&receiver, &p);
    orv::Logger::quit();

    std::vector<std::pair<std::string, unsigned>> got;
    for (const auto &l : log.recorder->lines) {
        // Other log lines may be captured too; the EVENT bit picks out those of the filter. The
        // space value grows by 4 with each level below the window.
        if (l.word & orv::EVENT)
            got.push_back({l.text.toStdString(), l.space});
    }
    const std::vector<std::pair<std::string, unsigned>> expected = {
        {"EventFilter@KernelGUI[0]", 0},
        {"QWidget@win", 4},
        {"QWidget", 8},
        {"From:QWidget@leaf => MouseButtonPress", 12},
    };
    EXPECT_EQ(got, expected);
}

TEST(EventFilter, WhatYouSeeTravelsBothWays)
{
    EventFilter filter;
    XFilterQEvents none = filter.get_what_you_see();
    EXPECT_EQ(none.debugOutput.load(), 0);
    EXPECT_TRUE(none.flagWhiteList.load());
    EXPECT_TRUE(none.TypeQEvents.empty());

    XFilterQEvents black;
    black.debugOutput = 2;
    black.flagWhiteList = false;
    black.TypeQEvents = {12, 77};
    filter.set_what_you_see(black);
    EXPECT_EQ(filter.get_blackList(), (EventFilter::TypeSet {12, 77}));
    EXPECT_TRUE(filter.get_whiteList().empty());

    // With debugOutput left at 0 the record just switches the output off. Its set {5} is not taken
    // over, and the black list from the step before survives.
    XFilterQEvents off;
    off.TypeQEvents = {5};
    filter.set_what_you_see(off);
    EXPECT_FALSE(filter.isDebug()) << "output stops";
    EXPECT_EQ(filter.get_blackList(), (EventFilter::TypeSet {12, 77})) << "the lists stay";

    // The reverse of the black record above: filling the white list empties the black one, so one
    // kind of list is in force after the call.
    XFilterQEvents white;
    white.debugOutput = 6;
    white.TypeQEvents = {2};
    filter.set_what_you_see(white);
    const XFilterQEvents seen = filter.get_what_you_see();
    EXPECT_EQ(seen.debugOutput.load(), 6);
    EXPECT_TRUE(seen.flagWhiteList.load());
    EXPECT_EQ(seen.TypeQEvents, (EventFilter::TypeSet {2}));
    EXPECT_TRUE(filter.get_blackList().empty());
    EXPECT_TRUE(filter.isDebugHierarchy());
}

TEST(EventFilter, TheStoredFormReadsBackAndBadTextsChangeNothing)
{
    XFilterQEvents stored;
    stored.debugOutput = 6;
    stored.flagWhiteList = false;
    stored.TypeQEvents = {2, 12, 1000};
    orv::XNode node;
    stored.toNode(&node);
    XFilterQEvents read;
    read.fromNode(&node);
    EXPECT_EQ(read.debugOutput.load(), 6);
    EXPECT_FALSE(read.flagWhiteList.load());
    EXPECT_EQ(read.TypeQEvents, stored.TypeQEvents);

    // Every field starts with a known value (2, true, {7}), so a read that fails halfway and
    // writes just one of them would show.
    const auto keptAsIs = [](const char *what, orv::XNode &n) {
        SCOPED_TRACE(what);
        XFilterQEvents r;
        r.debugOutput = 2;
        r.TypeQEvents = {7};
        r.fromNode(&n);
        EXPECT_EQ(r.debugOutput.load(), 2);
        EXPECT_TRUE(r.flagWhiteList.load());
        EXPECT_EQ(r.TypeQEvents, (std::unordered_set<int> {7}));
    };
    orv::XNode empty;
    keptAsIs("no base64 attribute", empty);
    orv::XNode garbage;
    garbage.setString(QStringLiteral("base64"), QStringLiteral("not base64 at all !"));
    keptAsIs("a text that holds no tree", garbage);

    // A stored record without the list flag and with an empty set.
    orv::XTree tree;
    tree.set<int>(QStringLiteral("debugOutput"), 2);
    orv::XTreeArray none;
    none.createArray<int>(0);
    tree.setArray(QStringLiteral("TypeQEvents"), std::move(none));
    orv::XNode partial;
    partial.setString(QStringLiteral("base64"),
                      tree.create_string_base64(orv::XTypeSupporter::basicTypes()));
    // The flag starts as true by default and must become false, while the set {9} must outlive the
    // empty one that was read. The two gaps are thus treated differently.
    XFilterQEvents r;
    r.TypeQEvents = {9};
    r.fromNode(&partial);
    EXPECT_EQ(r.debugOutput.load(), 2);
    EXPECT_FALSE(r.flagWhiteList.load()) << "a missing flag reads as a black list";
    EXPECT_EQ(r.TypeQEvents, (std::unordered_set<int> {9})) << "an empty set keeps the old one";
}
