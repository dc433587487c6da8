// A logger runs once per process and stays stopped after quit: every case starts from a reset
// logger (see FreshLogger.h).

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "TestDir.h"

#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/LogAttachment.h>
#include <orv/Logger.h>
#include <orv/XMemFile.h>
#include <orv/XScheduler.h>

#include <QFile>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <thread>
#include <vector>

using orvtest::CountedMessage;
using orvtest::LogRecorder;
using orvtest::startRecording;

namespace {

// Initialising this constant is what installs the per-test reset; it happens during static
// initialisation, before the first test runs.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

} // namespace

// Eight threads log 3000 messages each. All 24000 must arrive, and those of one thread must keep
// their order, while the threads may interleave freely.
TEST(Logger, MessagesOfManyThreadsAllArriveInOrderPerThread)
{
    LogRecorder *rec = startRecording();
    constexpr int threads = 8;
    constexpr int perThread = 3000;
    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value, because the loop changes t while earlier threads
        // are already running.
        producers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                orv::Logger::logFormatted<orv::INFO>("m $ $", t, i);
        });
    }
    // Producers must be joined before quit, as a message logged after quit is freed and would be
    // missing from the count.
    for (std::thread &p : producers)
        p.join();
    orv::Logger::quit();

    const auto lines = rec->withPrefix("m ");
    ASSERT_EQ(lines.size(), size_t(threads * perThread));
    // A missing key starts at 0, which is the first i each thread logs, so no setup is needed.
    std::map<int, int> next;
    for (size_t k = 0; k < lines.size(); ++k) {
        // "m 3 17" splits into "m", "3" and "17": thread 3, message 17.
        const QStringList parts = lines[k].text.split(' ');
        const int t = parts[1].toInt();
        const int i = parts[2].toInt();
        ASSERT_EQ(i, next[t]) << "thread " << t << " out of order";
        next[t] = i + 1;
        if (k > 0) {
            // Nothing else logs between these lines, so their numbers must follow without a gap,
            // whichever thread each came from.
            ASSERT_EQ(lines[k].number, lines[k - 1].number + 1) << "numbers follow queue order";
        }
    }
}

TEST(Logger, HeaderComesFirstWithTheRunningQtVersion)
{
    LogRecorder *rec = startRecording();
    orv::Logger::logFormatted<orv::ERROR>("first");
    orv::Logger::quit();

    // The three header lines checked here plus "first" make four; the ASSERT also guards the
    // indexing below.
    ASSERT_GE(rec->lines.size(), 4u);
    EXPECT_TRUE(rec->lines[0].text.startsWith("PID:"));
    EXPECT_EQ(rec->lines[0].number, 0u);
    EXPECT_EQ(rec->lines[0].word, 0x640010u);
    // qVersion() gives the version of the Qt library loaded at run time, which can differ from the
    // one compiled against.
    EXPECT_EQ(rec->withPrefix("lib:Qt ").at(0).text, QStringLiteral("lib:Qt ") + qVersion());
    EXPECT_EQ(rec->withPrefix("CPU, threads:").size(), 1u);
    EXPECT_EQ(rec->lines.back().text, "first");
    // Numbering starts at 0 with the header and has no gaps, so the last line's number is the line
    // count less one.
    EXPECT_EQ(rec->lines.back().number, rec->lines.size() - 1);
    EXPECT_EQ(rec->lines.back().word, 0x640004u);
}

TEST(Logger, RegressionFlagRestartsNumberingAfterHeader)
{
    // Set before the logger starts, since it affects what happens right after the header: the
    // first message of the program gets number 0 instead of continuing the header's count. This
    // keeps numbers independent of the header's length.
    orv::Logger::prepareForRegressionTests(true);
    LogRecorder *rec = startRecording();
    orv::Logger::logFormatted<orv::ERROR>("first");
    orv::Logger::quit();
    EXPECT_EQ(rec->withPrefix("first").at(0).number, 0u);
}

