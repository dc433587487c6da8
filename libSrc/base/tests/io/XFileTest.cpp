/*
 * Checks text files written through XFile: the bytes on disk, the modes that open a file, random
 * lines, the handing over of a stream by move, temporary names and the program's end on writing
 * without an open file. Written text may still sit in the stream's buffer, so the tests read a
 * file back only after its stream has been closed. The helper written does both in one step.
 */
#include <orv/XFile.h>

#include "TestDir.h"

#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>
#include <utility>

using orv::XFile;

namespace {

// Leaves the caller's object without an open file, so it has to be the last use of that object in
// a test.
QByteArray written(XFile &file, const QString &path)
{
    file = XFile(QString(), XFile::NONE); // closes and flushes the stream
    return orvtest::TestDir::readAll(path);
}

// Without the multiline option ^ and $ refer to the whole text, so a pattern has to describe all
// lines and not just one of them.
bool matches(const QByteArray &text, const char *pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern))
        .match(QString::fromUtf8(text))
        .hasMatch();
}

} // namespace

TEST(XFileTest, WritesUtf8TextWithLineFeedsOnly)
{
    orvtest::TestDir dir;
    const QString path = dir.file(QStringLiteral("out.txt"));
    XFile file(path, XFile::WRITE);
    ASSERT_TRUE(bool(file));
    EXPECT_TRUE(file.write(QStringLiteral("first"), true));
    // Writing nothing counts as success and leaves no trace in the file, here and in the next
    // call.
    EXPECT_TRUE(file.write(QString(), false));
    EXPECT_TRUE(file.write_cstring(""));
    // The three characters take two, two and three bytes in UTF-8, which the expected bytes below
    // spell out.
    EXPECT_TRUE(file.write(QStringLiteral("\u00e4\u043f\u4e2d"), false));
    EXPECT_TRUE(file.write_cstring("|end\n"));
    EXPECT_EQ(written(file, path), QByteArray("first\n\xc3\xa4\xd0\xbf\xe4\xb8\xad|end\n"));
}

TEST(XFileTest, OpensOnlyForWritingAndTruncates)
{
    orvtest::TestDir dir;
    const QString existing = dir.createFile(QStringLiteral("old.txt"), "old contents");
    {
        // No other mode opens anything, nor touches the file.
        XFile reading(existing, XFile::READ);
        EXPECT_FALSE(bool(reading));
        XFile none(existing, XFile::NONE);
        EXPECT_FALSE(bool(none));
    }
    EXPECT_EQ(orvtest::TestDir::readAll(existing), QByteArray("old contents"));
    {
        // Opening alone empties the file; no write is needed for that.
        XFile truncating(existing, XFile::WRITE);
        EXPECT_TRUE(bool(truncating));
    }
    EXPECT_EQ(orvtest::TestDir::readAll(existing), QByteArray());

    // Missing parent folders are not created, so the open fails.
    XFile nowhere(dir.file(QStringLiteral("missing/folder/x.txt")), XFile::WRITE);
    EXPECT_FALSE(bool(nowhere));
}

TEST(XFileTest, RandomLines)
{
    struct Case
    {
        unsigned len;
        int count;
        bool numbered;
        const char *pattern;
    };
    // The length counts the letters only. The number has six digits, starts at 1 and is followed
    // by an underscore, so length 0 still gives "000001_", while a count of 0 leaves the file
    // empty.
    const Case cases[] = {
        {3, 2, true, "^000001_[A-Z]{3}\n000002_[A-Z]{3}\n$"},
        {5, 3, false, "^([A-Z]{5}\n){3}$"},
        {0, 2, true, "^000001_\n000002_\n$"},
        {4, 0, true, "^$"},
    };
    orvtest::TestDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        // The rows share one path; opening for writing removes the text of the row before.
        const QString path = dir.file(QStringLiteral("random.txt"));
        XFile file(path, XFile::WRITE);
        ASSERT_TRUE(bool(file));
        EXPECT_TRUE(file.write_random_line(c.len, c.count, c.numbered));
        const QByteArray text = written(file, path);
        EXPECT_TRUE(matches(text, c.pattern)) << text.constData();
    }
}

TEST(XFileTest, MoveHandsTheStreamOver)
{
    orvtest::TestDir dir;
    const QString first = dir.file(QStringLiteral("first.txt"));
    const QString second = dir.file(QStringLiteral("second.txt"));

    XFile a(first, XFile::WRITE);
    a.write_cstring("a");
    // The "a" may still be in the buffer at this point. It moves along with the stream, which is
    // why the final text begins with it.
    XFile b(std::move(a));
    EXPECT_FALSE(bool(a));
    ASSERT_TRUE(bool(b));
    b.write_cstring("b");

    // Assigning closes the target's own stream first.
    XFile c(second, XFile::WRITE);
    c.write_cstring("c");
    c = std::move(b);
    EXPECT_FALSE(bool(b));
    EXPECT_EQ(orvtest::TestDir::readAll(second), QByteArray("c"));
    // From here c writes to the first file, behind "a" and "b", so that file ends up as "ab!".
    c.write_cstring("!");
    EXPECT_EQ(written(c, first), QByteArray("ab!"));
}

TEST(XFileTest, TemporaryNames)
{
    const QString tmp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    EXPECT_EQ(XFile::createTmpFileName(QStringLiteral("x.txt")), tmp + QStringLiteral("/x.txt"));

    const QString bare = XFile::createTmpFileName(8, false);
    EXPECT_TRUE(bare.startsWith(tmp + QLatin1Char('/')));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/[A-Z]{8}$")).match(bare).hasMatch())
        << qPrintable(bare);
    // The length again counts only the letters, and the suffix is added to them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/[A-Z]{5}\\.txt$"))
                    .match(XFile::createTmpFileName(5, true))
                    .hasMatch());
}

TEST(XFileDeathTest, WritingOnAClosedFileEndsTheProgram)
{
    XFile closed(QStringLiteral("ignored"), XFile::NONE);
    // The exit check matches its pattern against the standard error of the child process. Standard
    // output is redirected there first, so a message printed to either one is seen.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            closed.write(QStringLiteral("x"), true);
        },
        testing::ExitedWithCode(1), "fp == NULL");
}
