/*
 * Checks the coordinate system of the 2D view, its zooming, dragging, grid and painting, and the
 * matrix class beneath it. World points go through the matrix to pixels, with the origin in the
 * middle of the view and y pointing up; point_from_cartesian goes the other way. Tests that need
 * the transform call on_resize first, because that call sets it up and also discards earlier
 * zooming. Zoom and drag are judged by which world point lies under a given pixel before and
 * after.
 */
#include "QtPrinters.h"

#include <orv/XGrid.h>
#include <orv/XPainter.h>
#include <orv/XView2D.h>

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A view that records what it is asked to draw.
class View : public orv::XView2D
{
public:
    // The size matches the 400 x 300 that the tests pass to on_resize, so the widget and its
    // matrix agree.
    View() { resize(400, 300); }
    void draw_contents(orv::XPainter &) override { ++contents; }
    // Gives tests write access to the matrix, for zooms that a single on_zoom step does not reach.
    orv::XMatrix &viewMatrix() { return matrix; }
    int contents = 0;
};

// Points that went through zooming or the inverse matrix carry rounding errors, so they are
// compared within `eps`.
void expectNear(QPointF a, QPointF b, double eps = 1e-3)
{
    EXPECT_NEAR(a.x(), b.x(), eps);
    EXPECT_NEAR(a.y(), b.y(), eps);
}

} // namespace

TEST(XView2D, OriginInTheMiddleYUp)
{
    View view;
    view.on_resize(QSizeF(400, 300));
    EXPECT_EQ(view.get_matrix().map(QPointF(0, 0)), QPointF(200, 150));
    // Up in the world is a smaller pixel row: 150 - 10 = 140, while x simply adds up to 210.
    EXPECT_EQ(view.get_matrix().map(QPointF(10, 10)), QPointF(210, 140));
    expectNear(view.point_from_cartesian(QPointF(210, 140)), QPointF(10, 10));
    EXPECT_EQ(view.mid_point_of_view(), QPoint(200, 150));
    EXPECT_DOUBLE_EQ(view.get_zoom(), 1.0);
    EXPECT_EQ(view.get_translation(), QVector2D(200, 150));
}

TEST(XView2D, WheelInAndOutAboutAPixel)
{
    View view;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.on_resize(QSizeF(400, 300));
    const QPoint pixel(300, 150);
    QCursor::setPos(view.mapToGlobal(pixel));
    if (view.getCurrentMousePos() != pixel)
        GTEST_SKIP() << "the platform does not move the cursor";
    // The world point under the cursor is taken once before zooming; it must stay under that pixel
    // after each step, not just at the end.
    const QPointF world = view.point_from_cartesian(QPointF(pixel));
    // Three steps in and three out must cancel each other. The second argument of on_zoom selects
    // the mouse position as the fixed point; with false it is the middle of the view.
    for (bool in : {true, true, true, false, false, false}) {
        view.on_zoom(in, true);
        expectNear(view.point_from_cartesian(QPointF(pixel)), world);
    }
    EXPECT_NEAR(view.get_zoom(), 1.0, 1e-6);
}

TEST(XView2D, ZoomAboutTheMiddleAndResizeResets)
{
    View view;
    view.on_resize(QSizeF(400, 300));
    view.on_zoom(true, false);
    EXPECT_NEAR(view.get_zoom(), 1.1, 1e-9);
    expectNear(view.point_from_cartesian(QPointF(200, 150)), QPointF(0, 0));
    view.on_zoom(false, false);
    EXPECT_NEAR(view.get_zoom(), 1.0, 1e-9);
    view.on_zoom(true, false);
    // The size is the same as before, yet the zoom is lost: a resize rebuilds the matrix from
    // scratch.
    view.on_resize(QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(view.get_zoom(), 1.0);
    EXPECT_EQ(view.get_matrix().map(QPointF(0, 0)), QPointF(200, 150));
}

TEST(XView2D, DragAtZoomTwoFollowsTheMouse)
{
    View view;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.on_resize(QSizeF(400, 300));
    // One zoom step gives just 1.1, so the factor of 2 is put into the matrix directly.
    view.viewMatrix().scale(2.0);
    const QPointF before = view.point_from_cartesian(QPointF(100, 100));

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The first move stays at the press point and so shifts nothing; the second one carries the
    // whole distance of (20, 10). Both name the left button as held down, which makes them part of
    // a drag.
    QMouseEvent first(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &first);
    QMouseEvent second(QEvent::MouseMove, QPointF(120, 110), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &second);
    // 20 and 10 pixels at zoom 2: the world moved by (10, -5).
    expectNear(view.point_from_cartesian(QPointF(120, 110)), before);
    // Another world point now lies under the old pixel: 20 / 2 = 10 to the left, and 5 higher,
    // because pixel rows count downwards and world y upwards.
    expectNear(view.point_from_cartesian(QPointF(100, 100)), before - QPointF(10, -5));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(120, 110));
}

