/*
 * Checks how a MIME type is made from a file extension, a file name or its text form, how it is
 * written back as text, and how it answers questions about its kind. A value holds a type, a
 * subtype, parameters and a URL, and the operations do not treat these alike: equality looks at
 * fewer of them than the text form does, and clear spares one. Some queries ignore case and others
 * do not, which is why several values are written in capitals.
 */
#include <orv/XMimeType.h>

#include <gtest/gtest.h>

using orv::XMimeType;

TEST(XMimeTypeTest, ExtensionTable)
{
    // A leading dot and capitals do not matter, as ".JPG" shows. An unknown or empty extension
    // gives application/octet-stream.
    const struct
    {
        const char *ext;
        const char *type;
        const char *subType;
    } rows[] = {
        {".JPG", "image", "jpeg"},
        {"jpeg", "image", "jpeg"},
        {"mgp", "video", "mpeg"},
        {"mpg", "application", "octet-stream"},
        {"jam", "audio", "x-jam"},
        {"c#", "text", "plain"},
        {"", "application", "octet-stream"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ext);
        const XMimeType mt = XMimeType::fromFileExtension(QString::fromUtf8(row.ext));
        EXPECT_EQ(mt.type(), QLatin1String(row.type));
        EXPECT_EQ(mt.subType(), QLatin1String(row.subType));
        EXPECT_FALSE(mt.hasURL());
    }
    // The way back has its own rows.
    EXPECT_EQ(XMimeType("text", "html").getFileExtensions(),
              (std::vector<QString> {"html", "htm", "shtml"}));
    // The lookup does not work both ways for this type: "jam" leads to audio/x-jam above, but
    // nothing leads back.
    EXPECT_TRUE(XMimeType("audio", "x-jam").getFileExtensions().empty());
    // For a text type without a row of its own the subtype serves as the extension; an empty
    // subtype gives none.
    EXPECT_EQ(XMimeType("text", "jam").getFileExtension(), QStringLiteral("jam"));
    EXPECT_TRUE(XMimeType("text", "").getFileExtensions().empty());
    EXPECT_EQ(XMimeType("image", "jpeg").getFileExtension(), QStringLiteral("jpg"));
}

TEST(XMimeTypeTest, FromFileNames)
{
    // The only dot belongs to the folder, so the name has no extension and the type is the
    // default, yet the URL is still kept. The bare name below has no dot anywhere and gets no URL.
    const XMimeType dotInFolder = XMimeType::fromFile(QStringLiteral("/a.b/readme"));
    EXPECT_TRUE(dotInFolder.isDefault());
    EXPECT_EQ(dotInFolder.url(), QStringLiteral("/a.b/readme"));
    const XMimeType noDot = XMimeType::fromFile(QStringLiteral("readme"));
    EXPECT_TRUE(noDot.isDefault());
    EXPECT_FALSE(noDot.hasURL());
    EXPECT_TRUE(XMimeType::fromFile(QString()).isDefault());
    const XMimeType fromInfo = XMimeType::fromFile(QFileInfo(QStringLiteral("/x/y/Pic.PNG")));
    EXPECT_TRUE(fromInfo.isImage() && fromInfo.isSubType_png());
    // Made from a QFileInfo, the URL holds the file name without its folder.
    EXPECT_EQ(fromInfo.url(), QStringLiteral("Pic.PNG"));
}

TEST(XMimeTypeTest, ParsingTheTextForm)
{
    // Empty pieces between slashes are skipped, so "/plain" gives the type plain, and a third
    // piece is ignored. Blanks next to the slash or the semicolon stay part of the values.
    const struct
    {
        const char *text;
        const char *type;
        const char *subType;
    } rows[] = {
        {"text", "text", ""}, {"/plain", "plain", ""},
        {"a/b/c", "a", "b"},  {"text / plain ;charset=x", "text ", "plain "},
        {"", "", ""},         {"///", "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        const XMimeType mt = XMimeType::fromString(QString::fromUtf8(row.text));
        EXPECT_EQ(mt.type(), QString::fromUtf8(row.type));
        EXPECT_EQ(mt.subType(), QString::fromUtf8(row.subType));
    }
    const XMimeType withParams =
        XMimeType::fromString(QStringLiteral("text/plain;charset=\"utf-8\";b=2"));
    EXPECT_EQ(withParams.parameter().getString(QStringLiteral("charset"), QString()),
              QStringLiteral("utf-8"));
    // Parameters are written in order of their names, b before charset, and each value is quoted.
    // The quotes read with utf-8 were removed on parsing, otherwise they would appear twice here.
    EXPECT_EQ(withParams.toString(), QStringLiteral("text/plain;b=\"2\";charset=\"utf-8\""));
    // A slash inside a value cuts it.
    const XMimeType cut = XMimeType::fromString(QStringLiteral("a/b;x=1/2"));
    EXPECT_EQ(cut.parameter().getString(QStringLiteral("x"), QString()), QStringLiteral("1"));
}

TEST(XMimeTypeTest, TextFormAndQueries)
{
    XMimeType mt("text", "plain");
    mt.parameter().setString(QStringLiteral("charset"), QStringLiteral("utf-8"));
    mt.setURL(QStringLiteral("f.txt"));
    EXPECT_EQ(mt.toString(), QStringLiteral("text/plain;charset=\"utf-8\" {f.txt}"));
    EXPECT_EQ(XMimeType("text", "").toString(), QStringLiteral("text/"));
    EXPECT_EQ(XMimeType().toString(), QString());

    EXPECT_EQ(mt, XMimeType("text", "plain")); // parameters and url do not count
    mt.clear();
    EXPECT_FALSE(mt.hasType());
    EXPECT_FALSE(mt.hasParameter());
    // Clearing removes the type and the parameters but leaves the URL as it was.
    EXPECT_EQ(mt.url(), QStringLiteral("f.txt"));

    const XMimeType upper("IMAGE", "PNG");
    EXPECT_TRUE(upper.isImage());
    // isType compares exactly, while isImage and isSubType_png accept the capitals. isDefault, two
    // lines on, is exact as well.
    EXPECT_FALSE(upper.isType(QStringLiteral("image")));
    EXPECT_TRUE(upper.isSubType_png());
    EXPECT_FALSE(XMimeType("application", "OCTET-STREAM").isDefault());
    EXPECT_TRUE(XMimeType("Audio", "MPEG").isAudioMP3());
    XMimeType orv;
    orv.setOrvMime();
    EXPECT_TRUE(orv.isOrvMime() && orv.isSubType_xorv());
    EXPECT_TRUE(XMimeType("image", "svg+xml").isQtImage());
    EXPECT_FALSE(XMimeType("audio", "x-jam").isQtImage());

    XMimeType withExt("a", "b");
    withExt.setFileExtension(QStringLiteral("zz"));
    // The extension is stored as an ordinary parameter, so the lookup has to use the key in
    // exactly this spelling.
    EXPECT_TRUE(withExt.parameter().hasAttribute(QStringLiteral("fileExension")));
}

TEST(XMimeTypeTest, MovesSwap)
{
    XMimeType a("image", "png");
    XMimeType b("text", "xml");
    b = std::move(a);
    EXPECT_EQ(b, XMimeType("image", "png"));
    // The moved-from objects are read on purpose. Assigning exchanges the contents, so the source
    // takes over text/xml; constructing exchanges with a new, empty value, so b ends up without a
    // type.
    EXPECT_EQ(a, XMimeType("text", "xml"));
    XMimeType c(std::move(b));
    EXPECT_EQ(c, XMimeType("image", "png"));
    EXPECT_FALSE(b.hasType());
}