TEST(Logger, MaskFiltersBeforeNumbering)
{
    // This mask holds ERROR (0x4) but neither INFO (0x10) nor DEBUG (0x20).
    LogRecorder *rec = startRecording(0x1B86);
    orv::Logger::logFormatted<orv::ERROR>("e1");
    orv::Logger::logFormatted<orv::INFO>("info is filtered");
    orv::Logger::logFormatted<orv::ERROR>("e2");
    orv::Logger::logFormatted<orv::DEBUG>(4u, "debug with indent");
    {
        // While this object lives, the mask lets DEBUG through. Given a text, it also logs one
        // line on entry and one with '~' on exit.
        orv::RESOURCE_LOGGER_DEBUG open("scope");
        orv::Logger::logFormatted<orv::DEBUG>(4u, "debug in scope");
    }
    // The end of the block has put the narrow mask back.
    EXPECT_EQ(orv::Logger::getLogLevel(), 0x1B86u);
    {
        // Without a text the object still widens the mask, but writes no context lines.
        orv::RESOURCE_LOGGER_DEBUG silent;
        EXPECT_EQ(orv::Logger::getLogLevel(), 0x1FFEu);
    }
    orv::Logger::logFormatted<orv::DEBUG>("debug after scope");
    orv::Logger::quit();

    const auto e1 = rec->withPrefix("e1");
    const auto e2 = rec->withPrefix("e2");
    ASSERT_EQ(e1.size(), 1u);
    ASSERT_EQ(e2.size(), 1u);
    // The INFO message between the two was dropped before it got a number, so e2 directly follows
    // e1.
    EXPECT_EQ(e2[0].number, e1[0].number + 1);
    EXPECT_TRUE(rec->withPrefix("info").empty());
    EXPECT_TRUE(rec->withPrefix("debug with").empty());
    EXPECT_TRUE(rec->withPrefix("debug after").empty());
    ASSERT_EQ(rec->withPrefix("debug in scope").size(), 1u);
    EXPECT_EQ(rec->withPrefix("debug in scope")[0].space, 4u);
    EXPECT_EQ(rec->withPrefix("DEBUG-CONTEXT: <<< scope >>>").size(), 1u);
    EXPECT_EQ(rec->withPrefix("DEBUG-CONTEXT: <<< ~scope >>>").size(), 1u);
    EXPECT_EQ(rec->withPrefix("DEBUG-CONTEXT").size(), 2u) << "an empty text logs nothing";
}

TEST(Logger, QuitDrainsTheQueueAndFreesLaterMessagesAtOnce)
{
    LogRecorder *rec = startRecording();
    for (int i = 0; i < 1000; ++i)
        orv::Logger::logFormatted<orv::INFO>("q $", i);
    // Quit returns only when everything queued before it has been written, so all 1000 lines can
    // be counted right away.
    orv::Logger::quit();
    EXPECT_EQ(rec->withPrefix("q ").size(), 1000u);

    // The counter is compared with its value just before the call, so only the late message
    // matters.
    const int before = CountedMessage::destroyed().load();
    orv::Logger::log(new CountedMessage("late"), orv::INFO, 0);
    EXPECT_EQ(CountedMessage::destroyed().load(), before + 1) << "freed at once";
    orv::Logger::logFormatted<orv::INFO>("late too");
    // A second quit on a stopped logger must simply return.
    orv::Logger::quit();
    EXPECT_TRUE(rec->withPrefix("late").empty());
    // So isRunning() tells that the logger was started, not that it still accepts messages.
    EXPECT_TRUE(orv::Logger::isRunning()) << "the running flag stays set";
}

