/*
 * Checks the table that maps library numbers to display names, and the version facts next to it.
 * Names are added with addLib until the first lookup freezes the table; from then on shorter names
 * are filled up to the length of the longest. The table belongs to the process and the tests
 * expect different results for the same number, such as "BASE *" and "BASE*" for 100, so they need
 * separate processes.
 */
#include <orv/OrvLibraries.h>
#include <orv/OrvVersion.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

using orv::OrvLibraries;

namespace {

// Copies the text at once, since a later lookup may overwrite the buffer, and lets EXPECT_EQ
// compare content instead of pointers.
std::string nameOf(unsigned ident)
{
    return OrvLibraries::libNameByIdent(ident);
}

} // namespace

TEST(OrvLibraries, DisplayNamesArePaddedToTheLongest)
{
    // ABCDEF sets the width to 6, so BASE gets one blank and the star: 4 + 1 + 1.
    OrvLibraries::addLib(7001, "AB");
    OrvLibraries::addLib(7002, "ABCDEF");
    OrvLibraries::addLib(7003, "ABCDE");
    struct Row
    {
        unsigned ident;
        const char *expected;
    } rows[] = {
        {7001, "AB   *"}, // blanks up to one short of the longest, then the star
        {7002, "ABCDEF"}, // the longest stays as it is
        {7003, "ABCDE*"}, // one short: only the star
        {100, "BASE *"},  {200, "KELVO*"}, {1000, "PROG *"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.ident);
        EXPECT_EQ(nameOf(r.ident), r.expected);
    }
}

TEST(OrvLibraries, StartUpRegistersTheFrameworkIdents)
{
    // Longest start-up name is KELVO (5 bytes).
    EXPECT_EQ(nameOf(100), "BASE*");
    EXPECT_EQ(nameOf(300), "QARN*");
    EXPECT_EQ(nameOf(400), "FELB*");
    EXPECT_EQ(nameOf(500), "TROX*");
    EXPECT_EQ(nameOf(200), "KELVO");
    EXPECT_EQ(nameOf(1000), "PROG*");
}

TEST(OrvLibraries, UnknownAndLateIdents)
{
    const char *first = OrvLibraries::libNameByIdent(7);
    EXPECT_STREQ(first, "UN-KN:7");
    // Called for its effect on the buffer that first still points to.
    OrvLibraries::libNameByIdent(8);
    EXPECT_STREQ(first, "UN-KN:8"); // one answer buffer per thread
    OrvLibraries::addLib(9, "LATE");
    EXPECT_EQ(nameOf(9), "UN-KN:9"); // the table froze at the first lookup
}

TEST(OrvLibraries, RenameAndLengthLimit)
{
    testing::internal::CaptureStdout();
    OrvLibraries::addLib(100, "BASIS");
    // The limit is inclusive: 128 bytes are accepted, 129 are refused and leave 7011 unknown.
    OrvLibraries::addLib(7010, std::string(128, 'n').c_str());
    OrvLibraries::addLib(7011, std::string(129, 'x').c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("OrvLibraries::addLib 'BASIS' already present !"), std::string::npos);
    EXPECT_NE(out.find("OrvLibraries::addLib, libName.length() > 128 bytes !"), std::string::npos);
    // The 128-byte name sets the width: 5 letters, 122 blanks and the star.
    EXPECT_EQ(nameOf(100), "BASIS" + std::string(127 - 5, ' ') + "*");
    EXPECT_EQ(nameOf(7010), std::string(128, 'n'));
    EXPECT_EQ(nameOf(7011), "UN-KN:7011");
}

TEST(OrvLibraries, FrozenTableKeepsTheOldName)
{
    EXPECT_EQ(nameOf(100), "BASE*");
    testing::internal::CaptureStdout();
    OrvLibraries::addLib(100, "OTHER");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(nameOf(100), "BASE*");
}

TEST(OrvVersion, Facts)
{
    EXPECT_EQ(orv::OrvVersion::getVersion().toStdString(), "1.40.20");
    // The digits after the first point are read as one fraction: 40 and 20 give 1.4020.
    EXPECT_DOUBLE_EQ(orv::OrvVersion::getVersionNumber(), 1.402);
    const QString date = orv::OrvVersion::getTimestamp_Date();
    const QString time = orv::OrvVersion::getTimestamp_Time();
    // The layout is that of __DATE__, where a day below 10 has a blank in place of the tens digit.
    EXPECT_TRUE(QRegularExpression("^[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}$").match(date).hasMatch())
        << date.toStdString();
    EXPECT_TRUE(QRegularExpression("^[0-2][0-9]:[0-5][0-9]:[0-6][0-9]$").match(time).hasMatch())
        << time.toStdString();
    EXPECT_EQ(orv::OrvVersion::all(), "orv 1.40.20 " + date + " " + time);
    EXPECT_STREQ(orv::OrvVersion::getOrvLibName(500), "TROX*");
}
