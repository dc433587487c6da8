/*
 * Checks an XML preview that parses a file after open_file has returned and then shows it as an
 * expanded tree. Files of up to 3,000,000 bytes open with true; larger ones answer false and show
 * a progress page, though their parse goes on and can still succeed. The tests therefore read
 * open_file's answer, then the listener's result through waitLoaded, and then the document, tree
 * and failure text. Documents of exact size, built by one helper, place a file on either side of
 * that limit or keep a parse busy long enough to cancel, overtake or abandon it.
 */
#include "GuiTestSupport.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "ShownPreview.h"
#include "TestDir.h"

#include <orv/PreviewXml.h>
#include <orv/XMLTreeComponent.h>
#include <orv/XNode.h>
#include <orv/XPathLabel.h>

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::PreviewXml;

namespace {

// A well-formed document of exactly bytes bytes with the root element named rootName.
QByteArray documentOfSize(qint64 bytes, const QByteArray &rootName)
{
    const QByteArray head = "<" + rootName + ">\n";
    const QByteArray tail = "</" + rootName + ">\n";
    const QByteArray item = "<item value=\"12345\"/>\n";
    QByteArray doc = head;
    // Adds items while one more still leaves room for the closing tag. For 3000000 bytes and the
    // root "small", head and tail take 17 and an item 22, so 136362 items fit and 19 bytes remain.
    while (doc.size() + item.size() + tail.size() <= bytes)
        doc += item;
    // Spaces fill the rest, which is legal inside the root element. bytes must cover at least head
    // and tail, or the document comes out longer than asked.
    doc += QByteArray(int(bytes - doc.size() - tail.size()), ' ');
    doc += tail;
    return doc;
}

// Binds the shared loading fixture to the XML listener and adds a short way to tell which document
// is shown.
struct Shown : orvtest::LoadingPreview<PreviewXml>
{
    Shown()
        : LoadingPreview(&PreviewXml::listenerXmlLoaded, QSize(400, 300))
    { }
    QString rootType() const
    {
        // Without a document the result is a null string, which compares equal to QString(); the
        // tests use that to say "nothing loaded".
        const orv::XNode *doc = preview.document();
        return doc ? doc->getType() : QString();
    }
};

} // namespace

TEST(PreviewXml, NamesAndExtensions)
{
    PreviewXml preview;
    EXPECT_EQ(preview.name(), QStringLiteral("XML"));
    EXPECT_EQ(preview.type(), QStringLiteral("PreviewXml"));
    EXPECT_EQ(preview.get_category(), 14u);
    EXPECT_TRUE(preview.can_handle_file(QFileInfo(QStringLiteral("a.vcxproj"))));
    // The upper-case suffix matches as well.
    EXPECT_TRUE(preview.can_handle_file(QFileInfo(QStringLiteral("res.QRC"))));
    EXPECT_FALSE(preview.can_handle_file(QFileInfo(QStringLiteral("a.json"))));
    EXPECT_EQ(preview.get_file_extensions().size(), 17u);
}

TEST(PreviewXml, ShowsTheParsedTreeExpanded)
{
    orvtest::TestDir dir;
    const QString file =
        dir.createFile(QStringLiteral("a.xml"),
                       QByteArray("<library><book title=\"A\"/><book title=\"B\"/></library>"));
    Shown s;
    // Grabbed before the opening, so that the later difference proves the tree was really painted.
    const QImage empty = s.preview.get_XMLTree().grab().toImage();
    ASSERT_TRUE(s.preview.open_file(QFileInfo(file)));
    ASSERT_TRUE(s.waitLoaded());
    EXPECT_EQ(s.rootType(), QStringLiteral("library"));
    // The tree shows the very nodes that document() returns, not a copy.
    EXPECT_EQ(s.preview.get_XMLTree().rootNode(), s.preview.document());
    // The root and its two books make three rows; a collapsed root would hide the books.
    EXPECT_GE(s.preview.get_XMLTree().getRows(), 3) << "fully expanded";
    EXPECT_FALSE(s.preview.is_progress_shown());
    EXPECT_NE(s.preview.get_XMLTree().grab().toImage(), empty);
    EXPECT_EQ(s.preview.file_info(), QFileInfo(file));
}