// The first 501 dispatched messages, header lines included, are not deleted; after that the delete
// flag is set and later ones are freed once written.
TEST(Logger, FirstDispatchedMessagesStayAllocated)
{
    LogRecorder *rec = startRecording();
    // Must be above 501, or the flag would not be reached and nothing would be freed.
    constexpr int count = 700;
    for (int i = 0; i < count; ++i)
        orv::Logger::log(new CountedMessage(QStringLiteral("c %1").arg(i)), orv::INFO, 0);
    orv::Logger::quit();
    // The header's length is worked out from the recorded lines rather than fixed, because its
    // lines use up part of the 501.
    const int header = int(rec->lines.size()) - count;
    ASSERT_GT(header, 0);
    // With a header of 10 lines, for example, 491 of the counted messages stay and 700 - 491 = 209
    // are destroyed. The absolute count needs a counter that starts the test at 0.
    EXPECT_EQ(CountedMessage::destroyed().load(), count - (501 - header));
    EXPECT_TRUE(orv::Logger::atomicFlagDeleteMessage.load());
}

TEST(Logger, DeleteFlagSetEarlyFreesEveryMessage)
{
    LogRecorder *rec = startRecording();
    // Setting the flag by hand ends the keeping phase at once. It is stored before the first
    // counted message is logged, so all ten are freed although ten is far below 501.
    orv::Logger::atomicFlagDeleteMessage.store(true);
    for (int i = 0; i < 10; ++i)
        orv::Logger::log(new CountedMessage("d"), orv::INFO, 0);
    orv::Logger::quit();
    EXPECT_EQ(rec->withPrefix("d").size(), 10u);
    EXPECT_EQ(CountedMessage::destroyed().load(), 10);
}

TEST(Logger, PausedMessagesComeOutInOrderAfterwards)
{
    LogRecorder *rec = startRecording();
    // While paused, messages are still accepted and queued, but not written.
    orv::Logger::atomicPause.store(true);
    for (int i = 0; i < 20; ++i)
        orv::Logger::logFormatted<orv::INFO>("p $", i);
    // The pause is lifted before quit, so that this quit can drain the queue.
    orv::Logger::atomicPause.store(false);
    orv::Logger::quit();
    const auto lines = rec->withPrefix("p ");
    ASSERT_EQ(lines.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lines[size_t(i)].text, QStringLiteral("p %1").arg(i));
}

TEST(Logger, QuitWhilePausedDoesNotHang)
{
    LogRecorder *rec = startRecording();
    orv::Logger::atomicPause.store(true);
    orv::Logger::logFormatted<orv::INFO>("held back");
    // Quit must return although the consumer is paused. Its marker stays in the queue behind "held
    // back".
    orv::Logger::quit();
    // The logger already counts as quit here, so this message is refused even though the marker
    // has not been reached.
    orv::Logger::logFormatted<orv::INFO>("after quit");
    orv::Logger::atomicPause.store(false);
    orv::Logger::quit(); // now the consumer reaches the marker
    EXPECT_EQ(rec->withPrefix("held back").size(), 1u);
    EXPECT_TRUE(rec->withPrefix("after quit").empty());
}

TEST(Logger, MemoryOutputAnswersAfterTheQueueDrained)
{
    // The test owns this output and the logger gets only a plain pointer, so it is declared ahead
    // of the list and outlives the logging.
    orvtest::OwnedOutput<orv::AppenderLimitMemory> memory(10, 1000, 0);
    QList<orv::Appender *> list {memory.get()};
    ASSERT_TRUE(orv::Logger::ini(orv::CommandLine(), &list, 0x1FFE));
    for (int i = 0; i < 200; ++i)
        orv::Logger::logFormatted<orv::INFO>("x $", i);
    // Called without a quit before it: the getter itself waits for the queue, which is why the
    // newest message is already "x 199" below.
    orv::AppenderLimitMemory *found = orv::Logger::getLogger().getAppenderLimitMemory();
    ASSERT_EQ(found, memory.get());
    // back() on an empty list is undefined, hence the ASSERT.
    ASSERT_FALSE(found->getLogMessages().isEmpty());
    EXPECT_EQ(found->getLogMessages().back()->toString(), "x 199");
    orv::Logger::quit();
}

