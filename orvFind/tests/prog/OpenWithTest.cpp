/*
 * Checks the OpenWith record itself: its defaults, its XML form, its equality, its printed form
 * and the name of the file that caches a run's output. It also covers the two static stores around
 * it, the cache entries found by output file and the bindings found by extension. Configuration
 * fields are saved and bound, while run state such as the output text or the cached flag must stay
 * out of both.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "prog/MapOpenWith.h"
#include "prog/OpenWith.h"
#include "prog/OutputCache.h"
#include "prog/XAppRunner.h"

#include <orv/MD5.h>
#include <orv/NumberFormat.h>
#include <orv/XCache.h>
#include <orv/XNode.h>

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using orvFinder::OpenWith;

namespace {

// The two flags set here are the opposite of their defaults, so a field lost on the way shows up.
// The arguments hold quotes, angle brackets and an ampersand, which XML has to escape.
OpenWith sample()
{
    OpenWith ow;
    ow.name = "grep";
    ow.title = "Grep it";
    ow.toolTip = "tip";
    ow.icon = "/icons/g.svg";
    ow.flagShowOutput = true;
    ow.enabled = false;
    ow.program = "/usr/bin/grep";
    ow.arguments = "-n \"a <b> & c\" $(O_PATH)";
    ow.env = "--LANG \"C x\"";
    ow.working_dir = "/tmp";
    return ow;
}

} // namespace

TEST(OpenWith, DefaultsAndPureBackground)
{
    const OpenWith ow;
    EXPECT_TRUE(ow.enabled);
    EXPECT_FALSE(ow.flagTerminal || ow.flagKeepTerminalOpen || ow.flagShowOutput);
    EXPECT_FALSE(ow.is_pure_background());
    OpenWith output;
    output.flagShowOutput = true;
    EXPECT_TRUE(output.is_pure_background());
    output.flagKeepTerminalOpen = true;
    EXPECT_FALSE(output.is_pure_background());
}

TEST(OpenWith, ElementRoundTripKeepsTheTwelveFields)
{
    OpenWith ow = sample();
    ow.file = "/run/time/only";
    ow.processID = 7;
    std::unique_ptr<orv::XNode> n(orv::XNode::createRoot("OpenWith", QString(), nullptr));
    ow.to_XNode(n.get());
    EXPECT_FALSE(n->hasAttribute("file"));
    // The arguments travel as the text of the element. The blanks and line breaks added around
    // them must be gone after reading, or the comparison of arguments below fails.
    n->setText("  \n  " + ow.arguments + " \n ");

    // Through the file form, where special characters must survive.
    std::unique_ptr<orv::XNode> back(
        orv::XNode::parseString(orv::XNode::saveNodeToString(*n, QString())));
    ASSERT_TRUE(back);
    OpenWith read;
    read.from_XNode(back.get());
    EXPECT_EQ(read, ow);
    // Compared one by one, because operator== ignores both fields and would not notice their loss.
    EXPECT_EQ(read.arguments, ow.arguments);
    EXPECT_EQ(read.enabled, ow.enabled);
    EXPECT_TRUE(read.file.isEmpty());

    OpenWith none;
    std::unique_ptr<orv::XNode> empty(orv::XNode::createRoot("OpenWith", QString(), nullptr));
    // An element without attributes leaves the defaults in place, so a missing enabled attribute
    // means enabled.
    none.from_XNode(empty.get());
    EXPECT_TRUE(none.name.isEmpty());
    EXPECT_TRUE(none.enabled);
}

TEST(OpenWith, EqualityIgnoresArgumentsEnabledAndRunState)
{
    const OpenWith a = sample();
    struct Row
    {
        std::function<void(OpenWith &)> change;
        bool equal;
        const char *why;
    };
    const Row rows[] = {
        {[](OpenWith &o) { o.arguments = "other"; }, true, "arguments"},
        {[](OpenWith &o) { o.enabled = !o.enabled; }, true, "enabled"},
        {[](OpenWith &o) {
             o.sProcessOutput = "x";
             o.cached = true;
         },
         true, "run state"},
        {[](OpenWith &o) { o.program = "x"; }, false, "program"},
        {[](OpenWith &o) { o.env = "x"; }, false, "environment"},
        {[](OpenWith &o) { o.flagTerminal = true; }, false, "terminal flag"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Each row starts from an unchanged copy, so only its own change can affect the result.
        OpenWith b = a;
        r.change(b);
        EXPECT_EQ(a == b, r.equal);
        EXPECT_EQ(a != b, !r.equal);
    }
}

TEST(OpenWith, CacheNameFollowsFileTimeAndRun)
{
    orvtest::TestDir dir;
    const QString target = dir.createFile("notes.txt", "x");
    OpenWith ow = sample();
    // Environment and working folder are emptied because they add to the fingerprint when set;
    // without them it covers just the five fields joined below.
    ow.env.clear();
    ow.working_dir.clear();
    ow.file = target;
    const QString first = ow.get_cache_file_name();
    ASSERT_FALSE(first.isEmpty());
    const QFileInfo fi(first);
    EXPECT_EQ(fi.absolutePath(), orvFinder::OutputCache::folder());
    EXPECT_TRUE(fi.absolutePath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    EXPECT_TRUE(orvFinder::OutputCache::is_output_file_name(fi.fileName()))
        << fi.fileName().toStdString();
    EXPECT_TRUE(fi.fileName().startsWith("notes.txt-"));

    // The run fingerprint without environment and folder is the one of the five fields.
    const QString text =
        QString("%1,%2,%3,%4,%5")
            .arg(ow.name, ow.file,
                 orv::get_timestamp_string(QFileInfo(target), "yyyy/MM/dd - hh:mm"), ow.program,
                 ow.arguments);
    EXPECT_EQ(ow.get_md5(), orv::MD5::md5FromString(text));
    OpenWith withEnv = ow;
    withEnv.env = "--A b";
    EXPECT_NE(withEnv.get_md5(), ow.get_md5());

    // The name was stored in the object by the first call, so changing the file afterwards has no
    // effect on it.
    ow.file = dir.createFile("other.txt", "y");
    EXPECT_EQ(ow.get_cache_file_name(), first) << "kept once computed";

    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Qt can set the time only while the file is open. The shift is a whole hour because a change
    // of a few seconds could leave the minute, and with it the fingerprint, the same.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    f.close();
    // A new object is needed, since ow would return its stored name.
    OpenWith fresh = sample();
    fresh.env.clear();
    fresh.working_dir.clear();
    fresh.file = target;
    EXPECT_NE(fresh.get_cache_file_name(), first) << "a touched file gets a new name";
}

TEST(OpenWith, CacheNameLiesInTheFrameworkCacheWhileItIsOn)
{
    orvtest::TestDir dir;
    orv::XCacheDir &cache = orv::XCache::object();
    const QString before = cache.get_path();
    const QString folder = dir.createDir("cache");
    orv::XCache::enable_cache(true); // back to the standard folder, so the folder comes after
    cache.set_dir(folder, false);
    OpenWith ow = sample();
    ow.file = dir.createFile("notes.txt", "x");
    const QFileInfo fi(ow.get_cache_file_name());
    // The global cache state is put back before the first ASSERT, which would leave the test at
    // once and pass the changed state on to later tests.
    orv::XCache::enable_cache(false);
    cache.set_dir(before, false);

    EXPECT_EQ(fi.absolutePath(), QDir(folder).absolutePath());
    // The cache's trim takes these names for its own once the run has written the file.
    QFile written(fi.absoluteFilePath());
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.close();
    EXPECT_TRUE(orv::XCacheDir::isCacheFile(fi, QDir(folder)));
}

TEST(OpenWith, CacheMap)
{
    orvtest::TestDir dir;
    OpenWith ow = sample();
    OpenWith::cache_add_OpenWith(ow);
    EXPECT_TRUE(ow.cacheFile.isEmpty()) << "no file: nothing added";

    ow.file = dir.createFile("a.txt", "a");
    // The call also fills in ow.cacheFile, which serves as the key below; the source file is not a
    // key. Adding the same object twice must leave the entry usable.
    OpenWith::cache_add_OpenWith(ow);
    OpenWith::cache_add_OpenWith(ow);
    EXPECT_TRUE(OpenWith::has_cache_entry(QFileInfo(ow.cacheFile)));
    EXPECT_FALSE(OpenWith::has_cache_entry(QFileInfo(ow.file)));
    EXPECT_FALSE(OpenWith::has_cache_entry(QFileInfo()));
    EXPECT_EQ(OpenWith::get_cache_entry(QFileInfo(ow.cacheFile)).file, ow.file);
    EXPECT_TRUE(OpenWith::get_cache_entry(QFileInfo()).name.isEmpty());
    EXPECT_TRUE(OpenWith::get_cache_file(QFileInfo(ow.file)).filePath().isEmpty());
}

TEST(OpenWith, PrintedForms)
{
    EXPECT_EQ(sample().toString(), "@grep, title:'Grep it', program:'/usr/bin/grep'");
    OpenWith bare;
    bare.name = "n";
    bare.program = "p";
    EXPECT_EQ(XAppRunner::error_banner(888, bare),
              QString(67, '*') + "\n*** ERROR: No Process output\n" + QString(67, '*')
                  + "\n\n       Name: <n>\n    Program: <p>\n");
    // Codes 0 and 2 equal QProcess::FailedToStart and QProcess::Timedout, while 888 and 889 lie
    // outside the QProcess::ProcessError values. The Environment line appears when env is set; the
    // bare example above has none.
    EXPECT_TRUE(
        XAppRunner::error_banner(0, sample())
            .contains("*** ERROR: Failed to Start (file not found, resource error, ...)\n"));
    EXPECT_TRUE(
        XAppRunner::error_banner(889, sample()).contains("Environment: <--LANG \"C x\">\n"));
    EXPECT_TRUE(XAppRunner::error_banner(2, sample()).contains("*** ERROR: Timedout\n"));
}

TEST(MapOpenWith, Bindings)
{
    MapOpenWith &map = MapOpenWith::instance();
    map.clear();
    EXPECT_FALSE(map.has_OpenWith("txt"));
    EXPECT_TRUE(map.get_OpenWith("txt").name.isEmpty());
    EXPECT_TRUE(map.get_OpenWith("txt").enabled);

    orvtest::LogCapture log;
    OpenWith first = sample();
    // Run state of an earlier run never travels with a binding.
    first.cacheFile = "/somewhere/old-output.txt";
    first.sProcessOutput = "old";
    first.cached = true;
    map.add_OpenWith("txt", first);
    OpenWith second = sample();
    second.name = "second";
    // Only this call replaces an existing binding and logs it. TXT is a separate key because case
    // counts, and the empty extension is ignored, which leaves two bindings and one logged line.
    map.add_OpenWith("txt", second);
    map.add_OpenWith("TXT", first);
    map.add_OpenWith("", first);
    EXPECT_FALSE(map.remove_OpenWith(""));
    EXPECT_FALSE(map.remove_OpenWith("nope"));
    const auto lines = log.stop("MapOpenWith::add_OpenWith - overwrite");
    EXPECT_EQ(lines.size(), 1u);

    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.get_OpenWith("txt").name, "second");
    EXPECT_TRUE(map.get_OpenWith("TXT").cacheFile.isEmpty());
    EXPECT_TRUE(map.get_OpenWith("TXT").sProcessOutput.isEmpty());
    EXPECT_FALSE(map.get_OpenWith("TXT").cached);

    std::unique_ptr<orv::XNode> n(map.toNode());
    EXPECT_EQ(n->getType(), "MapOpenWith");
    ASSERT_EQ(n->countChildren(), 2u);
    // The entries come out sorted by extension, capitals before small letters, so TXT precedes txt
    // although it was added later.
    EXPECT_EQ(n->nodeAt(0)->getString("ext", ""), "TXT");
    EXPECT_EQ(n->nodeAt(1)->getString("owName", ""), "second");

    EXPECT_TRUE(map.remove_OpenWith("txt"));
    map.clear();
    // An empty map still gives a node, just without children.
    std::unique_ptr<orv::XNode> empty(map.toNode());
    EXPECT_EQ(empty->countChildren(), 0u);
}
