/*
 * Checks how XMLTreeConfig takes fonts, distances, colours and a type catalogue from an XNode
 * tree, and what it writes back and logs. The tests either hand a parsed tree to fromXML or let
 * readTreeConfiguration load a file made in a TestDir, then compare the members, the tree's
 * attributes and the captured log lines. A recurring point is that a false result means the
 * catalogue is absent or unusable, while the plain settings are still filled in. The colour set
 * depends on the global style string, which StyleDark switches for a limited scope.
 */
#include <orv/KernelGUI.h>
#include <orv/XMLTreeConfig.h>
#include <orv/XNode.h>
#include <orv/XOrvaneTypes.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

using orv::XMLTreeConfig;
using orv::XNode;

namespace {

// The variable is just a hook: initialising it runs the install call at start-up, before the tests
// execute.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// The caller owns the returned tree. The creator is a local that is gone once this returns, so the
// tree is used without it afterwards.
std::unique_ptr<XNode> parse(const char *text)
{
    const orv::XOrvaneTypeCreator creator;
    return std::unique_ptr<XNode>(XNode::parseString(QString::fromUtf8(text), &creator));
}

QString attr(XNode *root, const char *path, const char *key)
{
    XNode *n = root->query(QLatin1String(path));
    return n ? n->getString(QLatin1String(key), QStringLiteral("<none>"))
             : QStringLiteral("<no node>");
}

// A one-colour 4 x 4 picture file.
QString writeIcon(const orvtest::TestDir &dir, const char *name, QColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.file(QLatin1String(name));
    // An empty string tells the caller that the picture could not be saved.
    return image.save(path, "PNG") ? path : QString();
}

// Asks for the same 4 x 4 size that writeIcon saves, so one inner pixel stands for the whole
// one-colour picture.
QColor iconColor(const QIcon &icon)
{
    return icon.pixmap(QSize(4, 4)).toImage().pixelColor(1, 1);
}

// Scope guard for the global style: whatever reads the style must run while the object lives, and
// the destructor puts the old value back even when an ASSERT leaves the test early.
struct StyleDark
{
    StyleDark() { orv::KernelGUI::strOrvStyle = QStringLiteral("dark"); }
    ~StyleDark() { orv::KernelGUI::strOrvStyle = saved; }
    // This initialiser runs before the constructor body, so it captures the previous style and not
    // "dark".
    QString saved = orv::KernelGUI::strOrvStyle;
};

// The File element is required by Folder's Child entry, because a child type without its own
// description makes reading fail.
const char *const catalogue = R"(<Cfg>
  <XOrvaneTypes>
    <Folder icon="folder.png"><Child type="File"/><Attr name="title" type="string"/></Folder>
    <File icon="missing.png"><Attr name="size" type="int"/></File>
    <Note/>
  </XOrvaneTypes>
</Cfg>)";

} // namespace

// These are the values before anything is read. They differ from the fallbacks fromXML uses: the
// font size is 24 here but 16 after reading an empty element, and bgSelect goes from blue to
// yellow.
TEST(XMLTreeConfig, NewConfigurationValues)
{
    const XMLTreeConfig cfg;
    EXPECT_EQ(cfg.orvTypesXML, nullptr);
    EXPECT_EQ(cfg.font.pixelSize(), 24);
    EXPECT_EQ(cfg.lineHeight, 20);
    EXPECT_EQ(cfg.borderLeft, 10);
    EXPECT_EQ(cfg.xOffsetIcon, 18);
    EXPECT_EQ(cfg.xOffsetText, 26);
    EXPECT_EQ(cfg.yOffsetText, 14);
    EXPECT_EQ(cfg.bgMouseOver, QColor(Qt::darkGray));
    EXPECT_EQ(cfg.colBGMouseDrag, QColor(Qt::darkBlue));
    EXPECT_EQ(cfg.bgSelect, QColor(Qt::blue));
    EXPECT_EQ(cfg.vgSelect, QColor(Qt::white));
    EXPECT_TRUE(cfg.types.empty());
}

