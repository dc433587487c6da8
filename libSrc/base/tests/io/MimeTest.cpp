#include <orv/Mime.h>

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(MimeTest, ExtensionsAndTheWayBack)
{
    orv::Mime mime;
    const struct
    {
        const char *ext;
        const char *type;
    } rows[] = {
        {"png", "image/png"},
        {"PNG", "application/octet-stream"}, // exact comparison
        {".png", "application/octet-stream"},
        {"pdf", "application/octet-stream"},
        {"css", "text/css"}, // style sheets are not served as HTML
        {"txt", "text/plain"}, // nor plain text, which a browser would render as markup
        {"html", "text/html"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ext);
        EXPECT_EQ(mime[QString::fromLatin1(row.ext)], QLatin1String(row.type));
    }
    EXPECT_EQ(mime.mimeToExtension("text/html"), "htm"); // first of its rows in key order
    EXPECT_EQ(mime.mimeToExtension("image/jpeg"), "jpeg");
    EXPECT_EQ(mime.mimeToExtension("application/octet-stream"), ""); // the default is no row
    EXPECT_EQ(mime.mimeToExtension("TEXT/HTML"), "");
}

TEST(MimeTest, AssigningThroughAnUnknownExtensionChangesTheDefault)
{
    orv::Mime mime;
    mime["pdf"] = "application/pdf";
    EXPECT_EQ(mime["xyz"], "application/pdf");
    EXPECT_EQ(mime.mapExtension.size(), 11u);
    mime["png"] = "image/x-png";
    EXPECT_EQ(mime["png"], "image/x-png");
}
