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
