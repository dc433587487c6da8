/*
 * Checks the binary and text reader and the file writer against real files, which the tests put
 * into a TestDir folder. The round-trip tests write in an inner scope, so that the writer's
 * destructor has put the file in place before a reader opens it. Reads move a position forward, so
 * the expectations have to stand in the order in which the values were written. The writer tests
 * also look at the target and the folder listing around a save: the old contents must last until
 * the new file is complete, and no helper file may stay behind.
 */
#include <orv/FileReader.h>
#include <orv/FileTools.h>

#include "TestDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/resource.h>

using orv::FileReader;
using orv::FileWriter;

TEST(FileReaderTest, ScalarsInNativeOrder)
{
    orvtest::TestDir dir;
    const QString path = dir.file("scalars.bin");
    {
        FileWriter w;
        ASSERT_TRUE(w.open(path));
        w.writeInt(1);
        w.writeLONG(-2);
        w.writeDouble(0.5);
        // The values lie back to back without padding: 4 + 8 + 8 = 20 bytes.
        EXPECT_EQ(w.tell(), 20);
    }
    // The length is given because the data holds zero bytes, at which the one-argument constructor
    // would stop. The 8-byte -2 is FE and seven FF, and 0.5 is 0x3FE0000000000000 with its lowest
    // byte first, so the expected bytes are those of a little-endian machine.
    const QByteArray expected("\x01\0\0\0"
                              "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                              "\0\0\0\0\0\0\xE0\x3F",
                              20);
    EXPECT_EQ(orvtest::TestDir::readAll(path), expected);

    FileReader r(path);
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.getLenOfBlock(), 20);
    EXPECT_EQ(r.readInt(), 1);
    EXPECT_EQ(r.readLONG(), -2);
    EXPECT_EQ(r.readDouble(), 0.5);
    EXPECT_FALSE(r.canReadMore());
    // Past the end: a value of 0, not the bytes of an uninitialised one.
    EXPECT_EQ(r.readLONG(), 0);
}

TEST(FileReaderTest, EveryScalarKindRoundTrips)
{
    orvtest::TestDir dir;
    const QString path = dir.file("all.bin");
    {
        FileWriter w;
        ASSERT_TRUE(w.open(path));
        w.writeBool(true);
        w.writeChar('q');
        w.writeShort(-3);
        w.writeUINT(0xDEADBEEF);
        w.writeFloat(1.25f);
        w.writeString(QStringLiteral("text"));
        // writeString adds no terminator, so this zero byte is what ends readString before the
        // byte 2 that follows.
        w.writeChar(0);
        const char two = 2;
        w.write(&two, 1);
    }
    FileReader r(path);
    EXPECT_TRUE(r.readBool());
    EXPECT_EQ(r.readChar(), 'q');
    EXPECT_EQ(r.readShort(), -3);
    EXPECT_EQ(r.readUINT(), 0xDEADBEEFu);
    EXPECT_EQ(r.readFloat(), 1.25f);
    EXPECT_EQ(r.readString(), QStringLiteral("text"));
    EXPECT_FALSE(r.readBool()); // the byte 2 is not true
}

TEST(FileReaderTest, StringsEndAtTheFileEnd)
{
    orvtest::TestDir dir;
    // With no zero byte in the file, readString has to stop at the end and still return the three
    // characters it has collected.
    FileReader r(dir.createFile("noZero", QByteArray("abc")));
    EXPECT_EQ(r.readString(), QStringLiteral("abc"));
    EXPECT_FALSE(r.isOpen()); // reading at the end closes the stream
    // A closed stream answers, it does not end the program.
    EXPECT_EQ(r.tell(), -1);
    EXPECT_FALSE(r.seek(0));
    EXPECT_EQ(r.getReadPos(), -1);
    char c = 0;
    EXPECT_EQ(r.readBytes(&c, 1), 0u);
}

TEST(FileReaderTest, LinesWithFlags)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("lines.txt", QByteArray("  a  \n\n#comment\nd\r\nlast"));
    FileReader r(path);
    std::vector<QString> lines;
    // Together the flags trim "  a  " to "a" and drop the empty line and "#comment", which leaves
    // 3 of the 5 lines.
    EXPECT_EQ(r.readAllAsciiLines(lines, 256, 2 | 4 | 8), 3);
    EXPECT_EQ(lines, (std::vector<QString> {"a", "d", "last"}));
    EXPECT_TRUE(r.isEOF());
    EXPECT_EQ(r.readAllAsciiLines(lines, 256, 0), 0);

    // A second reader is needed because the first one stands at its end. Without flags the blanks
    // stay, but the line end goes, "\r\n" as well as "\n", and the last line counts without one.
    FileReader raw(path);
    std::vector<QString> all;
    EXPECT_EQ(raw.readAllAsciiLines(all, 256, 0), 5);
    EXPECT_EQ(all, (std::vector<QString> {"  a  ", "", "#comment", "d", "last"}));

    // Long lines come in pieces; limits too small to make progress are raised.
    for (unsigned maxLen : {0u, 1u, 3u, 4u, 7u}) {
        SCOPED_TRACE(maxLen);
        FileReader pieces(dir.createFile("long.txt", QByteArray("abcdefghij\n")));
        std::vector<QString> got;
        // The number of pieces is left open. What counts is that the loop ends even for the limit
        // 0 and that no character is lost or doubled where a line is split.
        pieces.readAllAsciiLines(got, maxLen, 0);
        QString joined;
        for (const QString &s : got)
            joined += s;
        EXPECT_EQ(joined, QStringLiteral("abcdefghij"));
    }

    FileReader closed;
    std::vector<QString> none;
    EXPECT_EQ(closed.readAllAsciiLines(none, 256, 0), 0); // ends on a reader that is not open
    EXPECT_TRUE(closed.readAsciiLine(256).isEmpty());
}

