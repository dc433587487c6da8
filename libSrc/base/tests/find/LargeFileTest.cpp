#include <orv/XContentFilter.h>
#include <orv/XLineReaderDA.h>

#include "LogRecorder.h"
#include "MarksText.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <QFile>

#include <gtest/gtest.h>

using orv::XLineReaderDA;
using orv::find::XContentFilter;
using orv::find::XRamLayer;
using orvtest::marksOf;

TEST(LargeFiles, SparseFileOfMoreThan2GiB)
{
    // A first line with a term, then holes up to a second term past the offsets a mark holds.
    orvtest::TestDir dir;
    const QString path = dir.file(QStringLiteral("large.bin"));
    const qint64 far = 2200000000;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("needle\n"), 7);
        ASSERT_TRUE(f.seek(far));
        ASSERT_EQ(f.write("far\n"), 4);
    }
    orvtest::LogCapture capture;
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 0x10000, true));
    EXPECT_EQ(reader.getMemorySize(), quint64(far + 4));

    const struct
    {
        const char *query;
        XContentFilter::Scope scope;
        const char *marks;
        quint64 withoutMark;
    } cases[] = {
        {"needle", XContentFilter::Paragraph, "0-6", 0}, // decided at once
        {"needle", XContentFilter::File, "0-6", 0},
        {"far", XContentFilter::Paragraph, "", 1}, // a hit all the same
        {"far", XContentFilter::File, "", 1},
        {"needle & far", XContentFilter::File, "0-6", 1},
        {"far & ~needle", XContentFilter::Paragraph, "", 2}, // the unit's mark is out of reach too
        {"zebra", XContentFilter::File, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.query) + " " + std::to_string(int(c.scope)));
        XContentFilter filter;
        ASSERT_TRUE(filter.createSymbols(QString::fromUtf8(c.query), false));
        filter.scope = c.scope;
        filter.seekHome();
        const XRamLayer layer = filter.find(0, reader);
        EXPECT_EQ(marksOf(layer), QString::fromUtf8(c.marks));
        EXPECT_EQ(layer.hitsWithoutMark, c.withoutMark);
        EXPECT_EQ(layer.isValid(), *c.marks != 0 || c.withoutMark > 0);
        EXPECT_EQ(filter.notSearched(), orv::NotSearched::None);
    }
    const std::vector<std::string> logged = capture.stop(QStringLiteral("XContentFilter::find"));
    const std::string farHits = "XContentFilter::find, <<<" + path.toStdString()
        + ">>> matches; its hits past byte 2147483647 get no marks";
    EXPECT_EQ(std::count(logged.begin(), logged.end(), farHits), 4);
}

namespace {

// Writes bytes at a place of a file, leaving a hole before them.
bool writeAt(QFile &f, qint64 at, const QByteArray &bytes)
{
    return f.seek(at) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(LargeFiles, HitsAroundTheMarkOf2GiBCountInEveryScope)
{
    // Line 0 holds two hits with marks. A line that begins 10 bytes before 2 GiB holds one hit
    // across the mark and two past it, in two sentences; a line further on one more and "far".
    const qint64 mark = qint64(1) << 31;
    const qint64 across = mark - 10;
    const qint64 farLine = mark + 4096;
    orvtest::TestDir dir;
    const QString path = dir.file(QStringLiteral("around.bin"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(writeAt(f, 0, "needle one. needle two\n"));
        ASSERT_TRUE(writeAt(f, across - 1, "\nacross needle. needle and needle\n"));
        ASSERT_TRUE(writeAt(f, farLine - 1, "\nfar needle\n"));
    }
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 0x10000, true));

    const struct
    {
        const char *query;
        bool regEx;
        XContentFilter::Scope scope;
        quint64 hits; // marks and hits past the mark
        const char *marks;
    } cases[] = {
        {"needle", false, XContentFilter::Paragraph, 6, "0-6 12-18"},
        {"needle", false, XContentFilter::Sentence, 6, "0-6 12-18"},
        {"needle", false, XContentFilter::File, 6, "0-6 12-18"},
        // Lines and sentences of at least two hits; in File scope hits up to the number.
        {"needle{2}", false, XContentFilter::Paragraph, 5, "0-6 12-18"},
        {"needle{2}", false, XContentFilter::Sentence, 2, ""},
        {"needle{2}", false, XContentFilter::File, 2, "0-6 12-18"},
        {"needle{6}", false, XContentFilter::File, 6, "0-6 12-18"},
        {"needle{7}", false, XContentFilter::File, 0, ""},
        // A term only past the mark, after a file that already matches.
        {"far", false, XContentFilter::Paragraph, 1, ""},
        {"far", false, XContentFilter::File, 1, ""},
        {"needle & far", false, XContentFilter::File, 7, "0-6 12-18"},
        {"needle & far", false, XContentFilter::Paragraph, 2, ""},
        {"needle & far", false, XContentFilter::Sentence, 2, ""},
        // One place found twice counts once, past the mark as before it.
        {"needle & needle", false, XContentFilter::Paragraph, 6, "0-6 12-18"},
        {"needle & needle{i}", false, XContentFilter::File, 6, "0-6 12-18"},
        // The lines without "far" are marked whole, also the one across the mark.
        {"~far & needle", false, XContentFilter::Paragraph, 7, "!0-22 0-6 12-18"},
        {"ne+dle", true, XContentFilter::Paragraph, 6, "0-6 12-18"},
        {"ne+dle", true, XContentFilter::File, 6, "0-6 12-18"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.query) + " " + std::to_string(int(c.scope)));
        XContentFilter filter;
        ASSERT_TRUE(filter.createSymbols(QString::fromUtf8(c.query), c.regEx));
        filter.scope = c.scope;
        filter.seekHome();
        const XRamLayer layer = c.regEx ? filter.rx_find(0, reader) : filter.find(0, reader);
        EXPECT_EQ(layer.size() + layer.hitsWithoutMark, c.hits);
        EXPECT_EQ(marksOf(layer), QString::fromUtf8(c.marks));
    }
}
