/*
 * Pins down how level words become texts and masks, how messages keep their text, fields and
 * attachment, and how the Logger front ends stamp what they are given. The LogLevels cases call
 * functions on literal words, and the LogMessage cases use messages the test itself owns, so
 * neither needs a started logger. The Logger cases share the process-wide logger: one requires
 * that it is not running, and the last starts it through a LogCapture, logs, quits, and only then
 * reads the recorder.
 */
#include <orv/LogAttachment.h>
#include <orv/Logger.h>

#include "LogRecorder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

using orv::LogMessage;
using orv::LogMessageQuit;
using orv::LogMessageString;

namespace {

// Raised by the destructor below. The test that reads it sets it to 0 first, so its check can use
// an absolute count.
int destroyed = 0;

// Inherits the base constructors, so it is built like any text message, and its virtual destructor
// counts even when the logger deletes it through a base pointer.
class CountedMessage : public LogMessageString
{
public:
    using LogMessageString::LogMessageString;
    ~CountedMessage() override { ++destroyed; }
};

} // namespace

// The bits are tested in a fixed order and the first one set decides, so a word with several level
// bits still gives one text: 0x60 is 0x40 plus 0x20 and gives only "TEST#".
TEST(LogLevels, ShortTextsTakeTheFirstBitInTestOrder)
{
    struct Row
    {
        unsigned word;
        // Level texts are five characters wide, with '#' filling up the shorter names; a word
        // without a level bit gives an empty text, not null.
        const char *expected;
    } rows[] = {
        {0x640010, "INFO#"}, // the ident bits are no level
        {0x60, "TEST#"}, // TEST is tested before DEBUG
        {0x6000, ""}, // bits 0x2000 and up are no level
        {0x3000, "~DEST"}, // 0x1000 is DESTRUCT
        {0x2, "FATAL"},      {0x4, "ERROR"},    {0x8, "WARN#"},    {0x20, "DEBUG"},
        {0x80, "CMD##"},     {0x100, ">>SND"},  {0x200, "<<REC"},  {0x400, "EVENT"},
        {0x800, "STATE"},    {0x1000, "~DEST"}, {0x1200, "~DEST"}, // DESTRUCT before RESPONSE
        {0x0C00, "STATE"}, // STATE before EVENT
    };
    for (const Row &r : rows) {
        // The trace prints the word in decimal, so a failure for 0x640010 shows 6553616.
        SCOPED_TRACE(r.word);
        EXPECT_STREQ(orv::logLevelToString(r.word), r.expected);
    }
}

// Here each level bit adds " | " and its name in ascending bit order: 6 is 2 + 4, hence FATAL and
// then XERROR.
TEST(LogLevels, AllBitsTexts)
{
    EXPECT_STREQ(orv::logLevelToStringAllBits(6), " | FATAL | XERROR");
    EXPECT_STREQ(orv::logLevelToStringAllBits(0), "ZERO");
    EXPECT_STREQ(orv::logLevelToStringAllBits(1), "LEVEL???");
    EXPECT_STREQ(orv::logLevelToStringAllBits(0x1FFE),
                 " | FATAL | XERROR | WARNING | INFO | DEBUG | TEST | COMMAND | XSEND | XRECEIVE"
                 " | XEVENT | XSTATE | DESTRUCT");
    EXPECT_STREQ(orv::logLevelToStringAllBits(0x640800), " | XSTATE");
}

TEST(LogLevels, SimpleLevelMasks)
{
    // The index is the simple level. Level 1 leaves out WARNING, INFO, DEBUG, TEST and EVENT;
    // level 2 adds 0x8, level 3 adds 0x10 and 0x400, level 4 adds 0x40, and level 5 adds 0x20.
    // Level 0 means everything, the same as 5.
    const unsigned expected[] = {0x1FFE, 0x1B86, 0x1B8E, 0x1F9E, 0x1FDE, 0x1FFE};
    for (unsigned level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(orv::mapToLogLevelFlags(level), expected[level]);
    }
    orv::Logger logger(0x1F9E);
    // Matching depends on the level bits shared with the mask: 0x20 is not in 0x1F9E, and the
    // ident 0x64 in the upper half does not help.
    EXPECT_FALSE(logger.isLogLevelMatching(0x640020)); // DEBUG fails simple level 3
    logger.setLogLevelMask(0x1B8E);
    EXPECT_TRUE(logger.isLogLevelMatching(0x640008)); // WARNING passes level 2
    logger.setLogLevelMask(0x1B86);
    EXPECT_FALSE(logger.isLogLevelMatching(0x640008)); // but not level 1
}

