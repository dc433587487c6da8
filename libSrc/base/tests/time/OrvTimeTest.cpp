/*
 * Checks a time value that is kept in microseconds: how it is built, split into calendar fields,
 * written as text and sent through a data stream, followed by the free time functions. The
 * calendar and text tests build their input from local time through one helper, so the expected
 * fields do not depend on the machine's time zone. Tests that read the clock compare only order or
 * length, since the value itself is not known beforehand.
 */
#include <orv/OrvTime.h>

#include "TextCases.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Microseconds of a local calendar time.
unsigned long long localMicros(int y, int mo, int d, int h, int mi, int s, int extraUs)
{
    // Qt gives whole milliseconds, which are scaled to microseconds before the rest is added: an
    // extraUs of 7007 means 7 ms and 7 us past the second.
    const QDateTime t(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
    return static_cast<unsigned long long>(t.toMSecsSinceEpoch()) * 1000ULL
        + static_cast<unsigned long long>(extraUs);
}

} // namespace

TEST(OrvTime, ConstructorsAndConversions)
{
    const orv::OrvTime t(1500000); // an int literal means microseconds
    EXPECT_EQ(t.getMilliseconds(), 1500u);
    // Only the part within the second: 1500 ms is 1 s and 500 ms.
    EXPECT_EQ(t.getRelativeMilliseconds(), 500);
    EXPECT_EQ(t.getMicroseconds(), 1500000u);

    EXPECT_EQ(orv::OrvTime(0).getMicroseconds(), 0u);
    // The bool constructor is a case of its own: false gives time zero, while true, used further
    // down, reads the clock.
    EXPECT_EQ(orv::OrvTime(false).getMicroseconds(), 0u);
    EXPECT_EQ(orv::OrvTime(7u).getMicroseconds(), 7u);

    // Year 3000: its ticks times 100 no longer fit in 64 bits.
    const orv::OrvTime late(32503680000000000ULL);
    // In nanoseconds this would be about 3.25e19, more than the 1.84e19 that 64 unsigned bits can
    // hold, so the value must come back without such a detour.
    EXPECT_EQ(late.getMicroseconds(), 32503680000000000ULL);
    EXPECT_EQ(late.getMilliseconds(), 32503680000000ULL);

    const unsigned long long before = orv::getMicroseconds();
    const orv::OrvTime now;
    const orv::OrvTime nowToo(true);
    EXPECT_GE(now.getMicroseconds(), before);
    EXPECT_GE(nowToo.getMicroseconds(), now.getMicroseconds());
    // Compared in milliseconds because the second clock function gives no finer value; it is read
    // later, so it may be equal or greater.
    EXPECT_LE(now.getMicroseconds() / 1000, orv::getMilliseconds());

    orv::OrvTime copy(t);
    // Starts at zero, so the equality below can only come from the assignment.
    orv::OrvTime assigned(false);
    assigned = t;
    EXPECT_EQ(copy.getMicroseconds(), t.getMicroseconds());
    EXPECT_EQ(assigned.getMicroseconds(), t.getMicroseconds());
    assigned.fromMircoSeconds(42);
    EXPECT_EQ(assigned.getMicroseconds(), 42u);
    assigned.fromNow();
    EXPECT_GE(assigned.getMicroseconds(), before);
}

TEST(OrvTime, CalendarFields)
{
    const orv::OrvTime jan(localMicros(2022, 1, 15, 13, 14, 15, 0));
    // The month counts from 0, but the year is the full number.
    EXPECT_EQ(jan.tm_month(), 0);
    EXPECT_EQ(jan.tm_year(), 2022);
    EXPECT_EQ(jan.tm_day(), 15);
    EXPECT_EQ(jan.tm_hour(), 13);
    EXPECT_EQ(jan.tm_min(), 14);
    EXPECT_EQ(jan.tm_sec(), 15);
    // Days of the year also count from 0: 15 January is 14, and the last day of the leap year 2020
    // is 365.
    EXPECT_EQ(jan.tm_yearDay(), 14);
    EXPECT_EQ(orv::OrvTime(localMicros(2020, 12, 31, 0, 0, 0, 0)).tm_yearDay(), 365);
}

