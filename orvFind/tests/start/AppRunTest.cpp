// The real program started as a user starts it, on the display the test runs on: ends asked for
// from outside, files that are no files, a second start, and a flood of its channel with a search
// in its window afterwards.
#include "ChannelPeer.h"
#include "HostileFiles.h"
#include "ProgramUser.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using orvtest::TestDir;

// One run of the program with its user folders in the test's home.
class App
{
public:
    explicit App(const TestDir &home)
    {
        QProcessEnvironment env = orvtest::programUserEnvironment(home);
        if (env.value("QT_QPA_PLATFORM").isEmpty() || env.value("DISPLAY").isEmpty())
            env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~App()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    void setEnv(const QString &name, const QString &value)
    {
        QProcessEnvironment env = process.processEnvironment();
        env.insert(name, value);
        process.setProcessEnvironment(env);
    }
    bool start()
    {
        process.start(QStringLiteral(ORV_PROGRAM), {QStringLiteral("app")});
        return process.waitForStarted(10000);
    }
    // Reads the output until it holds part; false after the time.
    bool waitFor(const QString &part, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (!out.contains(part)) {
            if (t.elapsed() > ms || process.state() == QProcess::NotRunning)
                return out.contains(part);
            process.waitForReadyRead(100);
            out += QString::fromLocal8Bit(process.readAll());
        }
        return true;
    }
    int finish(int ms = 60000)
    {
        if (!process.waitForFinished(ms))
            return -1;
        out += QString::fromLocal8Bit(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    QProcess process;
    QString out;
};

QString configOf(const TestDir &home)
{
    return home.file("data/orvaneEngine/orvFind/orvFind-config.xml");
}

// The configuration of a run that ended well, whose first-start message is done with: made
// once by a real run, then written into each home with that home's paths.
QByteArray seededBytes(const TestDir &seedHome)
{
    App first(seedHome);
    first.setEnv("ORV_CLOSE_AFTER_MS", "300");
    if (!first.start() || first.finish() != 0) {
        ADD_FAILURE() << "the seeding run failed: " << first.out.toStdString();
        return QByteArray();
    }
    QByteArray bytes = TestDir::readAll(configOf(seedHome));
    if (!bytes.contains("<OrvaneEngine ")) {
        ADD_FAILURE() << "the seeding run wrote no configuration";
        return QByteArray();
    }
    bytes.replace("<OrvaneEngine ", "<OrvaneEngine flagSeeIniMessage=\"false\" ");
    bytes.replace("Date:", "Date:SEEDED ");
    return bytes;
}

// With firstStartDone false the first-start page still comes at each start, as for a user who
// never saved a choice on it.
void seedConfiguration(const TestDir &home, bool firstStartDone = true)
{
    static const TestDir seedHome;
    static const QByteArray seeded = seededBytes(seedHome);
    ASSERT_FALSE(seeded.isEmpty());
    QByteArray bytes = seeded;
    if (!firstStartDone)
        bytes.replace("flagSeeIniMessage=\"false\" ", "");
    bytes.replace(QFile::encodeName(seedHome.path()), QFile::encodeName(home.path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(configOf(home)).absolutePath()));
    ASSERT_TRUE(orvtest::writeBytes(configOf(home), bytes));
}

// The configuration of home opening the window on folder, as "Use Start Folder" does.
void startIn(const TestDir &home, const QString &folder)
{
    QByteArray bytes = TestDir::readAll(configOf(home));
    ASSERT_TRUE(bytes.contains("flagUseStartFolder=\"false\"")
                && bytes.contains("startFolder=\"\""));
    bytes.replace("flagUseStartFolder=\"false\"", "flagUseStartFolder=\"true\"");
    bytes.replace("startFolder=\"\"",
                  "startFolder=\"" + QFile::encodeName(folder).toBase64() + '"');
    ASSERT_TRUE(orvtest::writeBytes(configOf(home), bytes));
}

// Runs xdotool on the test's display; false when it failed or ms passed. out takes what it printed.
bool xdotool(const QStringList &args, QString *out = nullptr, int ms = 30000)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(ms)) {
        tool.kill();
        tool.waitForFinished(5000);
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The first visible window whose title matches the pattern, waiting at most ms; empty if none.
QString windowNamed(const QString &pattern, int ms)
{
    QString ids;
    xdotool({"search", "--sync", "--onlyvisible", "--name", pattern}, &ids, ms);
    return ids.section('\n', 0, 0);
}

// A content search as a user runs it in the main window open on folder: Alt+C, the query typed,
// Return. Then a double click on the first result's preview opens that file in a window of its
// own; on the search page such a click does nothing, so it is repeated until the results are
// there. Returns the file named by the title of the window that came, empty when none came.
QString searchAndOpenFirstResult(App &app, const QString &folder, const QString &query)
{
    const QString win = windowNamed("^OV " + folder + '$', 120000);
    QString geometry;
    if (win.isEmpty() || !xdotool({"windowfocus", "--sync", win})
        || !xdotool({"getwindowgeometry", "--shell", win}, &geometry))
        return QString();
    xdotool({"key", "alt+c"});
    xdotool({"type", query});
    xdotool({"key", "Return"});
    const auto value = [&](const char *name) {
        return QString::number(geometry.section(name, 1).section('\n', 0, 0).toInt() * 3 / 4);
    };
    const QString opened = QStringLiteral("WinDetails::set_title, fi:'");
    QElapsedTimer t;
    t.start();
    while (!app.out.contains(opened) && app.process.state() == QProcess::Running
           && t.elapsed() < 120000) {
        xdotool({"mousemove", "--window", win, value("WIDTH="), value("HEIGHT="), "click",
                 "--repeat", "2", "1"});
        app.waitFor(opened, 2000);
    }
    const QString file = app.out.section(opened, 1).section(QStringLiteral(", sz:"), 0, 0);
    return !file.isEmpty() && !windowNamed('^' + file + '$', 30000).isEmpty() ? file : QString();
}

// The channel a second start of a user with this home calls.
QString channelOf(const TestDir &home)
{
    return orvtest::channelPath(QStringLiteral("orvFind@")
                                + home.file("data/orvaneEngine/orvFind"));
}

int openFiles(qint64 pid)
{
    return QDir(QStringLiteral("/proc/%1/fd").arg(pid))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

// The resident memory in kB, from the process's status.
qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sends the call a second start sends; true when the window answers.
bool callWindow(const TestDir &home)
{
    orvtest::ChannelPeer peer(channelOf(home), 10000);
    return peer.send("raise\n", 30000) == 6 && peer.receive(30000) == "ok\n";
}

// As many connections as this process may hold, up to the flood that used to take all of the
// window's file handles.
int floodSize()
{
    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return int(std::min<rlim_t>(20000, limit.rlim_cur - 300));
}

} // namespace

TEST(AppRun, EndsAskedForFromOutsideSaveAndEndWithZero)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        TestDir home;
        seedConfiguration(home);
        App app(home);
        ASSERT_TRUE(app.start());
        ASSERT_TRUE(app.waitFor("main(...) => 'app'")) << app.out.toStdString();
        ::kill(pid_t(app.process.processId()), signal);
        EXPECT_EQ(app.finish(), 0) << app.out.toStdString();
        EXPECT_TRUE(app.out.contains(QStringLiteral("signal %1: ending as on quit").arg(signal)))
            << app.out.toStdString();
        const QByteArray saved = TestDir::readAll(configOf(home));
        EXPECT_FALSE(saved.contains("SEEDED")) << "written anew at the end";
        EXPECT_TRUE(saved.contains("<Config ")) << saved.left(400).toStdString();
    }
}

namespace {

// The value of an attribute of the first element of that name in a stored configuration.
QByteArray attributeOf(const QByteArray &xml, const QByteArray &element, const QByteArray &name)
{
    const int start = xml.indexOf('<' + element + ' ');
    if (start < 0)
        return QByteArray();
    const QByteArray tag = xml.mid(start, xml.indexOf('>', start) - start);
    const QByteArray key = ' ' + name + "=\"";
    const int at = tag.indexOf(key);
    if (at < 0)
        return QByteArray();
    const int from = at + key.size();
    return tag.mid(from, tag.indexOf('"', from) - from);
}

// What is open when the request to end comes: the first-start page, before the main window
// exists; or in the main window, after Alt+C and the query typed, what its keys open.
struct OpenAtEnd
{
    const char *name;
    int signal;
    // Pressed after the query; none: the first-start page is open.
    const char *keys;
    // The title of the window open then.
    const char *title;
    // Whether the keys searched the query.
    bool searched;
};

void PrintTo(const OpenAtEnd &c, std::ostream *os)
{
    *os << c.name;
}

class AppRunEnd : public ::testing::TestWithParam<OpenAtEnd>
{
};

TEST_P(AppRunEnd, ARequestToEndEndsTheRunAsAQuitWhateverIsOpen)
{
    const OpenAtEnd c = GetParam();
    const bool firstStart = c.keys == nullptr;
    TestDir home;
    seedConfiguration(home, !firstStart);
    const QString folder = home.createDir("tree");
    home.createFile("tree/hit.txt", "a needle here\n");
    startIn(home, folder);
    App app(home);
    ASSERT_TRUE(app.start());
    if (!firstStart) {
        const QString win = windowNamed("^OV " + folder + '$', 120000);
        ASSERT_FALSE(win.isEmpty()) << app.out.toStdString();
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", win}));
        ASSERT_TRUE(xdotool({"key", "alt+c"}));
        ASSERT_TRUE(xdotool({"type", "needle"}));
        ASSERT_TRUE(xdotool(QStringList {"key"} + QString::fromLatin1(c.keys).split(' ')));
    }
    ASSERT_FALSE(windowNamed(QString::fromLatin1(c.title), 120000).isEmpty())
        << app.out.toStdString();
    ::kill(pid_t(app.process.processId()), c.signal);

    EXPECT_EQ(app.finish(), 0) << app.out.toStdString();
    EXPECT_TRUE(app.out.contains(QStringLiteral("signal %1: ending as on quit").arg(c.signal)))
        << app.out.toStdString();
    const QByteArray saved = TestDir::readAll(configOf(home));
    EXPECT_FALSE(saved.contains("SEEDED")) << "written anew at the end";
    EXPECT_TRUE(saved.contains("<Config ")) << saved.left(400).toStdString();
    if (firstStart) {
        // Closed without a choice, so it comes again; and no main window opened after it.
        EXPECT_FALSE(saved.contains("flagSeeIniMessage=\"false\""));
        EXPECT_FALSE(app.out.contains("ContextPreviews::select_file")) << app.out.toStdString();
        return;
    }
    // The window's history and filter switches as the quit keeps them.
    EXPECT_EQ(attributeOf(saved, "Content", "currText"), "needle");
    EXPECT_EQ(QByteArray::fromBase64(attributeOf(saved, "Content", "pattern")).contains("needle"),
              c.searched);
    EXPECT_TRUE(attributeOf(saved, "Window", "filterFlags").toUInt() & 128u)
        << "the content field shown";
}

const OpenAtEnd openAtEnd[] = {
    {"FirstStartPageSigterm", SIGTERM, nullptr, "^Hint$", false},
    {"FirstStartPageSighup", SIGHUP, nullptr, "^Hint$", false},
    {"FirstStartPageSigint", SIGINT, nullptr, "^Hint$", false},
    // A message box over a running search.
    {"CacheBoxSigterm", SIGTERM, "Return F4", "^Cache$", true},
    // A modal dialog from the field's menu, itself a nested loop.
    {"HistoryEditorSighup", SIGHUP, "Menu Up Return", "^History Editor$", false},
};

INSTANTIATE_TEST_SUITE_P(Open, AppRunEnd, ::testing::ValuesIn(openAtEnd),
                         [](const ::testing::TestParamInfo<OpenAtEnd> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

TEST(AppRun, FilesThatAreNoFilesNeitherBlockNorFloodTheStart)
{
    for (const orvtest::HostileFile &h : orvtest::hostileFiles()) {
        SCOPED_TRACE(h.name);
        TestDir home;
        seedConfiguration(home);
        const QString folder = home.file("data/orvaneEngine/orvFind/");
        const QStringList places = {"orvFind-config.xml", "orvFind-bookmarks.bin",
                                    "exported-programs2.xml", "lang.xml"};
        for (const QString &name : places) {
            QFile::remove(folder + name);
            ASSERT_TRUE(h.make(folder + name));
        }
        App app(home);
        app.setEnv("ORV_CLOSE_AFTER_MS", "500");
        ASSERT_TRUE(app.start());
        // The unattended close finds the main window (after the box): the start reached it
        // without blocking on a reader or reading a device.
        EXPECT_TRUE(app.waitFor("KelvoTesting::closeAfter, closing window 'Orvane Vireve'", 5000))
            << "a window within 5 s\n"
            << app.out.toStdString();
        EXPECT_EQ(app.finish(30000), 0) << app.out.toStdString();
        EXPECT_TRUE(app.out.contains("'Damaged files'")) << app.out.toStdString();
        for (const QString &name : places)
            EXPECT_TRUE(app.out.contains(folder + name)) << name.toStdString();
    }
}

TEST(AppRun, ASecondStartBringsTheFirstForwardAndWritesNothing)
{
    TestDir home;
    seedConfiguration(home);
    App first(home);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitFor("main(...) => 'app'")) << first.out.toStdString();
    const QByteArray before = TestDir::readAll(configOf(home));
    const QDateTime changed = QFileInfo(configOf(home)).lastModified();

    App second(home);
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.finish(), 0) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains("ONE-INSTANCE-ONLY!")) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains("the running program shows its window"))
        << second.out.toStdString();
    EXPECT_TRUE(first.waitFor("a second start brings the window forward"))
        << first.out.toStdString();
    EXPECT_EQ(TestDir::readAll(configOf(home)), before);
    EXPECT_EQ(QFileInfo(configOf(home)).lastModified(), changed);

