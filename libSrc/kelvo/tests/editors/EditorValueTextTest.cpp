/*
 * Checks the conversion between editor texts and typed values by sending text through a value and
 * back. A table of cases names a kind, kinds() supplies the matching converter, and the
 * parameterised test runs the whole table once per locale. The locale is state of the whole
 * process, so the fixture sets it before each test and puts it back afterwards. Fonts and readable
 * type names have tests of their own, as fonts also log their refusals.
 */
#include <orv/EditorValueText.h>
#include <orv/StringEnum.h>
#include <orv/Vector3.h>

#include "LogRecorder.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <map>

namespace {

// Reads text as the named value kind and writes the value back; false when the text is refused.
using ReadWrite = std::function<bool(const QString &text, QString &back)>;

// Turns a value type into a function of one common signature, so that conversions for unrelated
// types can stand in one map.
template<typename T>
ReadWrite readWrite()
{
    return [](const QString &text, QString &back) {
        // Value-initialised, so a number starts at 0 and not at an indeterminate value.
        T value {};
        if (!orv::editorValueFromString(text, value))
            return false;
        // Reached only after a successful read, so a refused text leaves back as the caller set
        // it.
        back = orv::editorValueToString(value);
        return true;
    };
}

// Maps the kind named in a case to its converter. The key is a std::string, so the C strings of
// the cases are compared by content and not by pointer.
const std::map<std::string, ReadWrite> &kinds()
{
    // A local static is built once, on the first call, and then shared by all cases and both
    // locales.
    static const std::map<std::string, ReadWrite> table = {
        {"bool", readWrite<bool>()},
        {"short", readWrite<short>()},
        {"ushort", readWrite<unsigned short>()},
        {"int", readWrite<int>()},
        {"uint", readWrite<unsigned int>()},
        {"long", readWrite<long long>()},
        {"ulong", readWrite<unsigned long long>()},
        {"float", readWrite<float>()},
        {"double", readWrite<double>()},
        {"QString", readWrite<QString>()},
        {"QColor", readWrite<QColor>()},
        {"QTimeZone", readWrite<QTimeZone>()},
        {"String64", readWrite<orv::String64>()},
        {"StringEnum", readWrite<orv::StringEnum>()},
        {"QMargins", readWrite<QMargins>()},
        {"QPoint", readWrite<QPoint>()},
        {"QPointF", readWrite<QPointF>()},
        {"QRect", readWrite<QRect>()},
        {"QRectF", readWrite<QRectF>()},
        {"QSize", readWrite<QSize>()},
        {"QSizeF", readWrite<QSizeF>()},
        {"Vector2", readWrite<orv::Vector2>()},
        {"Vector3", readWrite<orv::Vector3>()},
        {"Vector4", readWrite<orv::Vector4>()},
        {"arrayInt", readWrite<orv::GuiArray<int>>()},
        {"arrayUInt", readWrite<orv::GuiArray<unsigned int>>()},
        {"arrayLong", readWrite<orv::GuiArray<long long>>()},
        {"arrayULong", readWrite<orv::GuiArray<unsigned long long>>()},
        {"arrayFloat", readWrite<orv::GuiArray<float>>()},
        {"arrayDouble", readWrite<orv::GuiArray<double>>()},
    };
    return table;
}

// One line of the table. For example {"float", "1234567", "1.23457e+06"} shows that output keeps
// six significant digits, and {"int", "2147483648", nullptr} that a value one above the maximum is
// refused. Unknown words are not always refused: "yes" reads as false and "nocolour" as black.
struct Case
{
    // Must be a key of kinds(), or the test stops at this case.
    const char *kind;
    const char *text;
    // Null: the text is refused.
    const char *back;
};

// Text -> value -> text, and the texts each kind refuses.
const Case cases[] = {
    {"bool", "true", "true"},
    {"bool", "1", "true"},
    {"bool", "True", "true"},
    {"bool", "TRUE", "true"},
    {"bool", "yes", "false"},
    {"bool", " true", "false"},
    {"short", "-32768", "-32768"},
    {"short", "32768", nullptr},
    {"ushort", "65535", "65535"},
    {"ushort", "-1", nullptr},
    {"int", " 7 ", "7"},
    {"int", "2147483647", "2147483647"},
    {"int", "2147483648", nullptr},
    {"int", "12a", nullptr},
    {"int", "0x10", nullptr},
    {"int", "1,5", nullptr},
    {"uint", "4294967295", "4294967295"},
    {"uint", "-5", nullptr},
    {"long", "-9223372036854775808", "-9223372036854775808"},
    {"long", "9223372036854775808", nullptr},
    {"ulong", "18446744073709551615", "18446744073709551615"},
    {"ulong", "-1", nullptr},
    {"float", "0.5", "0.5"},
    {"float", "1234567", "1.23457e+06"},
    {"float", "0.1", "0.1"},
    {"float", "-2.5", "-2.5"},
    {"float", "1e30", "1e+30"},
    {"float", "1e39", nullptr},
    {"float", "0,5", nullptr},
    {"float", "abc", nullptr},
    {"double", "1234567.89", "1.23457e+06"},
    {"double", "32", "32"},
    {"double", "1e-7", "1e-07"},
    {"double", "1e999", nullptr},
    {"double", "1.000.000", nullptr},
    {"QString", " a b ", " a b "},
    {"QColor", "#FF0000", "#ff0000"},
    {"QColor", "red", "#ff0000"},
    {"QColor", "nocolour", "#000000"},
    {"QTimeZone", "Europe/Berlin", "Europe/Berlin"},
    {"QTimeZone", "UTC", "UTC"},
    {"QTimeZone", "Mars/Olympus", nullptr},
    {"String64", "aGFsbG8=", "hallo"},
    {"StringEnum", "1,a,b,c", "1,a,b,c"},
    {"QMargins", "1,2,3,4", "1,2,3,4"},
    {"QMargins", "1,2,3", nullptr},
    {"QPoint", "1,,2", "1,2"},
    {"QPoint", "1, 2", "1,2"},
    {"QPoint", "1,x", nullptr},
    {"QPoint", "", nullptr},
    {"QPointF", "0.1,2", "0.1,2"},
    {"QPointF", "0,5,2", nullptr},
    {"QRect", "10,20,300,200", "10,20,300,200"},
    {"QRect", "10,20", nullptr},
    {"QRectF", "0.5,1.5,1234567,2", "0.5,1.5,1.23457e+06,2"},
    {"QSize", "-1,-1", "-1,-1"},
    {"QSizeF", "2.5,3", "2.5,3"},
    {"QSizeF", ",", nullptr},
    {"Vector2", "1,2", "1,2"},
    {"Vector3", "1,2,3", "1,2,3"},
    {"Vector3", "1,2,3,4", nullptr},
    {"Vector4", "0.25,-1,1e+06,4", "0.25,-1,1e+06,4"},
    {"arrayInt", "", ""},
    {"arrayInt", "1,2,3", "1,2,3"},
    {"arrayInt", "1,,2", "1,2"},
    {"arrayInt", "1,2,x", nullptr},
    {"arrayUInt", "4294967295,0", "4294967295,0"},
    {"arrayUInt", "1,-1", nullptr},
    {"arrayLong", "-9223372036854775808", "-9223372036854775808"},
    {"arrayULong", "18446744073709551615", "18446744073709551615"},
    {"arrayFloat", "0.5,1234567", "0.5,1.23457e+06"},
    {"arrayDouble", "1e999", nullptr},
    {"arrayDouble", "0.1, 0.2", "0.1,0.2"},
};

// The same texts under the C locale and a German one, whose decimal separator is a comma.
class EditorValueTexts : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // setlocale returns null when the system lacks the locale. The skip then keeps the test
        // body from running under the wrong locale and passing without proof.
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
        // Qt keeps a default locale apart from that of the C runtime, so both are switched. A
        // conversion that depends on either would show a decimal comma here.
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    }
    void TearDown() override
    {
        // Both settings outlive the test, so they go back to C before other tests run in this
        // process.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};

// Expects the same results under both locales: "0.5" reads and prints with a point, and "0,5" is
// refused as a float even where the comma is the local decimal separator.
TEST_P(EditorValueTexts, RoundTripsAndRefusals)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " '" + c.text + "'");
        const auto kind = kinds().find(c.kind);
        // A misspelt kind stops here, before the end iterator is dereferenced.
        ASSERT_NE(kind, kinds().end());
        // Preset to a recognisable text, so the result of a refused case is not mistaken for an
        // empty value.
        QString back = QStringLiteral("untouched");
        const bool read = kind->second(QString::fromUtf8(c.text), back);
        // Only a null pointer stands for refusal. An empty string is a proper result, as for
        // "arrayInt", where "" gives an empty array.
        if (!c.back) {
            EXPECT_FALSE(read) << back.toStdString();
        } else {
            ASSERT_TRUE(read);
            // Both sides are compared as UTF-8 text, which also makes a failure readable.
            EXPECT_EQ(back.toStdString(), c.back);
        }
    }
}

