/*
 * Checks an error value that keeps either an errno or a framework code in one flag word, and the
 * map that turns framework codes into texts. The low half holds the errno, or the marker 32768
 * when the high half carries a framework code. For example, code 160 is stored as 0x00A08000,
 * since 160 is 0xA0. The texts come from a map shared by the whole process, which iniLibrary must
 * fill before they are looked up.
 */
#include <orv/XError.h>
#include <orv/XLibBase.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

using orv::XError;
using orv::XErrorMap;
using orv::XLibBase;

TEST(XErrorTest, StatesAndTheirTests)
{
    XLibBase::iniLibrary(0, nullptr, nullptr);
    struct Row
    {
        const char *what;
        std::function<void(XError &)> set;
        bool ok, error, orvError;
        unsigned errnoPart, orvPart;
        const char *text; // null: the C runtime's text, checked below
    };
    // An error counts as a framework error only with a code above zero: the marker alone gives
    // isError but not isOrvError. A code without a registered text is kept as it is and shows up
    // in a fallback text.
    const std::vector<Row> rows = {
        {"fresh", [](XError &) {}, true, false, false, 0, 0, "NO-ERROR,errno==0"},
        {"eof", [](XError &e) { e.setOrvEOF(); }, false, true, true, 32768, 160, "orv,eof"},
        {"timeout", [](XError &e) { e.setOrvErrorTimeout(); }, false, true, true, 32768, 110,
         "orv,timeout"},
        {"truncate", [](XError &e) { e.setOrvTruncate(); }, false, true, true, 32768, 150,
         "orv,truncate"},
        {"number too big", [](XError &e) { e.setOrvError(170); }, false, true, true, 32768, 170,
         "orv,number too big"},
        {"errno 2", [](XError &e) { e.setErrno(2); }, false, true, false, 2, 0, nullptr},
        {"errno clears the code",
         [](XError &e) {
             e.setOrvEOF();
             // Setting an errno replaces the whole word, so 160 does not survive in the high half.
             e.setErrno(2);
         },
         false, true, false, 2, 0, nullptr},
        {"code replaces errno",
         [](XError &e) {
             e.setErrno(2);
             // The marker takes the place of errno 2, so the two kinds of error are never held
             // together.
             e.setOrvError(120);
         },
         false, true, true, 32768, 120, "orv,buffer empty"},
        {"marker without code", [](XError &e) { e.setErrno(32768); }, false, true, false, 32768, 0,
         "ORV-ERROR-0"},
        {"unregistered code", [](XError &e) { e.setOrvError(4711); }, false, true, true, 32768,
         4711, "ORV_ERROR_* {4711} NOT DEFINED"},
        {"cleared",
         [](XError &e) {
             e.setOrvEOF();
             e.clearError();
         },
         true, false, false, 0, 0, "NO-ERROR,errno==0"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        XError e;
        row.set(e);
        EXPECT_EQ(e.isOK(), row.ok);
        EXPECT_EQ(e.isError(), row.error);
        EXPECT_EQ(e.isOrvError(), row.orvError);
        EXPECT_EQ(e.getErrno(), row.errnoPart);
        EXPECT_EQ(e.getOrvError(), row.orvPart);
        if (row.text)
            EXPECT_EQ(e.errAsString(), QString::fromLatin1(row.text));
        else
            EXPECT_TRUE(e.errAsString().endsWith(QStringLiteral(", errno:2")))
                << qPrintable(e.errAsString());
    }

    XError eof;
    eof.setOrvEOF();
    EXPECT_TRUE(eof.isOrvEOF());
    // With an argument the test is for exactly that code, not for framework errors in general.
    EXPECT_TRUE(eof.isOrvError(160));
    EXPECT_FALSE(eof.isOrvError(150));
    EXPECT_FALSE(eof.isOrvTimeout());
    EXPECT_FALSE(eof.isOrvTruncate());
    EXPECT_FALSE(eof.isOrvNumberTooBig());
}

TEST(XErrorTest, CopiesTakeWordAndSwitch)
{
    XError e;
    e.setOrvTruncate();
    e.bitFlags().setEmitChanges(true);
    // The copy keeps the emit switch, although copy construction of a bare AtomicBits turns it
    // off.
    XError copy(e);
    EXPECT_TRUE(copy.isOrvTruncate());
    EXPECT_TRUE(copy.bitFlags().isEmitChanges());
    XError assigned;
    assigned = e;
    EXPECT_TRUE(assigned.isOrvTruncate());
    EXPECT_TRUE(assigned.bitFlags().isEmitChanges());
}

TEST(XErrorTest, FrameworkCodeReportsMarkerThenCode)
{
    XError e;
    std::vector<std::pair<unsigned, unsigned>> seen;
    e.bitFlags().setInfoCallBack([&](unsigned o, unsigned n) { seen.emplace_back(o, n); });
    e.setOrvEOF(); // switch off: silent
    EXPECT_TRUE(seen.empty());
    // The word goes back to zero while the switch is still off. Otherwise the clearing would be
    // recorded as well and the first pair would not start at 0.
    e.clearError();
    e.bitFlags().setEmitChanges(true);
    e.setOrvEOF();
    ASSERT_EQ(seen.size(), 2u);
    // One call changes the word in two steps, first the marker and then the code. A receiver
    // therefore sees 0x8000 without a code for a moment and must cope with it.
    EXPECT_EQ(seen[0], std::make_pair(0u, 0x8000u));
    EXPECT_EQ(seen[1], std::make_pair(0x8000u, 0x00A08000u));
    e.setErrno(5);
    // An errno is written in a single step and adds one report.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(XErrorTest, PrintStringErrnoHandsBackTheResult)
{
    errno = ENOENT;
    // The second argument comes back unchanged, whatever the text, so a failing function can log
    // and return its result in one statement.
    EXPECT_EQ(XError::printStringErrno(QStringLiteral("open failed"), -7), -7);
    EXPECT_EQ(XError::printStringErrno(QString(), 3), 3);
}

TEST(XErrorMapTest, LibraryCodesOnceAndDuplicatesOnStdout)
{
    testing::internal::CaptureStdout();
    XLibBase::iniLibrary(0, nullptr, nullptr);
    XLibBase::iniLibrary(0, nullptr, nullptr);
    // Adding a code twice prints a line, so empty output shows that the second call did not
    // register the codes again.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(XLibBase::flagInitialized);

    std::vector<unsigned> codes;
    for (const auto &entry : XErrorMap::mapErr())
        codes.push_back(entry.first);
    // This compares the complete map in ascending order. It holds only while no other code has
    // been added in the process, so the 200 below has to come after it.
    EXPECT_EQ(codes, (std::vector<unsigned> {100, 110, 120, 130, 140, 150, 160, 170}));
    EXPECT_EQ(XErrorMap::size(), 8u);
    EXPECT_EQ(XErrorMap::getError(100), QStringLiteral("orv,cannot read resource"));
    EXPECT_EQ(XErrorMap::getError(130), QStringLiteral("orv,object not initialized"));
    EXPECT_EQ(XErrorMap::getError(140), QStringLiteral("orv,index out of range"));

    testing::internal::CaptureStdout();
    XErrorMap::addError(160, QStringLiteral("another text"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "XErrorMap::addError, key already present, key:160\n");
    // The first text for a code wins; a duplicate is reported and dropped.
    EXPECT_EQ(XErrorMap::getError(160), QStringLiteral("orv,eof"));

    EXPECT_FALSE(XErrorMap::containsError(200));
    XErrorMap::addError(200, QStringLiteral("KernelGUI not running"));
    EXPECT_TRUE(XErrorMap::containsError(200));
    XErrorMap::showErrorMap(4); // logs only while a logger runs
}