TEST(XMLTreeConfig, EmptyElementIsCompletedAndGivesFalse)
{
    std::unique_ptr<XNode> root(XNode::createRoot("Cfg", QString(), nullptr));
    XMLTreeConfig cfg;
    orvtest::LogCapture log;
    EXPECT_FALSE(cfg.fromXML(root.get()));
    // fromXML reports the absent catalogue through its result alone; the log line about it comes
    // from readTreeConfiguration.
    EXPECT_TRUE(log.stop("XTreeConfig::").empty());

    // Read from the tree and not from cfg, to prove that the fallback was written into the
    // element.
    EXPECT_EQ(attr(root.get(), "XFont", "size"), QStringLiteral("16"));
    EXPECT_NE(root->query("Colors"), nullptr);
    EXPECT_EQ(root->query("ColorsDark"), nullptr);
    for (const char *key : {"borderLeft", "borderTop", "borderRight", "borderBottom"})
        EXPECT_EQ(attr(root.get(), "Dimensions/ViewPort", key), QStringLiteral("20")) << key;
    const std::pair<const char *, const char *> line[] = {
        {"lineDist", "0"},    {"xOffsetSign", "0"}, {"xOffsetIcon", "14"}, {"xOffsetText", "16"},
        {"yOffsetSign", "1"}, {"yOffsetIcon", "0"}, {"yOffsetText", "14"}};
    for (const auto &entry : line)
        EXPECT_EQ(attr(root.get(), "Dimensions/Line", entry.first), QLatin1String(entry.second))
            << entry.first;
    // Seven is the number of rows in the table above, so an additional attribute written by
    // fromXML would fail here.
    EXPECT_EQ(root->query("Dimensions/Line")->countAttributes(), 7u);
    // Missing colours are read with their defaults but not written back.
    EXPECT_EQ(root->query("Colors")->countAttributes(), 0u);

    // The members are set although fromXML returned false.
    EXPECT_EQ(cfg.font.pixelSize(), 16);
    EXPECT_EQ(cfg.borderTop, 20);
    EXPECT_EQ(cfg.xOffsetIcon, 14);
    EXPECT_EQ(cfg.bgMouseOver, QColor(Qt::black));
    EXPECT_EQ(cfg.bgSelect, QColor(Qt::yellow));
    EXPECT_EQ(cfg.vgSelect, QColor(Qt::black));
    EXPECT_EQ(cfg.orvTypesXML, nullptr);
}

TEST(XMLTreeConfig, UnreadableValuesFallBackToTheirDefaults)
{
    // Mixes unreadable, empty, padded, negative and absent values, so one pass shows which texts
    // get replaced and which stay.
    std::unique_ptr<XNode> root = parse(R"(<Cfg><XFont size="big"/>
        <Dimensions><ViewPort borderLeft="abc" borderTop="" borderRight=" 7" borderBottom="-3"/>
        <Line lineDist="x1" xOffsetIcon="30"/></Dimensions>
        <Colors bg="nocolour" vg="#102030"/></Cfg>)");
    ASSERT_NE(root, nullptr);
    XMLTreeConfig cfg;
    cfg.fromXML(root.get());
    // Pairs the attribute text left in the tree with the number that reached the member; the two
    // can differ, as " 7" stays unchanged in the tree but reads as 7.
    struct Row
    {
        const char *path, *key, *written;
        int value;
    };
    // The rows copy the members' values, so the table has to be built after fromXML. For
    // borderLeft, "abc" is replaced by "20" in the tree and the member becomes 20.
    const Row rows[] = {
        {"XFont", "size", "16", cfg.font.pixelSize()},
        {"Dimensions/ViewPort", "borderLeft", "20", cfg.borderLeft}, // "abc"
        {"Dimensions/ViewPort", "borderTop", "20", cfg.borderTop}, // empty text
        {"Dimensions/ViewPort", "borderRight", " 7", cfg.borderRight}, // blanks are skipped
        {"Dimensions/ViewPort", "borderBottom", "-3", cfg.borderBottom},
        {"Dimensions/Line", "lineDist", "0", cfg.lineDist},
        {"Dimensions/Line", "xOffsetIcon", "30", cfg.xOffsetIcon},
    };
    // Matched to rows by index: a new row needs its number at the same position.
    const int expected[] = {16, 20, 20, 7, -3, 0, 30};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(std::string(rows[i].path) + " " + rows[i].key);
        EXPECT_EQ(attr(root.get(), rows[i].path, rows[i].key), QLatin1String(rows[i].written));
        EXPECT_EQ(rows[i].value, expected[i]);
    }
    EXPECT_EQ(cfg.bg, QColor(Qt::white));
    EXPECT_EQ(cfg.vg, QColor(0x10, 0x20, 0x30));
}