TEST(LogLevels, LibraryIdents)
{
    // The ident is the upper 16 bits: 0x3E80004 >> 16 is 0x3E8, which is 1000. Likewise 0x640010
    // holds 0x64, or 100, the ident named "BASE*".
    EXPECT_EQ(orv::getLibraryID(0x3E80004), 1000u);
    EXPECT_STREQ(orv::getLibraryName(0x640010), "BASE*");
    EXPECT_STREQ(orv::getLibraryName(0x3E80004), "PROG*");
}

TEST(LogMessage, FlagWordAndLevelTests)
{
    LogMessageString m(QStringLiteral("x"));
    // A new message holds the bare DEBUG bit without an ident; setLogLevel replaces that bit and
    // adds the ident, so 4 becomes 0x640004.
    EXPECT_EQ(m.getLogLevel(), 32u);
    EXPECT_TRUE(m.isDebug());
    LogMessageString e;
    e.setLogLevel(4);
    EXPECT_EQ(e.getLogLevel(), 0x640004u);
    EXPECT_TRUE(e.isError());
    EXPECT_FALSE(e.isFatal());
    EXPECT_EQ(e.getNumber(), 0u);
    EXPECT_EQ(e.getSpace(), 0u);
    EXPECT_FALSE(e.hasAttachment());
    EXPECT_FALSE(e.isQuitMessage());

    LogMessageQuit q;
    EXPECT_TRUE(q.isQuitMessage());
    EXPECT_EQ(q.toString().toStdString(), "QUIT");
    EXPECT_EQ(q.getSize(), 32u);
}

TEST(LogMessage, TextsFollowTheDollarRule)
{
    const char *nullText = nullptr;
    // Each '$' takes the next argument, and a null C string is written as "nullptr" instead of
    // being read.
    EXPECT_EQ(LogMessageString("a$b", nullText).toString().toStdString(), "anullptrb");
    // A null format gives an empty text, and its arguments are dropped.
    EXPECT_EQ(LogMessageString(nullText, 1).toString().toStdString(), "");
    EXPECT_EQ(LogMessageString("n=$ ok=$", 3, true).toString().toStdString(), "n=3 ok=true");
    // Without arguments nothing is replaced, so a '$' in a plain text survives.
    EXPECT_EQ(LogMessageString("50$").toString().toStdString(), "50$");
}

TEST(LogMessage, SizeCountsTextAndAttachment)
{
    LogMessageString m(QStringLiteral("0123456789"));
    // 32 for any message, 10 more for a text message and 2 per character: 32 + 10 + 2 * 10 = 62.
    // The attachment then adds its 100 bytes.
    EXPECT_EQ(m.getSize(), 62u);
    m.attach(new orv::LogAttachment(orv::XMemFile(QByteArray(100, 'a'))));
    EXPECT_EQ(m.getSize(), 162u);
    EXPECT_EQ(m.getAttachment()->getSize(), 100);
}

TEST(LogMessage, AttachmentGoesWithTheFirstCopyOnly)
{
    LogMessageString m(QStringLiteral("with memory"));
    orv::XMemFile source(QByteArray("abc"));
    m.attach(new orv::LogAttachment(std::move(source)));
    EXPECT_EQ(source.length(), 0u); // taken over
    ASSERT_TRUE(m.hasAttachment());

    // createCopy moves the attachment out of the original, so a message has to be copied with
    // care: whoever copies first gets the memory, and the second copy finds none.
    std::unique_ptr<LogMessage> first(m.createCopy());
    EXPECT_TRUE(first->hasAttachment());
    EXPECT_FALSE(m.hasAttachment());
    EXPECT_EQ(first->getAttachment()->getSize(), 3);
    std::unique_ptr<LogMessage> second(m.createCopy());
    EXPECT_FALSE(second->hasAttachment());

    // A detached attachment belongs to the caller; the message frees what it still holds.
    std::unique_ptr<orv::LogAttachment> taken(first->detach());
    EXPECT_FALSE(first->hasAttachment());
    EXPECT_EQ(taken->getSize(), 3);
    // This builds a second attachment from the first, so the message and the unique_ptr each free
    // their own.
    first->attach(new orv::LogAttachment(*taken));
    EXPECT_EQ(first->getSize(), 32u + 10u + 2u * 11u + 3u);

    // A plain copy takes no attachment.
    const LogMessageString plain(*static_cast<LogMessageString *>(first.get()));
    EXPECT_FALSE(plain.hasAttachment());
}

