/*
 * Feeds hand-made log messages to three kinds of output and checks the result: AppenderConsole
 * through captured stdout, AppenderFile through files in a test folder, AppenderLimitMemory
 * through its lists. Levels and numbers are fixed, so a trailer can be matched except for its time
 * and thread. The test keeps ownership of a message while append may change it: the output that
 * comes first takes the attachment, so the order of outputs matters. Two tests install a Qt
 * message handler and put the old one back.
 */
#include "LogRecorder.h"
#include "TestDir.h"

#include <orv/Appender.h>
#include <orv/LogAttachment.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// A message notes the thread it is made on, so calling this on another thread is enough to get a
// foreign thread id.
std::unique_ptr<orv::LogMessageString> message(const QString &text, unsigned level, unsigned number)
{
    auto msg = std::make_unique<orv::LogMessageString>(text);
    msg->setLogLevel(level);
    msg->setNumber(number);
    return msg;
}

// A Qt message handler is a plain function and cannot capture anything, so its results go to these
// globals.
int qtDebugLines = 0;
QString lastQtMessage;
void countQtMessages(QtMsgType, const QMessageLogContext &, const QString &text)
{
    ++qtDebugLines;
    lastQtMessage = text;
}

} // namespace

TEST(AppenderConsole, TrailerColumns)
{
    // Makes the current thread the main one, which the trailer shows as 000000.
    orv::Logger::setThreadIDMain();
    auto msg = message("x", orv::DEBUG, 12);
    struct Row
    {
        unsigned format;
        const char *time;
    };
    // The format reads like two bits: 1 adds a third two-digit field, 2 turns three decimals into
    // six, and 3 does both. 4 leaves the brackets empty.
    const Row rows[] = {
        {0, "\\d\\d:\\d\\d,\\d{3}"},
        {1, "\\d\\d:\\d\\d:\\d\\d,\\d{3}"},
        {2, "\\d\\d:\\d\\d,\\d{6}"},
        {3, "\\d\\d:\\d\\d:\\d\\d,\\d{6}"},
        {4, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.format);
        orv::AppenderConsole::atomicTimeFormat.store(r.format);
        const QString trailer = orv::AppenderConsole::trailerFromLogMessage(msg.get());
        const QRegularExpression re(
            QStringLiteral("^\\[000012\\] \\[DEBUG\\] \\[%1\\] \\[000000\\] $")
                .arg(QString::fromLatin1(r.time)));
        EXPECT_TRUE(re.match(trailer).hasMatch()) << trailer.toStdString();
    }
    // The format is static and outlives this test, so it is left at 1 for those that follow.
    orv::AppenderConsole::atomicTimeFormat.store(1);

    std::unique_ptr<orv::LogMessageString> other;
    std::thread([&] { other = message("y", orv::WARNING, 1234567); }).join();
    const QString trailer = orv::AppenderConsole::trailerFromLogMessage(other.get());
    // Numbers are padded to six digits but not cut, so seven digits stay whole. A level of four
    // letters is filled up to five with #.
    EXPECT_TRUE(trailer.startsWith("[1234567] [WARN#] ["));
    EXPECT_FALSE(trailer.endsWith("[000000] ")) << "other threads show their id";
    EXPECT_TRUE(QRegularExpression("\\[\\d{6,}\\] $").match(trailer).hasMatch());
}

TEST(AppenderConsole, WritesUtf8LinesWithIndent)
{
    auto msg = message(QString::fromUtf8("Ünï 文"), orv::INFO, 3);
    msg->setSpace(2);
    orv::AppenderConsole plain(false);
    orv::AppenderConsole withTrailer;
    EXPECT_TRUE(withTrailer.isIncludeTrailler());
    EXPECT_TRUE(plain.isAppenderConsole());
    EXPECT_EQ(plain.getName(), "console");
    testing::internal::CaptureStdout();
    plain.append(msg.get());
    withTrailer.append(msg.get());
    const std::string out = testing::internal::GetCapturedStdout();
    // Two blanks of indent, then the UTF-8 bytes: C3 9C is Ü, C3 AF is ï, and E6 96 87 is the last
    // character.
    const std::string line = "  \xC3\x9Cn\xC3\xAF \xE6\x96\x87\n";
    EXPECT_EQ(out.substr(0, line.size()), line);
    EXPECT_NE(out.find("[000003] [INFO#] ["), std::string::npos);
    // The second output ends with the same bytes, blanks included, so the trailer stands in front
    // of the indent.
    EXPECT_EQ(out.substr(out.size() - line.size()), line);
}

