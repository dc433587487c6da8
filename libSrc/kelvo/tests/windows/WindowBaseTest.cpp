/*
 * Checks what main windows share: where they open, what they store in their configuration node,
 * their named actions and keys, and their icon, name and content panel. A window first gets its
 * node, then setBounds() weighs the stored bounds against the requested ones, and saveStateToXml()
 * later writes the state back for the next window of that node. Keys come from the program's
 * "ActionsGlobal" node when remapActionKeys() is called, so the nodes have to be ready before it.
 * Several tests end by reading the log, which also stops the recorder.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/QtToString.h>
#include <orv/XAction.h>
#include <orv/XMainPanel.h>
#include <orv/XMainWindow.h>
#include <orv/XTools.h>

#include <QBoxLayout>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using orv::XMainWindow;
using orv::XTools;
using orvtest::WindowsTest;

namespace {

// Counts the state hooks.
struct HookWindow : XMainWindow
{
    using XMainWindow::getCreateNodeConfigWin;
    using XMainWindow::saveStateToXml;
    // Only counts; neither hook calls the base class, so the numbers tell how often a window asks
    // to restore or save.
    void restore_state(orv::XNode *) override { ++restored; }
    void save_state(orv::XNode *) override { ++saved; }
    int restored = 0;
    int saved = 0;
};

// The key as text that does not depend on the platform. A missing action gives "-", which keeps it
// apart from an action without a key, which gives "".
QString keyOf(const orv::XAction *action)
{
    return action ? action->shortcut().toString(QKeySequence::PortableText) : QStringLiteral("-");
}

} // namespace

using WindowBaseTest = WindowsTest;

TEST_F(WindowBaseTest, BoundsFromTheWindowNode)
{
    // Stops the test on a screen of another size, because the expected rectangles below are worked
    // out for 800 by 600.
    const QRect screen = XTools::screenRect();
    ASSERT_EQ(screen, QRect(0, 0, 800, 600)) << "the offscreen screen";
    const QRect requested(50, 50, 400, 300);
    // What the node holds beforehand, the bounds the window must get, and the text the node must
    // hold afterwards.
    struct Case
    {
        const char *what;
        const char *stored; // null: no attribute
        QRect expected;
        const char *afterwards;
    };
    // Stored bounds are used when they are four numbers with a positive size and fit the
    // coordinate range; otherwise the request is used and written to the node. 2147483000 plus
    // 1000 would pass the largest int, 2147483647. Usable bounds are moved onto the screen for
    // display only: 700,500,300,200 becomes x = 800 - 300 = 500 and y = 600 - 200 = 400, while the
    // stored text stays as it was.
    const Case cases[] = {
        {"remembered bounds win", "100,120,640,480", QRect(100, 120, 640, 480), "100,120,640,480"},
        {"blanks after the commas", "10, 20, 300, 200", QRect(10, 20, 300, 200),
         "10, 20, 300, 200"},
        {"no attribute: the request is written", nullptr, requested, "50,50,400,300"},
        {"three numbers", "1,2,3", requested, "50,50,400,300"},
        {"no numbers", "a,b,c,d", requested, "50,50,400,300"},
        {"five numbers", "1,2,3,4,5", requested, "50,50,400,300"},
        {"empty", "", requested, "50,50,400,300"},
        {"zero width", "10,10,0,200", requested, "50,50,400,300"},
        {"negative height", "10,10,300,-200", requested, "50,50,400,300"},
        {"beyond the coordinate range", "2147483000,0,1000,100", requested, "50,50,400,300"},
        {"partly off the screen: moved in as far as it needs", "700,500,300,200",
         QRect(500, 400, 300, 200), "700,500,300,200"},
        {"above and left of the screen: moved in as far as it needs", "-40,-4,300,200",
         QRect(0, 0, 300, 200), "-40,-4,300,200"},
        {"off one side only: the other keeps its place", "650,120,300,200",
         QRect(500, 120, 300, 200), "650,120,300,200"},
        {"larger than the screen: the screen", "0,0,100000,100000", screen, "0,0,100000,100000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HookWindow window;
        orv::XNode *node = window.getCreateNodeConfigWin(app, QStringLiteral("Win"), QString());
        // The windows of all cases share one node, so the text left by the case before has to go
        // first.
        node->removeAttrib(QStringLiteral("bounds"));
        if (c.stored)
            node->setString(QStringLiteral("bounds"), QString::fromLatin1(c.stored));
        // Comes after the attribute is set, since this call reads it.
        window.setBounds(requested);
        EXPECT_EQ(window.getBounds(), c.expected);
        EXPECT_EQ(node->getString(QStringLiteral("bounds"), QString()), c.afterwards);
        EXPECT_EQ(window.restored, 1);
    }
}

TEST_F(WindowBaseTest, BoundsWithoutNodeAndEmptyRequests)
{
    HookWindow window;
    window.setBounds(10, 20, 300, 200);
    EXPECT_EQ(window.getBounds(), QRect(10, 20, 300, 200));
    EXPECT_EQ(window.restored, 1) << "also without a node";
    // A request without width is refused: it is logged, the bounds stay, and the restore hook is
    // not called again.
    window.setBounds(QRect(0, 0, 0, 100));
    EXPECT_EQ(window.getBounds(), QRect(10, 20, 300, 200));
    EXPECT_EQ(window.restored, 1);
    // 600 + 300 passes 800 and 500 + 200 passes 600, so the window moves to 800 - 300 = 500 and
    // 600 - 200 = 400.
    window.setBounds(QRect(600, 500, 300, 200));
    EXPECT_EQ(window.getBounds(), QRect(500, 400, 300, 200)) << "moved into the screen";
    // Only the empty request leaves a line; moving a window into the screen is not logged.
    const std::vector<std::string> lines = logged("AbstractWindow::setBounds");
    EXPECT_EQ(lines, std::vector<std::string> {"AbstractWindow::setBounds, :0,0,0,100"});
}

TEST_F(WindowBaseTest, StateIsSavedAndFullScreenRestored)
{
    HookWindow window;
    orv::XNode *node = window.getCreateNodeConfigWin(app, QStringLiteral("Win"), QString());
    window.setBounds(30, 40, 320, 240);
    window.showWindow(false);
    window.saveStateToXml();
    EXPECT_EQ(node->getString(QStringLiteral("bounds"), QString()), "30,40,320,240");
    // The default given here is true, so false can only come from a stored attribute. The later
    // check after the switch to full screen uses false for the same reason.
    EXPECT_FALSE(node->isBool(QStringLiteral("fullScreen"), true));
    EXPECT_EQ(window.saved, 1);

    std::vector<bool> reported;
    window.listenerFullScreen += [&](bool on) {
        reported.push_back(on);
    };
    // Returns the new state: true on entering full screen, false on leaving it.
    EXPECT_TRUE(window.toggle_full_screen());
    EXPECT_TRUE(window.is_full_screen());
    // Saving in full screen must not store the screen's size, or the window would have no normal
    // bounds to return to.
    window.saveStateToXml();
    EXPECT_TRUE(node->isBool(QStringLiteral("fullScreen"), false));
    EXPECT_EQ(node->getString(QStringLiteral("bounds"), QString()), "30,40,320,240")
        << "a full-screen window keeps its normal bounds";
    EXPECT_FALSE(window.toggle_full_screen());
    EXPECT_EQ(reported, (std::vector<bool> {true, false}));

    // The next window of that node opens in full screen whatever it asks for.
    HookWindow next;
    next.getCreateNodeConfigWin(app, QStringLiteral("Win"), QString());
    // Nothing here asks for full screen; the state comes from the attribute saved above, as the
    // last save was made while the first window was in full screen.
    next.showWindow(false);
    EXPECT_TRUE(next.isFullScreen());
}

TEST_F(WindowBaseTest, ActionsByName)
{
    XMainWindow window;
    // The order is part of the check, so an action added to the window has to be entered here at
    // its place.
    const QList<QString> expected {"orv.tools.log.line.debug",
                                   "orv.tools.log.line.info",
                                   "orv.tools.stats",
                                   "orv.win.panel.drawLines",
                                   "orv.tools.log.console",
                                   "orv.tools.log.window.pause",
                                   "orv.win.close2",
                                   "orv.hardQuit",
                                   "orv.win.fullScreen.toggle",
                                   "orv.tools.log.window.toggle",
                                   "orv.tools.log.clear",
                                   "orv.win.about",
                                   "orv.win.env",
                                   "orv.win.help",
                                   "orv.win.control",
                                   "orv.win.debug"};
    EXPECT_EQ(window.listActionNames(), expected);
    EXPECT_EQ(window.actions().size(), 17) << "one unnamed action, the quit action";
    // Each action is a child of the window and so goes with it.
    for (QAction *a : window.actions())
        EXPECT_EQ(a->parent(), &window);
    // An empty name finds nothing, although the window does have an action without a name.
    EXPECT_EQ(window.actionByName(QString()), nullptr);
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.about"))), "Alt+A");
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.env"))), "Ctrl+Alt+E");
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.help"))), "F1");
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.control"))), "Ctrl+F1");
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.debug"))), "Ctrl+Shift+D");

    // A key can be given as text or as a key code; both forms replace the old key. An unknown
    // action name gives false.
    EXPECT_TRUE(window.replaceActionKey(QStringLiteral("orv.win.help"), QStringLiteral("F2")));
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.help"))), "F2");
    EXPECT_TRUE(window.replaceActionKey(QStringLiteral("orv.win.help"), int(Qt::Key_F3)));
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.help"))), "F3");
    EXPECT_FALSE(window.replaceActionKey(QStringLiteral("no.such.action"), QStringLiteral("F2")));

    window.showActions(2);
    // Reading the log stops the recorder, so both checks below use this one copy.
    const std::vector<std::string> lines = logged();
    const std::vector<std::string> listed = orvtest::withPrefix(lines, "AbstractWindow, XActions");
    // The total counts the 16 named actions, not the 17 the widget holds.
    EXPECT_EQ(listed, std::vector<std::string> {"AbstractWindow, XActions-total:16"});
    EXPECT_EQ(orvtest::withPrefix(lines, "orv.win.help {").size(), 1u);
}

TEST_F(WindowBaseTest, KeysFromActionsGlobal)
{
    // The default configuration brings this node along with keys of its own.
    orv::XNode *actions = app->query(QStringLiteral("ActionsGlobal"));
    ASSERT_NE(actions, nullptr);
    // Writes one action node. An empty name makes a node without a name, and null keys leave the
    // key attribute out. A named node may exist already in the default table, hence get or create.
    auto addAction = [&](const char *name, const char *keys) {
        orv::XNode *n = *name
            ? actions->getCreateNode(QStringLiteral("Action"), QString::fromLatin1(name), nullptr)
            : actions->createNode(QStringLiteral("Unnamed"), QString(), nullptr);
        // Inside the lambda this assertion leaves only the lambda; the test itself would go on.
        ASSERT_NE(n, nullptr);
        // Removes a key from the default table, which would otherwise remain when keys is null.
        n->removeAttrib(QStringLiteral("keySequence"));
        if (keys)
            n->setString(QStringLiteral("keySequence"), QString::fromLatin1(keys));
    };
    addAction("orv.win.close", "Ctrl+Q");
    addAction("orv.win.help", "Ctrl+Bogus"); // names no key: F1 stays
    addAction("no.such.action", "Ctrl+R");
    addAction("", "Ctrl+R");
    addAction("orv.win.env", nullptr); // no key text: no key

    XMainWindow window;
    // "orv.win.close" is not among the actions a main window starts with. This call has to come
    // before the remapping, so that the configured Ctrl+Q finds the action.
    window.setCloseOnKeyEscape();
    window.remapActionKeys();
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.close"))), "Ctrl+Q");
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.help"))), "F1");
    // A node without key text takes the key away: Ctrl+Alt+E becomes none. That differs from an
    // unreadable text, which leaves F1 in place.
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.env"))), "");
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.tools.log.clear"))), "Ctrl+Alt+C")
        << "from the default table";

    // The configured key closes the window.
    window.show();
    // Qt runs a shortcut only in an active window, so the key press has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());

    // Without program node, or without its "ActionsGlobal", nothing changes.
    app->removeNode(actions, true);
    // The first call finds a program node without "ActionsGlobal", the second no program node at
    // all. Each logs its own line and leaves the keys alone.
    window.remapActionKeys();
    orvtest::testKernel().setNodeApp(nullptr);
    window.remapActionKeys();
    EXPECT_EQ(keyOf(window.actionByName(QStringLiteral("orv.win.close"))), "Ctrl+Q");
    const std::vector<std::string> lines = logged();
    EXPECT_EQ(orvtest::withPrefix(lines, "AbstractWindow::remapActionKeys"),
              (std::vector<std::string> {"AbstractWindow::remapActionKeys, nActions == nullptr",
                                         "AbstractWindow::remapActionKeys, nApp == nullptr"}));
    EXPECT_EQ(orvtest::withPrefix(lines, "XAction::setHotKey").size(), 1u);
}

TEST_F(WindowBaseTest, IconNamesHelpAndContentPanel)
{
    QTemporaryDir dir;
    // Both files end in .png, so the second one can only be told apart by its content.
    const auto [png, garbage] = orvtest::writeIconFiles(dir);

    XMainWindow window;
    EXPECT_FALSE(window.set_icon(QString(), QSize(16, 16)));
    EXPECT_FALSE(window.set_icon(dir.filePath(QStringLiteral("missing.png")), QSize(16, 16)));
    EXPECT_FALSE(window.set_icon(garbage, QSize(16, 16)));
    // The valid file comes last, so the refused attempts before it cannot account for the icon
    // found below.
    EXPECT_TRUE(window.set_icon(png, QSize(16, 16)));
    EXPECT_FALSE(window.windowIcon().isNull());

    EXPECT_EQ(window.getName(), "DefaultMain");
    EXPECT_EQ(window.toString(), "XMainWindow@DefaultMain");
    window.setName(QString());
    // An empty name counts as none, and toString() then leaves out the "@" part.
    EXPECT_FALSE(window.hasName());
    EXPECT_EQ(window.toString(), "XMainWindow");
    window.setTitleStd(QStringLiteral("T"));
    EXPECT_EQ(window.title(), "T");
    EXPECT_TRUE(window.isWindow());
    EXPECT_FALSE(window.isDialog());
    // isAbstractWin() accepts null and answers false.
    EXPECT_TRUE(window.isAbstractWin(&window));
    EXPECT_FALSE(window.isAbstractWin(nullptr));

    EXPECT_EQ(window.contentPanel(), nullptr);
    // true lays the panel out vertically, false horizontally. The panel becomes the central
    // widget.
    orv::XMainPanel *vertical = window.createContentPanel(true);
    EXPECT_NE(qobject_cast<QVBoxLayout *>(vertical->layout()), nullptr);
    EXPECT_EQ(window.centralWidget(), vertical);
    // A second panel takes the place of the first; the pointer to the first is not used from here
    // on.
    orv::XMainPanel *horizontal = window.createContentPanel(false);
    EXPECT_NE(qobject_cast<QHBoxLayout *>(horizontal->layout()), nullptr);
    EXPECT_EQ(window.contentPanel(), horizontal);

    const std::vector<std::string> lines = logged("AbstractWindow::set_icon");
    // The empty path leaves exactly one line, which shows the path as ''.
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "AbstractWindow::set_icon, icon.isNull(), path ''"),
        1);
    // Counts the lines that mention the temporary directory. The valid icon lies there too, so a
    // line about it would make three.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string &l) {
                                return l.find(dir.path().toStdString()) != std::string::npos;
                            }),
              2)
        << "the missing file and the one that holds no image";
}