// Both colour elements are present with different backgrounds, so red would show that the light
// set was read. The guard has to be alive when fromXML runs.
TEST(XMLTreeConfig, DarkStyleReadsTheDarkColours)
{
    const StyleDark dark;
    std::unique_ptr<XNode> root =
        parse(R"(<Cfg><Colors bg="red"/><ColorsDark bg="#1d2125"/></Cfg>)");
    XMLTreeConfig cfg;
    cfg.fromXML(root.get());
    EXPECT_EQ(cfg.bg, QColor("#1d2125"));
}

TEST(XMLTreeConfig, CatalogueTypesAndIcons)
{
    orvtest::TestDir dir;
    writeIcon(dir, "folder.png", Qt::red);
    writeIcon(dir, "plus.png", Qt::green);
    dir.createFile("notimage.png", "just text");
    // File appears twice on purpose. The first entry's missing.png is dropped with it and leaves
    // no warning, while notimage.png exists but cannot be decoded as a picture.
    const QString file = dir.createFile("tree.xml", R"(<Cfg>
  <XOrvaneTypes>
    <Folder icon="folder.png"><Child type="File"/><Attr name="title" type="string"/></Folder>
    <File icon="missing.png"><Attr name="size" type="int"/></File>
    <File icon="notimage.png"/>
    <Note/>
  </XOrvaneTypes>
  <MainIcons><Plus icon="plus.png"/><Minus icon="nothere.svg"/></MainIcons>
</Cfg>)");
    XMLTreeConfig cfg;
    orvtest::LogCapture log;
    ASSERT_TRUE(XMLTreeConfig::readTreeConfiguration(cfg, file));
    ASSERT_NE(cfg.orvTypesXML, nullptr);
    EXPECT_EQ(cfg.absoluteFile, file);
    EXPECT_EQ(cfg.dir, dir.path());
    // Two types of one tag: the later one is kept.
    ASSERT_EQ(cfg.types.count("File"), 1u);
    EXPECT_EQ(cfg.types.at("File")->node->getString("icon", QString()),
              QStringLiteral("notimage.png"));
    // The children of MainIcons land in the same map as the catalogue's types, which makes three
    // plus two.
    EXPECT_EQ(cfg.types.size(), 5u); // Folder, File, Note, Plus, Minus

    const QIcon def = QIcon(writeIcon(dir, "def.png", Qt::blue));
    EXPECT_EQ(iconColor(cfg.iconByType("Folder", def)), QColor(Qt::red));
    EXPECT_EQ(iconColor(cfg.iconPlus), QColor(Qt::green));
    EXPECT_EQ(iconColor(cfg.iconByType("File", def)), QColor(Qt::blue));
    EXPECT_EQ(iconColor(cfg.iconByType("Note", def)), QColor(Qt::blue)); // no icon attribute
    EXPECT_TRUE(cfg.iconByType("Unknown", QIcon()).isNull());
    // Cached: a later default changes nothing, and no second warning.
    EXPECT_EQ(iconColor(cfg.iconByType("File", QIcon())), QColor(Qt::blue));

    // The capture began before the file was read, so the Minus icon's warning comes first; the one
    // for File follows at its first iconByType call. Folder and Plus load, and Note names no icon,
    // so they add nothing.
    const std::vector<std::string> lines = log.stop("XTreeConfig::iconByType");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "XTreeConfig::iconByType, problems with icon: '"
                  + dir.file("nothere.svg").toStdString() + "' - set to default");
    EXPECT_EQ(lines[1],
              "XTreeConfig::iconByType, problems with icon: '"
                  + dir.file("notimage.png").toStdString() + "' - set to default");

    // The relation has a direction: Folder lists File as a child, but File lists no children.
    EXPECT_TRUE(cfg.checkTypeRelation("Folder", "File"));
    EXPECT_FALSE(cfg.checkTypeRelation("File", "Folder"));
}

