#include <orv/XJson.h>

#include "TestDir.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using orv::XJson;

TEST(XJson, LoadFailuresGiveEmptyResults)
{
    orvtest::TestDir dir;
    struct Row
    {
        const char *what;
        QString path;
    } rows[] = {
        {"missing", dir.file(QStringLiteral("missing.json"))},
        {"syntax error", dir.createFile(QStringLiteral("bad.json"), "{\"a\": ")},
        {"array", dir.createFile(QStringLiteral("ar.json"), "[1, 2]")},
        {"empty object", dir.createFile(QStringLiteral("empty.json"), "{}")},
        {"not UTF-8", dir.createFile(QStringLiteral("bin.json"), "{\"a\": \"\xff\xfe\"")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(XJson::load_from(r.path).isEmpty());
    }
    EXPECT_TRUE(XJson::load_ar_from(dir.file(QStringLiteral("empty.json"))).isEmpty());
    EXPECT_EQ(XJson::load_ar_from(dir.file(QStringLiteral("ar.json"))).size(), 2);
}

TEST(XJson, SaveAndLoadBack)
{
    orvtest::TestDir dir;
    QJsonObject object {{"name", "\xd0\x96"},
                        {"n", 3},
                        {"list", QJsonArray {1, "x"}},
                        {"sub", QJsonObject {{"on", true}}}};
    const QString path = dir.file(QStringLiteral("out.json"));
    ASSERT_TRUE(XJson::save_as(path, object));
    EXPECT_EQ(XJson::load_from(QFileInfo(path)), object);
    EXPECT_TRUE(orvtest::TestDir::readAll(path).contains("\n    ")); // indented form

    // Saving again replaces the file whole.
    object.remove(QStringLiteral("list"));
    ASSERT_TRUE(XJson::save_as(QFileInfo(path), object));
    EXPECT_EQ(XJson::load_from(path), object);
}

TEST(XJson, SaveIntoMissingFolderFailsAndCreatesNothing)
{
    orvtest::TestDir dir;
    const QString path = dir.file(QStringLiteral("no/such/out.json"));
    EXPECT_FALSE(XJson::save_as(path, QJsonObject {{"a", 1}}));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("no"))));
}

TEST(XJson, QuotationMarks)
{
    const QString text = QStringLiteral("say \"hi\" now");
    const QString encoded = XJson::encode_quotation_marks(text, QLatin1Char('\''));
    EXPECT_EQ(encoded.toStdString(), "say 'hi' now");
    EXPECT_EQ(XJson::decode_quotation_marks(encoded, QLatin1Char('\'')), text);
}