TEST(FileReaderTest, LastLongAndWholeFiles)
{
    orvtest::TestDir dir;
    EXPECT_EQ(FileReader(dir.createFile("seven", QByteArray(7, 'x'))).readLastLONG(), -1);
    // Eight different bytes, so that a wrong byte order or a shifted start would show in the
    // result.
    const long long v = 0x0102030405060708LL;
    FileReader eight(dir.createFile("eight", QByteArray(reinterpret_cast<const char *>(&v), 8)));
    EXPECT_EQ(eight.readLastLONG(), v);

    const QString ten = dir.createFile("ten", QByteArray("0123456789"));
    // The 99 proves that a refused read sets the length to 0 and does not leave it as it was.
    int64_t len = 99;
    EXPECT_EQ(FileReader::readBufferFromFile(ten, len, 9), nullptr);
    EXPECT_EQ(len, 0);
    // The limit is inclusive: 10 bytes pass with 10 and are refused with 9. The caller owns the
    // returned array, which is why it goes into a unique_ptr that uses delete[].
    std::unique_ptr<char[]> buffer(FileReader::readBufferFromFile(ten, len, 10));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(QByteArray(buffer.get(), 10), QByteArray("0123456789"));
    EXPECT_EQ(FileReader::readBufferFromFile(dir.file("missing"), len, 10), nullptr);

    EXPECT_EQ(QByteArray(FileReader::readXByteArrayFromFile(ten, 100)), QByteArray("0123456789"));
    // A file over the limit gives an empty array, not its first 5 bytes.
    EXPECT_TRUE(FileReader::readXByteArrayFromFile(ten, 5).isEmpty());
}

TEST(FileReaderTest, TextsAndNames)
{
    orvtest::TestDir dir;
    FileReader missing(dir.file("missing"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.toString().endsWith(QStringLiteral(", not open reading")));
    EXPECT_EQ(missing.getLenOfBlock(), -1);

    const QString cyrillic =
        dir.createFile(QString::fromUtf8("\xD0\xB4\xD0\xB0/\xE6\x96\x87.bin"), "z");
    FileReader r(cyrillic);
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.readChar(), 'z');
    EXPECT_TRUE(r.toString().contains(QStringLiteral(", open, readPos:1")));
}

TEST(FileWriterTest, ZeroBytesAndClosedStreams)
{
    orvtest::TestDir dir;
    const QString path = dir.file("w.txt");
    FileWriter w;
    w.write("x", 1); // not open: refused with a log line
    EXPECT_TRUE(w.hasFailed());
    EXPECT_EQ(w.tell(), -1);

    ASSERT_TRUE(w.open(path));
    // A successful open clears the failure left by the refused write.
    EXPECT_FALSE(w.hasFailed());
    w.writeString(QString()); // nothing to write is no failure
    EXPECT_TRUE(w.isOpen());
    EXPECT_TRUE(w.write(QByteArray()));
    w.writeLineAscii(QStringLiteral("line"));
    w.close();
    EXPECT_FALSE(w.hasFailed());
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("line\n"));
}

TEST(FileWriterTest, TheOldFileStaysUntilTheNewOneIsComplete)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("keep.txt", QByteArray("old"));
    {
        FileWriter w;
        ASSERT_TRUE(w.open(path));
        w.writeString(QStringLiteral("new contents"));
        EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("old"));
    }
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("new contents"));
    // The listing shows that no temporary file is left once the writer is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"keep.txt"});

    // Through a link the file behind it is replaced, and the link stays.
    const QString link = dir.file("link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    {
        FileWriter w;
        ASSERT_TRUE(w.open(link));
        w.writeString(QStringLiteral("via link"));
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("via link"));

    FileWriter bad;
    EXPECT_FALSE(bad.open(dir.file("no/folder/f")));
    EXPECT_FALSE(bad.open(dir.path())); // a folder is no file
}

TEST(FileWriterTest, AFailedWriteKeepsTheOldFile)
{
    // A file size limit stands for a disk that runs full half-way through a save.
    orvtest::TestDir dir;
    const QString path = dir.createFile("full.txt", QByteArray("old"));
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error that the writer can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    // Only the soft limit is lowered, so it can be raised again below. 4096 lies between the 10
    // bytes that must fit and the 100000 that must not.
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    FileWriter w;
    ASSERT_TRUE(w.open(path));
    w.writeString(QString(100000, QLatin1Char('n')));
    w.close();
    // Asked after close, so that an error met only while buffered data goes out counts too.
    EXPECT_TRUE(w.hasFailed());
    EXPECT_TRUE(orv::writeByteArrayToFile(QByteArray(10, 'y'), dir.file("small")));
    EXPECT_FALSE(orv::writeByteArrayToFile(QByteArray(100000, 'y'), path));

    // The limit holds for the whole process, so it has to be lifted before later tests write their
    // files.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(orvtest::TestDir::readAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList {"full.txt", "small"}));
}