TEST(Logger, IniAddsTheConsoleByDefault)
{
    // With neither a list of outputs nor any keys, ini adds a console with its trailer switched
    // on, and no file.
    ASSERT_TRUE(orv::Logger::ini(orv::CommandLine(), nullptr, 0x1FFE));
    EXPECT_TRUE(orv::Logger::getLogger().hasAppenderConsole());
    EXPECT_TRUE(orv::Logger::getLogger().IsConsoleAppenderEnabled());
    EXPECT_TRUE(orv::Logger::isIncludeTraillerConsole());
    EXPECT_FALSE(orv::Logger::getLogger().hasAppenderFile());
    EXPECT_TRUE(orv::Logger::isReady());
    orv::Logger::quit();
}

TEST(Logger, IniWithoutConsoleOrTrailer)
{
    orv::CommandLine cmd;
    // The key is text, and "false" is enough to suppress the default console.
    cmd.setString("logConsole", "false");
    ASSERT_TRUE(orv::Logger::ini(cmd, nullptr, 0x1FFE));
    EXPECT_FALSE(orv::Logger::getLogger().hasAppenderConsole());
    orv::Logger::quit();
}

TEST(Logger, IniWithOwnOutputsIgnoresConsoleKey)
{
    orv::CommandLine cmd;
    // Set to "true" on purpose: with a list of outputs given, this key must not add a second
    // console.
    cmd.setString("logConsole", "true");
    cmd.setString("logTrailler", "false");
    auto *console = new orv::AppenderConsole(true);
    QList<orv::Appender *> list {console};
    ASSERT_TRUE(orv::Logger::ini(cmd, &list, 0x1FFE));
    orv::Logger &logger = orv::Logger::getLogger();
    EXPECT_TRUE(logger.hasAppenderConsole());
    EXPECT_FALSE(console->isIncludeTrailler()) << "logTrailler applies to the first console";
    // The first removal finds the console, and the second reports false because it is gone.
    EXPECT_TRUE(logger.removeAppender(console));
    EXPECT_FALSE(logger.removeAppender(console));
    EXPECT_FALSE(logger.hasAppenderConsole()) << "only one console: logConsole was not read";
    orv::Logger::quit();
    // Once removed, the console belongs to the test again, and it is deleted after quit.
    delete console;
}

TEST(Logger, SecondIniOnlyComplains)
{
    LogRecorder *rec = startRecording();
    // The complaints go straight to standard output, not through the log, so they are caught
    // there.
    testing::internal::CaptureStdout();
    // A repeated ini returns true but changes nothing: a null list would otherwise have added a
    // console, which is checked below.
    EXPECT_TRUE(orv::Logger::ini(orv::CommandLine(), nullptr, 0x1FFE));
    orv::Logger::getLogger().startLogger();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Logger::ini, already called"), std::string::npos);
    EXPECT_NE(out.find("Logger::startLogger, already running !"), std::string::npos);
    EXPECT_FALSE(orv::Logger::getLogger().hasAppenderConsole());
    orv::Logger::quit();
    EXPECT_FALSE(rec->lines.empty());
}

TEST(Logger, FileOutputAndItsHeaderLine)
{
    orvtest::TestDir dir;
    orv::CommandLine cmd;
    // Neither "logs" nor "sub" exists yet, so ini has to create the whole path.
    cmd.setString("logDir", dir.file("logs/sub"));
    cmd.setString("logFile", "run.txt");
    cmd.setString("logConsole", "false");
    ASSERT_TRUE(orv::Logger::ini(cmd, nullptr, 0x1FFE));
    EXPECT_TRUE(orv::Logger::getLogger().hasAppenderFile());
    orv::Logger::logFormatted<orv::WARNING>("to the file: Ünï 文");
    // Quit comes before reading, so the lines have been written to the file.
    orv::Logger::quit();

    const QByteArray text = orvtest::TestDir::readAll(dir.file("logs/sub/run.txt"));
    // The header records the full path of the log file, built from logDir and logFile.
    EXPECT_TRUE(text.contains("Logger::iniFileAppender => '" + dir.file("logs/sub/run.txt").toUtf8()
                              + "'"));
    EXPECT_TRUE(text.contains("[WARN#] ["));
    // Ü is the single byte DC and ï is EF, while 文 has no Latin-1 code. Each hex escape ends by
    // itself, as neither 'n' nor a blank is a hex digit.
    EXPECT_TRUE(text.contains("to the file: \xDCn\xEF ?\n"))
        << "Latin-1, characters outside it become '?'";
}

