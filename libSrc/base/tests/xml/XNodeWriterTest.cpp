/*
 * Compares, byte for byte, the XML text written for small hand-built XNode trees with literal
 * strings, and checks what a failed save leaves on disk. The static switch
 * atomicWriteFullEmptyTags is shared by all writers in the process, so a test that turns it on
 * must turn it off again. The tests with very deep trees run the writer on a small stack, to show
 * that its depth of calls does not follow the depth of the tree.
 */
#include <orv/XMem.h>
#include <orv/XNode.h>

#include "QtPrinters.h"
#include "SmallStack.h"
#include "TestDir.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>
#include <sys/resource.h>

#include <memory>

using orv::XNode;

namespace {

// Turns the static switch on or off for one scope. The destructor writes false, not the earlier
// value, so two of these must not be nested: the inner one would end the effect of the outer.
struct FullEmptyTags
{
    explicit FullEmptyTags(bool on) { XNode::atomicWriteFullEmptyTags = on; }
    ~FullEmptyTags() { XNode::atomicWriteFullEmptyTags = false; }
};

} // namespace

TEST(XNodeWriter, ElementForms)
{
    struct Row
    {
        const char *what;
        bool fullEmpty;
        std::function<void(XNode &)> fill;
        const char *expected;
    };
    const Row rows[] = {
        {"bare leaf", false, [](XNode &) {}, "<T/>\n"},
        {"bare leaf, full tags", true, [](XNode &) {}, "<T></T>\n"},
        {"one attribute, full tags", true, [](XNode &n) { n.setString("a", "1"); },
         "<T a=\"1\" />\n"},
        {"order of keys", false,
         [](XNode &n) {
             // Set as a, Z but written as Z, a: keys are sorted by code unit, and 'Z' (0x5A) comes
             // before 'a' (0x61).
             n.setString("a", "2");
             n.setString("Z", "1");
         },
         "<T Z=\"1\" a=\"2\" />\n"},
        {"text leaf", false, [](XNode &n) { n.setText("hi"); }, "<T>hi</T>\n"},
        {"children and text", false,
         [](XNode &n) {
             // The text follows the line break of the start tag without indentation, and no break
             // comes after it, so "t" and the four blanks before the C element share a line.
             n.setText("t");
             n.createNode("C", QString(), nullptr)->setString("k", "v");
             n.createNode("D", QString(), nullptr)->setText("d");
         },
         "<T>\nt    <C k=\"v\" />\n    <D>d</D>\n</T>\n"},
        {"nested", false,
         [](XNode &n) { n.createNode("A", QString(), nullptr)->createNode("B", "", nullptr); },
         "<T>\n    <A>\n        <B/>\n    </A>\n</T>\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        FullEmptyTags tags(row.fullEmpty);
        XNode n;
        n.setType("T");
        row.fill(n);
        EXPECT_EQ(XNode::saveNodeToString(n, QString()), QString(row.expected));
    }
}

TEST(XNodeWriter, LineBreakAfterOneHundredFortyCharacters)
{
    // Keys and values of the first two attributes add up to exactly 140 characters.
    XNode n;
    n.setType("T");
    // 1 + 69 + 1 + 69 = 140 characters reach the limit without passing it, so the one line break
    // counted is that at the end of the element. One more 'y' makes 141, and c moves to a new
    // line.
    n.setString("a", QString(69, 'x'));
    n.setString("b", QString(69, 'y'));
    n.setString("c", "z");
    const QString one = XNode::saveNodeToString(n, QString());
    EXPECT_EQ(one.count('\n'), 1);

    n.setString("b", QString(70, 'y'));
    // The continuation line starts 12 blanks in: the 4 asked for here and 8 more.
    EXPECT_EQ(n.allAsString(4),
              "    <T a=\"" + QString(69, 'x') + "\" b=\"" + QString(70, 'y')
                  + "\" \n            c=\"z\" />\n");
    // No break after the last attribute, however long.
    XNode single;
    single.setString("k", QString(300, 'v'));
    EXPECT_EQ(XNode::saveNodeToString(single, QString()).count('\n'), 1);
}

TEST(XNodeWriter, PointerIsNeverWritten)
{
    XNode n;
    n.setType("T");
    int object = 0;
    n.set_pointer(&object);
    EXPECT_EQ(XNode::saveNodeToString(n, QString()), "<T/>\n");
    n.setString("a", "1");
    EXPECT_EQ(XNode::saveNodeToString(n, QString()), "<T a=\"1\" />\n");
}

TEST(XNodeWriter, SpecialCharactersAreEscaped)
{
    XNode n;
    n.setType("T");
    // An XML parser would turn a literal carriage return into a line feed, so it is written as a
    // character reference. The blanks at both ends of the text are written in the same way.
    n.setString("v", "a\"b'c<d>e&f\rg");
    n.setText(" <x> ");
    EXPECT_EQ(XNode::saveNodeToString(n, QString()),
              "<T v=\"a&quot;b&apos;c&lt;d&gt;e&amp;f&#13;g\" >&#32;&lt;x&gt;&#32;</T>\n");
}

TEST(XNodeWriter, DocumentFileAndFailures)
{
    orvtest::TestDir dir;
    XNode n;
    n.setType("Config");
    n.setString("a", "1");
    const QString path = dir.file("sub/folder/cfg.xml");
    ASSERT_TRUE(n.saveNodeToXml(path, "c"));
    EXPECT_EQ(orvtest::TestDir::readAll(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!--\nc\n-->\n\n<Config a=\"1\" />\n");
    ASSERT_TRUE(n.saveNodeToXml(QFileInfo(path), QString()));
    EXPECT_EQ(orvtest::TestDir::readAll(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config a=\"1\" />\n");

    // A folder where the file should be: nothing written, false, nothing lost.
    const QString blocked = dir.createDir("blocked.xml");
    EXPECT_FALSE(n.saveNodeToXml(blocked, QString()));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_FALSE(n.saveNodeToXml(QString(), QString()));
    // A file where a folder should be.
    const QString file = dir.createFile("plain", "x");
    EXPECT_FALSE(n.saveNodeToXml(file + "/cfg.xml", QString()));
}

TEST(XNodeWriter, FailedWriteKeepsTheOldFile)
{
    orvtest::TestDir dir;
    const QString old = dir.createFile("cfg.xml", "old contents");
    XNode n;
    n.setType("Config");
    n.setString("big", QString(4096, 'x'));
    // Files may not grow beyond 100 bytes in this process: the write itself fails.
    std::signal(SIGXFSZ, SIG_IGN);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
    // saver can report. Just the soft limit is lowered, the hard one is passed back as it was
    // read.
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_FALSE(n.saveNodeToXml(old, QString()));
    EXPECT_EQ(orvtest::TestDir::readAll(old), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"cfg.xml"});
}

TEST(XNodeWriter, ReadOnlyFolderKeepsTheOldFile)
{
    // Has to come first, because root may write into a folder whatever its permissions say.
    ASSERT_TRUE(orvtest::dropRootRights());
    orvtest::TestDir dir;
    XNode n;
    n.setType("Config");
    // A read-only folder: the save fails and the old file stays whole.
    const QString roDir = dir.createDir("ro");
    const QString old = dir.createFile("ro/cfg.xml", "old contents");
    QFile::setPermissions(roDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(roDir).isWritable()) {
        // Write permission is given back on this path too, because files cannot be removed from a
        // folder that lacks it.
        QFile::setPermissions(
            roDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    // Just the folder was locked, not the file, so the save has to fail on its work in the folder.
    EXPECT_FALSE(n.saveNodeToXml(old, QString()));
    QFile::setPermissions(roDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(orvtest::TestDir::readAll(old), "old contents");
}

TEST(XNodeWriter, PathsOfTheDocument)
{
    orvtest::TestDir dir;
    XNode root;
    root.setFile(dir.file("cfg.xml"));
    XNode *c = root.createNode("C", QString(), nullptr);
    EXPECT_EQ(c->getDir().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(c->absolutePath("img/a.png"), dir.file("img/a.png"));
    EXPECT_EQ(c->absolutePath("/abs/x"), "/abs/x");
    EXPECT_EQ(c->buildResourcePath(dir.file("img/a.png")), "img/a.png");
    EXPECT_EQ(c->buildResourcePath("/elsewhere/x.png"), "/elsewhere/x.png");

    const QString existing = dir.createFile("img/there.png", "x");
    c->setString("p", "img/there.png");
    c->setString("q", "img/missing.png");
    // A stored path is taken relative to the document and returned in full if the file exists. If
    // it does not, a non-empty default wins; with an empty default the full path comes back
    // although nothing is there.
    EXPECT_EQ(c->pathResource("p", "def"), existing);
    EXPECT_EQ(c->pathResource("q", "def"), "def");
    EXPECT_EQ(c->pathResource("q", ""), dir.file("img/missing.png"));
    EXPECT_EQ(c->pathResource("none", "def"), "def");

    // The last argument decides about files outside the document's folder: false stores no
    // attribute at all, true stores a relative path that climbs out with "..".
    c->setPathResource("r", dir.file("img/b.png"), false);
    EXPECT_EQ(c->getString("r", ""), "img/b.png");
    c->setPathResource("s", "/elsewhere/b.png", false);
    EXPECT_FALSE(c->hasAttribute("s"));
    c->setPathResource("s", "/elsewhere/b.png", true);
    EXPECT_TRUE(c->getString("s", "").contains(".."));

    EXPECT_FALSE(c->isResourceFile());
    c->setFile(":RESOURCE");
    EXPECT_TRUE(root.isResourceFile());
    EXPECT_EQ(c->childNumber(), 0);
    EXPECT_EQ(root.childNumber(), 0);
}

TEST(XNodeWriter, UniqueNames)
{
    XNode n;
    n.createNode("A", "item", nullptr);
    n.createNode("A", "item0", nullptr);
    n.createNode("A", "page9", nullptr);
    // "item" and "item0" are taken, so the count arrives at "item1". A taken name that ends in a
    // number counts on from it, here from 9 to 10.
    EXPECT_EQ(n.createUniqueName("item"), "item1");
    EXPECT_EQ(n.createUniqueName("page9"), "page10");
    EXPECT_EQ(n.createUniqueName("free"), "free");
}

TEST(XNodeWriter, DeepTreesDoNotUseTheStack)
{
    XNode root;
    root.setType("d");
    XNode *n = &root;
    const int depth = 2000;
    for (int i = 0; i < depth; ++i)
        n = n->createNode("d", QString(), nullptr);
    QByteArray bytes;
    ASSERT_TRUE(orvtest::runWithSmallStack([&] { XNode::saveNodeToQByteArray(root, bytes); }));
    EXPECT_TRUE(bytes.endsWith("</d>\n"));
    // There are 2001 nodes: the innermost takes one line, the 2000 around it take two each, 4001
    // in all.
    EXPECT_EQ(bytes.count('\n'), 2 * depth + 1);
}

TEST(XNodeWriter, IndentationStopsGrowingSoDeepTreesStayLinear)
{
    XNode root;
    root.setType("d");
    XNode *n = &root;
    for (int i = 0; i < 40; ++i)
        n = n->createNode("d", QString(), nullptr);
    n->setString("k", "v");
    // The start tags come first, one per line, so lines[i] belongs to level i and starts min(i,
    // 32) * 4 blanks in: 124 for level 31, 128 for 32 and 40.
    const QStringList lines = XNode::saveNodeToString(root, QString()).split('\n');
    const auto blanks = [](const QString &line) { return line.indexOf('<'); };
    EXPECT_EQ(blanks(lines[1]), 4);
    EXPECT_EQ(blanks(lines[31]), 124);
    // From the 32nd level on every element starts 128 blanks in.
    EXPECT_EQ(blanks(lines[32]), 128);
    EXPECT_EQ(blanks(lines[40]), 128);
    EXPECT_EQ(lines[40].trimmed(), "<d k=\"v\" />");
}

TEST(XNodeWriter, AHundredThousandLevelsSaveAndReadBack)
{
    orvtest::TestDir dir;
    const int depth = 100000;
    std::unique_ptr<XNode> root(XNode::createRoot("d", "top", nullptr));
    XNode *n = root.get();
    for (int i = 0; i < depth; ++i)
        n = n->createNode("d", QString(), nullptr);
    n->setText("bottom");
    const QString file = dir.file("deep.xml");
    std::unique_ptr<XNode> back;
    // Both walks on a small stack: neither may recurse once per level.
    ASSERT_TRUE(orvtest::runWithSmallStack([&] {
        // A failed ASSERT leaves the lambda, not the test; the check of back after the call
        // catches that.
        ASSERT_TRUE(root->saveNodeToXml(file, QString()));
        back.reset(XNode::parseFile(file));
    }));
    // Two lines per level, with at most 128 blanks and a short tag in each, stay below 150 bytes a
    // line. If the indentation grew by 4 blanks at every level, the file would take about 40 GB.
    EXPECT_LT(QFileInfo(file).size(), qint64(depth) * 2 * 150) << "linear in the depth";
    ASSERT_TRUE(back);
    int levels = 0;
    const XNode *m = back.get();
    while (m->hasChildren()) {
        m = m->children().front();
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(m->getText(), "bottom");
    EXPECT_EQ(back->getName(), "top");
}

TEST(XNodeWriter, MemoryBlocks)
{
    XNode n;
    n.setType("T");
    orv::XMem mem;
    XNode::saveNodeToXMem(n, mem, 0);
    // Five characters and a terminating zero make 6 bytes. With 64 asked for, the block has
    // exactly that length and is filled up with zeros, which the parser must accept.
    EXPECT_EQ(QByteArray(mem.mem(), static_cast<int>(mem.length())), QByteArray("<T/>\n\0", 6));
    XNode::saveNodeToXMem(n, mem, 64);
    ASSERT_EQ(mem.length(), 64u);
    EXPECT_EQ(QByteArray(mem.mem(), 5), "<T/>\n");
    EXPECT_EQ(QByteArray(mem.mem() + 5, 59), QByteArray(59, '\0'));
    std::unique_ptr<XNode> back(XNode::parseXMem(mem, nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getType(), "T");
    EXPECT_EQ(XNode::parseXMem(orv::XMem(), nullptr), nullptr);
}
