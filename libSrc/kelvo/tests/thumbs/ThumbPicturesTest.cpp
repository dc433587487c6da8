// Damaged and hostile pictures end in the error state with their log line, and what a thumbnail
// shows: the picture at its origin, the folder and file symbols, the placeholder, red without
// an object.
#include "GuiTestSupport.h"
#include "LogRecorder.h"
#include "PictureFiles.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/XCache.h>
#include <orv/XThumb.h>
#include <orv/XThumbObject.h>

#include <QDir>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <thread>

using orv::XThumb;
using orvtest::TestDir;

namespace {

// Either stands for cut files, where a decoder may keep the part it could read or give up. The
// test then still demands that one of the two end states is reached.
enum class Outcome { Ready, Error, Either };

// Builds the 54 bytes of a BMP's two headers, 14 for the file and 40 for the picture, and nothing
// after them. The pixel offset at byte 10 is 54, the end of the data, so the size at bytes 18 and
// 22 is a claim without a single pixel behind it.
QByteArray bmpHeaderClaiming(qint32 w, qint32 h)
{
    char d[54] = {};
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian(quint32(54), d + 2);
    qToLittleEndian(quint32(54), d + 10);
    qToLittleEndian(quint32(40), d + 14);
    qToLittleEndian(w, d + 18);
    qToLittleEndian(h, d + 22);
    qToLittleEndian(quint16(1), d + 26);
    qToLittleEndian(quint16(24), d + 28);
    // The length is passed explicitly because the header is full of zero bytes, and a QByteArray
    // made from the pointer alone would stop at the first one.
    return QByteArray(d, sizeof d);
}

struct PictureCase
{
    const char *name;
    QByteArray content;
    Outcome outcome;
};

std::vector<PictureCase> pictureCases()
{
    const QByteArray png = orvtest::encodedPicture(300, 200, Qt::darkCyan, "png");
    const QByteArray jpg = orvtest::encodedPicture(300, 200, Qt::darkCyan, "jpg");
    QByteArray noise(4096, '\0');
    // The noise comes from a formula, so each run and each call of pictureCases gives the same
    // bytes: index 0 gives 13, index 1 gives 7932 % 251 = 151. The pattern repeats after 251
    // bytes.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    return {
        {"zero.png", QByteArray(), Outcome::Error},
        {"noise.jpg", noise, Outcome::Error},
        {"noise.png", noise, Outcome::Error},
        {"noise.gif", QByteArray("GIF89a") + noise, Outcome::Error},
        {"noise.bmp", QByteArray("BM") + noise, Outcome::Error},
        // A decoder may give what it read of a cut file; it must not crash.
        {"cut.png", png.left(png.size() / 2), Outcome::Either},
        {"cut.jpg", jpg.left(jpg.size() / 2), Outcome::Either},
        {"header-only.png", orvtest::pngHeaderClaiming(100, 100, false), Outcome::Error},
        {"no-data.png", orvtest::pngHeaderClaiming(100, 100), Outcome::Either},
        // The content decides, not the suffix.
        {"png-named.jpg", png, Outcome::Ready},
        {"huge.png", orvtest::pngHeaderClaiming(40000, 40000), Outcome::Error},
        {"wide.png", orvtest::pngHeaderClaiming(100000, 3000), Outcome::Error},
        {"huge.bmp", bmpHeaderClaiming(30000, 30000), Outcome::Error},
        {"broken.svg", QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><g"), Outcome::Error},
        {"empty.svg", QByteArray(), Outcome::Error},
    };
}

} // namespace

