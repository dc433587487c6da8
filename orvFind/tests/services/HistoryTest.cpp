/*
 * Checks how a file history moves: which entries stay, where the index stands, which state string
 * follows and when the registered callback runs. The files are really created, because addFile
 * refuses a path that does not exist.
 */
#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/services/History.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Joins the names in stored order without a separator, so A followed by D reads "AD".
std::string names(const History &h)
{
    std::string out;
    for (const QFileInfo &fi : h.files())
        out += fi.fileName().toStdString();
    return out;
}

} // namespace

TEST(History, AVisitAfterSteppingBackDropsTheWayForward)
{
    orvtest::TestDir dir;
    History h;
    EXPECT_EQ(h.state_as_string(), "NOT_INITIALIZED");
    int told = 0;
    // Registered before the first file, so the change away from NOT_INITIALIZED is counted too.
    h += [&]() {
        ++told;
    };
    for (const char *name : {"A", "B", "C"})
        h.addFile(QFileInfo(dir.createFile(name)));
    EXPECT_EQ(h.state_as_string(), "PREV");
    EXPECT_EQ(h.get_prev().fileName(), "B");
    EXPECT_EQ(h.state_as_string(), "PREV | NEXT");
    EXPECT_EQ(h.get_prev().fileName(), "A");
    EXPECT_EQ(h.state_as_string(), "NEXT");
    EXPECT_TRUE(h.is_next());
    EXPECT_FALSE(h.is_prev());
    // Two steps back from C left the index at 0, on A. Adding D there drops B and C, which leaves
    // two entries and the index at 1.
    h.addFile(QFileInfo(dir.createFile("D")));
    EXPECT_EQ(names(h), "AD");
    EXPECT_EQ(h.index(), 1u);
    EXPECT_EQ(h.state_as_string(), "PREV");
    // NOT_ENABLED (first file), PREV, PREV | NEXT, NEXT, PREV.
    EXPECT_EQ(told, 5);
    h.reset();
    EXPECT_EQ(h.state_as_string(), "NOT_ENABLED");
    EXPECT_EQ(told, 6);
    h.reset();
    EXPECT_EQ(told, 6) << "no change, no call";
}

TEST(History, TheEndsAndAFileThatIsGone)
{
    orvtest::TestDir dir;
    History h;
    h.addFile(QFileInfo(dir.createFile("only")));
    EXPECT_EQ(h.state_as_string(), "NOT_ENABLED");
    orvtest::LogCapture capture;
    EXPECT_TRUE(h.get_next().filePath().isEmpty());
    EXPECT_TRUE(h.get_prev().filePath().isEmpty());
    h.addFile(QFileInfo(dir.file("missing")));
    EXPECT_EQ(h.count(), 1u);
    // With one entry, index 5 is out of range: the index stays at 0, and the exact comparison
    // below shows that no History:: line is logged for it.
    h.set_index(5);
    EXPECT_EQ(h.index(), 0u);
    EXPECT_EQ(capture.stop(QStringLiteral("History::")),
              (std::vector<std::string> {"History::get_next, index == history.arFiles.size()-1",
                                         "History::get_prev, index == 0",
                                         "History::addFile, <<<" + dir.file("missing").toStdString()
                                             + ", sz:0.00 KB>>> does not exist"}));
}
