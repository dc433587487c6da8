#include "LogRecorder.h"

#include <orv/XPanel.h>
#include <orv/XProgressBar.h>
#include <orv/XSinkImage.h>
#include <orv/XTabWidget.h>
#include <orv/XTray.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

template<typename F>
bool processUntil(F done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST(ProgressBar, WorkerUpdatesLeaveTheLastValue)
{
    orv::XProgressBar bar(0, 2000, 0);
    QThread *worker = QThread::create([&bar] {
        for (int i = 1; i <= 1000; ++i)
            bar.set_the_value(i);
        bar.set_maximum(1500);
    });
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_EQ(bar.get_the_value(), 1000);
    EXPECT_EQ(bar.get_maximum(), 1500);
    EXPECT_TRUE(processUntil([&] { return bar.value() == 1000 && bar.maximum() == 1500; }));

    // Calls posted for a bar that is gone by the time they run do nothing.
    auto *gone = new orv::XProgressBar();
    QThread *late = QThread::create([gone] { gone->set_the_value(42); });
    late->start();
    ASSERT_TRUE(late->wait(10000));
    delete late;
    delete gone;
    QCoreApplication::processEvents();
    // On the GUI thread the setters apply at once.
    bar.set_minimum(10);
    EXPECT_EQ(bar.minimum(), 10);
}

TEST(SinkImage, PlaceholderReplacesTheImage)
{
    orv::XSinkImage sink;
    EXPECT_TRUE(sink.imageSink().isNull());
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    sink.setImageSink(red);
    EXPECT_EQ(sink.image_size(), QSize(4, 3));
    QImage copy = sink.imageCopy();
    copy.fill(Qt::blue);
    EXPECT_EQ(sink.imageSink().pixelColor(0, 0), QColor(Qt::red));
    sink.deleteImageData();
    EXPECT_FALSE(sink.imageSink().isNull());
    EXPECT_EQ(sink.image_size(), QSize(805, 421));
}

TEST(Tray, ActivationsReachTheirLists)
{
    orv::XTray tray;
    int trigger = 0, doubleClick = 0, middle = 0, context = 0;
    tray.listenerTrigger += [&] {
        ++trigger;
    };
    tray.listenerDoubleClick += [&] {
        ++doubleClick;
    };
    tray.listenerMiddleClick += [&] {
        ++middle;
    };
    tray.listenerContext += [&] {
        ++context;
    };
    const struct
    {
        QSystemTrayIcon::ActivationReason reason;
        int trigger, doubleClick, middle, context;
    } cases[] = {
        {QSystemTrayIcon::Trigger, 1, 0, 0, 0},     {QSystemTrayIcon::DoubleClick, 1, 1, 0, 0},
        {QSystemTrayIcon::MiddleClick, 1, 1, 1, 0}, {QSystemTrayIcon::Context, 1, 1, 1, 1},
        {QSystemTrayIcon::Unknown, 1, 1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.reason));
        emit tray.activated(c.reason);
        EXPECT_EQ(trigger, c.trigger);
        EXPECT_EQ(doubleClick, c.doubleClick);
        EXPECT_EQ(middle, c.middle);
        EXPECT_EQ(context, c.context);
    }
}

TEST(TabWidget, TabsWrapAndReportTheirPanels)
{
    orv::XTabWidget tabs;
    tabs.nextTab();
    tabs.prevTab();
    EXPECT_EQ(tabs.currentIndex(), -1);
    std::vector<orv::XPanel *> panels;
    tabs.listenerCurrentPanel += [&](orv::XPanel *p) {
        panels.push_back(p);
    };
    orv::XPanel *a = tabs.createPanel(QStringLiteral("a"), Qt::Vertical);
    orv::XPanel *b = tabs.createPanel(QStringLiteral("b"), Qt::Horizontal);
    orv::XPanel *c = tabs.addPanel(QStringLiteral("c"), new orv::XPanel(true));
    EXPECT_EQ(tabs.indexFromPanel(c), 2);
    tabs.activate_panel(c);
    tabs.nextTab();
    EXPECT_EQ(tabs.currentIndex(), 0);
    tabs.prevTab();
    EXPECT_EQ(tabs.currentIndex(), 2);
    ASSERT_EQ(panels.size(), 4u);
    EXPECT_EQ(panels[0], a);
    EXPECT_EQ(panels[3], c);
    Q_UNUSED(b)

    orvtest::LogCapture log;
    std::vector<int> changed;
    tabs.listenerCurrentChanged += [&](int i) {
        changed.push_back(i);
    };
    tabs.addTab(new QWidget, QStringLiteral("plain"));
    tabs.setCurrentIndex(3);
    EXPECT_EQ(changed, std::vector<int>({3}));
    EXPECT_EQ(panels.size(), 4u);
    orv::XPanel foreign(true);
    tabs.enable_panel(&foreign, false);
    EXPECT_EQ(tabs.indexFromPanel(&foreign), -1);
    const auto lines = log.stop();
    EXPECT_TRUE(
        orvtest::anyLineContains(lines, "XTabWidget::panelFromIndex, index:3, pan == nullptr"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "XTabWidget::enable_panel, pan not found !"));
}
