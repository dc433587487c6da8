#pragma once

#include <orv/base_export.h>

#include <QString>

#include <type_traits>

class QDataStream;

namespace orv {

// A time point in 100-ns ticks since 1970-01-01 00:00:00 UTC; 0 stands for no time.
class ORV_BASE_EXPORT OrvTime
{
public:
    // The fraction written behind the seconds.
    enum FORMAT_SECOND { SECONDS_ONLY = 0, MILLISECONDS = 1, MICROSECONDS = 2 };

    OrvTime(bool now = true);
    OrvTime(unsigned long long microseconds);
    // Integer literals mean microseconds, never the bool form.
    template<typename T,
             typename = std::enable_if_t<
                 std::is_integral_v<
                     T> && !std::is_same_v<T, bool> && !std::is_same_v<T, unsigned long long>>>
    OrvTime(T microseconds)
        : OrvTime(static_cast<unsigned long long>(microseconds))
    { }
    OrvTime(const OrvTime &other);
    OrvTime &operator=(const OrvTime &other);
    virtual ~OrvTime();

    void fromNow();
    void fromMircoSeconds(unsigned long long us);

    unsigned long long getMicroseconds() const;
    unsigned long long getMilliseconds() const;
    // The millisecond within its second.
    int getRelativeMilliseconds() const;

    // Fields of the local calendar time of the whole seconds.
    int tm_sec() const;
    int tm_min() const;
    int tm_hour() const;
    int tm_day() const;
    int tm_month() const; // 0 is January
    int tm_year() const; // full year
    int tm_yearDay() const; // 0-365

    // strftime of the local time, then the fraction that `fraction` selects.
    QString getTheTimeString(const char *format, FORMAT_SECOND fraction) const;
    QString getFullTimeStamp(const char *format, FORMAT_SECOND fraction) const;
    // "%H:%M:%S", with six fraction digits for flag 0x100, else three for 0x80.
    QString getTimeString(unsigned flags) const;

protected:
    unsigned long long getNanoseconds() const;

private:
    unsigned long long ticks = 0;
};

// Written as signed 64-bit microseconds.
ORV_BASE_EXPORT QDataStream &operator<<(QDataStream &out, const OrvTime &time);
ORV_BASE_EXPORT QDataStream &operator>>(QDataStream &in, OrvTime &time);

ORV_BASE_EXPORT unsigned long long getMicroseconds();
ORV_BASE_EXPORT unsigned long long getMilliseconds();
ORV_BASE_EXPORT int getMillisecondsWithinSecond();
// The current local time as "%H:%M:%S" with six digits of microseconds.
ORV_BASE_EXPORT QString getTimeString();
// False when start is 0; else whether more than `timeout` passed between start and now.
ORV_BASE_EXPORT bool isTimeout(unsigned long long start, unsigned long long timeout,
                               unsigned long long now);
// Blocks at least that many milliseconds on the steady clock.
ORV_BASE_EXPORT void xSleep(unsigned long long milliseconds);

// Bits from bit 0 upwards, "_" between nibbles and three blanks between bytes.
ORV_BASE_EXPORT QString bitsToString(unsigned char value, bool withValue);
ORV_BASE_EXPORT QString bitsToString(unsigned short value, bool withValue);
ORV_BASE_EXPORT QString bitsToString(unsigned int value, bool withValue);

} // namespace orv