TEST(OrvTime, TimeStrings)
{
    const orv::OrvTime t(localMicros(2022, 6, 1, 9, 8, 7, 7007));
    // The fraction follows a comma and is padded to three or six digits; an unknown fraction
    // format adds nothing. Among the flags, 0x180 and 0x170 share the bit 0x100 and both give six
    // digits, so the 0x80 that is also in 0x180 does not shorten it to three.
    orvtest::checkTexts({
        {"milliseconds", t.getTheTimeString("%H:%M:%S", orv::OrvTime::MILLISECONDS),
         "09:08:07,007"},
        {"microseconds", t.getTheTimeString("%H:%M:%S", orv::OrvTime::MICROSECONDS),
         "09:08:07,007007"},
        {"no fraction", t.getTheTimeString("%H:%M:%S", orv::OrvTime::SECONDS_ONLY), "09:08:07"},
        {"other fraction", t.getTheTimeString("%H:%M", orv::OrvTime::FORMAT_SECOND(5)), "09:08"},
        {"date format", t.getFullTimeStamp("%Y-%m-%d", orv::OrvTime::SECONDS_ONLY), "2022-06-01"},
        {"flags 0x80", t.getTimeString(0x80), "09:08:07,007"},
        {"flags 0x180", t.getTimeString(0x180), "09:08:07,007007"},
        {"flags 0x170", t.getTimeString(0x170), "09:08:07,007007"},
        {"flags 0", t.getTimeString(0), "09:08:07"},
    });
    // Only 7 us past the second: without padding this would read as seven tenths.
    const orv::OrvTime sevenUs(localMicros(2022, 6, 1, 9, 8, 7, 7));
    EXPECT_EQ(sevenUs.getTheTimeString("%S", orv::OrvTime::MICROSECONDS).toStdString(),
              "07,000007");
    // The current time is unknown here, so only the length is compared.
    EXPECT_EQ(orv::getTimeString().size(), QStringLiteral("09:08:07,007007").size());
}

TEST(OrvTime, DataStreamRoundTripInMicroseconds)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << orv::OrvTime(1234567890123ULL) << orv::OrvTime(false);
    }
    EXPECT_EQ(bytes.size(), 16); // two signed 64-bit numbers
    QDataStream in(bytes);
    orv::OrvTime a(false);
    // Starts at the current time, so reading back 0 proves that the stream replaced it.
    orv::OrvTime b(true);
    in >> a >> b;
    EXPECT_EQ(a.getMicroseconds(), 1234567890123ULL);
    EXPECT_EQ(b.getMicroseconds(), 0u);
}

TEST(TimeFunctions, IsTimeout)
{
    // A start of 0 means that no time was taken, so it is no timeout although 100 is far past 0 +
    // 5. Otherwise the limit must be exceeded: 16 - 10 = 6 is over 5, 15 - 10 = 5 is not.
    EXPECT_FALSE(orv::isTimeout(0, 5, 100)); // no start
    EXPECT_TRUE(orv::isTimeout(10, 5, 16));
    EXPECT_FALSE(orv::isTimeout(10, 5, 15));
}

TEST(TimeFunctions, SleepZeroAndShort)
{
    orv::xSleep(0);
    const auto start = std::chrono::steady_clock::now();
    orv::xSleep(20);
    // Only a lower bound, since a sleep may take longer. The steady clock is not moved by changes
    // to the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(TimeFunctions, BitsToString)
{
    // The lowest bit is written first, so 0x80 (bit 7) ends the text and 8 (bit 3) is the fourth
    // digit. Wider numbers also start with their lowest byte: 0x80000001 shows bit 0 at the far
    // left and bit 31 at the far right.
    EXPECT_EQ(orv::bitsToString((unsigned char)0x80, false).toStdString(), "0000_0001");
    EXPECT_EQ(orv::bitsToString((unsigned char)8, false).toStdString(), "0001_0000");
    EXPECT_EQ(orv::bitsToString((unsigned char)8, true).toStdString(), "( 0001_0000 ) = 8");
    EXPECT_EQ(orv::bitsToString((unsigned short)1, false).toStdString(), "1000_0000   0000_0000");
    EXPECT_EQ(orv::bitsToString(0x80000001u, false).toStdString(),
              "1000_0000   0000_0000   0000_0000   0000_0001");
}