TEST(Logger, FileThatCannotBeMadeLeavesTheOtherOutputsWorking)
{
    orvtest::TestDir dir;
    struct Row
    {
        QString logDir;
        QString logFile;
        const char *why;
    };
    // A plain file where a folder is needed makes creating "blocker/sub" fail, whatever rights the
    // user has.
    const QString blocker = dir.createFile("blocker", "x");
    dir.createDir("folder");
    const Row rows[] = {
        {blocker + "/sub", "log.txt", "folder below a plain file"},
        {dir.path(), "folder", "log file name is a folder"},
    };
    // One logger per process: the first row is logged, the second only checked for its result.
    const Row &r = rows[0];
    orv::CommandLine cmd;
    cmd.setString("logDir", r.logDir);
    cmd.setString("logFile", r.logFile);
    orvtest::OwnedOutput<LogRecorder> rec;
    QList<orv::Appender *> list {rec.get()};
    testing::internal::CaptureStdout();
    // A failed file output is reported on standard output but does not fail ini, so the recorder
    // still gets its messages.
    EXPECT_TRUE(orv::Logger::ini(cmd, &list, 0x1FFE));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("PROBLEM creating directory"), std::string::npos) << out;
    EXPECT_FALSE(orv::Logger::getLogger().hasAppenderFile());
    orv::Logger::logFormatted<orv::INFO>("still logging");
    orv::Logger::quit();
    EXPECT_EQ(rec->withPrefix("still logging").size(), 1u);

    // Calling the factory directly needs no logger; a name that is already a folder gives nullptr.
    EXPECT_EQ(orv::AppenderFile::createAppenderFile(rows[1].logDir, rows[1].logFile, 0), nullptr);
}

TEST(Logger, FileKeyAloneMakesNoFile)
{
    orvtest::TestDir dir;
    orv::CommandLine cmd;
    // A full path in logFile does not replace logDir: without that key no file output is made.
    cmd.setString("logFile", dir.file("alone.txt"));
    ASSERT_TRUE(orv::Logger::ini(cmd, nullptr, 0x1FFE));
    EXPECT_FALSE(orv::Logger::getLogger().hasAppenderFile());
    orv::Logger::quit();
    EXPECT_FALSE(QFile::exists(dir.file("alone.txt")));
}

TEST(Logger, DirectConsoleLines)
{
    // No logger is started here; these functions print at once.
    testing::internal::CaptureStdout();
    orv::Logger::showLogLevel();
    // The cast picks the overload for C strings; a bare nullptr would not name one. The null
    // pointer is printed as a text of its own.
    orv::Logger::printToCout(static_cast<const char *>(nullptr));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Logger::llogLevel: | FATAL | XERROR | WARNING | INFO | DEBUG | TEST | "
                       "COMMAND | XSEND | XRECEIVE | XEVENT | XSTATE | DESTRUCT\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("> ppCout(nullptr)\n"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a starts-with test.
    EXPECT_EQ(out.rfind("<", 0), 0u) << "every direct line begins with the simple trailer";
}