TEST(XView2D, GridLinesAndOwnership)
{
    View view;
    EXPECT_EQ(view.get_grid(), nullptr);
    view.set_standard_grid(100, 250);
    auto *grid = dynamic_cast<orv::XBasicGrid *>(view.get_grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->is_enabled());
    EXPECT_DOUBLE_EQ(grid->step, 100);
    EXPECT_DOUBLE_EQ(grid->extent, 250);

    // Painted in world units on a 700 x 700 image with the origin in the middle.
    QImage image(700, 700, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        orv::XPainter painter(&image);
        painter.translate(350, 350);
        grid->draw(painter);
    }
    // Anything that is not white counts as a line, so the check does not depend on the grid's
    // colours.
    auto dark = [&image](int x, int y) {
        return QColor(image.pixel(x, y)) != QColor(Qt::white);
    };
    // Vertical lines at 0, +-100 and +-200, none at +-300; looked at away from the horizontals.
    const int y = 350 + 50;
    for (int x : {0, 100, -100, 200, -200})
        EXPECT_TRUE(dark(350 + x, y)) << x;
    // 300 would be the next step but lies outside the extent of 250, and 50 falls between two
    // lines.
    for (int x : {300, -300, 50})
        EXPECT_FALSE(dark(350 + x, y)) << x;
    // Nothing beyond the extent.
    EXPECT_FALSE(dark(350 + 100, 350 + 260));

    // The view lets go of its grid here, so the raw `grid` pointer is not used past this line.
    view.set_grid(nullptr);
    EXPECT_EQ(view.get_grid(), nullptr);
    orv::XBasicGrid defaults;
    EXPECT_DOUBLE_EQ(defaults.step, 100.0);
    EXPECT_DOUBLE_EQ(defaults.extent, 3000.0);
}

TEST(XView2D, PaintFillsAndDrawsTheContents)
{
    View view;
    int updates = 0;
    // The listener has to be in place before grab(), which does the painting. The contents must be
    // drawn exactly once, whereas more than one update call is accepted.
    view.listenerViewUpdate += [&updates] {
        ++updates;
    };
    const QImage image = view.grab().toImage();
    EXPECT_EQ(view.contents, 1);
    EXPECT_GE(updates, 1);
    EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::white));
}

TEST(XMatrix, OperationsReturnTheMatrix)
{
    orv::XMatrix m;
    m.translate(10, 20).scale(2).rotate(0);
    EXPECT_DOUBLE_EQ(m.get_scale_x(), 2.0);
    EXPECT_DOUBLE_EQ(m.get_scale_y(), 2.0);
    EXPECT_EQ(m.get_translation(), QVector2D(10, 20));
    m.translate(QPointF(1, 1)).translate(QVector2D(1, 0)).scale(1, -1);
    // Later operations work in the already scaled system: the two moves add up to (2, 1), which
    // the scale of 2 turns into (4, 2), and (10, 20) + (4, 2) = (14, 22). The final scale flips y,
    // so its factor becomes -2.
    EXPECT_EQ(m.map(QPointF(0, 0)), QPointF(14, 22));
    EXPECT_DOUBLE_EQ(m.get_scale_y(), -2.0);
}