    ::kill(pid_t(first.process.processId()), SIGTERM);
    EXPECT_EQ(first.finish(), 0) << first.out.toStdString();
}

// A second start with another folder of the user's than the first's.
struct SecondStart
{
    const char *name;
    const char *variable;
    // Whether it is a program of its own rather than the running one's.
    bool own;
};

void PrintTo(const SecondStart &s, std::ostream *os)
{
    *os << s.name;
}

class AppRunSecondStart : public ::testing::TestWithParam<SecondStart>
{
};

TEST_P(AppRunSecondStart, IsTheRunningProgramsWhenItSharesTheDataFolder)
{
    TestDir home;
    seedConfiguration(home);
    // The window shows its folder once the program holds its place as the running one.
    startIn(home, home.createDir("tree"));
    App first(home);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitFor("ContextPreviews::select_file")) << first.out.toStdString();

    const TestDir elsewhere;
    App second(home);
    second.setEnv(QString::fromLatin1(GetParam().variable), elsewhere.path());
    second.setEnv("ORV_CLOSE_AFTER_MS", "500");
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.finish(), 0) << second.out.toStdString();
    EXPECT_EQ(second.out.contains("ONE-INSTANCE-ONLY!"), !GetParam().own)
        << second.out.toStdString();
    EXPECT_EQ(second.out.contains("KelvoTesting::closeAfter, closing window"), GetParam().own)
        << "its own window\n"
        << second.out.toStdString();

    ::kill(pid_t(first.process.processId()), SIGTERM);
    EXPECT_EQ(first.finish(), 0) << first.out.toStdString();
}

