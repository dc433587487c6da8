/*
 * Checks how WinFinderConfig is read from and written to an XNode: defaults for missing
 * attributes, odd values, gone folders and full round trips. Most tests start from a bare node of
 * configNode(), fill it with setString() or toNode(), and let fromNode() read it into a fresh
 * object whose fields are compared. throughText() puts the XML text between the two, and the last
 * test goes through a real configuration file. The global winFinderConfig and the MapOpenWith
 * instance are shared by the process, so the test that changes them restores the first and clears
 * the second.
 */
#include "FreshLogger.h"
#include "QtPrinters.h"

#include "TestDir.h"

#include "gui/config/ConfigOrvFinder.h"
#include "prog/MapOpenWith.h"

#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/OrvaneEngine.h>
#include <orv/PreviewAscii.h>
#include <orv/Replacer.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// The constant is there for its initializer. Constants of one source file are initialized in
// order, so the call runs before the tests below register themselves.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// The caller owns the node. It carries no attributes, so fromNode() finds every value missing
// except those a test sets.
std::unique_ptr<orv::XNode> configNode()
{
    return std::unique_ptr<orv::XNode>(orv::XNode::createRoot("Config", QString(), nullptr));
}

// Through the file form, as the configuration file keeps it.
std::unique_ptr<orv::XNode> throughText(const orv::XNode &n)
{
    // The parsed tree shares nothing with n, so a value that comes back has survived escaping and
    // parsing. The result can be null, and the caller checks it before use.
    return std::unique_ptr<orv::XNode>(
        orv::XNode::parseString(orv::XNode::saveNodeToString(n, QString())));
}

} // namespace

TEST(WinFinderConfig, TextFileSuffixes)
{
    const auto set = orv::PreviewAscii::get_text_file_extensions();
    // The exact count notices a suffix added or dropped. Two tests below expect the same 73, so a
    // change of the list has to reach them too.
    EXPECT_EQ(set.size(), 73u);
    for (const char *ext : {"txt", "md", "dyn", "ewp", "log", "testrunconfig", "v2"})
        EXPECT_EQ(set.count(ext), 1u) << ext;
}

