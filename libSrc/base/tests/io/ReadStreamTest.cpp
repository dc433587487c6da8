#include <orv/ReadStream.h>
#include <orv/ReceiverFile.h>

#include "BlockingWatch.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Hands out pieces of bytes: a receive never crosses the end of a piece. Then nothing.
class PieceReceiver : public orv::AbstractReceiver
{
public:
    explicit PieceReceiver(std::vector<QByteArray> p)
        : pieces(std::move(p))
    { }
    int receive(void *buf, int len, int) override
    {
        if (next >= pieces.size())
            return -1;
        const QByteArray &piece = pieces[next];
        const int n = std::min(len, int(piece.size()) - offset);
        std::memcpy(buf, piece.constData() + offset, size_t(n));
        offset += n;
        if (offset == piece.size()) {
            ++next;
            offset = 0;
        }
        return n;
    }
    int closeReceiver() override { return 0; }

    std::vector<QByteArray> pieces;
    size_t next = 0;
    int offset = 0;
};

} // namespace

TEST(ReceiverFileTest, HandsOutTheFileInPiecesAndNeverWaits)
{
    orvtest::TestDir dir;
    orv::ReceiverFile r;
    ASSERT_TRUE(r.openFile(dir.createFile("ten.bin", "0123456789")));
    char buf[4];
    EXPECT_EQ(r.receive(buf, 4, 0), 4);
    EXPECT_EQ(r.receive(buf, 4, 0), 4);
    EXPECT_EQ(r.receive(buf, 4, 0), 2);
    EXPECT_EQ(std::memcmp(buf, "89", 2), 0);
    EXPECT_EQ(r.receive(buf, 4, 0), -1);

    // A file that shrank after opening: the empty read closes it at once, without a wait.
    const QString path = dir.createFile("shrinks.bin", QByteArray(100, 'x'));
    orv::ReceiverFile s;
    ASSERT_TRUE(s.openFile(path));
    QFile::resize(path, 10);
    char big[200];
    const orvtest::BlockingWatch watch;
    EXPECT_EQ(s.receive(big, 200, 0), 10);
    EXPECT_EQ(s.receive(big, 200, 0), 0);
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.receive(big, 200, 0), -1); // closed: no read of a missing file
    EXPECT_EQ(watch.here(), 0u) << "a pause before the close";
}

TEST(ReceiverFileTest, MissingAndNonLatinPaths)
{
    orvtest::LogCapture log;
    orvtest::TestDir dir;
    orv::ReceiverFile r;
    EXPECT_FALSE(r.openFile(dir.file("missing")));
    EXPECT_FALSE(r.isOpen());
    // A name outside Latin-1 opens through the file system's encoding.
    ASSERT_TRUE(r.openFile(dir.createFile(QStringLiteral("данные-数据.bin"), "abc")));
    char buf[8];
    EXPECT_EQ(r.receive(buf, 8, 0), 3);
    const auto lines = log.stop("ReceiverFile::open");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("problems open file"), std::string::npos);
}

TEST(ReadStreamTest, BufferWithoutReceiver)
{
    orv::ReadStream s(nullptr, 8);
    EXPECT_EQ(s.pos(), ~0ULL);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.readByte(), 0);
    EXPECT_EQ(s.readByte(), -1);
    s.fill_ABC();
    QByteArray read;
    for (int c = s.readByte(); c >= 0; c = s.readByte())
        read += char(c);
    EXPECT_EQ(read, "ABCDEFGH");
    s.reset();
    EXPECT_EQ(s.readByte(), 'A');
    EXPECT_EQ(s.pos(), 0u);
    char dst[16];
    EXPECT_EQ(s.read(dst, -5), -1);
    EXPECT_EQ(s.read(dst, 16), 7);
    EXPECT_EQ(s.read(dst, 16), 0);
}

TEST(ReadStreamTest, BytesAreUnsignedAndRefilled)
{
    PieceReceiver rec({QByteArray("\xFF\xE9", 2), QByteArray("A")});
    orv::ReadStream s(&rec, 4);
    EXPECT_EQ(s.readByte(), 255);
    EXPECT_EQ(s.readByte(), 233);
    EXPECT_EQ(s.readByte(), 'A');
    EXPECT_EQ(s.readByte(), -1);
}

TEST(ReadStreamTest, LinesAcrossRefillsAndAtTheLimit)
{
    const struct
    {
        const char *name;
        std::vector<QByteArray> pieces;
        size_t size;
        std::vector<QString> lines; // then eof
    } rows[] = {
        // CR dropped, the unfinished last line dropped at the end of data
        {"crlf", {"AB\r", "\nC"}, 8, {"AB"}},
        // a line of exactly the limit ends at its LF, also behind a CR
        {"exact", {"abcd\r\nef\n"}, 4, {"abcd", "ef"}},
        // a longer line is cut; the byte after the cut begins the next line
        {"cut", {"abcdefg\n"}, 4, {"abcd", "efg"}},
        {"cut across refills", {"abc", "def", "gh\n"}, 4, {"abcd", "efgh"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        PieceReceiver rec(row.pieces);
        orv::ReadStream s(&rec, row.size);
        bool eof = false;
        for (const QString &expected : row.lines) {
            EXPECT_EQ(s.readString(eof), expected);
            EXPECT_FALSE(eof);
        }
        EXPECT_EQ(s.readString(eof), QString());
        EXPECT_TRUE(eof);
    }
}
