/*
 * Keeps a point in time as a count of 100-nanosecond ticks since 1970 and turns it into other
 * units, local calendar fields and text. Constructors and setters multiply into ticks and getters
 * divide, which cuts off the remainder. The calendar getters convert anew on each call and share
 * nothing but the tick count. The free functions read the same clock, sleep, test for a timeout
 * and print the bits of a number.
 */
#include <orv/OrvTime.h>

#include <orv/BlockingCalls.h>
#include <orv/FailureChecks.h>
#include <orv/XStringStream.h>

#include "srcPosix/OsLayer.h"

#include <QDataStream>

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace orv {

namespace {

// With this unit 10 ticks make a microsecond and 10,000 a millisecond, which explains the divisors
// below.
constexpr unsigned long long ticksPerSecond = 10000000ULL;

unsigned long long nowTicks()
{
    using namespace std::chrono;
    // This is the wall clock, which can jump when the system time is set; xSleep uses the steady
    // clock instead.
    const auto since = system_clock::now().time_since_epoch();
    return static_cast<unsigned long long>(duration_cast<nanoseconds>(since).count()) / 100ULL;
}

// The local calendar time of whole seconds since 1970; all fields 0 when it cannot be had.
std::tm localCalendar(unsigned long long seconds)
{
    std::tm tm;
    std::memset(&tm, 0, sizeof tm);
    // Clears again whatever a failed call may have left in the fields.
    if (!os::localTime(static_cast<std::time_t>(seconds), tm))
        std::memset(&tm, 0, sizeof tm);
    return tm;
}

// Ticks ending in 0050000 give ",005" with 3 digits and ",005000" with 6. Any digits value other
// than 3 is computed as microseconds.
QString fractionText(unsigned long long ticks, int digits)
{
    const unsigned long long within = ticks % ticksPerSecond;
    const unsigned long long value = digits == 3 ? within / 10000ULL : within / 10ULL;
    return QStringLiteral(",%1").arg(value, digits, 10, QLatin1Char('0'));
}

} // namespace

OrvTime::OrvTime(bool now)
    : ticks(now ? nowTicks() : 0)
{ }

OrvTime::OrvTime(unsigned long long microseconds)
    : ticks(microseconds * 10ULL)
{ }

OrvTime::OrvTime(const OrvTime &other)
    : ticks(other.ticks)
{ }

OrvTime &OrvTime::operator=(const OrvTime &other)
{
    ticks = other.ticks;
    return *this;
}

OrvTime::~OrvTime() = default;

void OrvTime::fromNow()
{
    ticks = nowTicks();
}

void OrvTime::fromMircoSeconds(unsigned long long us)
{
    ticks = us * 10ULL;
}

// Dividing straight away gives the same numbers as going through nanoseconds, without the
// overflow of ticks * 100 for late times.
unsigned long long OrvTime::getMicroseconds() const
{
    return ticks / 10ULL;
}

unsigned long long OrvTime::getMilliseconds() const
{
    return ticks / 10000ULL;
}

unsigned long long OrvTime::getNanoseconds() const
{
    // Fits into 64 bits up to about 584 years after 1970.
    return ticks * 100ULL;
}

int OrvTime::getRelativeMilliseconds() const
{
    return int((ticks % ticksPerSecond) / 10000ULL);
}

int OrvTime::tm_sec() const
{
    return localCalendar(ticks / ticksPerSecond).tm_sec;
}

int OrvTime::tm_min() const
{
    return localCalendar(ticks / ticksPerSecond).tm_min;
}

int OrvTime::tm_hour() const
{
    return localCalendar(ticks / ticksPerSecond).tm_hour;
}

int OrvTime::tm_day() const
{
    return localCalendar(ticks / ticksPerSecond).tm_mday;
}

// Counts from 0 for January, unlike XCalendarUTC::month, which starts at 1.
int OrvTime::tm_month() const
{
    return localCalendar(ticks / ticksPerSecond).tm_mon;
}

// std::tm counts years from 1900, so a failed conversion reads as 1900.
int OrvTime::tm_year() const
{
    return localCalendar(ticks / ticksPerSecond).tm_year + 1900;
}

int OrvTime::tm_yearDay() const
{
    return localCalendar(ticks / ticksPerSecond).tm_yday;
}

QString OrvTime::getTheTimeString(const char *format, FORMAT_SECOND fraction) const
{
    if (!format)
        return QString();
    const std::tm tm = localCalendar(ticks / ticksPerSecond);
    char buffer[256];
    // strftime returns 0 when the result does not fit and leaves the buffer undefined; taking
    // exactly n characters then gives an empty text.
    const size_t n = std::strftime(buffer, 255, format, &tm);
    QString text = QString::fromLatin1(buffer, int(n));
    if (fraction == MILLISECONDS)
        text += fractionText(ticks, 3);
    else if (fraction == MICROSECONDS)
        text += fractionText(ticks, 6);
    return text;
}

// Reports a null format, which getTheTimeString alone answers silently with an empty string.
QString OrvTime::getFullTimeStamp(const char *format, FORMAT_SECOND fraction) const
{
    if (!format)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pDateTimeFormat == NULL"));
    return getTheTimeString(format, fraction);
}

// Bit 0x100 wins over 0x80 and other bits have no effect: 0x170 contains 0x100 and gives
// microseconds, 0x80 alone milliseconds, 0x70 whole seconds.
QString OrvTime::getTimeString(unsigned flags) const
{
    if (flags & 0x100)
        return getTheTimeString("%H:%M:%S", MICROSECONDS);
    if (flags & 0x80)
        return getTheTimeString("%H:%M:%S", MILLISECONDS);
    return getTheTimeString("%H:%M:%S", SECONDS_ONLY);
}

QDataStream &operator<<(QDataStream &out, const OrvTime &time)
{
    out << qint64(time.getMicroseconds());
    return out;
}

QDataStream &operator>>(QDataStream &in, OrvTime &time)
{
    // A failed read leaves 0 here and so sets the time to 1970 instead of keeping the old one; the
    // stream's status tells the two apart.
    qint64 us = 0;
    in >> us;
    time.fromMircoSeconds(static_cast<unsigned long long>(us));
    return in;
}

unsigned long long getMicroseconds()
{
    return nowTicks() / 10ULL;
}

unsigned long long getMilliseconds()
{
    return nowTicks() / 10000ULL;
}

int getMillisecondsWithinSecond()
{
    return OrvTime(true).getRelativeMilliseconds();
}

QString getTimeString()
{
    return OrvTime(true).getTimeString(0x170);
}

// A start of 0 means "not started" and never times out. All three values need the same unit, and
// now must not lie before start, as the difference is unsigned. With start 1000 and timeout 500,
// 1500 is still in time and 1501 is not.
bool isTimeout(unsigned long long start, unsigned long long timeout, unsigned long long now)
{
    if (start == 0)
        return false;
    return now - start > timeout;
}

void xSleep(unsigned long long milliseconds)
{
    if (milliseconds == 0)
        return;
    BlockingCalls::note();
    using clock = std::chrono::steady_clock;
    // A fixed deadline on the steady clock keeps a change of the system time from stretching or
    // cutting the sleep.
    const auto until = clock::now() + std::chrono::milliseconds(milliseconds);
    // sleep_for may wake early on a signal; keep sleeping until the deadline has passed.
    while (clock::now() < until)
        std::this_thread::sleep_until(until);
}

namespace {

// Writes the lowest bit first, with "_" after four bits and three blanks after eight. The value 5
// in 8 bits becomes "1010_0000". Taking the value as unsigned long long makes an unsigned char
// print as a number, not as a character.
QString bits(unsigned long long value, int count, bool withValue)
{
    QString text;
    text.reserve(count + count / 2);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % 8 == 0)
            text += QLatin1String("   ");
        else if (i > 0 && i % 4 == 0)
            text += QLatin1Char('_');
        text += (value >> i) & 1ULL ? QLatin1Char('1') : QLatin1Char('0');
    }
    if (!withValue)
        return text;
    return xprintF("( $ ) = $", text, value);
}

} // namespace

QString bitsToString(unsigned char value, bool withValue)
{
    return bits(value, 8, withValue);
}

QString bitsToString(unsigned short value, bool withValue)
{
    return bits(value, 16, withValue);
}

QString bitsToString(unsigned int value, bool withValue)
{
    return bits(value, 32, withValue);
}

} // namespace orv
