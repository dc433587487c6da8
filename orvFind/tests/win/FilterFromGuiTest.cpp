/*
 * Checks how build_filter turns what a user entered in the filter panel, held in a FilterInput,
 * into the file and content tests of a search. Each build_filter case fills an input, sets the
 * flag bits of the sections it wants active, and reads back the filter together with the error and
 * reversal marks returned beside it. Most cases compare the built bounds directly; one matches
 * real files with set dates and sizes against the filter. The last case looks only at the order of
 * the filter descriptions. No state is shared between cases, but several change one input step by
 * step, so the order of lines inside them matters.
 */
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/win/FilterDescription.h"
#include "gui/win/FilterFromGui.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using orv::XFileFilter;
using orvFinder::build_filter;
using orvFinder::FilterInput;

namespace {

// Midnight at the start of a day in local time, in milliseconds since the epoch. The expected
// bounds therefore hold only while build_filter reads its dates in local time too. The cast to
// unsigned needs days after the start of 1970, as a negative count would wrap to a huge number.
quint64 ms(int y, int m, int d)
{
    return quint64(QDateTime(QDate(y, m, d), QTime(0, 0)).toMSecsSinceEpoch());
}

// An input with only the size section switched on. The texts go in as typed, with blanks and
// units, since reading them is part of what is tested. The second text stays empty for operators
// that take one bound.
FilterInput sized(unsigned mode, const char *a, const char *b = "")
{
    FilterInput in;
    in.flags = orvFinder::FILTER_SIZE;
    in.size_mode = mode;
    in.size1 = QString::fromUtf8(a);
    in.size2 = QString::fromUtf8(b);
    return in;
}

} // namespace

// In MARK mode only the year of date1 counts: 15 June 2020 becomes a BETWEEN from 1 January 2020
// up to one millisecond before 1 January 2021. The built filter thus carries a plain range and no
// MARK.
TEST(FilterFromGui, YearCoversTheWholeYearAsBetween)
{
    FilterInput in;
    in.flags = orvFinder::FILTER_TIME;
    in.time_mode = XFileFilter::MARK;
    in.date1 = QDate(2020, 6, 15);
    const XFileFilter f = build_filter(in).filter.fileFilter;
    EXPECT_EQ(f.timeArea, XFileFilter::BETWEEN);
    EXPECT_EQ(f.time1, ms(2020, 1, 1));
    EXPECT_EQ(f.time2, ms(2021, 1, 1) - 1) << "the year's last second is inside";

    // The same input goes on with date1 still at 15 June, which now counts as a day and no longer
    // as its year.
    in.time_mode = XFileFilter::BETWEEN;
    in.date2 = QDate(2020, 7, 1);
    const XFileFilter b = build_filter(in).filter.fileFilter;
    EXPECT_EQ(b.time1, ms(2020, 6, 15));
    EXPECT_EQ(b.time2, ms(2020, 7, 2) - 1) << "the second day is inside";

    // The time bit is still set here, so it is the mode alone that leaves the time test out.
    in.time_mode = XFileFilter::NO_AREA;
    EXPECT_FALSE(build_filter(in).filter.fileFilter.has_time_filter());
}

