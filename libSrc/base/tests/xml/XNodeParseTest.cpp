/*
 * Drives the XML reader and writer of XNode with texts and temporary files, and compares the
 * resulting trees as one-line pictures, single attributes or saved bytes. The tests cover round
 * trips, odd or broken markup, file paths, includes, merging into an existing node, notification
 * across threads and very deep nesting. A failed parse shows as a null pointer, and a returned
 * tree belongs to the caller, so a unique_ptr takes it over. EventApp supplies the event delivery
 * that queued notifications need.
 */
#include <orv/KernelEvents.h>
#include <orv/SaxParser.h>
#include <orv/XNode.h>

#include "QtPrinters.h"
#include "SmallStack.h"
#include "TestDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <thread>

using orv::XNode;
using Tree = std::unique_ptr<XNode>;

namespace {

// Puts the raw pointer into a unique_ptr, so the tree is deleted with the test; it is null when
// the text yields no tree.
Tree parse(const QString &text)
{
    return Tree(XNode::parseString(text, nullptr));
}

// The tree as one line: type, sorted attributes, text and children in brackets.
QString shape(const XNode &n)
{
    // An element a with x=1, text hi and a child b gives "a x=1 'hi'[b]". The function recurses
    // once per level, so use it on shallow trees only.
    QString s = n.getType();
    for (const auto &kv : n.getAttributes())
        s += QStringLiteral(" %1=%2").arg(kv.first, kv.second);
    if (n.hasText())
        s += " '" + n.getText() + "'";
    if (n.hasChildren()) {
        QStringList kids;
        for (const XNode *c : n.children())
            kids << shape(*c);
        s += "[" + kids.join(", ") + "]";
    }
    return s;
}

// An application that runs the framework's posted callables, as the kernel's does.
class EventApp : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        // The filter sees each event before Qt's own dispatch. Its result is not used, so the base
        // call follows in either case and ordinary events still arrive.
        orv::KernelEvents::filterOrvEvents(receiver, event);
        return QCoreApplication::notify(receiver, event);
    }
};

} // namespace

TEST(XNodeParse, RoundTripOfAwkwardValues)
{
    // Each value strains the escaping in its own way: both kinds of quotes, text that looks like a
    // tag or already like an entity, line breaks, outer blanks, a character beyond 16 bits, and
    // the empty string.
    const QString values[] = {
        "plain",
        "double \" quote",
        "single ' quote",
        "both \"' and /> and >",
        "<tag attr=\"x\"/>",
        "a & b &amp; c &#65; &lt;",
        "line\nbreak\r\nand\ttab",
        "  blanks around  ",
        "\n",
        "Grüße \u4e16\u754c \U0001F600",
        "",
        "=\"='",
    };
    for (const QString &v : values) {
        SCOPED_TRACE(v.toStdString());
        XNode root;
        root.setType("Root");
        root.setString("v", v);
        root.setString("k64", v);
        XNode *leaf = root.createNode("Leaf", QString(), nullptr);
        leaf->setText(v);
        // This node has text and a child, so the text must also survive next to nested markup and
        // not only as the sole content of an element.
        XNode *parent = root.createNode("Parent", QString(), nullptr);
        parent->setText(v);
        parent->createNode("Kid", QString(), nullptr);

        const QString xml = XNode::saveNodeToString(root, QString());
        Tree back = parse(xml);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getString("v", "?"), v);
        EXPECT_EQ(back->getString("k64", "?"), v);
        ASSERT_EQ(back->size(), 2u);
        EXPECT_EQ(back->nodeAt(0)->getText(), v);
        EXPECT_EQ(back->nodeAt(1)->getText(), v);
        // If a value that looks like a tag were read as markup, a second child would turn up here.
        EXPECT_EQ(back->nodeAt(1)->size(), 1u);
        // Writing the read tree gives the same text.
        EXPECT_EQ(XNode::saveNodeToString(*back, QString()), xml);
    }
}