TEST(Logger, PrintfStyleDebugLines)
{
    LogRecorder *rec = startRecording();
    const char *oldLocale = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale may reuse the storage it returned, so the name is copied before the next call
    // changes the locale.
    const std::string saved = oldLocale ? oldLocale : "C";
    // The German locale, with its decimal comma, may not be installed. The test then runs in the
    // current one, and the result must be "0.50" with a point in both cases.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    orv::Logger::debug("dbg real %.2f", 0.5);
    // The locale is process-wide, so it is restored before anything else runs.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // The indent is larger than the line can hold: the blanks stop at 4095, which the prefix check
    // below relies on.
    orv::Logger::debug(5000, "dbg %s", "long");
    orv::Logger::debug("dbg %d %s", 7, "x");
    orv::Logger::debug(3, "dbg %d", 42);
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_1);
    orv::Logger::debug("dbg filtered");
    orv::Logger::quit();
    EXPECT_EQ(rec->withPrefix("dbg real").at(0).text, "dbg real 0.50")
        << (german ? "under a German C locale" : "C locale");
    const auto lines = rec->withPrefix("dbg 7");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "dbg 7 x");
    EXPECT_EQ(rec->withPrefix(QString(4095, ' ')).size(), 1u) << "blanks cut to fit";
    // This family writes the indent into the text itself, so an indent of 3 shows up as three
    // leading blanks.
    EXPECT_EQ(rec->withPrefix("   dbg 42").size(), 1u);
    EXPECT_EQ(lines[0].word, 0x640020u);
}

TEST(Logger, SavedMaskComesBack)
{
    // The mask can be set, saved and restored without starting the logger.
    orv::Logger::setLogLevel(0x386);
    orv::Logger::saveLogLevel();
    orv::Logger::setLogLevelSimple(orv::SIMPLE_LOG_4);
    // Simple level 4 is everything except DEBUG: 0x1FFE without 0x20.
    EXPECT_EQ(orv::Logger::getLogLevel(), 0x1FDEu);
    orv::Logger::restoreLogLevel();
    EXPECT_EQ(orv::Logger::getLogLevel(), 0x386u);
}

TEST(Logger, RotationWithAnUnknownUnitStartsNothing)
{
    orvtest::TestDir dir;
    orv::CommandLine cmd;
    cmd.setString("logDir", dir.path());
    cmd.setString("logFile", "app");
    cmd.setString("logRotate", "week");
    // An unknown unit makes ini fail as a whole; it does not fall back to a file without rotation.
    EXPECT_FALSE(orv::Logger::ini(cmd, nullptr, 0x1FFE));
    EXPECT_FALSE(orv::Logger::isRunning());
    EXPECT_FALSE(orv::Logger::isReady());
}

TEST(Logger, RotationStartsWithAStampedFile)
{
    orvtest::TestDir dir;
    orv::CommandLine cmd;
    cmd.setString("logDir", dir.file("rot"));
    cmd.setString("logFile", "app");
    // The longest unit keeps the expected file name stable: the stamp taken after quit differs
    // from the one used at the start only if a UTC year ends in between.
    cmd.setString("logRotate", "year");
    cmd.setString("logConsole", "false");
    ASSERT_TRUE(orv::Logger::ini(cmd, nullptr, 0x1FFE));
    EXPECT_TRUE(orv::Logger::getLogger().hasAppenderFile());
    orv::Logger::logFormatted<orv::INFO>("into the year file");
    orv::Logger::quit();
    orv::XCalendarUTC now;
    now.fromNow();
    // With rotation, logFile is only the beginning of the name; an underscore, the stamp and
    // ".txt" follow.
    const QString path = dir.file("rot/app_") + now.asString(orv::SCHEDULE_YEAR) + ".txt";
    EXPECT_TRUE(orvtest::TestDir::readAll(path).contains("into the year file"))
        << path.toStdString();
}