const SecondStart secondStarts[] = {
    // Every stored file is the data folder's: another one is another program.
    {"OtherDataFolder", "XDG_DATA_HOME", true},
    {"OtherConfigurationFolder", "XDG_CONFIG_HOME", false},
};

INSTANTIATE_TEST_SUITE_P(Folders, AppRunSecondStart, ::testing::ValuesIn(secondStarts),
                         [](const ::testing::TestParamInfo<SecondStart> &info) {
                             return std::string(info.param.name);
                         });

TEST(AppRun, AFloodOfItsChannelNeitherGrowsTheWindowNorTakesItsFiles)
{
    const int flood = floodSize();
    TestDir home;
    seedConfiguration(home);
    const QString folder = home.createDir("tree");
    const QString hit = home.createFile("tree/sub/hit.txt", "a needle here\n");
    home.createFile("tree/near.txt", "a needl here\n");
    startIn(home, folder);
    App first(home);
#ifdef ORV_SANITIZED_BUILD
    // The sanitizer keeps freed memory resident on purpose: without its quarantine, what stays
    // resident is what the window holds.
    first.setEnv("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":quarantine_size_mb=0");
#endif
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitFor("main(...) => 'app'")) << first.out.toStdString();
    const qint64 pid = first.process.processId();
    // The window runs with the usual desktop limit of open files, well below the flood.
    rlimit files {};
    ASSERT_EQ(::prlimit(pid_t(pid), RLIMIT_NOFILE, nullptr, &files), 0);
    files.rlim_cur = std::min<rlim_t>(files.rlim_cur, 1024);
    ASSERT_EQ(::prlimit(pid_t(pid), RLIMIT_NOFILE, &files, nullptr), 0);
    // The channel opens a moment after the start is logged.
    QElapsedTimer opening;
    opening.start();
    while (!callWindow(home) && opening.elapsed() < 60000)
        QThread::msleep(100);
    ASSERT_TRUE(callWindow(home)) << first.out.toStdString();
    const int filesBefore = openFiles(pid);
    const qint64 memoryBefore = residentKb(pid);
    // A measure that reads nothing would let every bound below hold.
    ASSERT_GT(filesBefore, 0);
    ASSERT_GT(memoryBefore, 0);

    // Held connections that never call: the window keeps a few and its files stay its own.
    std::vector<std::unique_ptr<orvtest::ChannelPeer>> held;
    int connected = 0;
    for (int i = 0; i < flood; ++i) {
        held.push_back(std::make_unique<orvtest::ChannelPeer>(channelOf(home), 10000));
        connected += held.back()->connected() ? 1 : 0;
    }
    EXPECT_EQ(connected, flood);
    EXPECT_TRUE(callWindow(home)) << "answered while the flood is held";
    EXPECT_LE(openFiles(pid), filesBefore + 8 + 32)
        << flood << " held, " << filesBefore << " open before";

    // A line that never ends: the window stops reading it instead of keeping it.
    orvtest::ChannelPeer endless(channelOf(home), 10000);
    ASSERT_TRUE(endless.connected());
    const qint64 sent = endless.send(QByteArray(64 << 20, 'x'), 60000);
    EXPECT_TRUE(endless.closed()) << sent << " bytes sent";
    EXPECT_LT(sent, 64 << 20);
    EXPECT_TRUE(callWindow(home));
    const qint64 memoryAfter = residentKb(pid);
    EXPECT_GT(memoryAfter, 0);
    EXPECT_LT(memoryAfter - memoryBefore, 16 * 1024) << memoryBefore << " kB before";

    // The window still works as a user meets it: a search in it finds the one file that holds
    // the word, while the flood is still held; a second start brings it forward, and an end asked
    // for saves the settings.
    EXPECT_EQ(searchAndOpenFirstResult(first, folder, "needle"), hit)
        << first.out.right(3000).toStdString();
    held.clear();
    App second(home);
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.finish(), 0) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains("the running program shows its window"))
        << second.out.toStdString();
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_EQ(first.finish(), 0) << first.out.toStdString();
    const QByteArray saved = TestDir::readAll(configOf(home));
    EXPECT_FALSE(saved.contains("SEEDED")) << "written anew at the end";
    EXPECT_TRUE(saved.contains("<Config ")) << saved.left(400).toStdString();

    // The log names each kind of closed peer, not each peer.
    EXPECT_TRUE(first.out.contains("a peer closed: 8 other peers are held"))
        << first.out.right(3000).toStdString();
    EXPECT_TRUE(first.out.contains("a peer closed: its line is longer than 64 bytes"));
    EXPECT_LE(first.out.count("a peer closed:"), 12);
}