// Checks that a failed read does not half-change its target, which matters to callers that keep
// the old value after an error.
TEST_P(EditorValueTexts, RefusedTextLeavesTheValue)
{
    QRect rect(1, 2, 3, 4);
    // A rectangle needs four numbers and gets two; the 5 and 6 must not end up in it.
    EXPECT_FALSE(orv::editorValueFromString(QStringLiteral("5,6"), rect));
    EXPECT_EQ(rect, QRect(1, 2, 3, 4));
    orv::GuiArray<int> array;
    array.values = {7, 8};
    // The failure comes at the third element, after 1 and 2 have read well, so partial results
    // have to be dropped.
    EXPECT_FALSE(orv::editorValueFromString(QStringLiteral("1,2,x"), array));
    EXPECT_EQ(array.values, (std::vector<int> {7, 8}));
    EXPECT_TRUE(orv::editorValueFromString(QStringLiteral("9"), array));
    EXPECT_EQ(array.values, std::vector<int> {9}) << "a new array replaces the old elements";
    EXPECT_EQ(array.toString(), "size():1, [9]");
}

// Every TEST_P of the fixture runs once per locale name, so the two tests above give four runs.
INSTANTIATE_TEST_SUITE_P(Locales, EditorValueTexts, ::testing::Values("C", "de_DE.UTF-8"));