TEST(XMLTreeConfig, CopiesOwnTheirTypeEntries)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("tree.xml", catalogue);
    // Held by pointer so that the original can be destroyed in the middle of the test while the
    // copies remain.
    auto cfg = std::make_unique<XMLTreeConfig>();
    ASSERT_TRUE(XMLTreeConfig::readTreeConfiguration(*cfg, file));
    XMLTreeConfig copy(*cfg);
    XMLTreeConfig assigned;
    assigned = *cfg;
    // Different addresses mean that the copy has its own entry; a shared one would dangle after
    // the reset below.
    EXPECT_NE(copy.types.at("Folder"), cfg->types.at("Folder"));
    cfg.reset();
    // The document read from the file lives on with the copies.
    EXPECT_EQ(copy.types.at("Folder")->node->getType(), QStringLiteral("Folder"));
    EXPECT_TRUE(assigned.checkTypeRelation("Folder", "File"));
}

TEST(XMLTreeConfig, ReadFailures)
{
    orvtest::TestDir dir;
    struct Case
    {
        const char *what, *text;
        std::vector<std::string> lines;
    };
    // A '$' in an expected line stands for the path of the case's file, known only at run time.
    // The cases stop at different stages: the last one passes fromXML and fails in the check of
    // attribute types.
    const Case cases[] = {
        {"malformed file",
         "<Cfg><XOrvaneTypes>",
         {"XTreeConfig::readTreeConfiguration, cannot parse treeConfig '$' !",
          "XTreeConfig::readTreeConfiguration, treeCfg.fromXML failed !"}},
        {"no catalogue",
         "<Cfg/>",
         {"XTreeConfig::readTreeConfiguration, treeCfg.fromXML failed !"}},
        {"child type not described",
         "<Cfg><XOrvaneTypes><A><Child type=\"B\"/></A></XOrvaneTypes></Cfg>",
         {"XTreeConfig::fromXML, <XOrvaneTypes> and children are not consistent",
          "XTreeConfig::readTreeConfiguration, treeCfg.fromXML failed !"}},
        {"unknown attribute type",
         "<Cfg><XOrvaneTypes><A><Attr name=\"n\" type=\"unsigned int\"/></A></XOrvaneTypes></Cfg>",
         {"XTreeConfig::checkStandardTypes, Type 'unsigned int' not found",
          "XTreeConfig::readTreeConfiguration, Standard Type Checking failed"}},
    };
    // One capture spans all the cases, so the expected lines pile up in the same order, from
    // cfg1.xml to cfg4.xml.
    orvtest::LogCapture log;
    std::vector<std::string> expected;
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.createFile(QStringLiteral("cfg%1.xml").arg(++number), c.text);
        XMLTreeConfig cfg;
        EXPECT_FALSE(XMLTreeConfig::readTreeConfiguration(cfg, file));
        expected.push_back("XTreeConfig::readTreeConfiguration, file '" + file.toStdString() + "'");
        // Taken by value because the placeholder is replaced in the line, while the case itself is
        // const.
        for (std::string line : c.lines) {
            const size_t at = line.find('$');
            if (at != std::string::npos)
                line.replace(at, 1, file.toStdString());
            expected.push_back(line);
        }
    }
    // Compares the whole list, so a surplus, missing or reordered line fails too.
    EXPECT_EQ(log.stop("XTreeConfig::"), expected);
}

