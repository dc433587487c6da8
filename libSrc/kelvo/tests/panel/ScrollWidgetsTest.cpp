/*
 * Covers the scrolling widgets: zoom of an image, throttled scroll notifications, and panels that
 * grow inside a scroll area. Since layout, range changes and delayed notifications need the event
 * loop, the tests act, call settle() and then read the scroll bar or a counter. Where a counter is
 * read without settle(), the point is what happens synchronously.
 */
#include "QtPrinters.h"
#include "SizedWidget.h"

#include <orv/XAction.h>
#include <orv/XMenu.h>
#include <orv/XScrollArea.h>
#include <orv/XScrollImage.h>
#include <orv/XScrollPane.h>
#include <orv/XVScrollPanel.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The loop body runs before the time is checked, so even settle(0) processes events once. A longer
// time keeps the loop turning so that timers can fire.
void settle(int ms = 0)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (t.elapsed() < ms);
}

} // namespace

TEST(XScrollImage, ZoomStepsAndLimits)
{
    auto *image = new orv::XScrollImage;
    orv::XScrollPane pane(image);
    float z = 1.0f;
    for (int i = 0; i < 6; ++i)
        z = image->zoom(true);
    // Each step multiplies by 1.2, and 1.2 to the sixth power is 2.985984.
    EXPECT_FLOAT_EQ(z, 2.985984f);
    image->setZoom(0.06f);
    EXPECT_FLOAT_EQ(image->zoom(false), 0.05f);
    image->setZoom(19.0f);
    // A full step would give 19 * 1.2 = 22.8, so the result is cut to the upper limit of 20.
    EXPECT_FLOAT_EQ(image->zoom(true), 20.0f);
}

TEST(XScrollImage, FitInFrame)
{
    auto *image = new orv::XScrollImage;
    orv::XScrollPane pane(image);
    image->resize(500, 500);
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::red);
    image->setImage(picture);
    EXPECT_TRUE(image->hasValidImage());
    image->onFitInFrame();
    // The smaller ratio wins: 500 / 1000 = 0.5 for the width against 500 / 500 = 1 for the height,
    // so the whole picture fits.
    EXPECT_FLOAT_EQ(image->zoom(), 0.5f);
    EXPECT_EQ(image->getColumns(), 0);
    EXPECT_EQ(image->getRows(), -250);

    orv::XMenu *menu = image->create_context_menu();
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList {"reset_thumb view", "fit in view"}));
    // The menu belongs to the caller, who has to delete it.
    delete menu;
    image->resetView();
    EXPECT_FLOAT_EQ(image->zoom(), 1.0f);
}

TEST(XScrollArea, IntervalThrottlesTheScrollList)
{
    orv::XScrollArea area;
    area.resize(200, 200);
    auto *content = new orvtest::Sized(QSize(180, 5000));
    area.setWidget(content);
    area.show();
    settle();
    int fired = 0;
    area.listenerScrolled += [&fired] {
        ++fired;
    };
    QScrollBar *bar = area.verticalScrollBar();
    for (int i = 1; i <= 5; ++i)
        bar->setValue(i * 10);
    // Without an interval the listener runs inside setValue(), once for each change of the value.
    EXPECT_EQ(fired, 5);

    area.setBetweenEvents(200);
    EXPECT_EQ(area.betweenEvents(), 200u);
    fired = 0;
    for (int i = 1; i <= 10; ++i)
        bar->setValue(100 + i * 10);
    // The interval holds all ten changes back; nothing is delivered while the event loop is not
    // running.
    EXPECT_EQ(fired, 0);
    // Waiting 260 ms outlasts the interval of 200. The ten changes arrive as a single call, and
    // the second wait shows that no other follows.
    settle(260);
    EXPECT_EQ(fired, 1);
    settle(260);
    EXPECT_EQ(fired, 1);
    area.setBetweenEvents(0);
}

TEST(XVScrollPanel, VisibleChildrenAndTheEndOnce)
{
    orv::XVScrollPanel panel;
    EXPECT_EQ(panel.toString(), QStringLiteral("XVScrollPanel"));
    panel.resize(200, 200);
    panel.show();
    settle();
    int changes = 0;
    panel.listenerViewChanged += [&changes] {
        ++changes;
    };
    // Asked for while the panel is still empty, the jump to the end happens when the added
    // children give the bar a range.
    panel.setLastElementVisible();
    std::vector<QWidget *> children;
    for (int i = 0; i < 10; ++i) {
        auto *w = new orvtest::Sized(QSize(150, 80));
        children.push_back(panel.panelChildren()->add(w));
    }
    settle(100);
    QScrollBar *bar = panel.scroll_area()->verticalScrollBar();
    // Ten children of 80 need at least 800 pixels in a view of 200, so there must be something to
    // scroll.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(changes, 0);

    // Later range changes leave the position alone.
    bar->setValue(0);
    panel.panelChildren()->add(new orvtest::Sized(QSize(150, 80)));
    settle(100);
    EXPECT_EQ(bar->value(), 0);

    const std::vector<QWidget *> visible = panel.get_visible_components();
    auto has = [&visible](QWidget *w) {
        return std::find(visible.begin(), visible.end(), w) != visible.end();
    };
    EXPECT_TRUE(has(children[0]));
    // With the bar at 0 the last of these children starts at 9 * 80 = 720 or lower, far below the
    // view.
    EXPECT_FALSE(has(children[9]));
}

TEST(XScrollPanelVertical, PanelTakesItsContentsSize)
{
    orv::XScrollPanelVertical area;
    EXPECT_EQ(area.toString(), QStringLiteral("XScrollPanelVertical"));
    area.resize(200, 100);
    area.show();
    for (int i = 0; i < 5; ++i)
        area.getPanel()->add(new orvtest::Sized(QSize(100, 60)));
    settle();
    // The panel takes the full 300 pixels its children ask for and is not squeezed into the area's
    // 100, so the last widget can only be reached by scrolling.
    EXPECT_GE(area.getPanel()->height(), 5 * 60);
    area.ensureLastWidgetIsVisible();
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
}