TEST(AppenderConsole, AnnouncesAndFreesAttachments)
{
    orv::AppenderConsole console(false);
    auto full = message("with bytes", orv::INFO, 1);
    full->attach(new orv::LogAttachment(orv::XMemFile(QByteArray("abc"))));
    auto empty = message("empty", orv::INFO, 2);
    empty->attach(new orv::LogAttachment());
    testing::internal::CaptureStdout();
    console.append(full.get());
    console.append(empty.get());
    const std::string out = testing::internal::GetCapturedStdout();
    // An attachment with bytes is announced as {mem:1} and one without as {mem:0}, in both cases
    // right before the text.
    EXPECT_EQ(out, "{mem:1}with bytes\n{mem:0}empty\n");
    EXPECT_FALSE(full->hasAttachment()) << "later outputs see the message without it";
}

TEST(AppenderConsole, MemoryOutputBeforeTheConsoleKeepsTheAttachment)
{
    orv::AppenderLimitMemory memory;
    orv::AppenderConsole console(false);
    auto msg = message("failed", orv::ERROR, 1);
    msg->attach(new orv::LogAttachment(orv::XMemFile(QByteArray("dump"))));
    // The memory output runs first and takes the attachment into its own copy, so the console
    // finds none and prints no mark.
    memory.append(msg.get());
    testing::internal::CaptureStdout();
    console.append(msg.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "failed\n");
    ASSERT_EQ(memory.getLogMessages().size(), 1);
    EXPECT_TRUE(memory.getLogMessages()[0]->hasAttachment());
    // An error is kept twice, in the general list and in the error list.
    EXPECT_FALSE(memory.getLogErrorMessages()[0]->hasAttachment()) << "only the first copy has it";
}

TEST(AppenderConsole, SimpleTrailerCounts)
{
    const QString a = orv::AppenderConsole::trailerSimple();
    const QString b = orv::AppenderConsole::trailerSimple();
    const QRegularExpression re("^<(\\d{6})> <\\d\\d:\\d\\d:\\d\\d,\\d{3}> <\\d{6,}> $");
    const auto ma = re.match(a);
    const auto mb = re.match(b);
    ASSERT_TRUE(ma.hasMatch()) << a.toStdString();
    ASSERT_TRUE(mb.hasMatch()) << b.toStdString();
    // The counter goes on through the whole process, so the test compares two neighbouring numbers
    // and not fixed ones.
    EXPECT_EQ(mb.captured(1).toInt(), ma.captured(1).toInt() + 1);
}

TEST(AppenderFile, StopsAtItsLimitAndSaysSoOnce)
{
    orvtest::TestDir dir;
    // Folders that are missing, here two levels, are created. The result is a bare pointer the
    // caller owns, or null on failure.
    std::unique_ptr<orv::AppenderFile> file(
        orv::AppenderFile::createAppenderFile(dir.file("new/folder"), "f.txt", 1000));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isAppenderFile());
    EXPECT_EQ(file->getMaxLen(), 1000u);
    // The counter is shared by the whole file, so it is cleared before the handler goes in.
    qtDebugLines = 0;
    const QtMessageHandler old = qInstallMessageHandler(countQtMessages);
    int written = 0;
    for (int i = 0; i < 100; ++i) {
        auto msg = message(QString(40, 'a'), orv::ERROR, unsigned(i));
        // A new QFileInfo is made for each look, because one object may keep the size it read
        // first.
        const qint64 before = QFileInfo(dir.file("new/folder/f.txt")).size();
        file->append(msg.get());
        if (QFileInfo(dir.file("new/folder/f.txt")).size() > before)
            ++written;
    }
    qInstallMessageHandler(old);
    const qint64 size = QFileInfo(dir.file("new/folder/f.txt")).size();
    EXPECT_TRUE(file->isFull());
    // A line has 35 characters of number, level and time, 40 letters and a line end, so 76 plus
    // the thread part. The last line written may cross 1000, but by less than one line.
    EXPECT_GE(size, 1000);
    EXPECT_LT(size, 1100) << "the first message that finds the file full is not written";
    EXPECT_GT(written, 0);
    // The loop goes on sending after the file is full; those messages are dropped without another
    // word.
    EXPECT_EQ(qtDebugLines, 1) << "a full file says so once";
}

