/*
 * Exercises the image viewer as a shown widget, from loading and fitting a picture to the pixels
 * it paints. Most tests first call showAt, which fixes the view size, then set a plain coloured
 * picture, because the expected zooms and positions are worked out from these two sizes. The
 * picture is centred in the view, and mouse positions are turned back into picture pixels. Buttons
 * of the control box are painted components rather than widgets of their own, so clickButton finds
 * them by text and sends mouse events to the viewer.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/LWContentPanel.h>
#include <orv/LWLabel.h>
#include <orv/XGrid.h>
#include <orv/XImageViewer.h>

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using orv::XImageViewer;

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// on_resize is called directly so that the view is set up for exactly this size before the test
// goes on. A failed ASSERT leaves just this helper, not the calling test.
void showAt(XImageViewer &viewer, QSize size)
{
    viewer.resize(size);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.on_resize(QSizeF(size));
}

// Presses and releases the left button on the control box's button with that text.
void clickButton(XImageViewer &viewer, const QString &text)
{
    orv::LW::ContentPanel *box = viewer.control_box();
    std::vector<orv::LW::Component *> todo(box->children().begin(), box->children().end());
    // The list grows while it is walked, because the children of a panel are appended to it. The
    // loop therefore goes by index: push_back may move the elements and would invalidate
    // iterators.
    for (size_t i = 0; i < todo.size(); ++i) {
        orv::LW::Component *c = todo[i];
        if (c->isPanel()) {
            for (orv::LW::Component *k : static_cast<orv::LW::Panel *>(c)->children())
                todo.push_back(k);
            continue;
        }
        if (c->text() != text)
            continue;
        // Bounds are relative to the parent, so the offsets of all enclosing panels are added up;
        // the box itself counts with its `position`. A centre of (10, 5) in a row at (0, 20) of a
        // box at (400, 0) gives (410, 25).
        QPoint p = c->bounds.center();
        for (orv::LW::Panel *up = c->parent(); up; up = up->parent())
            p += up == box ? box->position : up->bounds.topLeft();
        QTest::mousePress(&viewer, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(&viewer, Qt::LeftButton, Qt::NoModifier, p);
        return;
    }
    // A missing button is recorded as a failure, but the test carries on.
    ADD_FAILURE() << "no button " << text.toStdString();
}

} // namespace

TEST(XImageViewer, FitsByTheNarrowerSide)
{
    struct Case
    {
        QSize image;
        double zoom;
    };
    // 200 x 100 is width-limited, 100 x 200 height-limited: both fit at 2.0 in 400 x 400.
    for (const Case c :
         {Case {QSize(200, 100), 2.0}, Case {QSize(100, 200), 2.0}, Case {QSize(800, 200), 0.5}}) {
        SCOPED_TRACE(c.image.width());
        XImageViewer viewer;
        showAt(viewer, QSize(400, 400));
        viewer.setImageSink(filled(c.image, Qt::red));
        // The smaller ratio decides: for 800 x 200 the width gives 400 / 800 = 0.5 and the height
        // 400 / 200 = 2, so the zoom is 0.5.
        viewer.on_fit();
        EXPECT_DOUBLE_EQ(viewer.get_zoom(), c.zoom);
    }
}

TEST(XImageViewer, RotationResetAndFiles)
{
    orvtest::TestDir dir;
    const QString png = dir.file(QStringLiteral("p.png"));
    ASSERT_TRUE(filled(QSize(30, 20), Qt::green).save(png));
    XImageViewer viewer;
    showAt(viewer, QSize(400, 300));
    // Each call turns by -90, and the sum is not wrapped: a full turn reads -360, not 0.
    for (int i = 0; i < 4; ++i)
        viewer.on_rotate(true);
    EXPECT_EQ(viewer.rotation(), -360);
    viewer.on_reset();
    EXPECT_EQ(viewer.rotation(), 0);

    // A file that cannot be loaded returns false and leaves the label at its initial text.
    EXPECT_FALSE(viewer.set_image_file(dir.file(QStringLiteral("missing.png"))));
    EXPECT_EQ(viewer.info_label()->text(), QStringLiteral("Info"));
    EXPECT_TRUE(viewer.set_image_file(QFileInfo(png)));
    EXPECT_EQ(viewer.info_label()->text(), QStringLiteral("30x20"));
    EXPECT_EQ(viewer.get_image_size(), QSize(30, 20));
    EXPECT_EQ(viewer.mouse_label()->text(), QStringLiteral("Mouse"));
}

TEST(XImageViewer, MousePointOverTheTopLeftPixel)
{
    XImageViewer viewer;
    showAt(viewer, QSize(400, 300));
    viewer.setImageSink(filled(QSize(100, 50), Qt::blue));
    // The 100 x 50 picture is centred in 400 x 300: (400 - 100) / 2 = 150 and (300 - 50) / 2 =
    // 125.
    const QPoint topLeft(150, 125);
    QCursor::setPos(viewer.mapToGlobal(topLeft));
    // Some platforms ignore QCursor::setPos, and without the cursor in place the checks below
    // would say nothing about the viewer.
    if (viewer.getCurrentMousePos() != topLeft)
        GTEST_SKIP() << "the platform does not move the cursor";
    EXPECT_EQ(viewer.current_image_point(), QPoint(0, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(topLeft), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&viewer, &move);
    EXPECT_EQ(viewer.mouse_label()->text(), QStringLiteral("0,0"));
}

TEST(XImageViewer, RendersThePictureUprightInTheMiddle)
{
    XImageViewer viewer;
    showAt(viewer, QSize(400, 300));
    QImage image(QSize(100, 60), QImage::Format_RGB32);
    image.fill(Qt::red);
    // The top half green: upright means green above red on the screen.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgb(0, 255, 0));
    viewer.setImageSink(image);
    const QImage shot = viewer.grab().toImage();
    // The 100 x 60 picture covers x 150 to 249 and y 120 to 179, with the colours meeting at y =
    // 150. Rows 140 and 160 lie on either side of that, and (20, 280) is plain background.
    EXPECT_EQ(QColor(shot.pixel(200, 140)), QColor(Qt::green));
    EXPECT_EQ(QColor(shot.pixel(200, 160)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(20, 280)), QColor(Qt::white));
}

TEST(XImageViewer, ControlBoxAndInformationStrip)
{
    XImageViewer viewer;
    showAt(viewer, QSize(500, 400));
    viewer.setImageSink(filled(QSize(100, 50), Qt::blue));
    orv::LW::ContentPanel *box = viewer.control_box();
    orv::LW::ContentPanel *strip = viewer.info_strip();
    // The box sits in the top right corner, so its x depends on the width of its content.
    EXPECT_EQ(box->position, QPoint(500 - box->sizeContent.width(), 0));
    EXPECT_EQ(box->background, QColor(222, 222, 222, 22));
    EXPECT_EQ(box->widthBorder, 0);
    EXPECT_FALSE(strip->is_visible());

    clickButton(viewer, QStringLiteral("info"));
    EXPECT_TRUE(strip->is_visible());
    EXPECT_EQ(strip->bounds.width(), 500);
    // The strip spans the full width, and its lower edge lies on the bottom of the view.
    EXPECT_EQ(strip->position.y() + strip->bounds.height(), 400);
    clickButton(viewer, QStringLiteral("info"));
    EXPECT_FALSE(strip->is_visible());

    clickButton(viewer, QStringLiteral("grid"));
    auto *grid = dynamic_cast<orv::XBasicGrid *>(viewer.get_grid());
    ASSERT_NE(grid, nullptr);
    // The viewer asks for its own extent here; a default XBasicGrid has 3000.
    EXPECT_DOUBLE_EQ(grid->extent, 4000.0);
    clickButton(viewer, QStringLiteral("grid"));
    // The second click removes the grid altogether instead of just disabling it.
    EXPECT_EQ(viewer.get_grid(), nullptr);

    clickButton(viewer, QStringLiteral("+"));
    EXPECT_NEAR(viewer.get_zoom(), 1.1, 1e-9);
    clickButton(viewer, QStringLiteral("1:1"));
    EXPECT_DOUBLE_EQ(viewer.get_zoom(), 1.0);
    clickButton(viewer, QString(QChar(0x21B7)));
    // This button turns by +90, the opposite direction to on_rotate(true).
    EXPECT_EQ(viewer.rotation(), 90);
    clickButton(viewer, QStringLiteral("fit"));
    // The fit uses the sides of the unturned picture: 500 / 100 = 5 is less than 400 / 50 = 8.
    // Swapped sides would have given 400 / 100 = 4.
    EXPECT_DOUBLE_EQ(viewer.get_zoom(), 5.0);
}