TEST(WinFinderConfig, EmptyNodeGivesDefaultsWithTheMissingValues)
{
    WinFinderConfig defaults;
    // hardware_concurrency() may give 0 when the number is unknown, which max() lifts to 1, and
    // min() stops at 8. So 0 gives 1, 4 gives 4 and 32 gives 8.
    EXPECT_EQ(defaults.countThreads,
              std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    EXPECT_TRUE(defaults.flagUseStartFolder);
    EXPECT_EQ(defaults.homeFolder, orv::XTools::get_home_dir_string());
    if (orv::getEnv("HOMEDRIVE").isEmpty() && orv::getEnv("HOMEPATH").isEmpty()) {
        EXPECT_EQ(defaults.startFolder, defaults.homeFolder);
    }

    WinFinderConfig cfg;
    auto n = configNode();
    cfg.fromNode(n.get());
    // The constructor leaves this flag on, as checked above, so the false comes from fromNode(). A
    // missing attribute does not simply keep the object's value here.
    EXPECT_FALSE(cfg.flagUseStartFolder) << "missing attribute turns it off";
    EXPECT_EQ(cfg.openWithConfig,
              orv::OrvaneEngine::get_absolute_dir().absoluteFilePath("exported-programs2.xml"));
    EXPECT_EQ(cfg.textFileExtensions.size(), 73u);
    EXPECT_EQ(cfg.filter, WinFinderConfig::default_filter_dirs());
    EXPECT_EQ(cfg.fontSizeHexView, 14u);
    EXPECT_EQ(cfg.HotkeyCyclePreviews, 0x06000000u);
    // Here a missing attribute reads as true, unlike flagUseStartFolder: the flags do not share
    // one rule for missing values.
    EXPECT_TRUE(cfg.flagTreeMouseOverInfo);
    EXPECT_EQ(cfg.countThreads, defaults.countThreads);
    // The default list depends on the machine, so the loop asks just that what is listed exists
    // and is one of the four folders. An empty list passes as well.
    for (const QFileInfo &dir : cfg.filter) {
        EXPECT_TRUE(dir.isDir());
        EXPECT_TRUE(
            QStringList({"/proc", "/sys", "/dev", "/run"}).contains(dir.absoluteFilePath()));
    }
}

TEST(WinFinderConfig, RoundTripThroughTheFile)
{
    // Kept paths name folders that exist: a gone one gives way to the current one.
    const orvtest::TestDir dir;
    WinFinderConfig cfg;
    cfg.flagUseFilter = false;
    cfg.flagTreeDirOnly = true;
    cfg.flagStatusBar = true;
    cfg.flag_ov_trad_chinese = true;
    // 64 is the upper end of the allowed range 1...64 and has to come back unchanged.
    cfg.countThreads = 64;
    cfg.filterBits = 2 | 128;
    cfg.scope = 2;
    cfg.flagRegEx = false;
    cfg.fontSizeHexView = 40;
    cfg.fontSize = 9;
    cfg.HotkeyCyclePreviews = 0x08000000;
    // True is also the constructor's value, but a missing attribute reads as false, so true after
    // the reading shows that the flag was written.
    cfg.flagUseStartFolder = true;
    // Quotes, an ampersand, angle brackets and letters beyond ASCII all need correct escaping and
    // encoding. This folder is not created: startFolder is expected back as it stands, while
    // homeFolder below gets a real folder.
    cfg.startFolder = "/home/jürgen/Проекты & <x> \"q\"";
    cfg.homeFolder = dir.createDir("jürgen");
    cfg.flagUseRootFolder = true;
    cfg.root = "/data;with;semicolons";
    cfg.max_file_size_auto_calc_checksums = (1ULL << 32) + 5;
    // The file itself is not created. Its folder exists, and that is enough for the path to be
    // kept.
    cfg.openWithConfig = dir.file("apps <&>.xml");
    cfg.timeout_test_process = 3600;
    cfg.textFileExtensions = {"txt", "c++", "Makefile"};
    cfg.filter = {QFileInfo("/mnt/a b"), QFileInfo("/srv/ü")};

    auto n = configNode();
    cfg.toNode(n.get());
    EXPECT_FALSE(n->hasAttribute("flagDarkTheme"));
    // (1ULL << 32) + 5 is 4294967301, and without the 4294967296 of the upper half 5 is left. The
    // cut is already done when the attribute is written, not first at the reading.
    EXPECT_EQ(n->getString("max_file_size_auto_calc_checksums", ""), "5") << "low 32 bits";
    const auto back = throughText(*n);
    ASSERT_TRUE(back);
    WinFinderConfig read;
    // Emptied so that the three suffixes compared below come from the node and do not mix with the
    // defaults.
    read.textFileExtensions.clear();
    read.fromNode(back.get());
    EXPECT_EQ(read.flagUseFilter, false);
    EXPECT_EQ(read.flagTreeDirOnly, true);
    EXPECT_EQ(read.flagStatusBar, true);
    EXPECT_EQ(read.flag_ov_trad_chinese, true);
    EXPECT_EQ(read.countThreads, 64u);
    EXPECT_EQ(read.filterBits, 130u);
    EXPECT_EQ(read.scope, 2u);
    EXPECT_EQ(read.flagRegEx, false);
    EXPECT_EQ(read.fontSizeHexView, 40u);
    EXPECT_EQ(read.fontSize, 9u);
    EXPECT_EQ(read.HotkeyCyclePreviews, 0x08000000u);
    EXPECT_EQ(read.flagUseStartFolder, true);
    EXPECT_EQ(read.startFolder, cfg.startFolder);
    EXPECT_EQ(read.homeFolder, cfg.homeFolder);
    EXPECT_EQ(read.flagUseRootFolder, true);
    EXPECT_EQ(read.root, cfg.root);
    EXPECT_EQ(read.max_file_size_auto_calc_checksums, 5u);
    EXPECT_EQ(read.openWithConfig, cfg.openWithConfig);
    EXPECT_EQ(read.timeout_test_process, 3600u);
    EXPECT_EQ(read.textFileExtensions, cfg.textFileExtensions);
    EXPECT_EQ(read.filter, cfg.filter);
    // The order goes by character code, not by alphabet: the capital M stands before the small c.
    EXPECT_EQ(read.ext_as_string(true), "Makefile,c++,txt");
}

TEST(WinFinderConfig, AttributeEdgeCases)
{
    // A row sets one attribute and leaves the rest missing. The check is a predicate because the
    // rows look at fields of different types.
    struct Row
    {
        const char *key;
        const char *value;
        std::function<bool(const WinFinderConfig &)> check;
        const char *why;
    };
    // Out of range and unreadable are two cases: 0 and 65 threads become 2 with an ERROR line,
    // while "many" keeps the object's value. The timeout 4294967297 is 2^32 + 1, so its low 32
    // bits give 1.
    const Row rows[] = {
        {"countThreads", "0", [](const auto &c) { return c.countThreads == 2; }, "0 is out"},
        {"countThreads", "65", [](const auto &c) { return c.countThreads == 2; }, "65 is out"},
        {"countThreads", "64", [](const auto &c) { return c.countThreads == 64; }, "64 stays"},
        {"countThreads", "1", [](const auto &c) { return c.countThreads == 1; }, "1 stays"},
        {"countThreads", "many",
         [](const auto &c) { return c.countThreads == WinFinderConfig().countThreads; },
         "no number: the current value"},
        {"fontSize", "-3x", [](const auto &c) { return c.fontSize == 14; }, "no number"},
        {"fontSizeHexView", "", [](const auto &c) { return c.fontSizeHexView == 14; },
         "empty number"},
        {"timeout_test_process", "4294967297",
         [](const auto &c) { return c.timeout_test_process == 1; }, "64 bits cut to 32"},
        {"flagRuler", "On", [](const auto &c) { return c.flagRuler; }, "on in any case"},
        {"flagRuler", "7", [](const auto &c) { return c.flagRuler; }, "a number above 0"},
        {"flagRuler", "yes", [](const auto &c) { return !c.flagRuler; }, "other text: false"},
        {"root", "%%%not base64", [](const auto &) { return true; }, "no base64: no crash"},
        {"filter", "",
         [](const auto &c) { return c.filter == WinFinderConfig::default_filter_dirs(); },
         "empty filter: the defaults"},
    };
    orvtest::LogCapture log;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        auto n = configNode();
        // The text is set directly, past toNode(), so a row can hold what toNode() would not
        // write, such as a root that is no base64.
        n->setString(r.key, r.value);
        WinFinderConfig cfg;
        cfg.fromNode(n.get());
        EXPECT_TRUE(r.check(cfg));
    }
    // One ERROR line for each of the two counts out of range.
    EXPECT_EQ(log.stop("WinFinderConfig::fromNode, countThreads:"),
              (std::vector<std::string> {
                  "WinFinderConfig::fromNode, countThreads:0, allowed range 1...64, set to 2",
                  "WinFinderConfig::fromNode, countThreads:65, allowed range 1...64, set to 2"}));
}

