/*
 * Tests the basics of XPanel: the layout it creates, lookup by index, key listeners that can
 * swallow an event, and a border checked pixel by pixel. Children are put straight into the Qt
 * layout in the first test, so the lookups are tested apart from the panel's own add methods. Key
 * events and grabbed images are handled synchronously, so results are read without running the
 * event loop.
 */
#include <orv/XPanel.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The variable exists for its initialiser, which installs the per-test logger while the statics
// are set up, before the tests run.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Counts the key presses that reach Qt's own handling.
class KeyPanel : public orv::XPanel
{
public:
    KeyPanel()
        : XPanel(true)
    { }
    int keysSeen = 0;

protected:
    // The base handler is not called, so the counter is the only effect. A listener can keep a key
    // from getting here only if it runs before this method.
    void keyPressEvent(QKeyEvent *) override { ++keysSeen; }
};

} // namespace

TEST(XPanel, LayoutChildrenAndText)
{
    // These are static members shared by all panels, so this check relies on other tests putting
    // the flag back.
    EXPECT_FALSE(orv::XPanel::atomicFlagDrawDebugRect);
    EXPECT_EQ(orv::XPanel::colFrameDebug, QColor(Qt::black));
    EXPECT_EQ(orv::XPanel::colFlickerDebug, QColor(Qt::red));

    orv::XPanel row(false);
    EXPECT_NE(qobject_cast<QHBoxLayout *>(row.layout()), nullptr);
    EXPECT_EQ(row.toString(), QStringLiteral("XPanel, children:0"));
    EXPECT_TRUE(row.testAttribute(Qt::WA_MouseTracking));

    orv::XPanel top(true);
    ASSERT_NE(qobject_cast<QVBoxLayout *>(top.layout()), nullptr);
    top.setObjectName(QStringLiteral("top"));
    auto *first = new QLabel;
    auto *second = new QLabel;
    top.layout()->addWidget(first);
    top.layout()->addWidget(second);
    static_cast<QVBoxLayout *>(top.layout())->addStretch();
    // The count is of layout items, not widgets: two labels and the stretch make 3.
    EXPECT_EQ(top.countChildren(), 3);
    EXPECT_EQ(top.toString(), QStringLiteral("XPanel@top,{@top}, children:3"));
    EXPECT_EQ(top.widgetAt(0), first);
    EXPECT_EQ(top.widgetAt(1), second);

    orvtest::LogCapture capture;
    // Index 2 is within range, so null comes back without a message; only -1 and 3 appear in the
    // captured lines.
    EXPECT_EQ(top.widgetAt(2), nullptr) << "a stretch holds no widget";
    EXPECT_EQ(top.widgetAt(-1), nullptr);
    EXPECT_EQ(top.widgetAt(3), nullptr);
    EXPECT_EQ(capture.stop("XPanel"),
              (std::vector<std::string> {"XPanel::widgetAt - index:-1 out of range 0-3",
                                         "XPanel::widgetAt - index:3 out of range 0-3"}));
}

TEST(XPanel, ConsumedEventsNeverReachTheFrame)
{
    KeyPanel panel;
    bool consume = true;
    // The listener holds consume by reference, so changing the variable later alters its answer
    // without a new listener. The consumed mark can be set through the const event.
    panel.listenerKeyPress += [&](const orv::XOrvKeyEvent &e) {
        e.setConsumed(consume);
    };
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // sendEvent() returns after the event has been handled, so the counter can be read on the next
    // line.
    QCoreApplication::sendEvent(&panel, &key);
    EXPECT_EQ(panel.keysSeen, 0);
    consume = false;
    QCoreApplication::sendEvent(&panel, &key);
    EXPECT_EQ(panel.keysSeen, 1);
}

TEST(XPanel, BorderShowsInTheGrabbedPixels)
{
    const struct
    {
        const char *what;
        QColor background, border;
        unsigned width;
    } rows[] = {
        {"white inside a black line of 2", Qt::white, Qt::black, 2},
        {"red inside a blue line of 5", Qt::red, Qt::blue, 5},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        orv::XPanel panel(true);
        panel.resize(60, 40);
        panel.setBorder(row.background, row.border, row.width, QString());
        const QImage image = panel.grab().toImage();
        ASSERT_EQ(image.size(), QSize(60, 40));
        const int w = int(row.width);
        // For a width of 2 the points include x = 1, the last column of the left border, and y =
        // 40 - 2 = 38, the first row of the bottom one.
        for (QPoint p : {QPoint(0, 0), QPoint(w - 1, 20), QPoint(59, 39), QPoint(30, 40 - w)})
            EXPECT_EQ(image.pixelColor(p), row.border) << "border at " << p.x() << "," << p.y();
        // These points touch the border from inside: for a width of 2 they are (2, 2) and (57,
        // 37), for 5 they are (5, 5) and (54, 34). A border one pixel too wide would fail here.
        for (QPoint p : {QPoint(w, w), QPoint(30, 20), QPoint(59 - w, 39 - w)})
            EXPECT_EQ(image.pixelColor(p), row.background) << "inside at " << p.x() << "," << p.y();
    }
}