TEST(ThumbPictures, DamagedPicturesEndInTheErrorState)
{
    TestDir pictures;
    TestDir cacheDir;
    // The cache is on and points to its own directory, otherwise the check that a failed load
    // leaves no new file there would prove nothing.
    orv::XCache::object().enable_cache(true);
    orv::XCache::object().set_dir(cacheDir.path(), true);
    auto *recorder = orvtest::startRecording();
    for (const PictureCase &c : pictureCases()) {
        SCOPED_TRACE(c.name);
        const QString path = pictures.createFile(c.name, c.content);
        // Counted anew for each case, because cases that load may leave files in the cache and
        // must not disturb the comparison for later ones.
        const int cachedBefore = QDir(cacheDir.path()).entryList(QDir::Files).size();
        XThumb thumb;
        thumb.set_file(path, 128u);
        ASSERT_TRUE(thumb.is_ini());
        bool loaded = false;
        // Set before the worker starts, so that the end of the load cannot be missed.
        thumb.listenerLoaded = [&loaded] {
            loaded = true;
        };
        std::thread worker([&thumb] { thumb.work(); });
        // The worker has finished before the event loop runs, so from here on only this thread
        // touches the thumb while processUntil waits for the listener.
        worker.join();
        EXPECT_TRUE(orvtest::processUntil([&loaded] { return loaded; }));
        if (c.outcome == Outcome::Ready) {
            EXPECT_TRUE(thumb.is_ready());
        }
        if (c.outcome == Outcome::Error) {
            EXPECT_TRUE(thumb.is_error());
        }
        EXPECT_TRUE(thumb.is_ready() || thumb.is_error());
        // Whatever it shows can be drawn.
        EXPECT_FALSE(thumb.grab().isNull());
        // Asks the thumb and not the expected outcome, so an Either case that ended in the error
        // state is checked too.
        if (thumb.is_error()) {
            EXPECT_EQ(QDir(cacheDir.path()).entryList(QDir::Files).size(), cachedBefore)
                << "a failed load is not cached";
        }
    }
    orv::XCache::object().enable_cache(false);
    // The logger is stopped before the recorder is read, so that lines still under way have
    // arrived.
    orv::Logger::quit();
    // Each failed picture has its warning with its path, and each failed load its error.
    int errors = 0;
    // The cases are built a second time with the same names and outcomes. Either cases are left
    // out because they may or may not warn, and the SVG cases because they are not held to this
    // warning.
    for (const PictureCase &c : pictureCases()) {
        if (c.outcome != Outcome::Error || QString(c.name).endsWith(".svg"))
            continue;
        ++errors;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recorder
                      ->withPrefix("XThumb_Image::load_thumb, problems with '"
                                   + pictures.file(c.name) + "'")
                      .size(),
                  1u);
    }
    // The loop counts nine error cases, and the 2 adds the SVG files it skipped, so at least 11
    // lines are expected. It is a lower bound because Either cases may add their own.
    EXPECT_GE(int(recorder->withPrefix("XThumb::load_thumb, err").size()), errors + 2);
}

TEST(ThumbPictures, HugeHeaderIsRefusedBeforeDecoding)
{
    TestDir pictures;
    const QString path = pictures.createFile("huge.png", orvtest::pngHeaderClaiming(40000, 40000));
    auto *recorder = orvtest::startRecording();
    // XThumb_Image is used directly here, without an XThumb or a worker. At four bytes a pixel the
    // claimed size would need 6.4 billion bytes.
    orv::XThumb_Image image(path, QSize(64, 64));
    EXPECT_FALSE(image.load_thumb());
    orv::Logger::quit();
    EXPECT_TRUE(image.is_error());
    // The quote right after the comma keeps this prefix apart from the "problems with" warning
    // that the test above looks for.
    EXPECT_EQ(recorder->withPrefix("XThumb_Image::load_thumb, '").size(), 1u)
        << "the refusal names the claimed size";
}

namespace {

// Each channel may differ by up to 39, since JPEG does not keep colours exactly: 200 against 239
// is near, 200 against 240 is not.
bool isNear(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
        && std::abs(a.blue() - b.blue()) < 40;
}

int pixelsNotOf(const QImage &image, QColor color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += isNear(image.pixelColor(x, y), color) ? 0 : 1;
    return n;
}

} // namespace

