/*
 * Exercises XMainPanel and XPanel as trees of nested panels: construction, finding a panel by
 * global point, the debug click gesture, two kinds of log listing and the painted debug frame.
 * Tests that read geometry or send mouse events pass through layOut first, so that rectangles are
 * settled. The logging tests build their tree, start a recorder, run the listing, quit the logger
 * and only then compare the recorded lines. The debug mode and the frame flag are shared by the
 * whole process, so the tests that switch them on switch them back.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "SizedWidget.h"

#include <orv/XButton.h>
#include <orv/XMainPanel.h>
#include <orv/XSplitter.h>
#include <orv/XTools.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using orv::XMainPanel;
using orv::XPanel;

namespace {

// (indent, text) of the DEBUG lines that reached the recorder.
std::vector<std::pair<unsigned, std::string>> debugLines(const orvtest::LogRecorder &recorder)
{
    std::vector<std::pair<unsigned, std::string>> out;
    for (const orvtest::LogRecorder::Line &l : recorder.lines) {
        // The word is tested as a bit mask, so a line that carries other bits beside DEBUG still
        // counts. The kept lines stay in the order in which they were recorded.
        if (l.word & orv::DEBUG)
            out.emplace_back(l.space, l.text.toStdString());
    }
    return out;
}

// The widget must already have a layout, because it is used without a check. Resize and show come
// first so that processEvents can deliver what they cause, and activate() then redoes a layout
// that is still pending, so callers read final child rectangles.
void layOut(QWidget &w, QSize size)
{
    w.resize(size);
    w.show();
    QCoreApplication::processEvents();
    w.layout()->activate();
}

} // namespace

TEST(XMainPanel, NamesAndConstructors)
{
    XMainPanel vertical(true);
    EXPECT_EQ(vertical.objectName(), QStringLiteral("XMainPanel"));
    EXPECT_EQ(vertical.toString(), QStringLiteral("XMainPanel"));
    // The type string names the base kind, XPanel, while the object name and toString() carry the
    // name of the derived panel.
    EXPECT_EQ(vertical.type_as_string(), QStringLiteral("XPanel"));
    EXPECT_TRUE(vertical.isVertical());
    auto *layout = new QVBoxLayout;
    XMainPanel fromLayout(layout);
    EXPECT_EQ(fromLayout.layout(), layout);
    EXPECT_EQ(fromLayout.objectName(), QStringLiteral("XMainPanel"));
    // A main panel with nothing around it is its own content panel.
    EXPECT_EQ(fromLayout.getContentPanel(), &fromLayout);
}

TEST(XMainPanel, PanelByZOrderIsTheInnermost)
{
    XMainPanel main(true);
    XPanel *outer = main.createPanelVertical(true);
    XPanel *inner = outer->createPanelHorizontal(true);
    // The sized widgets ask for 50 by 50, which keeps the panels around them from being empty
    // rectangles that no point could hit.
    inner->add(new orvtest::Sized(QSize(50, 50)));
    XPanel *second = main.createPanelVertical(true);
    second->add(new orvtest::Sized(QSize(50, 50)));
    layOut(main, QSize(300, 300));

    const QPoint inInner = inner->mapToGlobal(inner->rect().center());
    EXPECT_TRUE(inner->containsPointGlobal(inInner));
    EXPECT_TRUE(outer->containsPointGlobal(inInner));
    // Both outer and inner contain this point, so the search has to go down to the deepest panel
    // and not stop at the first match.
    EXPECT_EQ(main.getPanelByZOrder(inInner), inner);
    EXPECT_EQ(main.getPanelByZOrder(second->mapToGlobal(second->rect().center())), second);
    // Outside every sub-panel: the main panel itself.
    EXPECT_EQ(main.getPanelByZOrder(main.mapToGlobal(QPoint(-50, -50))), &main);
    EXPECT_EQ(inner->rectGlobal(), QRect(inner->mapToGlobal(QPoint(0, 0)), inner->size()));
    // QRect::bottomRight() is the last pixel inside the rectangle, not the one after it, so the
    // corner still belongs to the panel.
    EXPECT_TRUE(inner->containsPointGlobal(inner->rectGlobal().bottomRight()));
}

TEST(XMainPanel, DebugGestureFlashesThePanelUnderTheMouse)
{
    // Debug mode is on only while main is constructed. The flag is back at its old value before
    // the clicks, and the gesture still works, so what counts is the mode at construction.
    const bool wasDebug = orv::XTools::isDebug();
    orv::XTools::setDebug(true);
    XMainPanel main(true);
    orv::XTools::setDebug(wasDebug);
    XPanel *sub = main.createPanelVertical(true);
    sub->add(new orvtest::Sized(QSize(50, 50)));
    // The margins leave a strip of 20 pixels that belongs to main alone; the last click at (5, 5)
    // lands in it.
    main.setMargins(20, 20, 20, 20);
    layOut(main, QSize(200, 200));
    // A flash is recognised by the red it puts in the style sheet, read straight after the click
    // without running the event loop in between.
    auto flashed = [](const XPanel *p) {
        return p->styleSheet().contains(QStringLiteral("#ff0000"));
    };
    // The events are sent to main, so the point must be in main's coordinates, which is what
    // geometry() of a direct child gives.
    const QPoint onSub = sub->geometry().center();

    QTest::mousePress(&main, Qt::LeftButton, Qt::ControlModifier, onSub);
    QTest::mouseRelease(&main, Qt::LeftButton, Qt::ControlModifier, onSub);
    // Control alone is not the gesture; Alt has to be held as well.
    EXPECT_FALSE(flashed(sub));
    QTest::mousePress(&main, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, onSub);
    QTest::mouseRelease(&main, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, onSub);
    EXPECT_TRUE(flashed(sub));

    // Over no sub-panel nothing flashes.
    QTest::mousePress(&main, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
    EXPECT_FALSE(flashed(&main));
}

TEST(XPanel, ShowPanelsListsOneLinePerPanel)
{
    XMainPanel main(true);
    XPanel *a = main.createPanelVertical(false);
    XPanel *b = main.createPanelHorizontal(false);
    a->setName(QStringLiteral("a"));
    b->setName(QStringLiteral("b"));
    XPanel *aa = a->createPanelVertical(false);
    aa->setName(QStringLiteral("aa"));

    auto *recorder = orvtest::startRecording();
    // With false the listing stops at the direct children; with true it goes on into a and shows
    // aa, each level indented by 4 more.
    main.showPanels(0, false);
    main.showPanels(0, true);
    // The call starts at aa but climbs to the main panel and lists from there, with 2 as the base
    // indent: main at 2, its children at 6.
    aa->showContentPanel(2, false);
    XPanel lonely(true);
    // This panel has no main panel above it, so it adds no DEBUG line and leaves just the message
    // counted at the end.
    lonely.showContentPanel(0, false);
    orv::Logger::quit();

    // Three lines come from the flat listing, four from the deep one and three from
    // showContentPanel. The children count is part of a's own text, so it reads 1 even where aa is
    // not listed.
    const std::vector<std::pair<unsigned, std::string>> expected {
        {0, "XMainPanel"},
        {4, "XPanel@a,{@a}, children:1"},
        {4, "XPanel@b,{@b}, children:0"},
        {0, "XMainPanel"},
        {4, "XPanel@a,{@a}, children:1"},
        {8, "XPanel@aa,{@aa}, children:0"},
        {4, "XPanel@b,{@b}, children:0"},
        {2, "XMainPanel"},
        {6, "XPanel@a,{@a}, children:1"},
        {6, "XPanel@b,{@b}, children:0"},
    };
    EXPECT_EQ(debugLines(*recorder), expected);
    EXPECT_EQ(recorder->withPrefix(QStringLiteral("XPanel::showContentPanel")).size(), 1u);
}

TEST(XPanel, ComponentDumpIsNumberedAndIndented)
{
    XPanel panel(true);
    panel.add(new QLabel);
    XPanel *sub = panel.createPanelVertical(false);
    sub->add(new QLabel);

    auto *recorder = orvtest::startRecording();
    panel.dump_component_tree(0);
    // The second dump is there to show that the number goes up by one and that the rest repeats.
    panel.dump_component_tree(0);
    orv::Logger::quit();

    const auto lines = debugLines(*recorder);
    ASSERT_EQ(lines.size(), 12u);
    const std::string first = lines[0].second;
    ASSERT_EQ(first.rfind("#Dump-no:", 0), 0u) << first;
    // The prefix "#Dump-no:" is 9 characters long, so the number starts at index 9. Its start
    // value is left open, since earlier dumps in the same process may have raised it.
    const int number = std::stoi(first.substr(9));
    EXPECT_GE(number, 1);
    EXPECT_EQ(lines[6].second, "#Dump-no:" + std::to_string(number + 1));
    // Header, the panel, the label at 4, the sub-panel at 4, its label at 8, the end.
    const std::vector<unsigned> indents {0, 1, 4, 4, 8, 0};
    // Each dump takes 6 lines, so line i of the second one is found at i + 6.
    for (size_t i = 0; i < indents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].first, indents[i]);
        EXPECT_EQ(lines[i + 6].first, indents[i]);
    }
    EXPECT_EQ(lines[5].second, "#~Dump");
}

TEST(XPanel, ComponentDumpGoesThroughSplitters)
{
    // panel -> splitter -> panel -> button, and a label beside the inner panel.
    XPanel top(true);
    auto *inner = new XPanel(true);
    auto *button = new orv::XButton(QStringLiteral("deep"));
    button->setObjectName(QStringLiteral("deepButton"));
    inner->add(button);
    // The plain QLabel has no text form of its own in the dump and shows up as "widget", at the
    // same indent as the panel beside it.
    top.createSplitter(true, inner, new QLabel, false);

    auto *recorder = orvtest::startRecording();
    top.dump_component_tree(0);
    orv::Logger::quit();

    const std::vector<std::pair<unsigned, std::string>> expected {
        {1, "XPanel, children:1"},
        {4, "XSplitter, 2 widgets"},
        {8, "XPanel, children:1"},
        {12, "XButton@deepButton, 'deep'"},
        {8, "widget"},
    };
    auto lines = debugLines(*recorder);
    // The two extra lines are the numbered header and the closing line, which is why the
    // comparison below starts at i + 1.
    ASSERT_EQ(lines.size(), expected.size() + 2);
    EXPECT_EQ(lines.back().second, "#~Dump");
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i + 1].first, expected[i].first);
        EXPECT_EQ(lines[i + 1].second, ">>>" + expected[i].second + "<<<");
    }
}

TEST(XPanel, DebugFrameOutlinesTheRectangle)
{
    XPanel panel(true);
    panel.setBackground(Qt::white);
    panel.resize(100, 50);
    // The flag is static and takes effect while painting. grab() paints before it returns, so the
    // flag can be cleared right after it.
    orv::XPanel::atomicFlagDrawDebugRect = true;
    const QImage image = panel.grab().toImage();
    orv::XPanel::atomicFlagDrawDebugRect = false;
    ASSERT_EQ(image.size(), QSize(100, 50));
    // A 2-pixel pen round (0, 0)-(98, 48): columns 97 and 98 dark, 99 left alone.
    EXPECT_EQ(QColor(image.pixel(98, 25)), QColor(Qt::black));
    // Half of the pen falls outside on this side: round x = 0 it covers columns -1 and 0, and only
    // column 0 is in the image.
    EXPECT_EQ(QColor(image.pixel(0, 25)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(50, 48)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(99, 25)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(50, 49)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(50, 25)), QColor(Qt::white));
}
