/*
 * Checks a set of small widgets one by one, each in its own test with its own instance. The usual
 * pattern is to attach a recording listener, call a setter or emit the Qt signal, and compare the
 * record with the widget's state. Input that is refused has to leave the state as it was, and a
 * captured log shows that the refusal was reported. The splitter and tab tests build up one widget
 * step by step, so their later expectations rest on the earlier steps.
 */
#include "GuiTestSupport.h"
#include "LogRecorder.h"

#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XProgressBar.h>
#include <orv/XRadioButton.h>
#include <orv/XSinkImage.h>
#include <orv/XSlider.h>
#include <orv/XSpacer.h>
#include <orv/XSplitter.h>
#include <orv/XStatusBar.h>
#include <orv/XSvgWidget.h>
#include <orv/XTabWidget.h>
#include <orv/XTextEdit.h>
#include <orv/XTray.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

TEST(ProgressBar, WorkerUpdatesLeaveTheLastValue)
{
    orv::XProgressBar bar(0, 2000, 0);
    QThread *worker = QThread::create([&bar] {
        // The setters are called from a foreign thread a thousand times, and the last value must
        // win.
        for (int i = 1; i <= 1000; ++i)
            bar.set_the_value(i);
        bar.set_maximum(1500);
    });
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    // The getters know the new values already, although the GUI thread was blocked in wait and has
    // run no events. The Qt widget itself follows only in the loop below.
    EXPECT_EQ(bar.get_the_value(), 1000);
    EXPECT_EQ(bar.get_maximum(), 1500);
    EXPECT_TRUE(
        orvtest::processUntil([&] { return bar.value() == 1000 && bar.maximum() == 1500; }));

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
    // Painting the copy blue must leave the stored image red, so callers may change what they get.
    QImage copy = sink.imageCopy();
    copy.fill(Qt::blue);
    EXPECT_EQ(sink.imageSink().pixelColor(0, 0), QColor(Qt::red));
    sink.deleteImageData();
    // After deletion the sink is not empty: a placeholder of 805 x 421 takes the place of the 4 x
    // 3 image.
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
        // The numbers are running totals after each row, not counts for the row alone. The last
        // row repeats the one before, because an unknown reason reaches none of the four lists.
        int trigger, doubleClick, middle, context;
    } cases[] = {
        {QSystemTrayIcon::Trigger, 1, 0, 0, 0},     {QSystemTrayIcon::DoubleClick, 1, 1, 0, 0},
        {QSystemTrayIcon::MiddleClick, 1, 1, 1, 0}, {QSystemTrayIcon::Context, 1, 1, 1, 1},
        {QSystemTrayIcon::Unknown, 1, 1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.reason));
        // Emitting the signal directly makes the test independent of a real system tray.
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
    // With no tabs there is nothing to wrap to, so both calls leave the index at -1.
    tabs.nextTab();
    tabs.prevTab();
    EXPECT_EQ(tabs.currentIndex(), -1);
    std::vector<orv::XPanel *> panels;
    // Attached before the first tab is made, because the first tab becomes current at once and is
    // reported.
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
    // The four reports are a as the first tab, c when activated, a when going past the end, and c
    // when going back past the start.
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
    // A plain widget is a valid tab for the index list, but it is no panel: the panel list stays
    // at four entries and a line is logged.
    tabs.setCurrentIndex(3);
    EXPECT_EQ(changed, std::vector<int>({3}));
    EXPECT_EQ(panels.size(), 4u);
    orv::XPanel foreign(true);
    // This panel was not added to the tabs. The call only logs, and the lookup gives -1.
    tabs.enable_panel(&foreign, false);
    EXPECT_EQ(tabs.indexFromPanel(&foreign), -1);
    const auto lines = log.stop();
    EXPECT_TRUE(
        orvtest::anyLineContains(lines, "XTabWidget::panelFromIndex, index:3, pan == nullptr"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "XTabWidget::enable_panel, pan not found !"));
}