// Files dated around one day and sized around one bound, against the panel's operators: every
// bound the user picks is inside.
TEST(FilterFromGui, DateAndSizeBoundsIncludeTheirEnds)
{
    orvtest::TestDir dir;
    const QDate day(2021, 3, 10);
    struct Dated
    {
        const char *name;
        QDateTime when;
    };
    // The files sit on both sides of each edge of the day: "before" and "midnight" are one
    // millisecond apart, and so are "last" and "after". A bound that is off by a single
    // millisecond moves a file to the wrong side.
    const Dated dated[] = {
        {"before", QDateTime(day.addDays(-1), QTime(23, 59, 59, 999))},
        {"midnight", QDateTime(day, QTime(0, 0))},
        {"noon", QDateTime(day, QTime(12, 0))},
        {"last", QDateTime(day, QTime(23, 59, 59, 999))},
        {"after", QDateTime(day.addDays(1), QTime(0, 0))},
    };
    std::vector<QFileInfo> files;
    for (const Dated &d : dated) {
        const QString path = dir.createFile(QString::fromUtf8(d.name), "x");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The date is set after the content was written, as a later write would put the
        // modification time back to now. Qt needs the file open for this call, hence the ReadWrite
        // open above.
        ASSERT_TRUE(f.setFileTime(d.when, QFileDevice::FileModificationTime));
        f.close();
        files.emplace_back(path);
    }
    struct TimeCase
    {
        unsigned mode;
        QDate first, second;
        // Names in the order the files were created, because the lists are compared element by
        // element.
        QStringList passes;
    };
    const TimeCase times[] = {
        // "<=" a day: up to its last millisecond.
        {XFileFilter::BEFORE, day, {}, {"before", "midnight", "noon", "last"}},
        // "=" a day: the whole day, not the millisecond of its midnight.
        {XFileFilter::EQUAL, day, {}, {"midnight", "noon", "last"}},
        // ">=" a day: from its midnight on.
        {XFileFilter::AFTER, day, {}, {"midnight", "noon", "last", "after"}},
        // ">.<" from the day before to the day: both days whole.
        {XFileFilter::BETWEEN, day.addDays(-1), day, {"before", "midnight", "noon", "last"}},
        {XFileFilter::BETWEEN, day, day, {"midnight", "noon", "last"}},
    };
    for (const TimeCase &c : times) {
        SCOPED_TRACE(XFileFilter::area_to_String(XFileFilter::Area(c.mode)).toStdString() + " "
                     + c.first.toString().toStdString());
        FilterInput in;
        in.flags = orvFinder::FILTER_TIME;
        in.time_mode = c.mode;
        in.date1 = c.first;
        in.date2 = c.second;
        const XFileFilter f = build_filter(in).filter.fileFilter;
        QStringList passed;
        for (const QFileInfo &file : files)
            if (f.match(file))
                passed << file.fileName();
        EXPECT_EQ(passed, c.passes);
    }

    // One byte below, at and above the bound of 100. A number without a unit counts as bytes.
    const QFileInfo small(dir.createFile("99", QByteArray(99, 'x')));
    const QFileInfo bound(dir.createFile("100", QByteArray(100, 'x')));
    const QFileInfo big(dir.createFile("101", QByteArray(101, 'x')));
    struct SizeCase
    {
        unsigned mode;
        const char *first, *second;
        bool small, bound, big;
    };
    const SizeCase sizes[] = {
        {XFileFilter::BEFORE, "100", "", true, true, false},
        {XFileFilter::EQUAL, "100", "", false, true, false},
        {XFileFilter::AFTER, "100", "", false, true, true},
        {XFileFilter::BETWEEN, "99", "100", true, true, false},
        {XFileFilter::AFTER, "0", "", true, true, true},
    };
    for (const SizeCase &c : sizes) {
        SCOPED_TRACE(XFileFilter::area_to_String(XFileFilter::Area(c.mode)).toStdString() + " "
                     + c.first);
        const XFileFilter f = build_filter(sized(c.mode, c.first, c.second)).filter.fileFilter;
        EXPECT_EQ(f.match(small), c.small);
        EXPECT_EQ(f.match(bound), c.bound);
        EXPECT_EQ(f.match(big), c.big);
    }
}

TEST(FilterFromGui, SizesInSixtyFourBits)
{
    // The expected sizes are checked even where no test results: a BETWEEN with a blank second
    // text has NO_AREA but keeps 1000 as its first size, while MARK, which is no size operator,
    // leaves both at 0.
    struct Case
    {
        FilterInput in;
        XFileFilter::Area area;
        quint64 size1;
        quint64 size2;
    };
    // Units are decimal and a comma works as the decimal point: "1,5 mb" is 1.5 times 1000000, so
    // 1500000. 5 and 6 gb lie above 4294967295, the largest 32-bit value, and would come out wrong
    // if a step in between were narrower than 64 bits.
    const Case cases[] = {
        {sized(XFileFilter::AFTER, "5 gb"), XFileFilter::AFTER, 5000000000ull, 0},
        {sized(XFileFilter::BEFORE, " 2 kb "), XFileFilter::BEFORE, 2000, 0},
        {sized(XFileFilter::EQUAL, "1,5 mb"), XFileFilter::EQUAL, 1500000, 0},
        {sized(XFileFilter::BETWEEN, "1 kb", "6 gb"), XFileFilter::BETWEEN, 1000, 6000000000ull},
        {sized(XFileFilter::BETWEEN, "1 kb", "  "), XFileFilter::NO_AREA, 1000, 0},
        {sized(XFileFilter::AFTER, "   "), XFileFilter::NO_AREA, 0, 0},
        {sized(XFileFilter::MARK, "5"), XFileFilter::NO_AREA, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.size1.toStdString() + " / " + c.in.size2.toStdString());
        const XFileFilter f = build_filter(c.in).filter.fileFilter;
        EXPECT_EQ(f.sizeArea, c.area);
        EXPECT_EQ(f.size1, c.size1);
        EXPECT_EQ(f.size2, c.size2);
    }
}