// A configuration kept from before the data folder moved (another XDG_DATA_HOME, another home):
// a path into a folder that is gone gives way to the one of this start.
TEST(WinFinderConfig, APathIntoAGoneFolderGivesWayToTheCurrentOne)
{
    const orvtest::TestDir dir;
    // Neither this folder nor its parent "moved" is created, so both paths built from it lead
    // nowhere.
    const QString gone = dir.file("moved/orvaneEngine/orvFind");
    const QString kept = dir.createDir("apps");
    const QString current = WinFinderConfig::default_open_with_file();
    const QString home = orv::XTools::get_home_dir_string();
    ASSERT_FALSE(home.isEmpty());
    const struct
    {
        const char *why;
        QString openWith, homeFolder;
        QString wantOpenWith, wantHome;
        int warnings;
    } rows[] = {
        {"both folders gone", gone + "/exported-programs2.xml", gone, current, home, 2},
        {"both folders there, the files not", kept + "/mine.xml", kept, kept + "/mine.xml", kept,
         0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.why);
        auto n = configNode();
        // The two attributes are stored differently: openWithConfig as plain text, homeFolder as
        // base64. A row has to write the form fromNode() reads.
        n->setString("openWithConfig", r.openWith);
        n->setBase64String("homeFolder", r.homeFolder);
        orvtest::LogCapture log;
        WinFinderConfig cfg;
        cfg.fromNode(n.get());
        EXPECT_EQ(cfg.openWithConfig, r.wantOpenWith);
        EXPECT_EQ(cfg.homeFolder, r.wantHome);
        const auto lines = log.stop("WinFinderConfig::fromNode, ");
        EXPECT_EQ(int(lines.size()), r.warnings);
        if (r.warnings) {
            // homeFolder is reported before openWithConfig, so its line is the first of the two.
            // Its path is itself the folder looked for, hence the same name twice in the message.
            EXPECT_EQ(lines.front(),
                      ("WinFinderConfig::fromNode, homeFolder '" + gone + "': the folder '" + gone
                       + "' is gone, taking '" + home + "'")
                          .toStdString());
        }
        // The quit keeps what this start took.
        auto out = configNode();
        cfg.toNode(out.get());
        EXPECT_EQ(out->getString("openWithConfig", ""), r.wantOpenWith);
    }

    // The start then reads the applications of the current data folder.
    const QString apps = "<OVOpenWithInterface><OpenWith name=\"viewer\" openWith=\"/bin/true\" />"
                         "<MapOpenWith><OW ext=\"moved\" owName=\"viewer\"/></MapOpenWith>"
                         "</OVOpenWithInterface>\n";
    // The test writes this file and removes it at the end, so it must not overwrite one that was
    // there before.
    ASSERT_FALSE(QFileInfo::exists(current));
    {
        // The block closes the file at its end, so the bytes are on disk before
        // MapOpenWith::load() reads them.
        QFile f(current);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(apps.toUtf8());
    }
    const WinFinderConfig saved = winFinderConfig;
    auto n = configNode();
    n->setString("openWithConfig", gone + "/exported-programs2.xml");
    // load() below is given no path, so this goes into the global object and not into a local one.
    winFinderConfig.fromNode(n.get());
    // Emptied first, so that "moved" can come from nothing but the file just written.
    MapOpenWith::instance().clear();
    MapOpenWith::load();
    EXPECT_TRUE(MapOpenWith::instance().has_OpenWith("moved"));
    MapOpenWith::instance().clear();
    winFinderConfig = saved;
    QFile::remove(current);
}

