/*
 * Draws on a small white image in memory and reads back the painter's state or single pixels, and
 * puts a text on the clipboard and reads it back through Qt.
 */
#include <orv/XClipboard.h>
#include <orv/XPainter.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage whiteImage()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(XPainter, ShapesLeaveTheCallersPenAndBrush)
{
    QImage image = whiteImage();
    orv::XPainter painter(&image);
    // Neither this pen nor the yellow brush is used by the shapes below, so a setting left behind
    // by one of them would show.
    QPen pen(Qt::green, 3, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::yellow);
    painter.drawXRect(QRectF(2, 2, 10, 10), 2, Qt::red, Qt::DashLine);
    painter.drawXLine(0, 30, 39, 30, 1, Qt::blue, Qt::SolidLine);
    painter.fillCircle(QPointF(30, 10), 4, Qt::black, 1, Qt::red);
    painter.drawCircle(QPointF(30, 10), 6, Qt::black);
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::yellow));
}

TEST(XPainter, DrawsInTheGivenColourAtTheGivenPlace)
{
    QImage image = whiteImage();
    {
        // Lives in an inner block so that its destructor ends the painting before the pixels are
        // read.
        orv::XPainter painter(&image);
        painter.drawXLine(QPointF(0, 20), QPointF(39, 20), 1, Qt::blue, Qt::SolidLine);
        painter.fillCircle(QPointF(10, 10), 4, Qt::black, 1, Qt::red);
    }
    // (20, 20) is the middle of the line, (10, 10) the centre of the circle, well inside its black
    // outline, and (30, 5) is touched by neither.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(30, 5), QColor(Qt::white));
}

TEST(XClipboard, PutsTheTextOnTheClipboard)
{
    orv::XClipboard::setText(QStringLiteral("needle ä"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard),
              QStringLiteral("needle ä"));
}