TEST(Logger, RotationSwapsTheFileBetweenTwoMessages)
{
    orvtest::TestDir dir;
    orvtest::OwnedOutput<LogRecorder> rec;
    orv::AppenderFile *first = orv::AppenderFile::createAppenderFile(dir.path(), "first.txt", 0);
    ASSERT_NE(first, nullptr);
    QList<orv::Appender *> list {rec.get(), first};
    ASSERT_TRUE(orv::Logger::ini(orv::CommandLine(), &list, 0x1FFE));
    // The action is given the logger, the output to replace first, and the folder and name
    // beginning for the files that follow.
    orv::SchedulerFileSystemAction rotation(&orv::Logger::getLogger(), first, dir.path(), "next",
                                            0);
    orv::Logger::logFormatted<orv::INFO>("before rotation");
    orv::XCalendarUTC now;
    now.fromNow();
    // Called directly instead of waiting for a timer. The first message may still be queued at
    // this moment, yet it has to end up in the old file, so the swap must respect the order of the
    // queue.
    rotation.schedule(orv::SCHEDULE_YEAR, now);
    orv::Logger::logFormatted<orv::INFO>("after rotation");
    // Both files are read only after quit, when the queued lines have been written.
    orv::Logger::quit();

    const QByteArray old = orvtest::TestDir::readAll(dir.file("first.txt"));
    const QByteArray next =
        orvtest::TestDir::readAll(dir.file("next_") + now.asString(orv::SCHEDULE_YEAR) + ".txt");
    EXPECT_TRUE(old.contains("before rotation"));
    EXPECT_FALSE(old.contains("after rotation"));
    EXPECT_TRUE(next.contains("after rotation"));
    EXPECT_FALSE(next.contains("before rotation"));
    // The rotation logs a line about itself, and the recorder, which is not rotated, sees it once.
    EXPECT_EQ(rec->withPrefix("SchedulerFileSystemAction::schedule, *** schedule:1").size(), 1u);
}

TEST(Logger, RotationsWhileManyThreadsLog)
{
    orvtest::TestDir dir;
    orv::AppenderFile *first = orv::AppenderFile::createAppenderFile(dir.path(), "first.txt", 0);
    ASSERT_NE(first, nullptr);
    orvtest::OwnedOutput<LogRecorder> rec;
    QList<orv::Appender *> list {first, rec.get()};
    ASSERT_TRUE(orv::Logger::ini(orv::CommandLine(), &list, 0x1FFE));
    orv::SchedulerFileSystemAction rotation(&orv::Logger::getLogger(), first, dir.path(), "next",
                                            0);
    std::atomic<bool> done {false};
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        // done is shared by reference and outlives the threads, which are joined below; t is
        // copied because the loop changes it.
        producers.emplace_back([&done, t] {
            int i = 0;
            // Each thread goes on until the rotations are over, but logs at least 500 messages
            // even if they finish early. That gives the lower bound of 4 * 500 = 2000 checked at
            // the end.
            while (!done.load() || i < 500)
                orv::Logger::logFormatted<orv::INFO>("r $ $", t, i++);
        });
    }
    orv::XCalendarUTC now;
    now.fromNow();
    // 200 swaps in quick succession while the queue is being filled, so that many of them meet
    // messages in flight.
    for (int i = 0; i < 200; ++i)
        rotation.schedule(orv::SCHEDULE_SECOND, now);
    done.store(true);
    for (std::thread &p : producers)
        p.join();
    orv::Logger::quit();
    // After all the swaps a file output must still be attached.
    EXPECT_TRUE(orv::Logger::getLogger().hasAppenderFile());
    EXPECT_GE(rec->withPrefix("r ").size(), 2000u) << "every message reached the other output";
}