TEST(SmallWidgets, RadioSpacerTextEditSvg)
{
    orv::XRadioButton bare;
    int clicks = 0;
    bare.listenerClicked += [&] {
        ++clicks;
    };
    // A button made without arguments does not pass its click on to the list, while the one made
    // with text and tip below does.
    bare.click();
    EXPECT_EQ(clicks, 0);
    orv::XRadioButton named(QStringLiteral("one"), QStringLiteral("tip"));
    named.listenerClicked += [&] {
        ++clicks;
    };
    named.click();
    EXPECT_EQ(clicks, 1);
    named.setString(QStringLiteral("two"));
    EXPECT_EQ(named.text(), QStringLiteral("two"));

    orv::XSpacer spacer;
    EXPECT_EQ(spacer.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The stretch of 1 lets the spacer take up free height in a layout.
    EXPECT_EQ(spacer.sizePolicy().verticalStretch(), 1);

    orv::XTextEdit fresh;
    // An empty editor has one empty line, not zero lines.
    EXPECT_EQ(fresh.getLines(), std::vector<QString>({QString()}));
    EXPECT_EQ(fresh.text(), QString());
    orv::XTextEdit edit;
    edit.setPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(edit.text(), QStringLiteral("a\nb"));
    // The string goes onto the end of the last line, without a line break: "b" becomes "bc".
    edit.appendString(QStringLiteral("c"));
    EXPECT_EQ(edit.getLines(), std::vector<QString>({QStringLiteral("a"), QStringLiteral("bc")}));
    std::vector<QString> returned;
    edit.listenerReturn += [&](const QString &t) {
        returned.push_back(t);
    };
    // The cursor has to stand at the end, so that Return opens a third line after "bc" and does
    // not split the text.
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Return);
    // The listener gets the text as it was before the new line went in, so it has no trailing
    // break.
    EXPECT_EQ(returned, std::vector<QString>({QStringLiteral("a\nbc")}));
    EXPECT_EQ(edit.getLines().size(), 3u);
    // A file that cannot be read gives false and leaves the three lines as they were.
    EXPECT_FALSE(edit.set_HTML_FromFile(QStringLiteral("/no/such/file.html")));
    EXPECT_EQ(edit.getLines().size(), 3u);

    orv::XSvgWidget svg;
    // A default QSize is invalid, and it sets no minimum size. A real size, as in the next call,
    // limits the widget to it.
    svg.set_args(QStringLiteral(":/res/style/qdarkstyle/rc/arrow_down.png"), QSize());
    EXPECT_EQ(svg.minimumSize(), QSize(0, 0));
    svg.set_args(QString(), QSize(20, 10));
    EXPECT_EQ(svg.maximumSize(), QSize(20, 10));
}

