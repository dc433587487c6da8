// What the user asks the desktop to start, on a machine where nothing can: each failure is said
// in one box naming what did not start and why, and the log keeps its line. The private bus of
// this executable (see FileManagerTest.cpp) has no file manager.
#include "LogRecorder.h"
#include "NoDesktopOpener.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/XBox.h>
#include <orv/XSearchMachines.h>
#include <orv/XStartNotices.h>
#include <orv/XTools.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using orv::XBox;
using orv::XStartNotices;

// One row of the failure table: a start that must return false, and the texts it must leave in the
// box and in the log.
struct Start
{
    const char *name;
    std::function<bool()> start;
    QString what; // what the box names
    QString why;
    std::string logged; // the log line the failure keeps
};

// The boxes the starts so far asked for, once the event loop has run.
QStringList boxesAfterTheLoop()
{
    // Several passes, since handling one event can post another that a single pass might leave
    // waiting.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return XBox::scriptedBoxes();
}

// Answers, recorded boxes and pending notices are static state shared by the tests in this
// process, so leftovers would be counted in the next row or test.
void clearBoxes()
{
    XBox::clearAnswers();
    XStartNotices::reset();
}

} // namespace

TEST(DesktopStarts, EachFailureIsSaidInOneBoxWithWhatAndWhy)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile(QStringLiteral("sub/report.pdf"), "x");
    // For an existing file the box names its folder, while for a missing path it names the path
    // itself.
    const QString folder = QFileInfo(file).absolutePath();
    const QString missing = dir.file(QStringLiteral("gone"));
    // Has to stay in scope while the starts and the event loop run, because the expected reasons
    // depend on no opener being found.
    const orvtest::NoDesktopOpener none;
    // The '$' marks where the search text goes: "qt 5" gives an address ending in "q=qt 5", shown
    // in the box and the log with its space unescaped.
    const orv::XSearchMachine web {QStringLiteral("Example"),
                                   QStringLiteral("https://example.com/?q=$")};
    // The bracket of the host is never closed, so no valid URL results. The box then quotes the
    // template, with its '$' still in place.
    const orv::XSearchMachine broken {QStringLiteral("Broken"), QStringLiteral("http://[::1/?q=$")};
    // A well-formed URL that is turned down for its scheme alone, so its reason differs from that
    // of the broken one.
    const orv::XSearchMachine local {QStringLiteral("Local"), QStringLiteral("file:///tmp/$")};
    const QString noOpener = QStringLiteral("no program to open it was found: xdg-open is not on "
                                            "the PATH");
    // The lambdas hold the locals above by reference and run only in the loop below, while those
    // locals still exist.
    const std::vector<Start> starts = {
        {"default program", [&] { return orv::XTools::open_file_with_default_program(file); },
         "The default program for " + file, noOpener,
         "XTools::open_file_with_default_program, <<<" + file.toStdString() + ">>> does not work!"},
        {"file manager", [&] { return orv::XTools::showFolderInFileManager(file); },
         "A file manager for " + folder,
         "no file manager answers on the session bus, and " + noOpener,
         "XTools::showFolderInFileManager, problems to showInfo '" + folder.toStdString() + "'"},
        {"file manager of a file gone",
         [&] { return orv::XTools::showFolderInFileManager(missing); },
         "A file manager for " + missing, "it does not exist",
         "XTools::showFolderInFileManager, problems to showInfo '" + missing.toStdString() + "'"},
        {"web search", [&] { return web.trigger_search_machine(QStringLiteral("qt 5")); },
         "The web search \"Example\" for https://example.com/?q=qt 5",
         "no web browser was found: xdg-open is not on the PATH and BROWSER names no program",
         "XSearchMachines::trigger_search_machine, no browser took 'https://example.com/?q=qt 5'"},
        {"web search of an address that is none",
         [&] { return broken.trigger_search_machine(QStringLiteral("qt")); },
         "The web search \"Broken\"", "its address \"http://[::1/?q=$\" is not valid",
         "XSearchMachines::trigger_search_machine, URL not valid"},
        {"web search of a local file",
         [&] { return local.trigger_search_machine(QStringLiteral("x")); },
         "The web search \"Local\"", "only http and https addresses are opened, not file:///tmp/x",
         "XSearchMachines::trigger_search_machine, only http and https are opened, not "
         "'file:///tmp/x'"},
    };
    for (const Start &s : starts) {
        SCOPED_TRACE(s.name);
        clearBoxes();
        // Queued after clearBoxes(), which would otherwise drop it. It answers the one box this
        // row may open.
        XBox::queueAnswer(orv::XBoxAnswer::ok());
        orvtest::LogCapture log;
        // The failure is reported twice over: at once by the return value and the log, later by
        // the box. That delay is what lets several failures share one box.
        EXPECT_FALSE(s.start());
        EXPECT_TRUE(orvtest::anyLineContains(log.stop(), s.logged)) << s.logged;
        EXPECT_TRUE(XBox::scriptedBoxes().isEmpty()) << "told from the event loop";
        const QStringList boxes = boxesAfterTheLoop();
        ASSERT_EQ(boxes.size(), 1);
        // Compares the whole text, so a second failure slipping into the same box would show up
        // too.
        EXPECT_EQ(boxes.front(),
                  XStartNotices::title() + ": These could not be started:\n\n" + s.what + "\n    "
                      + s.why + "\n");
        EXPECT_TRUE(XStartNotices::pendingText().isEmpty()) << "told once";
    }
    clearBoxes();
}

// Two starts fail before any event is processed, so their notices are gathered and told together.
TEST(DesktopStarts, FailuresBeforeTheLoopRunsShareOneBox)
{
    orvtest::TestDir dir;
    const QString a = dir.createFile(QStringLiteral("a.txt"), "a");
    const QString b = dir.createFile(QStringLiteral("b.txt"), "b");
    const orvtest::NoDesktopOpener none;
    clearBoxes();
    XBox::queueAnswer(orv::XBoxAnswer::ok());
    // One answer more than the first box needs: if each failure opened its own box, none would be
    // left at the check below.
    XBox::queueAnswer(orv::XBoxAnswer::ok());
    EXPECT_FALSE(orv::XTools::open_file_with_default_program(a));
    EXPECT_FALSE(orv::XTools::open_file_with_default_program(b));
    const QStringList boxes = boxesAfterTheLoop();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_LT(boxes.front().indexOf(a), boxes.front().indexOf(b)) << "in the order they failed";
    EXPECT_EQ(XBox::queuedAnswers(), 1);

    // A later failure gets a box of its own.
    EXPECT_FALSE(orv::XTools::open_file_with_default_program(a));
    // The list keeps growing until it is cleared, so 2 means the shared box plus one new box,
    // which takes the second answer.
    EXPECT_EQ(boxesAfterTheLoop().size(), 2);
    clearBoxes();
}
