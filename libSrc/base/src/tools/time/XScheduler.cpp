/*
 * Calls an action whenever a chosen field of the UTC calendar, from year down to second, changes
 * its value. XCalendarUTC wraps a std::tm that is filled from the system clock; the scheduler's
 * loop refreshes one about every 200 ms and compares the watched field with the value remembered
 * from the last change. The unit is read once when the loop starts, so a later change of it does
 * not reach a running loop, while the action is looked up at each change.
 */
#include <orv/XScheduler.h>

#include <orv/Logger.h>
#include <orv/OrvTime.h>

#include "srcPosix/OsLayer.h"

#include <cstdio>
#include <ctime>

namespace orv {

// Until it is filled, the zeroed std::tm reads as year 1900, month 1, day 0.
XCalendarUTC::XCalendarUTC()
    : fields(new std::tm())
{
    *fields = std::tm();
}

// Each object owns a std::tm of its own, so that each destructor deletes a different one.
XCalendarUTC::XCalendarUTC(const XCalendarUTC &other)
    : fields(new std::tm(*other.fields))
{ }

// Copies the values into the std::tm already owned, which also makes self-assignment harmless.
XCalendarUTC &XCalendarUTC::operator=(const XCalendarUTC &other)
{
    *fields = *other.fields;
    return *this;
}

XCalendarUTC::~XCalendarUTC()
{
    delete fields;
}

void XCalendarUTC::fromNow()
{
    const auto seconds = static_cast<std::time_t>(getMicroseconds() / 1000000ULL);
    std::tm now {};
    // Filled through a local, so a failed conversion leaves the former fields as they were.
    if (os::utcTime(seconds, now))
        *fields = now;
}

int XCalendarUTC::year() const
{
    return fields->tm_year + 1900;
}

int XCalendarUTC::month() const
{
    return fields->tm_mon + 1;
}

int XCalendarUTC::day() const
{
    return fields->tm_mday;
}

int XCalendarUTC::hour() const
{
    return fields->tm_hour;
}

int XCalendarUTC::minute() const
{
    return fields->tm_min;
}

int XCalendarUTC::sec() const
{
    return fields->tm_sec;
}

// The setters shift to std::tm's counting, here 2024 to 124, but neither check nor carry over: a
// minute of 75 stays 75.
void XCalendarUTC::setYear(int year)
{
    fields->tm_year = year - 1900;
}

void XCalendarUTC::setMonth(int month)
{
    fields->tm_mon = month - 1;
}

void XCalendarUTC::setDay(int day)
{
    fields->tm_mday = day;
}

void XCalendarUTC::setHour(int hour)
{
    fields->tm_hour = hour;
}

void XCalendarUTC::setMinute(int minute)
{
    fields->tm_min = minute;
}

void XCalendarUTC::setSeconds(int seconds)
{
    fields->tm_sec = seconds;
}

// Each unit takes the text of the next coarser one and appends its own field, so the texts of one
// unit sort by time for four-digit years. A day gives "2024_03_07", a second
// "2024_03_07___09_05_30".
QString XCalendarUTC::asString(SCHEDULE unit) const
{
    const auto two = [](int v) {
        return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    };
    const QString y = QString::number(year());
    switch (unit) {
    case SCHEDULE_YEAR:
        return y;
    case SCHEDULE_MONTH:
        return y + QLatin1Char('_') + two(month());
    case SCHEDULE_DAY:
        return asString(SCHEDULE_MONTH) + QLatin1Char('_') + two(day());
    case SCHEDULE_HOUR:
        return asString(SCHEDULE_DAY) + QLatin1String("___") + two(hour());
    case SCHEDULE_MINUTE:
        return asString(SCHEDULE_HOUR) + QLatin1Char('_') + two(minute());
    case SCHEDULE_SECOND:
        return asString(SCHEDULE_MINUTE) + QLatin1Char('_') + two(sec());
    case SCHEDULE_NONE:
        std::fputs("XScheduler::run - wrong place here !\n", stdout);
        std::fflush(stdout);
        return QString();
    }
    return QString();
}

QString XCalendarUTC::toString() const
{
    return xprintF("$/$/$, $:$,$", year(), month(), day(), hour(), minute(), sec());
}

// ---------------------------------------------------------------------------------------------

XSchedulerAction::~XSchedulerAction() = default;

// ---------------------------------------------------------------------------------------------

XScheduler::XScheduler() = default;

XScheduler::~XScheduler()
{
    // run() reads the unit and the action: end it before they go.
    stopJoin();
}

// The match is exact and case-sensitive: "day" is known, "Day" is logged and gives SCHEDULE_NONE.
SCHEDULE XScheduler::fromString(const QString &text)
{
    static const struct
    {
        const char *name;
        SCHEDULE unit;
    } names[] = {{"year", SCHEDULE_YEAR}, {"month", SCHEDULE_MONTH},   {"day", SCHEDULE_DAY},
                 {"hour", SCHEDULE_HOUR}, {"minute", SCHEDULE_MINUTE}, {"second", SCHEDULE_SECOND}};
    for (const auto &n : names) {
        if (text == QLatin1String(n.name))
            return n.unit;
    }
    Logger::logFormatted<DEBUG>("XScheduler::from_String_old, don't know '$'", text);
    return SCHEDULE_NONE;
}

namespace {

// The calendar field that a unit watches; -1 (never a change) for no unit.
int fieldOf(const XCalendarUTC &cal, SCHEDULE unit, const char *noUnitText)
{
    switch (unit) {
    case SCHEDULE_YEAR:
        return cal.year();
    case SCHEDULE_MONTH:
        return cal.month();
    case SCHEDULE_DAY:
        return cal.day();
    case SCHEDULE_HOUR:
        return cal.hour();
    case SCHEDULE_MINUTE:
        return cal.minute();
    case SCHEDULE_SECOND:
        return cal.sec();
    case SCHEDULE_NONE:
        Logger::logFormatted<DEBUG>(noUnitText);
        return -1;
    }
    return -1;
}

} // namespace

void XScheduler::run()
{
    Logger::logFormatted<DEBUG>("XScheduler::run");
    const SCHEDULE unit = schedUnit;
    XCalendarUTC cal;
    cal.fromNow();
    // The value at the start is only the baseline: the action is first called at the next change,
    // not right away.
    int remembered = fieldOf(cal, unit, "XScheduler::run - wrong place here !");
    while (isRunning()) {
        // Ends early on a stop; the poll after it is harmless.
        break_sleep(200);
        cal.fromNow();
        const int now = fieldOf(cal, unit, "XScheduler::run - wrong place here,2 !");
        if (now == remembered)
            continue;
        // Runs on this thread, so polling pauses until it returns. If a call made at second 10
        // lasts until second 13, the next call is for 13, and 11 and 12 are skipped.
        if (schedAction)
            schedAction->schedule(unit, cal);
        else
            Logger::logFormatted<DEBUG>("XScheduler::run, schedAction == nullptr");
        // Also done without an action, so the debug line above comes once per change and not at
        // every poll.
        remembered = now;
    }
    Logger::logFormatted<DEBUG>("XScheduler::~run");
}

} // namespace orv
