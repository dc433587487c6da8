/*
 * Checks an image preview by opening encoded pictures written to a test directory and then reading
 * back pixels, zoom, image size, failure text and log lines. The helpers at the top build the
 * files, from plain one-colour pictures to a PNG that lies about its size. open_file answers
 * before the decode has ended, so the tests call waitLoaded before they look at the viewer, and
 * those about dropped results let events run on for a while instead. Refused files fail in
 * open_file itself, damaged ones later through the listener, and both have to leave the viewer
 * empty.
 */
#include "GuiTestSupport.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "ShownPreview.h"
#include "TestDir.h"

#include <orv/LWLabel.h>
#include <orv/PreviewImage.h>
#include <orv/XImageViewer.h>
#include <orv/XMemFile.h>
#include <orv/XPathLabel.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSet>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::PreviewImage;

namespace {

QByteArray encoded(QSize size, QColor colour, const char *format)
{
    // RGB32 carries no alpha, so the colour read back from a grab is opaque and compares equal to
    // the Qt constant.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes through the pointer, so bytes is declared first and
    // outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

quint32 crc32(const QByteArray &bytes)
{
    // Bit-by-bit CRC-32 as PNG chunks use it: start with all ones, shift right through the
    // reflected polynomial, complement at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise widen to
        // 0xFFFFFF89 and disturb the upper 24 bits.
        crc ^= quint8(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero when it is not, so the
        // polynomial is mixed in just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid PNG whose header claims width x height pixels.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // The pixel data stays that of one red pixel; the header alone is changed.
    QByteArray png = encoded(QSize(1, 1), Qt::red, "PNG");
    // IHDR: length at 8, type at 12, data at 16 (width, height), CRC at 29.
    auto put = [&png](int at, quint32 v) {
        // PNG stores its numbers with the high byte first: 20000 is 0x4E20 and is written as 00 00
        // 4E 20.
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);
    put(20, height);
    // The checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12, but not the
    // length. It has to come after both sizes are written; a stale one would get the file rejected
    // as corrupt rather than for its size.
    put(29, crc32(png.mid(12, 17)));
    return png;
}

// Binds the shared loading fixture to the image listener, whose result waitLoaded hands back, and
// adds a look at the middle pixel.
struct Shown : orvtest::LoadingPreview<PreviewImage>
{
    Shown()
        : LoadingPreview(&PreviewImage::listenerImageLoaded, QSize(400, 300))
    { }
    QColor centre()
    {
        // The middle is taken from the grabbed image, not from the widget, since a grab on a
        // scaled display has more pixels than the widget has units.
        const QImage shot = preview.widget_preview()->grab().toImage();
        return QColor(shot.pixel(shot.width() / 2, shot.height() / 2));
    }
};

} // namespace

TEST(PreviewImage, NamesExtensionsAndIni)
{
    PreviewImage preview;
    EXPECT_EQ(preview.name(), QStringLiteral("Image"));
    EXPECT_EQ(preview.type(), QStringLiteral("PreviewImage"));
    EXPECT_EQ(preview.get_category(), 16u);
    EXPECT_TRUE(preview.is_image());
    // The widgets come into being in ini(), so before it there is none to hand out.
    EXPECT_EQ(preview.widget_preview(), nullptr);
    // The mixed-case JPEG shows that matching ignores case. None of these files exists; the name
    // alone decides.
    for (const char *suffix :
         {"jpg", "JPEG", "png", "gif", "svg", "bmp", "pgm", "ppm", "xbm", "xpm", "ico"})
        EXPECT_TRUE(
            preview.can_handle_file(QFileInfo(QStringLiteral("a.") + QLatin1String(suffix))))
            << suffix;
    EXPECT_FALSE(preview.can_handle_file(QFileInfo(QStringLiteral("a.txt"))));
    EXPECT_TRUE(preview.toString().startsWith(QStringLiteral("Image: can handle '")));
    EXPECT_TRUE(preview.toString().endsWith(QStringLiteral(",' ")));

    orvtest::LogCapture capture;
    // The second call must leave the widgets alone and just log a line. The first logs nothing
    // under this filter, hence the single expected entry.
    preview.ini();
    preview.ini();
    EXPECT_EQ(capture.stop(QStringLiteral("PreviewImage::Impl::ini")),
              std::vector<std::string> {"PreviewImage::Impl::ini - already initialized"});
    EXPECT_EQ(preview.widget_preview()->objectName(), QStringLiteral("PreviewImage"));
    EXPECT_NE(preview.img_view(), nullptr);
    // The test frees the widget while the preview still lives, so the preview's destructor must
    // cope with a widget that has already gone.
    delete preview.widget_preview();
}

TEST(PreviewImage, ShowsThePictureDecodedOffTheGuiThread)
{
    orvtest::TestDir dir;
    const QString red =
        dir.createFile(QStringLiteral("red.png"), encoded(QSize(40, 30), Qt::red, "PNG"));
    // One preview takes three pictures in turn, so each opening must also replace the size, pixels
    // and zoom of the one before.
    Shown s;
    ASSERT_TRUE(s.preview.open_file(QFileInfo(red)));
    ASSERT_TRUE(s.waitLoaded());
    EXPECT_EQ(s.preview.img_view()->get_image_size(), QSize(40, 30));
    EXPECT_EQ(s.preview.file_info(), QFileInfo(red));
    EXPECT_EQ(s.centre(), QColor(Qt::red));
    // Fitted at first, 1:1 once shown, since it fits the preview.
    EXPECT_GT(s.preview.img_view()->get_zoom(), 1.0);
    s.preview.post_first_time_visibilty_action();
    EXPECT_DOUBLE_EQ(s.preview.img_view()->get_zoom(), 1.0);

    const QString tiny =
        dir.createFile(QStringLiteral("tiny.bmp"), encoded(QSize(1, 1), Qt::blue, "BMP"));
    ASSERT_TRUE(s.preview.open_file(QFileInfo(tiny)));
    ASSERT_TRUE(s.waitLoaded());
    EXPECT_EQ(s.preview.img_view()->get_image_size(), QSize(1, 1));
    // Its one pixel, fitted, spans up and right of the middle (odd sizes round the half down).
    const QImage shot = s.preview.widget_preview()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2 + 10, shot.height() / 2 - 10)), QColor(Qt::blue));

    const QString wide =
        dir.createFile(QStringLiteral("wide.png"), encoded(QSize(800, 100), Qt::green, "PNG"));
    ASSERT_TRUE(s.preview.open_file(QFileInfo(wide)));
    ASSERT_TRUE(s.waitLoaded());
    // The picture is larger than the preview, so the call that gave 1:1 above keeps it fitted
    // here: the smaller of 400/800 and 300/100 is 0.5.
    s.preview.post_first_time_visibilty_action();
    EXPECT_DOUBLE_EQ(s.preview.img_view()->get_zoom(), 0.5);
}