TEST(WinFinderConfig, ExtensionTexts)
{
    WinFinderConfig cfg;
    cfg.textFileExtensions.clear();
    // The blank after a comma is trimmed and the empty entry between two commas is dropped, which
    // leaves three suffixes.
    EXPECT_TRUE(cfg.ext_from_string("txt, xml,,log"));
    EXPECT_EQ(cfg.ext_as_string(true), "log,txt,xml");
    // A text without any suffix is refused and the set stays as it was, still with its three
    // entries.
    EXPECT_FALSE(cfg.ext_from_string(""));
    EXPECT_EQ(cfg.textFileExtensions.size(), 3u);

    // A list the user emptied comes back as the default one.
    auto n = configNode();
    cfg.textFileExtensions.clear();
    cfg.toNode(n.get());
    // The fallback "x" would show a missing attribute, so "" means that the attribute is there and
    // empty.
    EXPECT_EQ(n->query("TextFiles")->getString("ext", "x"), "");
    WinFinderConfig read;
    read.textFileExtensions.clear();
    read.fromNode(n.get());
    EXPECT_EQ(read.textFileExtensions.size(), 73u);

    cfg.filter.clear();
    EXPECT_EQ(cfg.filter_as_string(), "");
    cfg.filter = {QFileInfo("/a")};
    EXPECT_EQ(cfg.filter_as_string(), "/a");
}

// As the application keeps it: the "Config" node of its node, written with the configuration
// file and read back at the next start.
TEST(WinFinderConfig, ThroughTheConfigurationFile)
{
    WinFinderConfig cfg;
    cfg.countThreads = 3;
    cfg.startFolder = "/data/ü & <x>";
    orv::XNode *app = orv::KernelGUI::kernelGui().getCreateNodeApplication();
    // The node hangs in the running application's tree, and the whole tree is saved from its root,
    // as the file holds more than this one node.
    cfg.toNode(app->getCreateNode("Config", QString(), nullptr));
    const QFileInfo file = orv::OrvaneEngine::get_absolute_file_path();
    ASSERT_TRUE(orv::KelvoTesting::saveConfigTree(*app->root(), file.absoluteFilePath(), "test"));

    std::unique_ptr<orv::OrvaneEngine> again(
        orv::KelvoTesting::getCreateNodeConfig(file.absoluteFilePath(), QString()));
    ASSERT_TRUE(again);
    // The path names the levels under which the node was saved. If one of them changes, the query
    // finds nothing and the test stops here.
    orv::XNode *config = again->query(orv::application_name() + "/Application/Config");
    ASSERT_TRUE(config);
    WinFinderConfig read;
    read.fromNode(config);
    EXPECT_EQ(read.countThreads, 3u);
    EXPECT_EQ(read.startFolder, cfg.startFolder);
}
