/*
 * Drives buttons, a check box and labels through their own calls and hand-made mouse events, then
 * compares what listeners heard, what was logged and what was painted. Many listeners append to
 * one string, so a single comparison checks both the number and the order of calls. Painted text
 * is judged from a grabbed image, reduced to the rows that hold ink. Log captures begin before the
 * calls they watch. Text set from a worker thread is checked after the GUI thread has processed
 * its events.
 */
#include "GuiTestSupport.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/KernelGUI.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XColorLabel.h>
#include <orv/XElidedLabel.h>
#include <orv/XLabel.h>
#include <orv/XMouseEvent.h>
#include <orv/XPathLabel.h>
#include <orv/XTools.h>

#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void releaseOn(QWidget *w, Qt::KeyboardModifiers modifiers)
{
    // The left button is the one that changed, and no button is still held afterwards, hence the
    // two different button arguments. sendEvent delivers at once and takes no ownership, so the
    // event can live on the stack.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QCoreApplication::sendEvent(w, &release);
}

// The rows of the image that hold ink (pixels unlike the top-left corner).
std::vector<int> inkRows(const QImage &image)
{
    std::vector<int> rows;
    // The bottom-right pixel is taken as the background, so that corner must be free of ink;
    // otherwise nearly every row would count.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                // One hit settles a row, so the result is ascending without duplicates and its
                // last entry is the lowest inked row.
                rows.push_back(y);
                break;
            }
    return rows;
}

} // namespace

TEST(XButton, ClicksReachTheLists)
{
    orvtest::LogCapture capture;
    orv::XButton plain(QStringLiteral("Go"));
    plain.click();
    orv::XButton bare;
    bare.click();
    std::string heard;
    orv::XButton toggle(QStringLiteral("T"));
    toggle.setCheckable(true);
    toggle += [&]() {
        heard += "click ";
    };
    toggle.listenerChecked += [&](bool on) {
        heard += on ? "on " : "off ";
    };
    // Each click fires the click list before the checked list, and the checked list is given the
    // new state.
    toggle.click();
    toggle.click();
    EXPECT_EQ(heard, "click on click off ");
    // operator= replaces every click listener, += adds one.
    int a = 0, b = 0;
    plain += [&]() {
        ++a;
    };
    plain += [&]() {
        ++a;
    };
    // The assignment drops both listeners that count in a, and the += after it joins the new one,
    // so one click gives a = 0 and b = 2.
    plain = [&]() {
        ++b;
    };
    plain += [&]() {
        ++b;
    };
    plain.click();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(
        capture.stop(QStringLiteral("XButton::")),
        (std::vector<std::string> {"XButton::XButton, <Go> pressed", "XButton::XButton, pressed"}))
        << "only buttons without listeners say they were pressed";
}

TEST(XButton, ArgumentsIconsAndText)
{
    orv::XButton button;
    button.set_args(QStringLiteral("A"), QStringLiteral("tip"), true, true);
    EXPECT_TRUE(button.isCheckable());
    EXPECT_TRUE(button.isChecked());
    // The flags can only switch on: checkable and checked survive false. The tip is different, as
    // the empty string does replace "tip".
    button.set_args(QStringLiteral("B"), QString(), false, false);
    EXPECT_TRUE(button.isCheckable()) << "false values change nothing";
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(button.toolTip(), "");
    EXPECT_EQ(button.toString(), "XButton, 'B'");
    button.setObjectName(QStringLiteral("ok"));
    EXPECT_EQ(button.toString(), "XButton@ok, 'B'");
    EXPECT_EQ(orv::XButton().toString(), "XButton");

    orvtest::TestDir dir;
    // Unequal sides, so that a swapped width and height would show in the icon size.
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString png = dir.file("i.png");
    ASSERT_TRUE(image.save(png));
    orvtest::LogCapture capture;
    EXPECT_TRUE(button.setImageIcon(png, QSize(0, 0)));
    EXPECT_EQ(button.iconSize(), QSize(8, 6)) << "a width of 0 takes the image's size";
    EXPECT_TRUE(button.setImageIcon(png, QSize(16, 16)));
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    EXPECT_FALSE(button.setImageIcon(dir.file("none.png"), QSize(16, 16)));
    EXPECT_FALSE(button.setImageIcon(QString(), QSize(16, 16)));
    // A resource path is not looked for on disk: it is read as an image, here a missing one.
    EXPECT_FALSE(button.setImageIcon(QStringLiteral(":/no/such.png"), QSize(16, 16)));
    // Three calls failed above, but only the missing disk file is logged; the empty path and the
    // resource path fail without a message under this prefix.
    EXPECT_EQ(capture.stop(QStringLiteral("XButton::setImageIcon")),
              std::vector<std::string> {"XButton::setImageIcon, path = '"
                                        + dir.file("none.png").toStdString()
                                        + "', does not exist"});
}

