/*
 * Tests the callback-driven XML scanner by recording what it reports and comparing the record with
 * an expected line. A text is set with setBuffer() or readFile(), then parse() walks through it,
 * calls the overridden methods with the current depth and returns whether the scan succeeded. The
 * control object passed to parse() carries progress outwards and a cancel request inwards. The
 * scanner is lenient about malformed input, so many expectations describe what it tolerates or
 * skips, and further tests cover garbage, cancelling and very deep nesting.
 */
#include <orv/SaxParser.h>

#include "QtPrinters.h"
#include "SmallStack.h"
#include "TestDir.h"

#include <gtest/gtest.h>

using orv::XNode_Parse_Control;

namespace {

// Records every callback as one line.
class Recorder : public orv::SaxParser
{
public:
    QStringList calls;
    // Elements are reported from depth 1 on, so -1 refuses none.
    int refuseAtDepth = -1;

    void inspectDefinition(const QString &text) override { calls << "def:" + text; }
    void inspectCommend(const QString &text, int depth) override
    {
        calls << QStringLiteral("comment%1:%2").arg(depth).arg(text);
    }
    void inspectText(const QString &text, int depth) override
    {
        calls << QStringLiteral("text%1:%2").arg(depth).arg(text);
    }
    bool inspectTypeAttribs(const QString &type, const std::map<QString, QString> &attributes,
                            int depth) override
    {
        QString line = QStringLiteral("<%1%2").arg(type).arg(depth);
        // The map is ordered by attribute name, so the recorded order is alphabetical and not that
        // of the document.
        for (const auto &kv : attributes)
            line += QStringLiteral(" %1=[%2]").arg(kv.first, kv.second);
        calls << line;
        // The call is recorded before the refusal, so a refused element still shows up in the
        // list.
        return depth != refuseAtDepth;
    }

    bool scan(const QString &text, XNode_Parse_Control &control)
    {
        setBuffer(text);
        return parse(control);
    }
    bool scan(const QString &text)
    {
        XNode_Parse_Control control;
        return scan(text, control);
    }
};

} // namespace