TEST(XNodeParse, FileRoundTripKeepsBytes)
{
    orvtest::TestDir dir;
    XNode root;
    root.setType("Config");
    root.setString("Z", "1");
    root.setString("a", "x\"y");
    root.createNode("Logger", QString(), nullptr)->setText("text <here>");
    const QString path = dir.file("cfg.xml");
    ASSERT_TRUE(root.saveNodeToXml(path, "comment"));
    const QByteArray first = orvtest::TestDir::readAll(path);
    Tree back(XNode::parseFile(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getFile(), path);
    // Saving over the same file must reproduce it byte for byte, so a changed attribute order or a
    // different escape shows up below.
    ASSERT_TRUE(back->saveNodeToXml(path, "comment"));
    EXPECT_EQ(orvtest::TestDir::readAll(path), first);
}

TEST(XNodeParse, DocumentsAsTheyRead)
{
    struct Row
    {
        const char *text;
        const char *shape; // empty: no tree
    };
    // The second row holds three rules: the later x wins, the text is trimmed, and text after the
    // first child is dropped. In the last row, references to zero, to the surrogate D800 and to
    // 1114112, one past the highest code point, stay as written.
    const Row rows[] = {
        {"<a/><b/><c/>", "a[b[c]]"}, // later top-level elements nest
        {"<a x='1' x=\"2\">  hello  <b/> ignored </a>", "a x=2 'hello'[b]"},
        {"<?xml version='1.0' ?><!-- only a comment -->", ""},
        {"<a ='v'/>", ""}, // empty key fails the document
        {"<a><b></a>", ""}, // unclosed
        {"<a><![CDATA[<b/>]]></a>", "a[b]"}, // CDATA is not known
        {"<a _pointer=\"4096\" k=\"v\"/>", "a k=v"}, // no address comes from a file
        {"<a>&#0;&#xD800;&#1114112;</a>", "a '&#0;&#xD800;&#1114112;'"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Tree t = parse(row.text);
        // A missing tree is mapped to an empty string, so one comparison serves both outcomes;
        // QString equality does not tell null from empty.
        EXPECT_EQ(t ? shape(*t) : QString(), QString(row.shape));
    }
    EXPECT_EQ(XNode::parseString(QString(), nullptr), nullptr);
    EXPECT_EQ(XNode::parseQByteArray(QByteArray(), nullptr), nullptr);
    // C3 A4 is the UTF-8 form of one character. Bytes read as Latin-1 would give two.
    Tree fromBytes(XNode::parseQByteArray(QByteArray("<a k=\"\xc3\xa4\"/>"), nullptr));
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->getString("k", ""), QString::fromUtf8("\xc3\xa4"));
    // There is no file behind a tree made from bytes, so this marker stands in place of a path.
    EXPECT_EQ(fromBytes->getFile(), ":MEMORY");
}

TEST(XNodeParse, FloodsOfUnfinishedMarkupAreReadInOnePass)
{
    // Openers that never close: searching the rest of the text again for each of them would
    // take minutes on texts of this size.
    const int n = 300000;
    QString definitions;
    definitions.reserve(2 * n + 8);
    for (int i = 0; i < n; ++i)
        definitions += QLatin1String("<?");
    // The unfinished openers are passed over, and the element behind them still becomes the root.
    Tree t = parse(definitions + "<a/>");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getType(), "a");

    const QString amps(2 * n, QLatin1Char('&'));
    // None of the 600000 ampersands starts an entity, so they must come back unchanged in the
    // value and in the text; only the real entity at the end is decoded.
    t = parse("<a v=\"" + amps + "\">" + amps + "&lt;</a>");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getString("v", ""), amps);
    EXPECT_EQ(t->getText(), amps + "<");
}

