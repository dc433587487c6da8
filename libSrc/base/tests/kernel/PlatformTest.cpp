/*
 * Checks the platform helpers for type names, file deletion, error texts, the program's own path,
 * network addresses, the console and the search for a display. The larger tests send rows of a
 * table through one function, and SCOPED_TRACE names the row that failed. Some helpers depend on
 * state of the process, so the tests set errno directly before the call and change environment
 * variables through a guard object that puts them back.
 */
#include <orv/Platform.h>

#include "LogRecorder.h"
#include "TestDir.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <typeinfo>
#include <vector>

namespace {
// In an unnamed namespace, so that its readable name carries a prefix with parentheses and a
// blank, which the cut has to remove.
class SomeLocalClass
{
};
} // namespace

namespace orv::platformtest {
struct Inner
{
};
} // namespace orv::platformtest

TEST(DeMangle, CutRuleOnReadableNames)
{
    struct Row
    {
        const char *in;
        const char *out;
        const char *why;
    };
    // The cut falls after the last blank or colon outside template brackets, once a pointer ending
    // is gone. "std::map<int, orv::A<unsigned long>> *" loses " *", the separators between the
    // angle brackets do not count, and so "std::" is what goes. The "class" and "__ptr64" rows
    // have the form that MSVC gives to type names, and are checked whichever compiler builds the
    // test.
    const Row rows[] = {
        {"class orv::XNodeDir", "XNodeDir", "qualified class name"},
        {"class orv::XNodeDir * __ptr64", "XNodeDir", "pointer suffix dropped"},
        {"unsigned int", "int", "last word after a blank"},
        {"*abc", "*abc", "star first: nothing before it to cut at"},
        {"a:b:c", "c", "last colon wins"},
        {"orv::GuiArray<unsigned int>", "GuiArray<unsigned int>", "template arguments kept"},
        {"std::map<int, orv::A<unsigned long>> *", "map<int, orv::A<unsigned long>>",
         "nested template behind a pointer"},
        {":abc", ":abc", "first character is never a separator"},
        {"", "", "empty text"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(orv::deMangle(r.in), QString::fromUtf8(r.out));
    }
    EXPECT_TRUE(orv::deMangle(nullptr).isEmpty());
    EXPECT_TRUE(orv::deMangleFull(nullptr).isEmpty());
}

TEST(DeMangle, RunTimeTypeNamesOfThisCompiler)
{
    EXPECT_EQ(orv::deMangle(typeid(orv::platformtest::Inner).name()), "Inner");
    EXPECT_EQ(orv::deMangle(typeid(orv::platformtest::Inner *).name()), "Inner");
    EXPECT_EQ(orv::deMangle(typeid(SomeLocalClass).name()), "SomeLocalClass");
    EXPECT_EQ(orv::deMangle(typeid(int).name()), "int");
    // The readable name is "unsigned int", and the cut at the blank leaves the same result as for
    // int.
    EXPECT_EQ(orv::deMangle(typeid(unsigned int).name()), "int");
    // Compares 7 characters, the length of "vector<", because the spelling of the template
    // arguments differs between standard libraries.
    EXPECT_EQ(orv::deMangle(typeid(std::vector<unsigned long long>).name()).left(7), "vector<");
    EXPECT_EQ(orv::deMangleFull(typeid(orv::platformtest::Inner).name()),
              "orv::platformtest::Inner");
}

TEST(Platform, DeleteFile)
{
    orvtest::TestDir dir;
    // Cyrillic and Chinese characters and a blank in the name check that the path reaches the file
    // system unharmed.
    const QString path = dir.createFile(QString::fromUtf8("файл 文件.txt"), "x");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(orv::deleteFile(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(orv::deleteFile(path)) << "a missing file cannot be deleted";
}

TEST(Platform, DeleteFailureAndAdapterListAreLogged)
{
    orvtest::LogCapture log;
    ASSERT_TRUE(log.started);
    orvtest::TestDir dir;
    const QString missing = dir.file("missing.txt");
    EXPECT_FALSE(orv::deleteFile(missing));
    // Filled by hand instead of by enumAdapters, so the expected lines do not depend on the
    // machine.
    orv::AdapterInfos infos;
    infos.addresses = {"10.1.2.3", "127.0.0.1"};
    infos.show(2);
    // Capturing ends before the records are read, and after both sources have written their lines.
    log.stop();

    struct Row
    {
        QString text;
        unsigned space;
    };
    // The failed deletion leaves three lines without indent. show(2) puts its heading at 2 and the
    // addresses 4 further in, at 6. In the errno row, arg() replaces both places marked %1 with
    // the same number.
    const Row rows[] = {
        {"Tools_Win64::deleteFile, '" + missing + "'", 0},
        {"file_tools::deleteFile not working for '" + missing + "' ", 0},
        {QStringLiteral("errno:%1 => WSAGetLastError:%1").arg(ENOENT), 0},
        {"adapters:2", 2},
        {"adapter 10.1.2.3", 6},
        {"adapter 127.0.0.1", 6},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        const auto found = log.recorder->withPrefix(r.text);
        // Exactly one record may match; this also guards found[0]. The full text is compared
        // afterwards because a prefix match would accept a longer line.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].text, r.text);
        EXPECT_EQ(found[0].space, r.space);
    }
}

TEST(Platform, LastErrorMessage)
{
    // Set directly before the call, since library calls in between may change errno. Zero has a
    // text of its own, other values appear as a number.
    errno = 0;
    EXPECT_EQ(orv::getLastErrorMessage(), "ERRNO == 0");
    errno = ENOENT;
    EXPECT_EQ(orv::getLastErrorMessage(), QStringLiteral("WSAGetLastError:%1").arg(ENOENT));
}

TEST(Platform, ProcessIdAndProgramPath)
{
    EXPECT_EQ(orv::getCurrentProcessID(), QCoreApplication::applicationPid());

    const QString file = orv::get_exe_path(true);
    const QString folder = orv::get_exe_path(false);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(QFileInfo(file).isAbsolute());
    EXPECT_TRUE(QFileInfo(file).isExecutable());
    // With true the result is the program file, with false the folder that holds it, so both
    // answers must agree.
    EXPECT_EQ(QFileInfo(file).absolutePath(), folder);
    EXPECT_FALSE(folder.endsWith('/'));
}

TEST(Platform, AdaptersEndWithLoopbackAndAppendOnEveryCall)
{
    orv::AdapterInfos infos;
    const int n = infos.enumAdapters();
    ASSERT_GE(n, 1);
    // The result is the length of the whole list, not the number of addresses added by this call.
    // With 3 addresses, a second call returns 6 and the list holds each one twice.
    ASSERT_EQ(static_cast<size_t>(n), infos.addresses.size());
    const auto loopbacks = std::count(infos.addresses.begin(), infos.addresses.end(), "127.0.0.1");
    EXPECT_EQ(loopbacks, 1);
    EXPECT_EQ(std::count(infos.addresses.begin(), infos.addresses.end(), "0.0.0.0"), 0);

    EXPECT_EQ(infos.enumAdapters(), 2 * n) << "earlier addresses stay";
}

TEST(Platform, HidingTheConsoleKeepsStandardOutput)
{
    orv::hideWindowsConsole();
    // The second call checks that hiding can be repeated.
    orv::hideWindowsConsole();
    EXPECT_EQ(std::fputs("console still open\n", stdout) >= 0, true);
    // fputs may just fill the buffer; the flush forces the write and would report a closed output.
    EXPECT_EQ(std::fflush(stdout), 0);
}

namespace {

// Sets or clears a variable for the scope and restores it afterwards.
class EnvValue
{
public:
    // The old state is stored in the initializer list, before the body changes the variable. A
    // null value removes the variable, while "" sets it to empty text. The name is kept as a
    // pointer and must outlive the object.
    EnvValue(const char *name, const char *value)
        : name(name)
        , had(qEnvironmentVariableIsSet(name))
        , old(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvValue()
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    // Needed beside the old value, because qgetenv returns an empty array both for an unset
    // variable and for an empty one.
    bool had;
    QByteArray old;
};

} // namespace

TEST(DisplayCheck, OnlyDisplayPlatformsWithoutADisplayAreMissingOne)
{
    // A platform needs a display unless it is one like offscreen or minimal; in a list such as
    // "wayland;offscreen" one entry of that kind is enough. A -platform argument beats
    // QT_QPA_PLATFORM, but without a value it changes nothing. Null in a row means unset, "" means
    // set but empty.
    const struct
    {
        const char *platform; // QT_QPA_PLATFORM
        const char *display;
        const char *wayland;
        std::vector<const char *> args;
        bool missing;
        const char *why;
    } rows[] = {
        {nullptr, nullptr, nullptr, {"prog"}, true, "nothing set"},
        {"", nullptr, "", {"prog"}, true, "empty counts as unset"},
        {"xcb", nullptr, nullptr, {"prog"}, true, "xcb needs an X server"},
        {"wayland-egl", nullptr, nullptr, {"prog"}, true, "wayland needs a compositor"},
        {"xcb", ":0", nullptr, {"prog"}, false, "DISPLAY given"},
        {nullptr, nullptr, "wayland-0", {"prog"}, false, "WAYLAND_DISPLAY given"},
        {"offscreen", nullptr, nullptr, {"prog"}, false, "offscreen needs none"},
        {"minimal", nullptr, nullptr, {"prog"}, false, "minimal needs none"},
        {"wayland;offscreen", nullptr, nullptr, {"prog"}, false, "a fall-back that needs none"},
        {"offscreen", nullptr, nullptr, {"prog", "-platform", "xcb"}, true, "the argument wins"},
        {nullptr, nullptr, nullptr, {"prog", "--platform", "offscreen"}, false, "two dashes too"},
        {nullptr, nullptr, nullptr, {"prog", "-platform"}, true, "no value after it"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.why);
        // The three guards end with the loop pass, so each row starts from the environment the
        // test was given.
        EnvValue platform("QT_QPA_PLATFORM", r.platform);
        EnvValue display("DISPLAY", r.display);
        EnvValue wayland("WAYLAND_DISPLAY", r.wayland);
        std::vector<char *> argv;
        for (const char *a : r.args)
            argv.push_back(const_cast<char *>(a));
        // Ends the vector as main's argv does, but is not counted in the argc passed below. In the
        // row that ends with "-platform" this null stands where the value would be.
        argv.push_back(nullptr);
        EXPECT_EQ(orv::isDisplayMissing(int(r.args.size()), argv.data()), r.missing);
    }
}

TEST(DisplayCheckDeathTest, APlatformPluginThatCannotStartEndsWithTheLine)
{
    // In this style the child starts the test program anew instead of going on from a fork, so it
    // does not inherit the state of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // qFatal would normally abort the process. While the guard lives, the child has to exit with
    // code 1 and print one line that begins with the name given to the guard. The anchors ^ and $
    // also rule out that Qt's own message appears beside it.
    EXPECT_EXIT(
        {
            orv::PlatformStartGuard guard(QStringLiteral("my.prog"));
            qFatal("This application failed to start because no Qt platform plugin could be "
                   "initialized.");
        },
        testing::ExitedWithCode(1),
        "^my\\.prog: no display \\(DISPLAY/WAYLAND_DISPLAY unset\\); start it on a graphical "
        "desktop or with QT_QPA_PLATFORM=offscreen\n$");
}