// A size text that does not read is refused: never a test against 0 bytes.
TEST(FilterFromGui, SizesThatDoNotReadAreRefused)
{
    // An error of 0 means that no field was refused. One unreadable bound drops the whole range,
    // so "1 kb" with "2 mib" reports field 2 and keeps no half-open test.
    const struct
    {
        FilterInput in;
        unsigned error; // the refused field
        XFileFilter::Area area;
    } cases[] = {
        {sized(XFileFilter::AFTER, "1M"), 1, XFileFilter::NO_AREA}, // unknown unit
        {sized(XFileFilter::BEFORE, "kb"), 1, XFileFilter::NO_AREA}, // no number
        {sized(XFileFilter::EQUAL, "-3"), 1, XFileFilter::NO_AREA},
        {sized(XFileFilter::BETWEEN, "1 kb", "2 mib"), 2, XFileFilter::NO_AREA},
        {sized(XFileFilter::BETWEEN, "x", "2 mb"), 1, XFileFilter::NO_AREA},
        {sized(XFileFilter::AFTER, "0"), 0, XFileFilter::AFTER}, // 0 is a size
        {sized(XFileFilter::AFTER, ""), 0, XFileFilter::NO_AREA}, // empty: no test, no refusal
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.size1.toStdString() + " / " + c.in.size2.toStdString());
        const orvFinder::FilterBuilt b = build_filter(c.in);
        EXPECT_EQ(b.size_error, c.error);
        EXPECT_EQ(b.filter.fileFilter.sizeArea, c.area);
        EXPECT_FALSE(b.content_error);
    }
}