TEST(PreviewXml, MalformedAndMissingFiles)
{
    orvtest::TestDir dir;
    const QString good = dir.createFile(QStringLiteral("good.xml"), QByteArray("<keep/>"));
    const QString bad =
        dir.createFile(QStringLiteral("bad.xml"), QByteArray("<open><unclosed></open"));
    Shown s;
    ASSERT_TRUE(s.preview.open_file(QFileInfo(good)));
    ASSERT_TRUE(s.waitLoaded());
    // Begins after the good file has loaded, so that just the two failures are in it.
    orvtest::LogCapture capture;
    // The malformed file is accepted and fails later in the parse, while the missing one is
    // refused at once. Both log the same kind of line, in the order of the openings.
    EXPECT_TRUE(s.preview.open_file(QFileInfo(bad)));
    EXPECT_FALSE(s.waitLoaded());
    EXPECT_FALSE(s.preview.open_file(QFileInfo(dir.file(QStringLiteral("missing.xml")))));
    const std::vector<std::string> lines =
        capture.stop(QStringLiteral("PreviewXml::Impl::load_xml"));
    EXPECT_EQ(lines,
              (std::vector<std::string> {
                  "PreviewXml::Impl::load_xml, problems with <<<" + bad.toStdString() + ">>>",
                  "PreviewXml::Impl::load_xml, problems with <<<"
                      + dir.file(QStringLiteral("missing.xml")).toStdString() + ">>>"}));
    // No tree of the good file stays: the page names the file that failed and where.
    EXPECT_EQ(s.preview.document(), nullptr);
    EXPECT_EQ(s.preview.get_XMLTree().rootNode(), nullptr);
    EXPECT_TRUE(
        s.preview.failure_text().startsWith("'" + dir.file(QStringLiteral("missing.xml")) + "': "));

    // Loads the good file again, so that this time the malformed one has a tree to clear away. The
    // failure line must go as soon as a file loads.
    ASSERT_TRUE(s.preview.open_file(QFileInfo(good)));
    ASSERT_TRUE(s.waitLoaded());
    EXPECT_TRUE(s.preview.failure_text().isEmpty());
    EXPECT_TRUE(s.preview.open_file(QFileInfo(bad)));
    EXPECT_FALSE(s.waitLoaded());
    EXPECT_EQ(s.rootType(), QString());
    const QString line = s.preview.failure_text();
    EXPECT_TRUE(line.startsWith("'" + bad + "': line 1, column ")) << line.toStdString();
    auto *shown = s.preview.widget_preview()->findChild<orv::XPathLabel *>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), line);
}

TEST(PreviewXml, DeepNestingParsesWithoutCrash)
{
    orvtest::TestDir dir;
    QByteArray deep;
    // Each element holds the next, so the tree is 2000 levels deep when it is built, expanded and
    // finally destroyed.
    const int depth = 2000;
    for (int i = 0; i < depth; ++i)
        deep += "<n>";
    for (int i = 0; i < depth; ++i)
        deep += "</n>";
    const QString file = dir.createFile(QStringLiteral("deep.xml"), deep);
    Shown s;
    ASSERT_TRUE(s.preview.open_file(QFileInfo(file)));
    EXPECT_TRUE(s.waitLoaded());
    EXPECT_EQ(s.rootType(), QStringLiteral("n"));
}