// A file that gives no picture never leaves the previous one on screen: the viewer is emptied and
// one line above it names the file and the reason; the open or the decode reports the failure.
TEST(PreviewImage, DamagedPicturesEmptyThePreviewAndSaySo)
{
    orvtest::TestDir dir;
    const QByteArray png = encoded(QSize(64, 64), Qt::red, "PNG");
    const QByteArray jpeg = encoded(QSize(64, 64), Qt::red, "JPEG");
    const QString good =
        dir.createFile(QStringLiteral("good.png"), encoded(QSize(40, 30), Qt::blue, "PNG"));
    // One damaged file: its name, its content and the answer expected from open_file.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool answer; // what open_file gives; the decode then fails
    };
    // The empty file is the one case that open_file turns down itself. The others are accepted by
    // name and size, and fail in the decode.
    const std::vector<Case> cases {
        {"truncated.png", png.left(png.size() / 2), true},
        {"truncated.jpg", jpeg.left(40), true},
        {"garbage.png", QByteArray(300, '\x5a'), true},
        {"text.jpg", QByteArray("this is no picture\n"), true},
        {"zero.png", QByteArray(), false},
        {"huge.png", pngClaiming(20000, 20000), true},
        {"broken.svg", QByteArray("<svg><notclosed"), true},
    };
    Shown s;
    // The colours the viewer paints without a picture: its background, controls and frame.
    QSet<QRgb> empty;
    // Must be grabbed before the first opening, as the set stands for a viewer without a picture.
    // Blue must not be among its colours, or a leftover of the good picture would go unnoticed.
    const QImage blank = s.preview.img_view()->grab().toImage();
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            empty.insert(blank.pixel(x, y));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a blue picture on screen, so there is something that could be
        // left behind. This also shows that a good file clears the failure line of the round
        // before.
        ASSERT_TRUE(s.preview.open_file(QFileInfo(good)));
        ASSERT_TRUE(s.waitLoaded());
        EXPECT_TRUE(s.preview.failure_text().isEmpty());
        // An ASSERT, because without the blue picture in place the checks below would pass without
        // proving anything.
        ASSERT_EQ(s.centre(), QColor(Qt::blue));

        const QString path = c.bytes.isEmpty() ? dir.createFile(QLatin1String(c.name))
                                               : dir.createFile(QLatin1String(c.name), c.bytes);
        ASSERT_FALSE(path.isEmpty());
        const bool answer = s.preview.open_file(QFileInfo(path));
        EXPECT_EQ(answer, c.answer);
        // A refused opening starts no decode, so there is a result to wait for just when the
        // answer was true.
        if (answer) {
            EXPECT_FALSE(s.waitLoaded());
        }
        // No picture at all, nor its size: the viewer paints as before any file.
        EXPECT_TRUE(s.preview.img_view()->get_image_size().isEmpty());
        EXPECT_TRUE(s.preview.img_view()->info_label()->text().isEmpty());
        const QImage shot = s.preview.img_view()->grab().toImage();
        // Counts the pixels whose colour the empty viewer did not have; one pixel left of the blue
        // picture is enough to fail.
        int foreign = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                foreign += empty.contains(shot.pixel(x, y)) ? 0 : 1;
        EXPECT_EQ(foreign, 0);
        const QString line = s.preview.failure_text();
        EXPECT_TRUE(line.startsWith("'" + QFileInfo(path).absoluteFilePath() + "': "))
            << line.toStdString();
        // Two quotes, a colon and a space add 4 to the path, so a length above path + 6 leaves at
        // least 3 characters for the reason.
        EXPECT_GT(line.size(), QFileInfo(path).absoluteFilePath().size() + 6) << "and why";
        auto *shown = s.preview.widget_preview()->findChild<orv::XPathLabel *>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->text(), line);
    }
    // A directory and a missing file are refused at once, with no decode to wait for; the line
    // then names the later of the two.
    EXPECT_FALSE(s.preview.open_file(QFileInfo(dir.path())));
    EXPECT_FALSE(s.preview.open_file(QFileInfo(dir.file(QStringLiteral("missing.png")))));
    EXPECT_TRUE(s.preview.failure_text().contains(QStringLiteral("missing.png")));

    // A good picture again: shown, the line gone.
    ASSERT_TRUE(s.preview.open_file(QFileInfo(good)));
    ASSERT_TRUE(s.waitLoaded());
    EXPECT_TRUE(s.preview.failure_text().isEmpty());
    // The label is hidden, not destroyed: findChild must still find it here, as its result is used
    // unchecked.
    EXPECT_FALSE(s.preview.widget_preview()->findChild<orv::XPathLabel *>()->isVisible());
    EXPECT_EQ(s.centre(), QColor(Qt::blue));
}