TEST(XNodeParse, EnvironmentReferencesInValues)
{
    // This has to be set before the parse so that the reference can be resolved. It stays set for
    // the rest of the process, so no other test may count on this name being absent.
    qputenv("ORV_XML_TEST_VAR", "replaced");
    Tree t = parse("<a v=\"x$(ORV_XML_TEST_VAR)y\"/>");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getString("v", ""), "xreplacedy");
}

TEST(XNodeParse, FilePathsAndBadFiles)
{
    orvtest::TestDir dir;
    EXPECT_EQ(XNode::parseFile(QString()), nullptr);
    EXPECT_EQ(XNode::parseFile(dir.file("missing.xml")), nullptr);
    EXPECT_EQ(XNode::parseFile(dir.createFile("empty.xml")), nullptr);
    EXPECT_EQ(XNode::parseFile(dir.file("$(UNSET)/a.xml")), nullptr);
    EXPECT_EQ(XNode::parseFile(QFileInfo(dir.path())), nullptr);
    EXPECT_EQ(XNode::parseFile(dir.createFile("bad.xml", "<a><b>")), nullptr);
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(XNode::parseFile(dir.createFile("binary.xml", QByteArray("\0\xff<\x01\xfe", 5))),
              nullptr);
    // The three leading bytes are the UTF-8 byte order mark; they must not keep the root element
    // from being read.
    const QString good = dir.createFile("good.xml", "\xef\xbb\xbf<r/>");
    Tree t(XNode::parseFile(QFileInfo(good)));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getType(), "r");
}

TEST(XNodeParse, RealFilesLoadWhateverTheirPathsHold)
{
    orvtest::TestDir dir;
    // Each row: a folder name a user's home can have; the file in it is read as any other.
    const char *const folders[] = {"home$1", "a$(HOME)b", "it's \"quoted\"", "sp ace$", "$"};
    for (const char *folder : folders) {
        SCOPED_TRACE(folder);
        // The folder really exists under this name, so "a$(HOME)b" has to be taken literally,
        // without putting the variable's value into the path.
        const QString path = dir.createFile(QString::fromUtf8(folder) + "/c.xml", "<r v=\"1\"/>");
        Tree t(XNode::parseFile(path));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getString("v", ""), "1");
        Tree byInfo(XNode::parseFile(QFileInfo(path)));
        EXPECT_TRUE(byInfo);
    }
    // A "$" in a path that names no file is still an unresolved template.
    EXPECT_EQ(XNode::parseFile(dir.file("home$1/none.xml")), nullptr);
}

TEST(XNodeParse, ParseControlOfAFileParse)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("a.xml", "<a><b/></a>");
    // One control serves both parses, so the second has to replace the success left by the first
    // with its own failure.
    orv::XNode_Parse_Control control;
    int notified = 0;
    control.listener += [&notified](orv::XNode_Parse_Control &c) {
        ++notified;
        // This also runs for the broken file, so progress must stand at 100 whether or not a tree
        // came out.
        EXPECT_EQ(c.atomicPercent, 100u);
    };
    Tree t(XNode::parseFile(path, nullptr, &control));
    ASSERT_TRUE(t);
    EXPECT_TRUE(control.isOK());
    // The control refers to the node that t owns; do not delete it through nodeResult as well.
    EXPECT_EQ(control.nodeResult, t.get());
    // No events are processed in between, so the listener must have been called before parseFile
    // returned.
    EXPECT_EQ(notified, 1);

    const QString broken = dir.createFile("broken.xml", "<a>");
    EXPECT_EQ(XNode::parseFile(broken, nullptr, &control), nullptr);
    EXPECT_FALSE(control.isOK());
    EXPECT_EQ(notified, 2);
}