TEST(Logger, MessagesWithMemory)
{
    orvtest::OwnedOutput<orv::AppenderLimitMemory> memory(10, 100, 0);
    QList<orv::Appender *> list {memory.get()};
    ASSERT_TRUE(orv::Logger::ini(orv::CommandLine(), &list, 0x1FFE));
    orv::XMemFile kept(QByteArray("kept"));
    orv::XMemFile taken(QByteArray("taken over"));
    // The flag decides what happens to the caller's memory: true copies it, so kept still has its
    // 4 bytes, while false moves it and leaves taken empty.
    orv::Logger::logMemWarning(kept, true, "copied");
    orv::Logger::logMemResponse(taken, false, "moved");
    orv::Logger::quit();
    EXPECT_EQ(kept.length(), 4u);
    EXPECT_EQ(taken.length(), 0u) << "the contents went into the message";
    // The list holds pointers to messages kept by the memory output, so it is read while memory is
    // in scope and after quit, when no more are added.
    const QList<orv::LogMessage *> &lines = memory->getLogMessages();
    ASSERT_GE(lines.size(), 2);
    // Nothing is logged after the two messages, so they are the last two entries whatever the
    // header adds before them.
    const orv::LogMessage *copied = lines[lines.size() - 2];
    const orv::LogMessage *moved = lines.back();
    // 0x8 is WARNING and 0x200 is RESPONSE, each with the library's ident 0x64 above it.
    EXPECT_EQ(copied->getLogLevel(), 0x640008u);
    EXPECT_EQ(moved->getLogLevel(), 0x640200u);
    ASSERT_TRUE(moved->hasAttachment());
    EXPECT_EQ(moved->getAttachment()->getSize(), 10);
    EXPECT_EQ(copied->getAttachment()->getSize(), 4);
}

// The test capture hands its recorder to the logger only while it records: stop() takes it back,
// so captures one after the other in one test leave no output of theirs behind. Each of them
// records, although the first one's stop left the logger stopped: a capture starts the logger
// afresh instead of being turned away by a second ini.
TEST(Logger, EachCaptureRecordsAndTakesItsRecorderBack)
{
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        testing::internal::CaptureStdout();
        orvtest::LogCapture log;
        // The captured output is collected before the first check, so that failure messages are
        // not swallowed by the capture.
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(log.started);
        EXPECT_EQ(out.find("already called"), std::string::npos) << out;
        orv::Logger::logFormatted<orv::INFO>("capture $", i);
        // stop() returns the texts that begin with the given prefix, which leaves out the header:
        // the round with i = 2 gives just "capture 2".
        EXPECT_EQ(log.stop("capture"), std::vector<std::string> {"capture " + std::to_string(i)});
        EXPECT_FALSE(orv::Logger::getLogger().removeAppender(log.recorder.get()))
            << "no longer among the logger's outputs";
    }
}

// A capture started while another records: the earlier one keeps what it had, the later one gets
// what follows, and the earlier one's stop does not end the later one's logger.
TEST(Logger, ACaptureInsideAnotherTakesOver)
{
    orvtest::LogCapture outer;
    orv::Logger::logFormatted<orv::INFO>("line before");
    std::vector<std::string> inner;
    std::vector<std::string> outerLines;
    {
        orvtest::LogCapture capture;
        orv::Logger::logFormatted<orv::INFO>("line inside");
        // Stopped while the inner capture is active: it returns only what it had before that one
        // took over, without "line inside".
        outerLines = outer.stop("line");
        orv::Logger::logFormatted<orv::INFO>("line after the outer stop");
        inner = capture.stop("line");
    }
    EXPECT_EQ(outerLines, std::vector<std::string> {"line before"});
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(inner, (std::vector<std::string> {"line inside", "line after the outer stop"}));
}

// The recorder of startRecording belongs to the helper: a second recording starts its own logger
// and records, and the first recording's lines stay as they were.
TEST(Logger, SecondRecordingRecords)
{
    LogRecorder *first = startRecording();
    orv::Logger::logFormatted<orv::INFO>("rec one");
    orv::Logger::quit();
    // Counted before the second recording starts, so the result does not depend on what the helper
    // does with the first recorder afterwards.
    const size_t firstLines = first->withPrefix("rec ").size();
    LogRecorder *second = startRecording();
    orv::Logger::logFormatted<orv::INFO>("rec two");
    orv::Logger::quit();
    EXPECT_EQ(firstLines, 1u);
    // Exactly one line shows that the second recorder got its own message and none from the first
    // recording.
    ASSERT_EQ(second->withPrefix("rec ").size(), 1u);
    EXPECT_EQ(second->withPrefix("rec ")[0].text, "rec two");
}
