/*
 * Checks XTools calls that depend on images, files, styles and the event loop. Images are encoded
 * in memory and files are made in a test directory. Input that can't be used is expected to give
 * an empty result: a null image or pixmap, or an empty string.
 */
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/XMemFile.h>
#include <orv/XMimeType.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

using orv::XTools;

namespace {

orv::XMemFile pngOfWidth(int width)
{
    QImage image(width, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    // The buffer writes straight into the byte array, so the whole PNG is there once save() has
    // returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    orv::XMemFile mem(bytes);
    mem.setMimeType(orv::XMimeType::fromFileExtension(QStringLiteral("png")));
    return mem;
}

} // namespace

TEST(XToolsServices, ImagesFromMemoryAreScaledAsAsked)
{
    const orv::XMemFile png = pngOfWidth(400);
    // The source is 400 wide. Without force the width is an upper limit: 300 shrinks the image,
    // 500 leaves it at 400. With force 500 enlarges it, but 0 leaves the size alone.
    const struct
    {
        unsigned width;
        bool force;
        int expected;
    } cases[] = {{300, false, 300}, {500, false, 400}, {500, true, 500}, {0, true, 400}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(XTools::imageFromXMem(png, c.width, c.force).width(), c.expected);
    }
    EXPECT_TRUE(XTools::imageFromXMem(orv::XMemFile("plain text"), 100, false).isNull());

    EXPECT_TRUE(XTools::isQtImage("jpeg"));
    EXPECT_FALSE(XTools::isQtImage("JPG")) << "extensions compare exactly";
    EXPECT_FALSE(XTools::isQtImage("tif"));
}

TEST(XToolsServices, FilesThatAreMissingGiveEmptyResults)
{
    orvtest::TestDir dir;
    const QString missing = dir.file(QStringLiteral("missing.png"));
    EXPECT_EQ(XTools::drop_file(nullptr, missing), Qt::IgnoreAction) << "no drag starts";
    EXPECT_TRUE(XTools::pixmap_from_file(missing, QSize(10, 10)).isNull());
    EXPECT_TRUE(XTools::read_pixMap(missing, 10, nullptr).isNull());
    EXPECT_EQ(XTools::readFromAsciiFile(missing), QString());

    // The length 6 has to be given, since the data holds a zero byte at which QByteArray would
    // otherwise stop. Three characters are expected back, with the byte e4 read as "ä".
    const QString text = dir.createFile(QStringLiteral("t.txt"), QByteArray("ab\xe4\0cd", 6));
    EXPECT_EQ(XTools::readFromAsciiFile(text), QString::fromUtf8("ab\xc3\xa4"))
        << "Latin-1 up to the first zero byte";
}

TEST(XToolsServices, TheDarkStyleIsFusionWithTheSheet)
{
    // Without a widget the style goes to the application and stays after this test. With a widget
    // the same sheet is set on that widget.
    const QString sheet = XTools::setDarkStyle(nullptr);
    EXPECT_TRUE(sheet.contains(QStringLiteral("QWidget")));
    EXPECT_EQ(QApplication::style()->objectName().toLower(), "fusion");
    QWidget w;
    EXPECT_EQ(XTools::setDarkStyle(&w), sheet);
    EXPECT_EQ(w.styleSheet(), sheet);
}

TEST(XToolsServices, AnUpdateForAWidgetThatIsGoneIsSkipped)
{
    auto *w = new QWidget;
    // The update is due in 20 ms, but the widget is deleted at once, so the pending call must not
    // use the pointer it was given.
    XTools::run_update_in_gui_thread(w, 20);
    delete w;
    QElapsedTimer t;
    t.start();
    // Runs for five times the delay, so the update comes due inside this loop. Getting through it
    // without a crash is the whole check.
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    SUCCEED() << "the timer found the widget gone";
}