TEST(PreviewXml, ThreeMillionBytesIsTheLastSmallFile)
{
    orvtest::TestDir dir;
    const QString small =
        dir.createFile(QStringLiteral("small.xml"), documentOfSize(3000000, "small"));
    const QString big = dir.createFile(QStringLiteral("big.xml"), documentOfSize(3000001, "big"));
    // The test depends on a difference of one byte, so the sizes on disk are confirmed first.
    ASSERT_EQ(QFileInfo(small).size(), 3000000);
    ASSERT_EQ(QFileInfo(big).size(), 3000001);
    Shown s;
    EXPECT_TRUE(s.preview.open_file(QFileInfo(small)));
    EXPECT_FALSE(s.preview.is_progress_shown());
    ASSERT_TRUE(s.waitLoaded());
    EXPECT_EQ(s.rootType(), QStringLiteral("small"));

    orvtest::LogCapture capture;
    // False does not mean failure here: it says that the file is big and loads behind the progress
    // page, which has to give way once the tree is there.
    EXPECT_FALSE(s.preview.open_file(QFileInfo(big)));
    EXPECT_TRUE(s.preview.is_progress_shown());
    ASSERT_TRUE(s.waitLoaded());
    EXPECT_FALSE(s.preview.is_progress_shown());
    EXPECT_EQ(s.rootType(), QStringLiteral("big"));
    // Taken without a filter, because the second line looked for does not carry the class name.
    const std::vector<std::string> lines = capture.stop();
    auto has = [&lines](const char *text) {
        return std::find(lines.begin(), lines.end(), std::string(text)) != lines.end();
    };
    EXPECT_TRUE(has("PreviewXml::Impl::load_xml, big XML !"));
    EXPECT_TRUE(has("OK, got the result"));
}

TEST(PreviewXml, CancelKeepsTheProgressPage)
{
    orvtest::TestDir dir;
    // Large enough that the parse should still be busy when the later cancel comes, 300 ms after
    // the opening.
    const QString big =
        dir.createFile(QStringLiteral("huge.xml"), documentOfSize(60000000, "huge"));
    orvtest::LogCapture capture;
    // At once, before the parse has begun, and while it runs.
    for (int waitMs : {0, 300}) {
        SCOPED_TRACE(waitMs);
        // A new preview for each round, so the progress page seen at the end belongs to this
        // round's cancel.
        Shown s;
        EXPECT_FALSE(s.preview.open_file(QFileInfo(big)));
        orvtest::processFor(waitMs);
        s.preview.cancel_loading();
        // A cancelled load must not report success, and it leaves the progress page up with no
        // document behind it.
        EXPECT_FALSE(s.waitLoaded(60000));
        EXPECT_TRUE(s.preview.is_progress_shown());
        EXPECT_EQ(s.preview.document(), nullptr);
    }
    // One line for each of the two rounds, so a cancel before the parse has begun is logged as
    // well.
    EXPECT_EQ(capture.stop(QStringLiteral("Cancelled")).size(), 2u);
}

TEST(PreviewXml, OnlyTheLastOfTwoQuickOpeningsShows)
{
    orvtest::TestDir dir;
    // Both files are above the limit, hence false from both openings. The first is twice as long,
    // so its parse is likely to end after the second one's.
    const QString first =
        dir.createFile(QStringLiteral("first.xml"), documentOfSize(8000000, "first"));
    const QString second =
        dir.createFile(QStringLiteral("second.xml"), documentOfSize(4000000, "second"));
    Shown s;
    EXPECT_FALSE(s.preview.open_file(QFileInfo(first)));
    EXPECT_FALSE(s.preview.open_file(QFileInfo(second)));
    ASSERT_TRUE(s.waitLoaded(60000));
    // Wait for the first parse to end too: its result is dropped, never shown.
    orvtest::processFor(500);
    // Exactly one result, and a good one: the overtaken parse must not report, not even as a
    // failure.
    EXPECT_EQ(s.results, std::vector<bool> {true});
    EXPECT_EQ(s.rootType(), QStringLiteral("second"));
}

TEST(PreviewXml, WidgetsGoneBeforeTheParseEnds)
{
    orvtest::TestDir dir;
    // Below the limit, so open_file answers true; the parse still runs on after it returns.
    const QString file = dir.createFile(QStringLiteral("mid.xml"), documentOfSize(2000000, "mid"));
    PreviewXml preview;
    preview.ini();
    int loaded = 0;
    preview.listenerXmlLoaded += [&loaded](bool) {
        ++loaded;
    };
    ASSERT_TRUE(preview.open_file(QFileInfo(file)));
    // The widgets go before the test has run any events. The late result must then neither reach
    // the listener nor leave a document in the preview, which itself lives on.
    delete preview.widget_preview();
    orvtest::processFor(800);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(preview.document(), nullptr);
}
