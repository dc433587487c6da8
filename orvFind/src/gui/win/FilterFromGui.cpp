/*
 * Turns the raw panel inputs into a search filter, section by section. Days become millisecond
 * bounds and size texts become byte counts, each with an area that says how to compare them. A
 * section that cannot be used is left out and logged, and the others still take effect; reversed
 * ranges, unreadable sizes and content that does not compile are also reported in the result.
 */
#include "gui/win/FilterFromGui.h"

#include "gui/win/FilterDescription.h"

#include <orv/Logger.h>
#include <orv/NumberFormat.h>

#include <QDateTime>
#include <QTime>

namespace orvFinder {

namespace {

using orv::XFileFilter;

// Local midnight; days before 1970 give 0, as a negative value would turn into a huge unsigned
// one.
quint64 midnight_ms(const QDate &d)
{
    const qint64 ms = QDateTime(d, QTime(0, 0)).toMSecsSinceEpoch();
    return ms < 0 ? 0 : quint64(ms);
}

// The last millisecond of the day: a bound that includes the whole day.
quint64 day_end_ms(const QDate &d)
{
    // Going by the next midnight instead of adding 24 hours keeps days of 23 or 25 hours right
    // when the clocks change. The test for 0 stops the subtraction from wrapping round.
    const quint64 next = midnight_ms(d.addDays(1));
    return next == 0 ? 0 : next - 1;
}

// False when a range's days are reversed.
bool time_filter(const FilterInput &in, XFileFilter &f)
{
    const unsigned mode = in.time_mode;
    if (mode == XFileFilter::NO_AREA || mode > XFileFilter::MARK)
        return true;
    f.timeArea = XFileFilter::Area(mode);
    f.time1 = midnight_ms(in.date1);
    // The whole year of date1: 17 May 2023 gives 1 January 2023 00:00 up to the last millisecond
    // of 31 December 2023, handed on as BETWEEN.
    if (mode == XFileFilter::MARK) {
        const int year = in.date1.year();
        f.time1 = midnight_ms(QDate(year, 1, 1));
        f.time2 = day_end_ms(QDate(year, 12, 31));
        f.timeArea = XFileFilter::BETWEEN;
    } else if (mode == XFileFilter::BETWEEN) {
        f.time2 = day_end_ms(in.date2);
        // Compared as days, so the same day twice is a valid range that covers that one day.
        if (in.date1 > in.date2) {
            orv::Logger::logFormatted<orv::WARNING>(
                "WinFinder::filter_from_GUI, time range reversed, $ > $",
                in.date1.toString(Qt::ISODate), in.date2.toString(Qt::ISODate));
            f.timeArea = XFileFilter::NO_AREA;
            return false;
        }
    } else if (mode == XFileFilter::BEFORE) {
        // Moves the bound from the day's midnight to its last millisecond.
        f.time1 = day_end_ms(in.date1);
    } else if (mode == XFileFilter::EQUAL) {
        // A day, not the millisecond of its midnight.
        f.time2 = day_end_ms(in.date1);
        f.timeArea = XFileFilter::BETWEEN;
    }
    return true;
}

// A text that is no size is refused, never read as 0 bytes.
bool read_size(const QString &text, unsigned field, quint64 &bytes)
{
    bool readable = false;
    // bytes is written even when the text is unreadable, so callers must switch the size area off
    // on false.
    bytes = orv::get_bytes_number(text, &readable);
    if (!readable)
        orv::Logger::logFormatted<orv::WARNING>(
            "WinFinder::filter_from_GUI, size $ - '$' is no size", field, text);
    return readable;
}

// Sets size_error to the size field (1 or 2) whose text is no size, or size_reversed; the filter
// then has no size test.
void size_filter(const FilterInput &in, FilterBuilt &out)
{
    XFileFilter &f = out.filter.fileFilter;
    const unsigned mode = in.size_mode;
    if (mode == XFileFilter::NO_AREA || mode >= XFileFilter::MARK)
        return;
    const QString first = in.size1.trimmed();
    // An empty size drops the test with a log line only; size_error is kept for text that was
    // typed but is no size.
    if (first.isEmpty()) {
        orv::Logger::logFormatted<orv::WARNING>("WinFinder::filter_from_GUI, size 1 - empty");
        return;
    }
    f.sizeArea = XFileFilter::Area(mode);
    if (!read_size(first, 1, f.size1)) {
        f.sizeArea = XFileFilter::NO_AREA;
        out.size_error = 1;
        return;
    }
    // The other modes need one bound, so whatever size2 holds is not even read.
    if (mode != XFileFilter::BETWEEN)
        return;
    const QString second = in.size2.trimmed();
    if (second.isEmpty()) {
        orv::Logger::logFormatted<orv::WARNING>("WinFinder::filter_from_GUI, size 2 - empty");
        f.sizeArea = XFileFilter::NO_AREA;
        return;
    }
    if (!read_size(second, 2, f.size2)) {
        f.sizeArea = XFileFilter::NO_AREA;
        out.size_error = 2;
        return;
    }
    // Both are byte counts by now, so differing units compare correctly; equal bounds are allowed.
    if (f.size1 > f.size2) {
        orv::Logger::logFormatted<orv::WARNING>(
            "WinFinder::filter_from_GUI, size range reversed, $ > $", f.size1, f.size2);
        f.sizeArea = XFileFilter::NO_AREA;
        out.size_reversed = true;
    }
}

} // namespace

FilterBuilt build_filter(const FilterInput &in)
{
    FilterBuilt out;
    XFileFilter &f = out.filter.fileFilter;
    if (in.flags & FILTER_PATTERN) {
        const QString text = in.pattern.trimmed();
        if (!text.isEmpty())
            f.setPattern(text, false);
    }
    if (in.flags & FILTER_NOT_PATTERN) {
        const QString text = in.not_pattern.trimmed();
        if (!text.isEmpty())
            f.setPattern(text, true);
    }
    if (in.flags & FILTER_TIME)
        out.time_reversed = !time_filter(in, f);
    if (in.flags & FILTER_SIZE)
        size_filter(in, out);
    if (in.flags & FILTER_CONTENT) {
        const QString text = in.content.trimmed();
        if (text.isEmpty()) {
            orv::Logger::logFormatted<orv::WARNING>(
                "WinFinder::filter_from_GUI, search for text but text ist empty");
        } else {
            orv::find::XContentFilter content;
            // Built in a local object and moved over only once it compiles, so a bad expression
            // leaves the result's content filter untouched.
            if (content.createSymbols(text, in.regex)) {
                content.scope = orv::find::XContentFilter::Scope(in.scope);
                out.filter.contentFilter = std::move(content);
            } else {
                out.content_error = true;
                out.content_error_text = content.compileError();
                orv::Logger::logFormatted<orv::WARNING>(
                    "WinFinder::filter_from_GUI, problems with expression '$'", text);
            }
        }
    }
    if (in.flags & FILTER_TEXT_FILES)
        f.textExtensions = in.text_extensions;
    return out;
}

} // namespace orvFinder