TEST(ThumbPictures, LoadedPictureIsDrawnAtTheOriginOverTheBackground)
{
    TestDir pictures;
    const QColor red(200, 30, 30);
    // Fitted into 128 pixels, the height becomes 128 * 1080 / 1920 = 72. So (64, 36) is the middle
    // of the picture and (64, 110) lies under it.
    const QString path = orvtest::writePicture(pictures, "wide.png", 1920, 1080, red, "png");
    XThumb thumb;
    thumb.set_file(path, 128u);
    thumb.resize(128, 128);
    thumb.work();
    ASSERT_TRUE(thumb.is_ready());
    EXPECT_EQ(thumb.get_real_size(), QSize(1920, 1080));
    const QImage shown = thumb.grab().toImage();
    EXPECT_TRUE(isNear(shown.pixelColor(64, 36), red));
    EXPECT_TRUE(isNear(shown.pixelColor(64, 110), thumb.background()))
        << "below the 128x72 picture";

    // The cache picture is the same drawing.
    const QImage jpeg = QImage::fromData(thumb.write_to_bytes(85), "jpg");
    // The encoded picture has the size of the whole widget, not the 128x72 of the scaled picture,
    // so the background strip is part of it.
    ASSERT_EQ(jpeg.size(), QSize(128, 128));
    EXPECT_TRUE(isNear(jpeg.pixelColor(64, 36), red));
    EXPECT_TRUE(isNear(jpeg.pixelColor(64, 110), thumb.background()));
}

TEST(ThumbPictures, SymbolsPlaceholderAndRed)
{
    TestDir pictures;
    const QColor white(Qt::white);
    struct Case
    {
        const char *what;
        QString file;
    };
    const Case cases[] = {
        {"folder symbol", pictures.createDir("folder")},
        {"file symbol", pictures.createFile("plain.txt", "text")},
        {"placeholder before loading",
         orvtest::writePicture(pictures, "p.png", 20, 20, white, "png")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        XThumb thumb;
        thumb.set_file(c.file, 100u);
        thumb.resize(100, 100);
        // Only the folder is loaded. The text file and the picture are grabbed without work(),
        // which is how the third case gets to see the placeholder.
        if (thumb.is_directory())
            thumb.work();
        // 200 of the 10000 pixels must stand out from the background, enough to tell a drawn
        // symbol from an empty area without fixing its shape.
        EXPECT_GT(pixelsNotOf(thumb.grab().toImage(), thumb.background()), 200);
    }

    XThumb empty;
    empty.set_size(QSize(20, 20));
    empty.resize(20, 20);
    EXPECT_EQ(pixelsNotOf(empty.grab().toImage(), empty.background()), 0)
        << "without an object only the background";
    // Without an object the two outputs differ: the widget shows plain background, while the
    // encoded picture is red.
    const QImage red = QImage::fromData(empty.write_to_bytes(85), "jpg");
    ASSERT_FALSE(red.isNull());
    EXPECT_TRUE(isNear(red.pixelColor(10, 10), Qt::red));
    EXPECT_FALSE(empty.is_ini());
    // The size given to set_size above is not kept when there is no object.
    EXPECT_EQ(empty.get_size(), QSize(0, 0));
}

TEST(ThumbPictures, SvgDrawingLoadsOnAWorkerAndAgainAfterReset)
{
    TestDir pictures;
    const QString svg =
        pictures.createFile("disc.svg",
                            "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                            "<circle cx='5' cy='5' r='5' fill='blue'/></svg>");
    XThumb thumb;
    thumb.set_file(svg, 64u);
    thumb.resize(64, 64);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bool loaded = false;
        // Set again in each round because the lambda refers to that round's own flag. The one from
        // the round before would write to a variable that no longer exists.
        thumb.listenerLoaded = [&loaded] {
            loaded = true;
        };
        std::thread worker([&thumb] { thumb.work(); });
        worker.join();
        ASSERT_TRUE(orvtest::processUntil([&loaded] { return loaded; }));
        ASSERT_TRUE(thumb.is_ready());
        EXPECT_TRUE(isNear(thumb.grab().toImage().pixelColor(32, 32), Qt::blue));
        // Drops the loaded picture so that the second round has to go through the worker again
        // with the same thumb and object.
        thumb.thumb_object()->reset_thumb();
    }
}