TEST(XNodeParse, NotificationAfterTheControlIsGoneIsDropped)
{
    // QCoreApplication keeps references to argc and argv, so both are declared before app and thus
    // outlive it.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    EventApp app(argc, argv);
    int notified = 0;
    // The control is made on this thread and notified from another. Joining the worker ensures
    // that the notification has been posted when the control is returned, though nothing has
    // delivered it yet.
    auto notifyFromWorker = [&notified]() {
        auto control = std::make_unique<orv::XNode_Parse_Control>();
        control->listener += [&notified](orv::XNode_Parse_Control &) {
            ++notified;
        };
        std::thread worker([&control] { control->notifyListeners(); });
        worker.join();
        return control;
    };
    auto kept = notifyFromWorker();
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 1); // queued to this thread and delivered
    // Destroying the control between posting and delivery is the point of the test: a listener
    // call now would use a freed object and raise the count to 2.
    notifyFromWorker().reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 1); // its control went before the queue ran
}

TEST(XNodeParse, Include)
{
    orvtest::TestDir dir;
    dir.createFile("inc/part.xml", "<Part p=\"1\"><A/><B/></Part>");
    struct Row
    {
        const char *include;
        const char *shape;
    };
    // Spelling matters: "true", "True" and "1" keep the included root, as does leaving the
    // attribute out, while "false" and "TRUE" bring in only its children. In the last row the
    // child written inside the INCLUDE moves up behind the included node, and the text there is
    // dropped.
    const Row rows[] = {
        {"<INCLUDE file=\"inc/part.xml\"/>", "Main[Part p=1[A, B], After]"},
        {"<INCLUDE file=\"inc/part.xml\" includeRoot=\"true\"/>", "Main[Part p=1[A, B], After]"},
        {"<INCLUDE file=\"inc/part.xml\" includeRoot=\"True\"/>", "Main[Part p=1[A, B], After]"},
        {"<INCLUDE file=\"inc/part.xml\" includeRoot=\"1\"/>", "Main[Part p=1[A, B], After]"},
        {"<INCLUDE file=\"inc/part.xml\" includeRoot=\"false\"/>", "Main[A, B, After]"},
        {"<INCLUDE file=\"inc/part.xml\" includeRoot=\"TRUE\"/>", "Main[A, B, After]"},
        {"<INCLUDE file=\"inc/missing.xml\"/>", "Main[After]"},
        {"<INCLUDE/>", "Main[After]"},
        {"<INCLUDE file=\"inc/part.xml\">text<Inner/></INCLUDE>",
         "Main[Part p=1[A, B], Inner, After]"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.include);
        // The file is written anew for each row, next to the inc folder that the relative paths
        // name. After follows the include, so the picture also shows that the included nodes take
        // its place and are not put at the end.
        const QString path =
            dir.createFile("main.xml", QByteArray("<Main>") + row.include + "<After/></Main>");
        Tree t(XNode::parseFile(path));
        ASSERT_TRUE(t);
        EXPECT_EQ(shape(*t), QString(row.shape));
    }
    // An absolute path is used as it is.
    const QByteArray abs =
        "<Main><INCLUDE file=\"" + dir.file("inc/part.xml").toUtf8() + "\"/></Main>";
    Tree t(XNode::parseFile(dir.createFile("other/abs.xml", abs)));
    ASSERT_TRUE(t);
    EXPECT_EQ(shape(*t), "Main[Part p=1[A, B]]");
    // An included node keeps the path of its own file, not that of the document that pulled it in.
    EXPECT_EQ(t->nodeAt(0)->getFile(), dir.file("inc/part.xml"));
}