TEST(Splitter, StatePositionsAndPanes)
{
    orv::XSplitter s(true);
    // Without panes there is no divider, and its position reads -1.
    EXPECT_EQ(s.deviderPos(), -1);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.widget_first(), nullptr);
    auto *left = s.createPanelVertical();
    EXPECT_EQ(s.widget_second(), nullptr);
    auto *right = s.createPanelHorizontal();
    EXPECT_EQ(s.toString(), QStringLiteral("XSplitter, 2 widgets"));
    // Divider positions need a real layout, so the splitter is sized, shown and given its events
    // before it is moved.
    s.resize(400, 100);
    s.show();
    QApplication::processEvents();
    std::vector<std::pair<int, int>> moves;
    s.listenerMoved += [&](int pos, int index) {
        moves.emplace_back(pos, index);
    };
    // Handle 1 is the one between the first and the second pane. A move by code is reported to the
    // list just like one by the mouse.
    s.moveDevider(200, 1);
    EXPECT_EQ(s.deviderPos(), 200);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(200, 1));
    EXPECT_EQ(s.widget_the_other(left), right);
    EXPECT_EQ(s.widget_the_other(right), left);

    orv::XNode root;
    s.stateToNode(&root, QStringLiteral("splitter"));
    s.moveDevider(100, 1);
    // Saving again under the same name overwrites the node, so there is one child and it holds
    // position 100.
    s.stateToNode(&root, QStringLiteral("splitter"));
    EXPECT_EQ(root.children().size(), 1u);
    // Moved away from the saved 100, so that a restore can be seen. Neither the null node nor the
    // unknown name may change the 300.
    s.moveDevider(300, 1);
    s.stateToNode(nullptr, QStringLiteral("splitter"));
    s.nodeToState(&root, QStringLiteral("other"));
    EXPECT_EQ(s.sizes().front(), 300);
    s.nodeToState(&root, QStringLiteral("splitter"));
    EXPECT_EQ(s.sizes().front(), 100);
    // A damaged state leaves the dividers alone.
    orv::XNode damaged;
    damaged.getCreateNode(QStringLiteral("XSplitter"), QStringLiteral("splitter"), nullptr)
        ->setQByteArray(QStringLiteral("splitState"), QByteArray("garbage"));
    s.nodeToState(&damaged, QStringLiteral("splitter"));
    s.nodeToState(nullptr, QStringLiteral("splitter"));
    EXPECT_EQ(s.sizes().front(), 100);

    orvtest::LogCapture log;
    QWidget stranger;
    // A widget that is no pane has no counterpart, so the answer is null. Replacing it is refused
    // as well, and both calls log.
    EXPECT_EQ(s.widget_the_other(&stranger), nullptr);
    EXPECT_FALSE(s.replace(&stranger, new QWidget));
    const auto lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(lines, "XSplitter::widget_the_other, WRONG PLACE HERE"));
    EXPECT_TRUE(
        orvtest::anyLineContains(lines, "XSplitter::replace, widgetOld not within XSplitter"));

    // The walk: depth limit, nested splitters, and an early end.
    auto *inner = orv::XSplitter::createSplitter(false);
    s.addWidget(inner);
    inner->addWidget(new QWidget);
    std::vector<unsigned> depths;
    // The first number is the depth the walk starts with, the last is a limit that is not reached
    // itself. Starting at 3 with limit 3 visits nothing.
    s.walkWidgetHierarchy(
        3,
        [&](QWidget *, unsigned d) {
            depths.push_back(d);
            return false;
        },
        3);
    EXPECT_TRUE(depths.empty());
    s.walkWidgetHierarchy(
        0,
        [&](QWidget *, unsigned d) {
            depths.push_back(d);
            return false;
        },
        1);
    // With limit 1 only the three direct panes are seen. Raising it to 5 adds the child of the
    // inner splitter at depth 1.
    EXPECT_EQ(depths, std::vector<unsigned>({0, 0, 0}));
    depths.clear();
    s.walkWidgetHierarchy(
        0,
        [&](QWidget *, unsigned d) {
            depths.push_back(d);
            return false;
        },
        5);
    EXPECT_EQ(depths, std::vector<unsigned>({0, 0, 0, 1}));
    depths.clear();
    s.walkWidgetHierarchy(
        0,
        [&](QWidget *, unsigned d) {
            depths.push_back(d);
            // Returning true ends the walk at the first widget, while false lets it go on.
            return true;
        },
        5);
    EXPECT_EQ(depths.size(), 1u);

    // A panel pane is walked into, and a splitter inside that panel too.
    auto *pane = new orv::XPanel(true);
    // The panel gets a splitter holding one plain widget, so there are two more levels below the
    // pane: the splitter at depth 1 and the widget at depth 2.
    auto *deeper = pane->createSplitter(false, new QWidget, nullptr, false);
    deeper->setObjectName(QStringLiteral("deeper"));
    s.addWidget(pane);
    std::vector<std::pair<std::string, unsigned>> seen;
    s.walkWidgetHierarchy(
        0,
        [&](QWidget *w, unsigned d) {
            seen.emplace_back(w->metaObject()->className(), d);
            return false;
        },
        5);
    // The two panels made first, the inner splitter and its pane, then the new panel's splitter.
    const std::vector<std::pair<std::string, unsigned>> expected {
        {"orv::XPanel", 0}, {"orv::XPanel", 0},    {"orv::XSplitter", 0}, {"QWidget", 1},
        {"orv::XPanel", 0}, {"orv::XSplitter", 1}, {"QWidget", 2},
    };
    EXPECT_EQ(seen, expected);
}