TEST(AppenderFile, LineFormat)
{
    orvtest::TestDir dir;
    // A limit of 0 does not mean full from the start: the message below is still written.
    std::unique_ptr<orv::AppenderFile> file(
        orv::AppenderFile::createAppenderFile(dir.path(), "f.txt", 0));
    ASSERT_TRUE(file);
    auto msg = message("hello", orv::TEST, 5);
    msg->setSpace(8);
    file->append(msg.get());
    // Closing comes before reading, so that the whole line is on disk.
    file->close();
    const QString line = QString::fromLatin1(orvtest::TestDir::readAll(dir.file("f.txt")));
    const QRegularExpression re(
        QStringLiteral(
            "^\\[000005\\] \\[TEST#\\] \\[\\d\\d:\\d\\d:\\d\\d,\\d{6}\\] \\[%1\\] hello\\n$")
            .arg(msg->getThreadID()));
    EXPECT_TRUE(re.match(line).hasMatch()) << line.toStdString() << " (no indent in files)";
}

TEST(AppenderFile, TruncatesAnExistingFileAndRefusesBadPlaces)
{
    orvtest::TestDir dir;
    dir.createFile("old.txt", "old contents");
    std::unique_ptr<orv::AppenderFile> file(
        orv::AppenderFile::createAppenderFile(dir.path(), "old.txt", 0));
    ASSERT_TRUE(file);
    // The old contents go when the output is created, before any message arrives.
    EXPECT_TRUE(orvtest::TestDir::readAll(dir.file("old.txt")).isEmpty());

    // A plain file in the place of a folder makes creating the directory fail whatever rights the
    // user has.
    const QString blocker = dir.createFile("plain", "x");
    testing::internal::CaptureStdout();
    EXPECT_EQ(orv::AppenderFile::createAppenderFile(blocker + "/sub", "f.txt", 7), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("AppenderFile::createAppenderFile, dir '" + blocker.toStdString()
                       + "/sub', file: 'f.txt', maxLen:7 - PROBLEM creating directory"),
              std::string::npos)
        << out;
    dir.createDir("aFolder");
    const QtMessageHandler old = qInstallMessageHandler(countQtMessages);
    // A folder already has this name, so opening the file fails. This is reported through Qt's
    // messages, not on stdout like the directory problem.
    EXPECT_EQ(orv::AppenderFile::createAppenderFile(dir.path(), "aFolder", 0), nullptr);
    qInstallMessageHandler(old);
    // What follows the path is not compared, just the fixed start of the text.
    EXPECT_TRUE(lastQtMessage.startsWith("cannot log to file: " + dir.file("aFolder") + " "))
        << lastQtMessage.toStdString();
}

TEST(AppenderLimitMemory, KeepsTheFirstAndSlidesTheRest)
{
    orv::AppenderLimitMemory memory(2, 5, 0);
    EXPECT_EQ(memory.getName(), "limitMemory");
    EXPECT_FALSE(memory.isAppenderConsole());
    // The first two messages stay for good. With m5 the five places are taken, then m6 pushes out
    // m3 and m7 pushes out m4, which as an error is also in the list for errors.
    for (unsigned i = 1; i <= 7; ++i) {
        auto msg = message(QStringLiteral("m%1").arg(i), i == 4 ? orv::ERROR : orv::INFO, i);
        memory.append(msg.get());
    }
    QStringList kept;
    for (orv::LogMessage *m : memory.getLogMessages())
        kept << m->toString();
    EXPECT_EQ(kept, QStringList({"m1", "m2", "m5", "m6", "m7"}));
    ASSERT_EQ(memory.getLogErrorMessages().size(), 1);
    EXPECT_EQ(memory.getLogErrorMessages()[0]->toString(), "m4") << "errors are kept for good";

    QStringList lines;
    memory.getLogMessagesAsStrings(lines);
    // Five messages and one line of dots, which marks the gap after the two that are kept from the
    // start.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2], "..");
    EXPECT_TRUE(lines[3].startsWith("[000005] [INFO#] "));
    EXPECT_TRUE(lines[3].endsWith("] m5"));
    QStringList errors;
    memory.getLogErrorMessagesAsStrings(errors);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith("] m4"));

    orv::AppenderLimitMemory copy(memory);
    EXPECT_EQ(copy.getLogMessages().size(), 5);
    // Different pointers show that the messages themselves were copied, so the copy does not
    // depend on the life of the original.
    EXPECT_NE(copy.getLogMessages()[0], memory.getLogMessages()[0]) << "copies of its own";
    orv::AppenderLimitMemory assigned;
    assigned = memory;
    EXPECT_EQ(assigned.getLogErrorMessages().size(), 1);
}