TEST(XNodeParse, IncludeCyclesAndMisplacedIncludes)
{
    orvtest::TestDir dir;
    // A file that includes itself gets nothing at that point, but the rest of it is still read,
    // hence the T.
    const QString self = dir.createFile("self.xml", "<S><INCLUDE file=\"self.xml\"/><T/></S>");
    Tree t(XNode::parseFile(self));
    ASSERT_TRUE(t);
    EXPECT_EQ(shape(*t), "S[T]");

    dir.createFile("a.xml", "<A><INCLUDE file=\"b.xml\"/></A>");
    const QString b = dir.createFile("b.xml", "<B><INCLUDE file=\"a.xml\"/></B>");
    // a.xml brings in b.xml, whose include of a.xml is cut because that file is already being
    // read. This leaves an empty B inside A; starting from b.xml gives the mirror image.
    Tree cycle(XNode::parseFile(dir.file("a.xml")));
    ASSERT_TRUE(cycle);
    EXPECT_EQ(shape(*cycle), "A[B]");
    Tree fromB(XNode::parseFile(b));
    ASSERT_TRUE(fromB);
    EXPECT_EQ(shape(*fromB), "B[A]");

    // As the first element, the include has no parent to receive its nodes, so the whole parse
    // fails although an X follows.
    const QString first = dir.createFile("first.xml", "<INCLUDE file=\"a.xml\"/><X/>");
    EXPECT_EQ(XNode::parseFile(first), nullptr);
}

TEST(XNodeParse, IncludeKeepsSiblingsWithTheSameName)
{
    orvtest::TestDir dir;
    dir.createFile("part.xml", "<P><Item name=\"x\"/></P>");
    // Without its root, the part puts its Item right beside an equal one. createNode refuses such
    // a pair, but reading has to keep both.
    const QString main = dir.createFile(
        "main.xml", "<M><Item name=\"x\"/><INCLUDE file=\"part.xml\" includeRoot=\"no\"/></M>");
    Tree t(XNode::parseFile(main));
    ASSERT_TRUE(t);
    EXPECT_EQ(shape(*t), "M[Item name=x, Item name=x]");
}

TEST(XNodeParse, MergingNodes)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("custom.xml", "<C a=\"new\">text<Item name=\"x\"/></C>");
    XNode n;
    n.setType("C");
    n.setString("old", "1");
    n.createNode("Item", "x", nullptr);
    const orv::XmlNodeCreator plain;
    // The merge replaces the attributes, so "old" is gone afterwards, but appends the children:
    // the Item made above stays, and the one from the file comes after it.
    ASSERT_TRUE(n.parseCustomType(path, plain));
    EXPECT_EQ(shape(n), "C a=new 'text'[Item name=x, Item name=x]");
    EXPECT_EQ(n.getFile(), path);

    XNode other;
    other.setType("Other");
    // The file's root has the type C, which does not match Other. A refused merge must leave the
    // node as it was.
    EXPECT_FALSE(other.parseCustomType(path, plain));
    EXPECT_FALSE(other.parseCustomType(dir.file("missing.xml"), plain));
    EXPECT_EQ(shape(other), "Other");

    // With one node as source and target, nothing may change; a move that emptied its source at
    // the end would lose everything.
    XNode::moveAttributes(&n, &n);
    EXPECT_EQ(n.getString("a", ""), "new");
    XNode::moveChildren(&n, &n);
    EXPECT_EQ(n.size(), 2u);
    // Moving hands over ownership. The children leave n and get other as their parent, so each is
    // deleted once.
    XNode::moveChildren(&other, &n);
    EXPECT_EQ(other.size(), 2u);
    EXPECT_EQ(n.size(), 0u);
    EXPECT_EQ(other.nodeAt(1)->parent(), &other);
}

TEST(XNodeParse, HundredThousandLevels)
{
    const int depth = 100000;
    QString text;
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    Tree t;
    ASSERT_TRUE(orvtest::runWithSmallStack([&] {
        t.reset(XNode::parseString(text, nullptr));
        ASSERT_TRUE(t);
        // The count includes the root, so it equals depth. A stack of 128 KiB leaves little more
        // than one byte per level here, which rules out any recursion.
        EXPECT_EQ(t->sizeRecursive(true), static_cast<unsigned int>(depth));
        // Freeing the tree here puts its destruction on the small stack too; left to the end of
        // the test, it would run on the main thread.
        t.reset();
    }));
}