// A range whose first bound lies after its second is refused and keeps no test of its kind;
// equal bounds and the one-bound operators are no range to reverse.
TEST(FilterFromGui, ReversedRangesAreRefused)
{
    // The counterpart of sized() for the time section: only the time bit is set, so the size marks
    // must stay clear in these cases.
    auto dated = [](unsigned mode, QDate first, QDate second) {
        FilterInput in;
        in.flags = orvFinder::FILTER_TIME;
        in.time_mode = mode;
        in.date1 = first;
        in.date2 = second;
        return in;
    };
    const QDate late(2026, 12, 28);
    const QDate early(2020, 12, 28);
    // Sizes are compared by value after reading, not as text: "1001" against "1 kb" is 1001 over
    // 1000 and reversed, while "1 kb" against "1000" is equal and stands.
    const struct
    {
        const char *what;
        FilterInput in;
        bool timeReversed, sizeReversed;
    } cases[] = {
        {"days reversed", dated(XFileFilter::BETWEEN, late, early), true, false},
        {"one day back", dated(XFileFilter::BETWEEN, early.addDays(1), early), true, false},
        {"the same day", dated(XFileFilter::BETWEEN, early, early), false, false},
        {"days in order", dated(XFileFilter::BETWEEN, early, late), false, false},
        {"a second day left over from between", dated(XFileFilter::AFTER, late, early), false,
         false},
        {"sizes reversed", sized(XFileFilter::BETWEEN, "2 kb", "1 kb"), false, true},
        {"one byte back", sized(XFileFilter::BETWEEN, "1001", "1 kb"), false, true},
        {"the same size", sized(XFileFilter::BETWEEN, "1 kb", "1000"), false, false},
        {"a second size left over from between", sized(XFileFilter::AFTER, "2 kb", "1 kb"), false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const orvFinder::FilterBuilt b = build_filter(c.in);
        EXPECT_EQ(b.time_reversed, c.timeReversed);
        EXPECT_EQ(b.size_reversed, c.sizeReversed);
        // Both texts of a reversed range read well, so the reversal shows in its own mark and not
        // as a refused field.
        EXPECT_EQ(b.size_error, 0u);
        const XFileFilter &f = b.filter.fileFilter;
        // The expectation follows from the input: a test exists exactly when its section's bit is
        // set and its range is not reversed. For "the same size" the time bit is clear, so no time
        // test may appear, but a size test must.
        EXPECT_EQ(f.has_time_filter(), (c.in.flags & orvFinder::FILTER_TIME) && !c.timeReversed);
        EXPECT_EQ(f.sizeArea != XFileFilter::NO_AREA,
                  (c.in.flags & orvFinder::FILTER_SIZE) && !c.sizeReversed);
    }
}

TEST(FilterFromGui, EmptyTextsLeaveTheirSectionOut)
{
    // All three bits are set, so only the blank or null texts can keep the sections out.
    FilterInput in;
    in.flags =
        orvFinder::FILTER_PATTERN | orvFinder::FILTER_NOT_PATTERN | orvFinder::FILTER_CONTENT;
    in.pattern = QStringLiteral("  ");
    in.not_pattern = QString();
    in.content = QStringLiteral("   ");
    const orvFinder::FilterBuilt b = build_filter(in);
    EXPECT_FALSE(b.content_error) << "blanks only are no error";
    EXPECT_FALSE(b.filter.has_content_filter());
    EXPECT_FALSE(b.filter.fileFilter.has_Pattern());
    EXPECT_FALSE(b.filter.fileFilter.has_not_Pattern());

    // Blanks around a pattern are cut off before it is stored, so " *.txt " arrives as "*.txt".
    in.pattern = QStringLiteral(" *.txt ");
    in.not_pattern = QStringLiteral("a*");
    const orvFinder::FilterBuilt p = build_filter(in);
    EXPECT_EQ(p.filter.fileFilter.patterns, std::vector<QString> {QStringLiteral("*.txt")});
    EXPECT_EQ(p.filter.fileFilter.notPatterns, std::vector<QString> {QStringLiteral("a*")});
}

TEST(FilterFromGui, ContentQueryAndBadExpression)
{
    FilterInput in;
    // No flag is set yet; the case relies on a new FilterInput starting without the content bit.
    // Once the bit is set below, the same text is an error.
    in.content = QStringLiteral("\"never closed");
    EXPECT_FALSE(build_filter(in).content_error) << "content bit clear: the text is ignored";

    in.flags = orvFinder::FILTER_CONTENT;
    const orvFinder::FilterBuilt bad = build_filter(in);
    EXPECT_TRUE(bad.content_error);
    // The message is compared word for word, so a change of its wording has to be made here too.
    EXPECT_EQ(bad.content_error_text, QStringLiteral("a double quote is not closed"));
    EXPECT_FALSE(bad.filter.has_content_filter());

    in.content = QStringLiteral("apple & pie");
    in.scope = orv::find::XContentFilter::Sentence;
    const orvFinder::FilterBuilt good = build_filter(in);
    EXPECT_FALSE(good.content_error);
    // Stops the case when no content filter was built, since the scope read next would mean
    // nothing then.
    ASSERT_TRUE(good.filter.has_content_filter());
    EXPECT_EQ(good.filter.contentFilter.scope, orv::find::XContentFilter::Sentence);
}

TEST(FilterFromGui, TextFilesOnlyWithItsBit)
{
    // The extension list may be filled at any time; it reaches the filter only once the bit is
    // set.
    FilterInput in;
    in.text_extensions = {QStringLiteral("txt"), QStringLiteral("xml")};
    EXPECT_FALSE(build_filter(in).filter.fileFilter.has_TextFile_extensions());
    in.flags = orvFinder::FILTER_TEXT_FILES;
    EXPECT_EQ(build_filter(in).filter.fileFilter.textExtensions.size(), 2u);
}

TEST(FilterFromGui, DescriptionsInMenuOrder)
{
    std::vector<unsigned> bits;
    for (const orvFinder::FilterDescription &d : orvFinder::filter_descriptions())
        bits.push_back(d.bit);
    // The order is not numeric: 64 and 0x40000000 come ahead of 32. A description that is added,
    // dropped or moved fails here. The parentheses around the vector keep the macro from splitting
    // its arguments at the commas.
    EXPECT_EQ(bits, (std::vector<unsigned> {2, 4, 8, 16, 64, 0x40000000, 32, 128}));
}