// Covers the font text of family, size, bold and italic: the blanks it tolerates, the size limit
// of 96, and which refusals leave a log line.
TEST(EditorFontText, ReadWriteAndLimits)
{
    orvtest::LogCapture log;
    QFont font;
    // The blanks around the family are trimmed, as the text written back shows.
    ASSERT_TRUE(orv::parseType(QStringLiteral(" Arial ,12,true,false"), font));
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(orv::editorValueToString(font), "Arial,12,true,false");

    // 96 is the largest size accepted, and "1" counts as true, though it is written back as
    // "true".
    ASSERT_TRUE(orv::parseType(QStringLiteral("Arial,96,false,1"), font));
    EXPECT_EQ(orv::editorValueToString(font), "Arial,96,false,true");
    // Only the family and the size tolerate blanks.
    ASSERT_TRUE(orv::parseType(QStringLiteral("Arial, 12, true, true"), font));
    // The flags read " true" with a leading blank, which is not true. Italic was set by the parse
    // before, so finding it false proves that the field was written.
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());

    struct Refused
    {
        const char *text;
        bool logs;
    };
    // The first two texts have too few parts and are refused without a log line. The other three
    // have four parts but a bad size, and each logs one line, in this order.
    for (const Refused &r :
         {Refused {"", false}, Refused {"Arial,12,true", false},
          Refused {"Arial,97,true,false", true}, Refused {"Arial,-1,true,false", true},
          Refused {"Arial,abc,true,false", true}}) {
        SCOPED_TRACE(r.text);
        // A family and size that none of the texts contain, so any change to the target is
        // noticed.
        QFont kept(QStringLiteral("Kept"), 20);
        QFont value = kept;
        EXPECT_FALSE(orv::editorValueFromString(QString::fromLatin1(r.text), value));
        EXPECT_EQ(value, kept);
    }
    const std::vector<std::string> lines = log.stop("::parseType");
    // Stops the test when the count is off, since the lines are then read by index.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "::parseType, size: 97 is too big. maximum is:96");
    EXPECT_EQ(lines[1], "::parseType, cannot parse<uint> this '-1', line is 'Arial,-1,true,false'");
    EXPECT_EQ(lines[2],
              "::parseType, cannot parse<uint> this 'abc', line is 'Arial,abc,true,false'");
}

// Plain integers are named by their width, as in "int32", while array names keep the C spelling of
// their element, as in "GuiArray<int>".
TEST(EditorTypeNames, ReadableNames)
{
    EXPECT_EQ(orv::editorTypeName<int>(), "int32");
    EXPECT_EQ(orv::editorTypeName<unsigned short>(), "uint16");
    EXPECT_EQ(orv::editorTypeName<unsigned long long>(), "uint64");
    EXPECT_EQ(orv::editorTypeName<bool>(), "bool");
    EXPECT_EQ(orv::editorTypeName<QString>(), "QString");
    EXPECT_EQ(orv::editorTypeName<QColor>(), "QColor");
    EXPECT_EQ(orv::editorTypeName<QTimeZone>(), "QTimeZone");
    EXPECT_EQ(orv::editorTypeName<orv::String64>(), "String64");
    EXPECT_EQ(orv::editorTypeName<orv::StringEnum>(), "StringEnum");
    EXPECT_EQ(orv::editorTypeName<orv::Vector3>(), "Vector3");
    EXPECT_EQ(orv::editorTypeName<orv::GuiArray<int>>(), "GuiArray<int>");
    EXPECT_EQ(orv::editorTypeName<orv::GuiArray<unsigned int>>(), "GuiArray<unsigned int>");
    EXPECT_EQ(orv::editorTypeName<orv::GuiArray<unsigned long long>>(),
              "GuiArray<unsigned long long>");
}

} // namespace
