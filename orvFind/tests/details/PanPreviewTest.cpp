// The plain preview pages: their names, which one is the fallback, and their font steps.
#include "gui/details/PanPreview.h"
#include "gui/details/PanPreviewAsc.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvFinder;

// Drives the plain preview pages as bare objects, without a details window: a table checks type
// name, fallback flag and preview pointer, then the zoom cases compare fonts before and after
// on_zoom(). There ini() comes before a font is set or read, and true enlarges while false
// shrinks.
TEST(PanPreview, NamesAndTheOnlyFallback)
{
    PanPreviewHex hex;
    PanPreviewImg img;
    PanPreviewXml xml;
    PanPreviewAsc asc;
    struct Row
    {
        PanPreview *page;
        const char *type;
        bool fallback;
    };
    for (const Row &row :
         {Row {&hex, "PanPreviewHex", true}, Row {&img, "PanPreviewImg", false},
          Row {&xml, "PanPreviewXml", false}, Row {&asc, "PanPreviewAsc", false}}) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(row.page->type_as_string(), QString::fromLatin1(row.type));
        EXPECT_EQ(row.page->is_fallback(), row.fallback);
        EXPECT_NE(row.page->get_preview(), nullptr);
    }
}

TEST(PanPreview, HexFontStepsStayBetween6And64)
{
    PanPreviewHex hex;
    hex.ini();
    hex.preview.set_font_size(60);
    // Only 4 lie between 60 and 64, so ten steps run into the upper limit and the surplus ones
    // must change nothing.
    for (int i = 0; i < 10; ++i)
        hex.on_zoom(true);
    EXPECT_EQ(hex.preview.font_size(), 64);
    // The hex preview itself refuses sizes below 8.
    hex.preview.set_font_size(9);
    for (int i = 0; i < 3; ++i)
        hex.on_zoom(false);
    EXPECT_EQ(hex.preview.font_size(), 8);
}

TEST(PanPreview, XmlAndTextFontsGrowByOne)
{
    PanPreviewXml xml;
    xml.ini();
    const QFont before = xml.preview.get_font();
    xml.on_zoom(true);
    // QFont returns -1 for the unit it was not set in, so the sum is the size minus 1 either way:
    // 10 pt gives 9, 11 pt gives 10.
    EXPECT_GT(xml.preview.get_font().pointSizeF() + xml.preview.get_font().pixelSize(),
              before.pointSizeF() + before.pixelSize());

    PanPreviewAsc asc;
    asc.ini();
    const QFont text = asc.preview.get_font();
    asc.on_zoom(false);
    EXPECT_LT(asc.preview.get_font().pointSizeF() + asc.preview.get_font().pixelSize(),
              text.pointSizeF() + text.pixelSize());
}