TEST(LogMessage, CreateCopyKeepsFields)
{
    LogMessageString m(QStringLiteral("hello"));
    m.setLogLevel(orv::WARNING);
    m.setSpace(3);
    m.setNumber(17);
    // The copy is made through the base pointer type and must keep text, level, indent and number,
    // as well as the original's time instead of a new one.
    std::unique_ptr<LogMessage> copy(m.createCopy());
    EXPECT_EQ(copy->toString().toStdString(), "hello");
    EXPECT_EQ(copy->getLogLevel(), 0x640008u);
    EXPECT_EQ(copy->getSpace(), 3u);
    EXPECT_EQ(copy->getNumber(), 17u);
    EXPECT_EQ(copy->getTime().getMicroseconds(), m.getTime().getMicroseconds());
    EXPECT_FALSE(copy->isQuitMessage());

    LogMessageQuit q;
    // The quit mark has to survive copying too, or the copy would pass for an ordinary message.
    std::unique_ptr<LogMessage> quitCopy(q.createCopy());
    EXPECT_TRUE(quitCopy->isQuitMessage());
}

TEST(Logger, NotRunningFreesEveryMessage)
{
    // With a running logger the message would be queued and the count below would depend on
    // another thread, so the test stops here.
    ASSERT_FALSE(orv::Logger::isRunning());
    destroyed = 0;
    // log() takes ownership even when nothing is running, and frees the message before it returns.
    orv::Logger::log(new CountedMessage(QStringLiteral("a")), orv::INFO, 2);
    EXPECT_EQ(destroyed, 1);

    // The front ends build their text and drop it; none may fail to compile or leak.
    const char *nullText = nullptr;
    orv::Logger::logFormatted<orv::DEBUG>("plain");
    orv::Logger::logFormatted<orv::DEBUG>(nullText);
    orv::Logger::logFormatted<orv::ERROR>("X::y, $ and $", 1, QStringLiteral("q"));
    orv::Logger::logFormatted<orv::ERROR, int, int>("X::y, $ $", 1, 2);
    orv::Logger::logFormatted<orv::INFO>(2, "X::y, indented $", 2.5);
    orv::Logger::logFormatted<orv::INFO>(0, "X::y, indent zero");
    orv::Logger::logFormatted<orv::WARNING>(4u, QStringLiteral("ready text"));
    orv::Logger::logFormatted(orv::TEST, 1, "X::y, run-time level $", nullText);
    orv::Logger::logFormatted<orv::TEST>();
    orv::Logger::logFormatted<orv::DEBUG>(0, QString());
    // Quitting a logger that was never started must return and must not start it.
    orv::loggerQuit();
    EXPECT_FALSE(orv::Logger::isRunning());
}

TEST(Logger, SingletonAndMask)
{
    orv::Logger &logger = orv::Logger::getLogger();
    EXPECT_EQ(&logger, &orv::Logger::getLogger());
    // The default mask has to be read before the next line narrows it.
    EXPECT_EQ(orv::Logger::getLogLevel(), 0x1FFEu);
    orv::Logger::setLogLevel(0x1B86);
    EXPECT_EQ(logger.getLogLevelMask(), 0x1B86u);
}

TEST(Logger, FrontEndsStampLevelIndentAndText)
{
    orvtest::LogCapture capture;
    ASSERT_TRUE(capture.started);
    const char *nullText = nullptr;
    orv::Logger::logFormatted<orv::ERROR>("F:a$b", nullText);
    orv::Logger::logFormatted<orv::WARNING>(3, "F:n=$ ok=$", 7, false);
    orv::Logger::logFormatted<orv::INFO>(0, QStringLiteral("F:ready"));
    orv::Logger::logFormatted(orv::TEST, 5u, "F:run-time $", 1.5);
    orv::Logger::logFormatted<orv::DEBUG>("F:plain $ stays");
    orv::Logger::log(new LogMessageString(QStringLiteral("F:handed")), orv::STATE, 1);
    orv::XStringStream().showStatus(2);
    // Quit waits until the queue is drained; without it the recorder could still be growing while
    // it is read.
    orv::Logger::quit();

    struct Row
    {
        unsigned word;
        unsigned space;
        const char *text;
    } rows[] = {
        {0x640004, 0, "F:anullptrb"},     {0x640008, 3, "F:n=7 ok=false"},
        {0x640010, 0, "F:ready"},         {0x640040, 5, "F:run-time 1.500000"},
        {0x640020, 0, "F:plain $ stays"}, {0x640800, 1, "F:handed"},
    };
    // The "F:" prefix separates the test's lines from the header and from the status line logged
    // by showStatus.
    const auto lines = capture.recorder->withPrefix(QStringLiteral("F:"));
    // Must be an ASSERT, since the loop uses the same index for both arrays.
    ASSERT_EQ(lines.size(), std::size(rows));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(lines[i].word, rows[i].word);
        EXPECT_EQ(lines[i].space, rows[i].space);
        EXPECT_EQ(lines[i].text.toStdString(), rows[i].text);
    }
    const auto status = capture.recorder->withPrefix(QStringLiteral("XStringStream, Status:"));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].text.toStdString(), "XStringStream, Status:Ok");
    EXPECT_EQ(status[0].space, 2u);
}
