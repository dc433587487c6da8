/*
 * Drives XAction and the standard actions built on it through real triggers. A run happens either
 * inside trigger() or, once setWaitAsync_Milliseconds is given a delay, later from the event loop.
 * The tests of deferred runs therefore trigger first, then pump events with processUntil or
 * processFor, and compare the record last. Listeners note their work in local vectors and
 * counters, while log output is read back through the fixture's logged(). Some state outlives a
 * test, such as the marker line numbers, the debug drawing flag and the logger's console switch.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/ActionLog.h>
#include <orv/StandardActions.h>
#include <orv/XAction.h>
#include <orv/XPanel.h>

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using orv::XAction;
using orvtest::WindowsTest;

namespace {

// An action whose own work is recorded.
struct RecordingAction : XAction
{
    RecordingAction(QObject *parent, std::vector<std::string> &calls)
        : XAction(parent, QString(), {})
        , calls(calls)
    { }
    // Writes into the same vector as the listeners, so one comparison checks both who ran and in
    // which order.
    void doAction() override { calls.push_back("doAction"); }
    // Held by reference: the vector must still exist whenever the action runs.
    std::vector<std::string> &calls;
};

// Portable text does not depend on platform or language, so results compare with literals such as
// "Ctrl+Q". An action without a shortcut gives an empty string.
QString keyText(const QAction &action)
{
    return action.shortcut().toString(QKeySequence::PortableText);
}

} // namespace

using ActionTest = WindowsTest;

TEST_F(ActionTest, ImmediateAndDeferredRuns)
{
    struct Case
    {
        const char *what;
        bool bound;
        bool listenersEnabled;
        // With 0 the run takes place inside trigger(); a larger value leaves it to the event loop.
        unsigned long long waitMs;
        // The whole record in order, so a surplus entry fails just like a missing one.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a bound function runs alone", true, true, 0, {"bound"}},
        {"else doAction, then the listeners in id order",
         false,
         true,
         0,
         {"doAction", "first", "second"}},
        {"a disabled list silences the listeners", false, false, 0, {"doAction"}},
        {"deferred: the bound function alone", true, true, 30, {"bound"}},
        {"deferred: the listeners, never doAction, even disabled",
         false,
         false,
         30,
         {"first", "second"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget owner;
        std::vector<std::string> calls;
        auto *action = new RecordingAction(&owner, calls);
        // The two listeners are added in every case, also next to a bound function, to show that
        // the bound function keeps them from running.
        if (c.bound)
            action->fnAction = [&calls] {
                calls.push_back("bound");
            };
        *action += [&calls] {
            calls.push_back("first");
        };
        *action += [&calls] {
            calls.push_back("second");
        };
        // Matters only for immediate runs. With the list disabled, a wait of 0 leaves just
        // "doAction", while a wait of 30 still yields "first" and "second".
        action->listeners.enable(c.listenersEnabled);
        action->setWaitAsync_Milliseconds(c.waitMs);
        action->trigger();
        if (c.waitMs > 0) {
            EXPECT_TRUE(calls.empty()) << "nothing before the delay";
            // Returns as soon as enough entries are there, which alone would miss a surplus one.
            // The further 60 ms, twice the delay, give such an entry time to show up.
            orvtest::processUntil([&] { return calls.size() >= c.expected.size(); });
            orvtest::processFor(60);
        }
        EXPECT_EQ(calls, c.expected);
    }
}

// The listeners are fixed when trigger() is called. Listener 1 is removed before the delay ends
// and still runs; listener 2 is there when the run happens and stays out, so the record is {1}.
TEST_F(ActionTest, ADeferredRunKeepsTheListenersOfItsTrigger)
{
    QWidget owner;
    XAction action(&owner, QString(), {});
    action.setWaitAsync_Milliseconds(200);
    std::vector<int> calls;
    // Adding returns the listener's id, which is what the removal below needs.
    const unsigned removed = action += [&] {
        calls.push_back(1);
    };
    action.trigger();
    EXPECT_TRUE(action -= removed);
    EXPECT_FALSE(action -= removed) << "already gone";
    action += [&] {
        calls.push_back(2);
    };
    orvtest::processUntil([&] { return !calls.empty(); });
    orvtest::processFor(50);
    EXPECT_EQ(calls, std::vector<int> {1});
}

TEST_F(ActionTest, ADeferredRunIsDroppedWithItsOwner)
{
    // The listener works on a window that the user closes before the delay is over.
    struct Window
    {
        std::vector<int> seen;
    };
    auto window = std::make_unique<Window>();
    // A plain pointer, because the window is freed before the delay is over. A run after that
    // would write into freed memory, so the action's end has to cancel it.
    Window *target = window.get();
    int calls = 0;
    {
        auto *owner = new QWidget;
        auto *action = new XAction(owner, QString(), {});
        action->setWaitAsync_Milliseconds(50);
        *action += [target, &calls] {
            ++calls;
            target->seen.push_back(1);
        };
        action->trigger();
        delete owner; // the action goes with it
        window.reset();
    }
    // Three times the delay, so a run that was still pending would have been counted by now.
    orvtest::processFor(150);
    EXPECT_EQ(calls, 0);

    // Without an owner the action itself bounds the run.
    auto *alone = new XAction(nullptr, QString(), {});
    alone->setWaitAsync_Milliseconds(50);
    *alone += [&calls] {
        ++calls;
    };
    alone->trigger();
    // Nothing else deletes an action without a parent, so the test does it, again with the run
    // still pending.
    delete alone;
    orvtest::processFor(150);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTest, ListenerIdsKeysAndText)
{
    XAction action(nullptr, QString(), {});
    EXPECT_EQ(
        action += [] {}, 1u);
    EXPECT_EQ(
        action += [] {}, 2u);
    // Frees id 1 while 2 stays in use. The next listener gets 3, so an old id kept by a caller
    // cannot come to mean another listener.
    EXPECT_TRUE(action -= 1);
    EXPECT_EQ(
        action += [] {}, 3u)
        << "ids are never reused";
    // The action's own id is separate from the listener ids: three listeners were added and it is
    // still -1.
    EXPECT_EQ(action.ID(), -1);
    action.setID(7);
    EXPECT_EQ(action.ID(), 7);

    EXPECT_EQ(action.toString(false), "");
    action.setObjectName(QStringLiteral("my.action"));
    action.setHotKey(QStringLiteral("Ctrl+Q"));
    // With true the key follows the object name in braces. The braces stay when there is no key,
    // as the "my.action {}" check below shows.
    EXPECT_EQ(action.toString(true), "my.action {Ctrl+Q}");
    action.setHotKey(Qt::ALT | Qt::Key_F2);
    EXPECT_EQ(keyText(action), "Alt+F2");

    // Texts that name no key keep the key; the empty text removes it.
    for (const char *bad : {"no+such+key", "Ctrl+Bogus", "Ctrl++++x"}) {
        SCOPED_TRACE(bad);
        action.setHotKey(QString::fromLatin1(bad));
        EXPECT_EQ(keyText(action), "Alt+F2");
    }
    action.setHotKey(QString());
    EXPECT_TRUE(action.shortcut().isEmpty());
    EXPECT_EQ(action.toString(true), "my.action {}");
    // The count matches the three bad texts; setting the two valid keys and the empty text is not
    // expected to add a line.
    const std::vector<std::string> lines = logged("XAction::setHotKey");
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(ActionTest, TextFromAWorkerIsSetOnTheGuiThread)
{
    XAction action(nullptr, QStringLiteral("old"), {});
    std::unique_ptr<QThread> worker(
        QThread::create([&] { action.setString(QStringLiteral("new")); }));
    worker->start();
    // Blocks this thread without running its event loop. A text handed over from the worker cannot
    // have been applied yet, so the old one must still show.
    worker->wait();
    EXPECT_EQ(action.text(), "old");
    EXPECT_TRUE(orvtest::processUntil([&] { return action.text() == "new"; }));
    action.setString(QStringLiteral("now"));
    EXPECT_EQ(action.text(), "now") << "at once on the GUI thread";
}

TEST_F(ActionTest, IconFromFile)
{
    QTemporaryDir dir;
    const QString png = orvtest::writeIconFiles(dir).first;
    XAction action(nullptr, QString(), {});
    // Tried before the good file, while the icon is still null, so an icon appearing from a
    // missing file would be noticed.
    action.set_icon_file(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_TRUE(action.icon().isNull());
    action.set_icon_file(QFileInfo(png));
    EXPECT_FALSE(action.icon().isNull());
}

TEST_F(ActionTest, StandardActionsNamesKeysAndOwners)
{
    QWidget owner;
    struct Case
    {
        XAction *action;
        const char *name;
        const char *key;
    };
    // The rows hold plain pointers; the actions are children of the owner and are deleted with it.
    // An empty name or key means that the action must come without one.
    const Case cases[] = {
        {new orv::ActionEscapeClose(&owner), "orv.win.close", "Esc"},
        {new orv::ActionWindowClose(&owner), "orv.win.close2", "Ctrl+W"},
        {new orv::ActionFullScreen(&owner, QKeySequence(QStringLiteral("Ctrl+Shift+F"))),
         "orv.win.fullScreen.toggle", "Ctrl+Shift+F"},
        {new orv::ActionHardQuitApplication(&owner), "orv.hardQuit", "Ctrl+Alt+Q"},
        {new orv::ActionQuitApplication(&owner), "", ""},
        {new orv::ActionLineDebug(&owner), "orv.tools.log.line.debug", "Ctrl+D"},
        {new orv::ActionLineInfo(&owner), "orv.tools.log.line.info", "Ctrl+I"},
        {new orv::ActionShowPanelDebugLines(&owner), "orv.win.panel.drawLines", "Ctrl+Alt+P"},
        {new orv::ActionShowStats(&owner), "orv.tools.stats", "Ctrl+P"},
        {new orv::ActionLog(&owner), "orv.tools.log.window.toggle", "Ctrl+L"},
        {new orv::ActionAppenderConsole(&owner), "orv.tools.log.console", "Ctrl+K"},
        {new orv::ActionLogClearMessages(&owner), "orv.tools.log.clear", ""},
        {new orv::ActionPauseLogGuiAppender(&owner), "orv.tools.log.window.pause", "Ctrl+Space"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.action->objectName(), c.name);
        EXPECT_EQ(keyText(*c.action), c.key);
        EXPECT_EQ(c.action->getActionWidgetOwner(), &owner);
        EXPECT_TRUE(c.action->text().isEmpty());
        // A bound function would run in place of the action's own doAction, so none may be preset.
        EXPECT_FALSE(c.action->fnAction);
    }
    EXPECT_EQ(XAction(&owner, QString(), {}).toString(false), "");
    EXPECT_EQ(orv::ActionWindowClose(&owner).toString(true), "orv.win.close2 {Ctrl+W}");
    // A parent that is no widget yields a null owner, so callers of getActionWidgetOwner have to
    // expect one.
    QObject notAWidget;
    EXPECT_EQ(XAction(&notAWidget, QString(), {}).getActionWidgetOwner(), nullptr);
}

TEST_F(ActionTest, StandardActionsAtWork)
{
    QWidget owner;
    owner.show();
    orv::ActionEscapeClose(&owner).trigger();
    EXPECT_FALSE(owner.isVisible());
    // Shown again because the first action has just closed it; otherwise the next check would pass
    // without any work done.
    owner.show();
    orv::ActionWindowClose(&owner).trigger();
    EXPECT_FALSE(owner.isVisible());

    // Marker lines count per class, for every window of the process.
    QWidget other;
    // The two widgets share one count: owner, other, owner gives 1, 2, 3, while the debug action
    // starts its own at 1. These numbers hold only while no other test in the process triggers
    // these two actions; the test above merely builds them.
    orv::ActionLineInfo(&owner).trigger();
    orv::ActionLineInfo(&other).trigger();
    orv::ActionLineInfo(&owner).trigger();
    orv::ActionLineDebug(&other).trigger();

    // On a widget that is no framework window the widget itself goes full screen and back.
    owner.show();
    orv::ActionFullScreen toggle(&owner, QKeySequence());
    toggle.trigger();
    EXPECT_TRUE(owner.isFullScreen());
    toggle.trigger();
    EXPECT_FALSE(owner.isFullScreen());

    // The flag is static and shared by the process, so its value is kept here and stored back
    // afterwards for later tests.
    const bool drawBefore = orv::XPanel::atomicFlagDrawDebugRect.load();
    orv::ActionShowPanelDebugLines(&owner).trigger();
    EXPECT_NE(orv::XPanel::atomicFlagDrawDebugRect.load(), drawBefore);
    EXPECT_EQ(orv::XPanel::colFrameDebug, QColor(Qt::black)) << "standard style";
    orv::XPanel::atomicFlagDrawDebugRect.store(drawBefore);

    // The console switch flips the logger's console output.
    orv::Logger &logger = orv::Logger::getLogger();
    const bool console = logger.IsConsoleAppenderEnabled();
    // Two switches cancel each other out, which leaves the shared logger as it was found.
    orv::ActionAppenderConsole(&owner).trigger();
    orv::ActionAppenderConsole(&owner).trigger();
    EXPECT_EQ(logger.IsConsoleAppenderEnabled(), console);

    const std::vector<std::string> all = logged();
    EXPECT_EQ(orvtest::withPrefix(all, "ActionFullScreen::doAction"),
              (std::vector<std::string> {"ActionFullScreen::doAction - to FULLSCREEN",
                                         "ActionFullScreen::doAction - to NORMAL"}));
    // The prefix fits the info and the debug markers alike, so this also checks their order across
    // both classes.
    EXPECT_EQ(orvtest::withPrefix(all, "-------------------------["),
              (std::vector<std::string> {
                  "-------------------------[info line 1]---------------------------------",
                  "-------------------------[info line 2]---------------------------------",
                  "-------------------------[info line 3]---------------------------------",
                  "-------------------------[ command 'debug line' 1 "
                  "]---------------------------------"}));
}