TEST(StatusBar, TextAndLine)
{
    orv::XStatusBar bar;
    bar.setString(QStringLiteral("ready"));
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("ready"));
    EXPECT_EQ(bar.getString(), QStringLiteral("ready"));
    // A fully transparent colour gives the default line, gray and 1px, and the width of 5 is not
    // used. An opaque colour takes the given width.
    bar.set_line(QColor(0, 0, 0, 0), 5);
    EXPECT_EQ(bar.styleSheet(), QStringLiteral(".QStatusBar{ border-top: 1px solid gray;}"));
    bar.set_line(QColor(255, 0, 0), 3);
    EXPECT_EQ(bar.styleSheet(), QStringLiteral(".QStatusBar{ border-top: 3px solid #ff0000;}"));
}

TEST(Slider, SettersKeepToTheBounds)
{
    orv::XSlider slider(Qt::Horizontal);
    slider.set_args(Qt::Horizontal, 0, 10, 2);
    std::vector<int> fired;
    slider.listenerValueChanged += [&](int v) {
        fired.push_back(v);
    };
    // With false the value moves but the list hears nothing.
    slider.setValue(5, false);
    EXPECT_EQ(slider.value(), 5);
    EXPECT_TRUE(fired.empty());
    slider.setValue(6, true);
    EXPECT_EQ(fired, std::vector<int> {6});
    orvtest::LogCapture log;
    // Values outside 0 to 10 are refused and logged, not cut to the nearest bound, so the slider
    // stays at 6.
    slider.setValue(11, true);
    slider.set_value_revers(-1, true);
    const auto texts = log.stop("XSlider::");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "XSlider::setValue, val:11 out of bounds 0....10");
    EXPECT_EQ(texts[1], "XSlider::set_value_revers, val:-1 out of bounds 0....10");
    EXPECT_EQ(slider.value(), 6);
    // The value is counted from the upper end: 10 - 3 = 7.
    slider.set_value_revers(3, true);
    EXPECT_EQ(slider.value(), 7);
}

TEST(Slider, DoubleStepsAndTheExactTop)
{
    orv::XSliderDouble slider;
    // The slider works in whole steps from 0 to 99999, onto which the double range is mapped. That
    // range starts out as 0 to 100.
    EXPECT_EQ(slider.maximum(), 99999);
    std::vector<double> fired;
    slider.listenerValueDouble += [&](double v) {
        fired.push_back(v);
    };
    struct Case
    {
        double x;
        int step;
        double reported;
    };
    for (const Case c :
         {Case {50.0, 50000, 50.0}, Case {100.0, 99999, 100.0}, Case {0.0, 0, 0.0}}) {
        SCOPED_TRACE(c.x);
        slider.set_current(c.x, true);
        EXPECT_EQ(slider.value(), c.step);
        EXPECT_EQ(slider.val_current(), c.reported);
    }
    slider.set_current(50.0, true);
    orvtest::LogCapture log;
    slider.set_current(100.5, true);
    // Equal bounds leave no range to divide, so the call is refused and the old range of 0 to 100
    // stays, as does the step for 50.0.
    slider.set_values(5.0, 5.0, 5.0, true);
    const auto texts = log.stop("XSliderDouble::");
    ASSERT_EQ(texts.size(), 2u);
    // Only the start of the line is compared, so the way the numbers are printed does not matter.
    EXPECT_EQ(texts[0].rfind("XSliderDouble::set_current, x:", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("XSliderDouble::set_values, valMin:", 0), 0u) << texts[1];
    EXPECT_EQ(slider.value(), 50000);
    EXPECT_EQ(slider.get_min(), 0.0);
    EXPECT_EQ(slider.get_max(), 100.0);
    fired.clear();
    // 15 lies halfway between 10 and 20, so the step stays 50000 while the value it stands for
    // changes. The list must fire even though the slider did not move.
    slider.set_values(10.0, 20.0, 15.0, true);
    EXPECT_EQ(slider.value(), 50000);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_DOUBLE_EQ(fired[0], 15.0);
}