TEST(PreviewImage, HugeHeaderIsRefusedWithALine)
{
    orvtest::TestDir dir;
    // The claim is 400,000,000 pixels, about 1.6 GB at 4 bytes each, while the file holds data for
    // one.
    const QString huge = dir.createFile(QStringLiteral("huge.png"), pngClaiming(20000, 20000));
    Shown s;
    // Starts after the preview is built, so that lines logged during its set-up cannot upset the
    // count of one below.
    orvtest::LogCapture capture;
    // The opening itself still succeeds; the refusal comes from the decode and arrives as a failed
    // load.
    ASSERT_TRUE(s.preview.open_file(QFileInfo(huge)));
    EXPECT_FALSE(s.waitLoaded());
    const std::vector<std::string> lines = capture.stop(QStringLiteral("private_PreviewImage"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("claims 20000x20000 pixels, refused"), std::string::npos) << lines[0];
}

TEST(PreviewImage, ANewerOpeningDropsTheOlderDecode)
{
    orvtest::TestDir dir;
    const QString first =
        dir.createFile(QStringLiteral("first.png"), encoded(QSize(900, 900), Qt::red, "PNG"));
    const QString second =
        dir.createFile(QStringLiteral("second.png"), encoded(QSize(30, 30), Qt::green, "PNG"));
    Shown s;
    // The test runs no events between the two openings. The first picture has 810,000 pixels
    // against 900, so its decode may well end last and must not overwrite the second.
    ASSERT_TRUE(s.preview.open_file(QFileInfo(first)));
    ASSERT_TRUE(s.preview.open_file(QFileInfo(second)));
    ASSERT_TRUE(s.waitLoaded());
    // Gives the older decode time to end; had its result been delivered, results would hold two
    // entries.
    orvtest::processFor(200);
    EXPECT_EQ(s.results.size(), 1u);
    EXPECT_EQ(s.preview.img_view()->get_image_size(), QSize(30, 30));
    EXPECT_EQ(s.preview.file_info(), QFileInfo(second));

    // A close drops a decode still running.
    ASSERT_TRUE(s.preview.open_file(QFileInfo(first)));
    // After a close the listener must stay silent too, so the count remains at the one result from
    // above.
    s.preview.close_preview();
    orvtest::processFor(300);
    EXPECT_EQ(s.results.size(), 1u);
    EXPECT_NE(s.preview.img_view()->get_image_size(), QSize(900, 900));
}

TEST(PreviewImage, MemoryFilesAndDoubleClick)
{
    Shown s;
    const QSize before = s.preview.img_view()->get_image_size();
    // An empty memory file is accepted but changes nothing on screen.
    EXPECT_TRUE(s.preview.set_mem_file(orv::XMemFile()));
    EXPECT_EQ(s.preview.img_view()->get_image_size(), before);
    // set_image takes effect at once, without a wait. The pixels are left unset, as just the size
    // is checked.
    s.preview.set_image(QImage(QSize(12, 8), QImage::Format_RGB32));
    EXPECT_EQ(s.preview.img_view()->get_image_size(), QSize(12, 8));

    int fired = 0;
    // The double click lands on the inner viewer, but listeners are handed the preview that owns
    // it.
    s.preview.listenerDoubleClick += [&](const orv::Preview *p) {
        EXPECT_EQ(p, &s.preview);
        ++fired;
    };
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers before it returns, so the event may live on the stack and fired is
    // already up to date on the next line.
    QCoreApplication::sendEvent(s.preview.img_view(), &click);
    EXPECT_EQ(fired, 1);
}

TEST(PreviewImage, WidgetsGoneBeforeTheDecodeEnds)
{
    orvtest::TestDir dir;
    const QString big =
        dir.createFile(QStringLiteral("big.png"), encoded(QSize(900, 900), Qt::red, "PNG"));
    // A bare preview instead of Shown, because the test deletes the widgets itself.
    PreviewImage preview;
    preview.ini();
    int loaded = 0;
    preview.listenerImageLoaded += [&loaded](bool) {
        ++loaded;
    };
    ASSERT_TRUE(preview.open_file(QFileInfo(big)));
    // No events have run since the opening, so the result is still undelivered when its target
    // disappears. It must be dropped without a call to the listener, and the preview must forget
    // the deleted widget.
    delete preview.widget_preview();
    orvtest::processFor(300);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(preview.widget_preview(), nullptr);
}