TEST(XCheckBox, ClicksAndStates)
{
    orv::XCheckBox box(QStringLiteral("Box"), QStringLiteral("tip"));
    std::string heard;
    box.listenerClick += [&]() {
        heard += "click ";
    };
    box += [&](bool on) {
        heard += on ? "on " : "off ";
    };
    box.listenerStateChanged += [&](int s) {
        heard += "state" + std::to_string(s) + " ";
    };
    box.click();
    // The 2 is Qt::Checked. The state list fires first, then the click list, then the list that
    // gets a bool.
    EXPECT_EQ(heard, "state2 click on ");
    // The click left the box checked, so this call has to clear it: here false is applied, unlike
    // in XButton::set_args.
    box.set_args(QStringLiteral("New"), false, QString());
    EXPECT_EQ(box.text(), "New");
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(box.getString(), "New");
}

TEST(XLabel, PicturesAndFonts)
{
    orv::XLabel label(QStringLiteral("L"), QStringLiteral("tip"));
    EXPECT_EQ(label.toolTip(), "tip");
    label.set_args(QStringLiteral("text"), true, true);
    EXPECT_EQ(label.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    label.setAlignmentRightV();
    EXPECT_EQ(label.alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // The unsigned literal picks the overload that takes a width; it pins the label by making
    // minimum and maximum equal.
    label.set_args(120u, QStringLiteral("fixed"));
    EXPECT_EQ(label.minimumWidth(), 120);
    EXPECT_EQ(label.maximumWidth(), 120);

    orvtest::TestDir dir;
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const QString png = dir.file("p.png");
    ASSERT_TRUE(image.save(png));
    orvtest::LogCapture capture;
    EXPECT_TRUE(label.setPixMap(png, QSize(10, 10)));
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(10, 10));
    EXPECT_TRUE(label.setPixMap16x16(png));
    EXPECT_FALSE(label.setPixMap16x16_byIcon(QIcon()));
    // A file that is no picture gives an icon, but no pixmap.
    const QString text = dir.createFile("t.png", "no picture");
    EXPECT_FALSE(label.setPixMap(text, QSize(10, 10)));
    const std::vector<std::string> logged = capture.stop(QStringLiteral("XLabel::"));
    // The order follows the failing calls: the null icon first, then the text file named .png. The
    // two successful calls add nothing.
    EXPECT_EQ(logged,
              (std::vector<std::string> {"XLabel::setPixMap16x16_byIcon, icon.isNull() !",
                                         "XLabel::setPixMap, <<<" + text.toStdString()
                                             + ">>> pixmap.isNull(), sz:10,10"}));
}

TEST(XColorLabel, AReleaseAsksTheInjectedPicker)
{
    orv::XColorLabel swatch;
    EXPECT_FALSE(swatch.color().isValid());
    EXPECT_EQ(swatch.minimumWidth(), 24);
    int asked = 0;
    QColor answer = Qt::green;
    // Stands in for the colour dialog. An invalid answer plays a cancel: it returns false and
    // leaves out untouched. answer is captured by reference, so later assignments steer the next
    // pick.
    swatch.setPicker([&](QColor, QColor &out, QWidget *) {
        ++asked;
        if (!answer.isValid())
            return false;
        out = answer;
        return true;
    });
    std::vector<QColor> told;
    swatch.listenerColor += [&](QColor c) {
        told.push_back(c);
    };
    releaseOn(&swatch, Qt::ControlModifier);
    EXPECT_EQ(asked, 0) << "a modifier held: no question";
    releaseOn(&swatch, Qt::NoModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(swatch.color(), QColor(Qt::green));
    ASSERT_EQ(told.size(), 1u);
    answer = QColor();
    releaseOn(&swatch, Qt::NoModifier);
    EXPECT_EQ(told.size(), 1u) << "a cancelled pick changes nothing";
    // The flag turns the rule round. Before it, a plain release asked and Ctrl did not; now the
    // plain release leaves asked at 2 and the Ctrl release makes it 3.
    swatch.set_control_key_need(true);
    releaseOn(&swatch, Qt::NoModifier);
    EXPECT_EQ(asked, 2) << "with the flag only Ctrl asks";
    answer = Qt::red;
    releaseOn(&swatch, Qt::ControlModifier);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(swatch.color(), QColor(Qt::red));
}

TEST(XElidedLabel, LinesAndTextsFromWorkers)
{
    auto label = std::make_unique<orv::XElidedLabel>();
    label->resize(400, 200);
    label->setText(QStringLiteral("alpha\nbeta"));
    const QImage image = label->grab().toImage();
    const int step = label->fontMetrics().lineSpacing();
    const std::vector<int> rows = inkRows(image);
    ASSERT_FALSE(rows.empty());
    // Text drawn one line spacing apart ends within two spacings; the descent leaves room for
    // glyph parts below the last baseline.
    EXPECT_LE(rows.back(), 2 * step + label->fontMetrics().descent());
    bool first = false, second = false;
    for (int y : rows) {
        first = first || y < step;
        // Row y == step belongs to neither line. With a step of 15, rows 0 to 14 prove the first
        // line and rows 16 to 30 the second.
        second = second || (y > step && y <= 2 * step);
    }
    EXPECT_TRUE(first && second) << "two lines, L apart";
    EXPECT_FALSE(label->isElided());

    std::unique_ptr<QThread> worker(
        QThread::create([&] { label->setString(QStringLiteral("from a worker")); }));
    worker->start();
    // The GUI thread runs no events while it waits here, so setString must not wait for that
    // thread, or both would hang. The text is looked for only once events run again.
    worker->wait();
    EXPECT_TRUE(orvtest::processUntil([&] { return label->text() == "from a worker"; }));
    // A label gone before the posted text arrives is left alone.
    orv::XElidedLabel *raw = label.get();
    // The pointer is copied because label is about to be reset. The worker must finish before that
    // reset, so that setString itself runs on a living label and only its posted text comes too
    // late.
    worker.reset(QThread::create([raw] { raw->setString(QStringLiteral("late")); }));
    worker->start();
    worker->wait();
    label.reset();
    // Gives the late text time to arrive; there is nothing to compare, the test passes by getting
    // through this without a crash.
    orvtest::processFor(50);
}

// A path longer than the label is painted with its middle left out, both ends kept; the label
// asks for a few characters' width whatever it holds, so no layout grows for the path.
TEST(XPathLabel, ElidesInTheMiddleAndNeverAsksForTheWholeText)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *label = new orv::XPathLabel;
    // Adding the label to the window's layout makes the window its parent, which then deletes both
    // the layout and the label.
    layout->addWidget(label);
    window.resize(300, 40);
    window.show();
    // 6 + 700 * 7 + 8 = 4914 characters, far more than 300 pixels can show. The trace below prints
    // this length rather than the path.
    const QString longPath = QStringLiteral("/start") + QStringLiteral("/deeper").repeated(700)
        + QStringLiteral("/end.txt");
    struct Row
    {
        QString text;
        bool elided;
    };
    const Row rows[] = {{QStringLiteral("/short/path"), false}, {longPath, true}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text.size());
        label->setString(r.text);
        // Lets pending layout and text changes take effect before the label is measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(label->text(), r.text) << "the whole text is kept";
        const QString shown = label->shownText();
        EXPECT_EQ(shown == r.text, !r.elided);
        if (r.elided) {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("/start")));
            EXPECT_TRUE(shown.endsWith(QStringLiteral("end.txt")));
            // U+2026 is the single ellipsis character that marks the cut.
            EXPECT_TRUE(shown.contains(QChar(0x2026)));
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        EXPECT_LT(label->sizeHint().width(), 300);
        EXPECT_LT(window.minimumSizeHint().width(), 300);
        EXPECT_EQ(window.width(), 300);
    }
    EXPECT_FALSE(inkRows(label->grab().toImage()).empty()) << "the elided text is painted";
}
