/*
 * Checks loading, saving and logging of JSON through XJson. A failed load gives an empty object or
 * array, which alone does not tell the cause, so the tests also compare the line logged for it.
 * Where log lines are compared, the logger is quit first and the recorder is read afterwards.
 * Saved files go through a temporary folder and are loaded again to compare the contents.
 */
#include <orv/XJson.h>

#include "LogRecorder.h"
#include "TestDir.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using orv::XJson;

namespace {

// The lines logged after the marker line, as indent and text.
std::vector<std::pair<unsigned, std::string>> linesAfter(const orvtest::LogRecorder &rec,
                                                         const QString &marker)
{
    std::vector<std::pair<unsigned, std::string>> out;
    bool seen = false;
    for (const auto &l : rec.lines) {
        if (seen)
            out.emplace_back(l.space, l.text.toStdString());
        // The flag is set after the line has been handled, so the marker itself stays out of the
        // result. If the marker never appears, the result is empty.
        seen = seen || l.text == marker;
    }
    return out;
}

} // namespace

TEST(XJson, LoadFailuresGiveEmptyResultsWithTheirOwnLine)
{
    orvtest::LogCapture capture;
    orvtest::TestDir dir;
    const QString missing = dir.file(QStringLiteral("missing.json"));
    const QString bad = dir.createFile(QStringLiteral("bad.json"), "{\"a\": ");
    const QString array = dir.createFile(QStringLiteral("ar.json"), "[1, 2]");
    // A valid file with an empty object is logged like a failure too; the returned object looks
    // the same in both cases.
    const QString empty = dir.createFile(QStringLiteral("empty.json"), "{}");
    const QString object = dir.createFile(QStringLiteral("obj.json"), "{\"a\": 1}");
    struct Row
    {
        QString path;
        std::string line;
    } rows[] = {
        {missing, "readJsonFile, cannot read <<<" + missing.toStdString() + ">>>"},
        {bad, "Failed to parse text message as JSON object:" + bad.toStdString() + ", Error is:"},
        {array, "Received JSON message that is not an object:" + array.toStdString()},
        {empty, "obj.isEmpty! -  :" + empty.toStdString()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_TRUE(XJson::load_from(r.path).isEmpty());
    }
    EXPECT_EQ(XJson::load_from(object).size(), 1);
    EXPECT_TRUE(XJson::load_ar_from(object).isEmpty());
    EXPECT_EQ(XJson::load_ar_from(array).size(), 2);
    orv::Logger::quit();

    std::vector<orvtest::LogRecorder::Line> errors;
    for (const auto &l : capture.recorder->lines) {
        if (l.word == 0x640004)
            errors.push_back(l);
    }
    // The four rows give one error each, and reading the object file as an array gives the fifth.
    // The two successful loads add none.
    ASSERT_EQ(errors.size(), std::size(rows) + 1);
    // Only the beginning is compared, because the line for the broken file goes on with the
    // parser's own message after "Error is:".
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(errors[i].text.toStdString().substr(0, rows[i].line.size()), rows[i].line);
    EXPECT_EQ(errors.back().text.toStdString(),
              "Received JSON message that is not an array:" + object.toStdString());
}

TEST(XJson, LogTrees)
{
    orvtest::LogCapture capture;
    // Marks the start of the part to compare, so lines logged earlier do not count.
    orv::Logger::logFormatted<orv::DEBUG>("J:begin");
    const QJsonObject object {{"a", 1},
                              {"ar", QJsonArray {QJsonObject {{"x", 1}}, QJsonArray {}, "s"}},
                              {"o", QJsonObject {{"deep", QJsonObject {}}}}};
    XJson::print_object(0, QStringLiteral("root"), object);
    // With neither a name nor contents, a fixed text is logged in place of the name.
    XJson::print_object(0, QString(), QJsonObject());
    XJson::print_array(2, QStringLiteral("a"), QJsonArray());
    XJson::print_array(0, QStringLiteral("flat"), QJsonArray {1, "x", true});
    XJson::print_object_vm(
        0, QStringLiteral("vm"),
        QJsonObject {{"n", 1.5}, {"l", QJsonArray {1, "x"}}, {"m", QJsonObject {{"k", "v"}}}});
    orv::Logger::quit();
    // Children stand 4 deeper than the root, and the fields of an object inside an array stand at
    // 12. An array of plain values fits on one line with a comma after each item, whereas one
    // holding objects or arrays gets a line for each part. The vm entries come out as l, m, n, in
    // key order and not as written above.
    const std::vector<std::pair<unsigned, std::string>> expected {
        {0, "root"},
        {4, "a:1"},
        {4, "ar [3]"},
        {12, "x:1"},
        {0, ""}, // an empty line after an object in an array
        {8, " [0] {}"},
        {6, "s"},
        {4, "o"},
        {8, "deep"}, // an empty object with a name shows only the name
        {0, "QJsonObject, EMPTY"},
        {2, "a [0] {}"},
        {0, "flat [3] {1, x, true, }"},
        {0, "vm"},
        {8, "l [2] {1, x, }"},
        {8, "m"},
        {12, "k:(QString):v"},
        {8, "n:(double):1.5"},
    };
    EXPECT_EQ(linesAfter(*capture.recorder, QStringLiteral("J:begin")), expected);
}

TEST(XJson, SaveAndLoadBack)
{
    orvtest::TestDir dir;
    // The two bytes are one non-ASCII letter in UTF-8, so the comparison after loading also covers
    // the encoding.
    QJsonObject object {{"name", "\xd0\x96"},
                        {"n", 3},
                        {"list", QJsonArray {1, "x"}},
                        {"sub", QJsonObject {{"on", true}}}};
    const QString path = dir.file(QStringLiteral("out.json"));
    ASSERT_TRUE(XJson::save_as(path, object));
    EXPECT_EQ(XJson::load_from(QFileInfo(path)), object);
    // Compact JSON would contain no line breaks at all, so a line feed followed by four blanks
    // shows the indented form.
    EXPECT_TRUE(orvtest::TestDir::readAll(path).contains("\n    ")); // indented form

    // Saving again replaces the file whole.
    object.remove(QStringLiteral("list"));
    // The second object is shorter. If the file were overwritten without being cut, the rest of
    // the first text would follow the closing brace and spoil the load.
    ASSERT_TRUE(XJson::save_as(QFileInfo(path), object));
    EXPECT_EQ(XJson::load_from(path), object);
}

TEST(XJson, SaveIntoMissingFolderFailsAndCreatesNothing)
{
    orvtest::TestDir dir;
    const QString path = dir.file(QStringLiteral("no/such/out.json"));
    EXPECT_FALSE(XJson::save_as(path, QJsonObject {{"a", 1}}));
    // Not even the first of the missing folders may be left behind.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("no"))));
}

TEST(XJson, QuotationMarks)
{
    const QString text = QStringLiteral("say \"hi\" now");
    // The sample has no ' of its own, so the marks put in here are the only ones the decoding
    // meets and the original comes back exactly.
    const QString encoded = XJson::encode_quotation_marks(text, QLatin1Char('\''));
    EXPECT_EQ(encoded.toStdString(), "say 'hi' now");
    EXPECT_EQ(XJson::decode_quotation_marks(encoded, QLatin1Char('\'')), text);
}