TEST(XMLTreeConfig, QuestionsWithoutCatalogue)
{
    XMLTreeConfig cfg;
    orvtest::LogCapture log;
    EXPECT_FALSE(cfg.checkTypeRelation("A", "B"));
    EXPECT_FALSE(cfg.checkStandardTypes());
    // The predicate accepts any name, so the false result can come only from the absent catalogue.
    EXPECT_FALSE(cfg.checkTypes([](const QString &) { return true; }));
    EXPECT_EQ(log.stop("XTreeConfig::"),
              (std::vector<std::string> {"XTreeConfig::checkTypeRelation, orvTypesXML == nullptr",
                                         "XTreeConfig::checkStandardTypes, orvTypesXML == nullptr",
                                         "XTreeConfig::checkTypes, orvTypesXML == nullptr"}));
}

TEST(XMLTreeConfig, DefaultDocument)
{
    struct Case
    {
        bool dark;
        const char *iconFolder;
    };
    for (const Case c : {Case {false, ":/res/icons/"}, Case {true, ":/res/icons/dark/"}}) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        // Only the dark pass creates the guard. It lasts to the end of the iteration, because the
        // style matters twice: for the icon folder in createDefaultConfig and for the colour set
        // in fromXML.
        std::unique_ptr<StyleDark> dark(c.dark ? new StyleDark : nullptr);
        std::unique_ptr<XNode> root(XMLTreeConfig::createDefaultConfig());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getType(), QStringLiteral("XTreeConfig"));
        // Joining the tags into one string checks their number, names and order in a single
        // comparison.
        QStringList order;
        for (const XNode *n : root->children())
            order << n->getType();
        EXPECT_EQ(order.join(' '), QStringLiteral("XFont Dimensions Colors ColorsDark"));
        // The reference goes through the parser as well, so both sides are rendered by the same
        // function.
        const std::unique_ptr<XNode> font(
            XNode::parseString(R"(<XFont family="mono" size="16" bold="false" italic="false"/>)"));
        EXPECT_EQ(root->query("XFont")->toStringAttributes(), font->toStringAttributes());
        EXPECT_EQ(attr(root.get(), "Dimensions/ViewPort", "borderTop"), QStringLiteral("0"));
        EXPECT_EQ(attr(root.get(), "Dimensions/Line", "xOffsetIcon"), QStringLiteral("20"));
        EXPECT_EQ(attr(root.get(), "Dimensions/Line", "yOffsetIcon"), QStringLiteral("2"));
        EXPECT_EQ(attr(root.get(), "Dimensions/Types/Default", "icon"),
                  QLatin1String(c.iconFolder) + "default.png");
        EXPECT_EQ(attr(root.get(), "Dimensions/Types/Minus", "icon"),
                  QLatin1String(c.iconFolder) + "minus1.svg");
        EXPECT_EQ(attr(root.get(), "Colors", "bgMouseOver"), QStringLiteral("#dedede"));
        EXPECT_EQ(attr(root.get(), "Colors", "bgSelect"), QColor(Qt::green).lighter(150).name());
        EXPECT_EQ(attr(root.get(), "ColorsDark", "bg"), QStringLiteral("#1d2125"));
        EXPECT_EQ(attr(root.get(), "ColorsDark", "bgSelect"), QColor(Qt::red).darker(200).name());

        // Read back: no catalogue, so false, with the initial icons kept.
        XMLTreeConfig cfg;
        // Equal cache keys mean the same icon data, so comparing them after fromXML shows that the
        // icon was not replaced.
        const QIcon plus = cfg.iconPlus;
        EXPECT_FALSE(cfg.fromXML(root.get()));
        EXPECT_EQ(cfg.borderLeft, 0);
        EXPECT_EQ(cfg.xOffsetText, 20);
        EXPECT_EQ(cfg.bg, c.dark ? QColor("#1d2125") : QColor(Qt::white));
        EXPECT_EQ(cfg.iconPlus.cacheKey(), plus.cacheKey());
        EXPECT_EQ(cfg.orvTypesXML, nullptr);
    }
}