TEST(SaxParser, CallbacksInDocumentOrder)
{
    struct Row
    {
        const char *text;
        bool ok;
        const char *calls;
    };
    // Expected calls are joined with '|', and the digit is the depth. In the third row <a> is at
    // depth 1, its text and comment are reported with that same depth, and <b/> is at 2. The text
    // "after" is missing because text following a child element is not reported. Comments keep
    // their leading "!--" but lose the closing "-->".
    const Row rows[] = {
        {"", true, ""},
        {"<a/>", true, "<a1"},
        {"<a>t<!--c--><b/>after</a>", true, "<a1|text1:t|comment1:!--c|<b2"},
        {"<?xml version=\"1.0\" ?>\n<r k='v'/>", true, "def:xml version=\"1.0\"|<r1 k=[v]"},
        {"\xef\xbb\xbfstray </x> text <a/>", true, "<a1"},
        {"<a c=\"x'y\"/>", true, "<a1 c=[x]"}, // a value closes at either quote
        {"<a k \"v\" k='w' z = 'q'/>", true, "<a1 k=[w] z=[q]"},
        {"<a><b></wrong></other>", true, "<a1|<b2"}, // end tag names are not compared
        {"<a><b></b>", false, "<a1|<b2"}, // the outer element never ends
        {"<a></a", false, "<a1"}, // end tag without ">"
        {"<a x=\"1", false, ""}, // attribute text cut off
        {"<", true, ""},
        {"< a/>", true, ""}, // no element start
        {"<_a/>", true, ""},
        {"<a.b/>", true, "<a1"}, // "." ends the type; a pair without quotes is dropped
        {"<!-- <x/> -->", true, "comment0:!-- <x/> "},
        {"<!-- open", true, "comment0:!-- open"},
        {"<a>&lt;x&gt; &amp;amp;</a>", true, "<a1|text1:<x> &amp;"},
        {"<a v=\"&quot;&#65;&#x42;&bogus;&\"/>", true, "<a1 v=[\"AB&bogus;&]"},
        {"<a>\xef\xbf\xbf</a>", true, "<a1|text1:\xef\xbf\xbf"}, // U+FFFF is a character
        {"<a/>\xef\xbf\xbf<b/>", true, "<a1|<b1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Recorder r;
        EXPECT_EQ(r.scan(QString::fromUtf8(row.text)), row.ok);
        EXPECT_EQ(r.calls.join('|'), QString::fromUtf8(row.calls));
    }
}

TEST(SaxParser, RefusedElementFailsTheScan)
{
    Recorder r;
    r.refuseAtDepth = 2;
    // <c/> comes after the refused <b/> and is not reported any more: the refusal ends the whole
    // scan instead of skipping one element.
    EXPECT_FALSE(r.scan("<a><b/><c/></a>"));
    EXPECT_EQ(r.calls.join('|'), "<a1|<b2");
}

TEST(SaxParser, NoTextSet)
{
    Recorder r;
    XNode_Parse_Control control;
    // Parsing without a text fails, whereas an empty text that was set succeeds, as the first row
    // of the table above shows.
    EXPECT_FALSE(r.parse(control));
}

TEST(SaxParser, GarbageNeverHangs)
{
    QByteArray bytes;
    // 251 is prime and does not divide 7919, so the bytes run through all values from 0 to 250 in
    // a scattered order. That brings in markup characters, zeros and invalid UTF-8; the piece
    // appended below adds markup that breaks off.
    for (int i = 0; i < 20000; ++i)
        bytes.append(char((i * 7919) % 251));
    bytes.append("<a x='<'>/< < ></ <!-- -");
    Recorder r;
    r.scan(QString::fromUtf8(bytes)); // the result does not matter, returning does
    SUCCEED();
}

TEST(SaxParser, ProgressPointsAndCancel)
{
    // 1,000,000 characters taken one by one reach two progress points.
    const QString big = "<a>" + QString(999990, QLatin1Char(' ')) + "</a>";
    {
        Recorder r;
        XNode_Parse_Control control;
        int notified = 0;
        control.listener += [&notified](XNode_Parse_Control &) {
            ++notified;
        };
        // Plain characters outside any element are skipped singly, so the scan passes both points
        // exactly. The last one lies at the end of the text, hence 100 percent.
        EXPECT_TRUE(r.scan(QString(1000000, QLatin1Char('x')), control));
        EXPECT_EQ(notified, 2);
        EXPECT_EQ(control.atomicBytesProceed, 1000000u);
        EXPECT_EQ(control.atomicPercent, 100u);
    }
    {
        // Cancelled inside an element (noticed at the next progress point): the element fails.
        Recorder r;
        XNode_Parse_Control control;
        control.listener += [](XNode_Parse_Control &c) {
            c.atomicCancel = true;
        };
        // The listener sets the flag at the first progress point, in the middle of the long
        // comment. <a> is then still open, which is why the result is false.
        EXPECT_FALSE(r.scan("<a><!--" + QString(1200000, QLatin1Char('-')) + "--></a>", control));
        EXPECT_TRUE(control.isDone());
        EXPECT_LT(control.atomicPercent, 100u);
    }
    {
        // Cancelled at the top level: the scan ends and succeeds.
        Recorder r;
        XNode_Parse_Control control;
        // Set before parsing starts, and parse() must not reset it: no element of the text is
        // reported.
        control.atomicCancel = true;
        EXPECT_TRUE(r.scan(big, control));
        EXPECT_TRUE(r.calls.isEmpty());
    }
    {
        Recorder r;
        XNode_Parse_Control control;
        EXPECT_TRUE(r.scan("<a/>", control));
        // The byte counter is updated at progress points and not at the end, so a short text
        // finishes with 0 although the scan is done.
        EXPECT_EQ(control.atomicBytesProceed, 0u);
        EXPECT_TRUE(control.toString().startsWith("XNode parsing DONE! bytes:0.00 KB"));
    }
}

TEST(SaxParser, ControlStates)
{
    XNode_Parse_Control control;
    EXPECT_FALSE(control.isDone());
    control.atomicCancel = true;
    // A cancelled control counts as done but not as OK, so isDone() alone does not tell success.
    EXPECT_TRUE(control.isDone());
    EXPECT_FALSE(control.isOK());
    EXPECT_TRUE(control.toString().startsWith("XNode parsing Cancelled! Bytes proceed:"));
    // Without the reset the cancel flag would still decide the text, and the 40 percent would not
    // be reported as parsing in progress.
    control.reset();
    control.atomicPercent = 40;
    EXPECT_TRUE(control.toString().startsWith("XNode still parsing...  Bytes proceed:"));
    XNode_Parse_Control moved(std::move(control));
    EXPECT_EQ(moved.atomicPercent, 40u);
}

TEST(SaxParser, DeepNestingUsesNoStack)
{
    const int depth = 100000;
    QString text;
    // Every level needs 3 characters for "<d>" and 4 for "</d>".
    text.reserve(depth * 7);
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    bool ok = false;
    int deepest = 0;
    // A parser that called itself for each element would need 100,000 nested calls and overrun the
    // small stack. The results go to outer variables and are checked after the run.
    ASSERT_TRUE(orvtest::runWithSmallStack([&] {
        class Depth : public orv::SaxParser
        {
        public:
            // A local class cannot use the enclosing function's local variables, so the maximum is
            // reached through a pointer, which must be set before parse().
            int *deepest;
            bool inspectTypeAttribs(const QString &, const std::map<QString, QString> &,
                                    int depth) override
            {
                *deepest = std::max(*deepest, depth);
                return true;
            }
        } p;
        p.deepest = &deepest;
        p.setBuffer(text);
        XNode_Parse_Control control;
        ok = p.parse(control);
    }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(deepest, depth);
}

TEST(SaxParser, ReadFile)
{
    orvtest::TestDir dir;
    Recorder r;
    EXPECT_FALSE(r.readFile(dir.file("missing.xml")));
    // An empty file is refused here, although parse() accepts an empty text. After both failures
    // the same object can still load a proper file.
    EXPECT_FALSE(r.readFile(dir.createFile("empty.xml")));
    const QString path = dir.createFile("a.xml", "<a>\xc3\xa4</a>");
    ASSERT_TRUE(r.readFile(path));
    EXPECT_EQ(r.getFile(), path);
    XNode_Parse_Control control;
    EXPECT_TRUE(r.parse(control));
    EXPECT_EQ(r.calls.join('|'), QString::fromUtf8("<a1|text1:\xc3\xa4"));
}
