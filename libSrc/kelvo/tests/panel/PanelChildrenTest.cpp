/*
 * Checks how an XPanel manages the widgets in its layout: adding, inserting, replacing, swapping
 * and removing them, measuring them and walking nested panels. The order of children is read back
 * as a string of object names, so most edits are compared as short words. Refused calls are
 * checked twice, by the unchanged state and by the messages that a LogCapture collects until
 * stop() picks those with a given prefix. Leaving the layout and losing the parent are separate
 * things here, and several tests depend on which of the two happens.
 */
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "SizedWidget.h"

#include <orv/FlowLayout.h>
#include <orv/KernelGUI.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XPanel.h>

#include <QBoxLayout>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::XPanel;

using orvtest::Sized;

namespace {

// Joins the object names in layout order. Every item must hold a widget, because widgetAt() is
// dereferenced without a check; a stretch would break it.
std::string order(const XPanel &p)
{
    std::string out;
    for (int i = 0; i < p.countChildren(); ++i)
        out += p.widgetAt(i)->objectName().toStdString();
    return out;
}

// The widget comes back without a parent, so the caller has to hand it to a panel or delete it.
QWidget *named(const char *name)
{
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TEST(XPanel, AddInsertAndTheListener)
{
    orvtest::LogCapture capture;
    XPanel panel(true);
    int changed = 0;
    panel.listenerChanged += [&]() {
        ++changed;
    };
    auto *button = new orv::XButton(QStringLiteral("b"));
    panel.add(button);
    // Adding the same widget again is refused: the count stays at 1, the listener is not called a
    // second time and a message is logged.
    panel.add(button);
    EXPECT_EQ(panel.countChildren(), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(button->parentWidget(), &panel);
    button->setObjectName(QStringLiteral("B"));
    panel.add_widget(named("C"));
    panel.insertAt(named("A"), 0);
    // An index past the end is taken as the end. The names grow from B to BC, then ABC with index
    // 0, then ABCZ with index 1000.
    panel.insertAt(named("Z"), 1000);
    EXPECT_EQ(order(panel), "ABCZ");
    // A null widget is handed back as null and logged, and the panel stays as it was.
    EXPECT_EQ(panel.insertAt(nullptr, 0), nullptr);
    XPanel flow;
    // A panel made without arguments has no layout yet, so one must be set before widgets are
    // added.
    flow.set_flow_layout();
    flow.add_widget(named("x"));
    flow.insertAt(named("y"), 0);
    EXPECT_EQ(order(flow), "xy") << "a flow layout appends";
    // Both questions ask about a box layout, so a flow layout answers no to each; one being false
    // does not make the other true.
    EXPECT_FALSE(flow.isVertical());
    EXPECT_FALSE(flow.isHorizontal());
    EXPECT_TRUE(panel.isVertical());
    EXPECT_EQ(capture.stop(QStringLiteral("XPanel::")),
              (std::vector<std::string> {"XPanel::add, w already in container",
                                         "XPanel::insertAt, widget == nullptr"}));
}

TEST(XPanel, LookupsAndRemoval)
{
    XPanel panel(false);
    for (const char *n : {"a", "b", "c"})
        panel.add_widget(new orv::XLabel(QString::fromLatin1(n)))->setObjectName(n);
    panel.setObjectName(QStringLiteral("top"));
    EXPECT_EQ(panel.toString(), "XPanel@top,{@top}, children:3");
    EXPECT_TRUE(panel.containsName(QStringLiteral("b")));
    EXPECT_EQ(panel.indexOfWidget(panel.widgetLast()), 2);
    orvtest::LogCapture capture;
    EXPECT_EQ(panel.widgetAt(-1), nullptr);
    // The messages print the count as the upper figure, so with three children "0-3" means that 3
    // itself is already out of range.
    EXPECT_EQ(panel.widgetAt(3), nullptr);
    int changed = 0;
    panel.listenerChanged += [&]() {
        ++changed;
    };
    // A QPointer turns null when its widget is deleted, which lets the end of the test tell a
    // deleted label from one that was only removed.
    std::vector<QPointer<QWidget>> labels;
    for (int i = 0; i < 3; ++i)
        labels.emplace_back(panel.widgetAt(i));
    // With false the labels leave the layout but are not deleted, and the listener is called once
    // for the whole clearing, not once per label.
    panel.removeAll(false);
    EXPECT_EQ(panel.countChildren(), 0);
    EXPECT_EQ(changed, 1);
    for (const auto &l : labels)
        EXPECT_EQ(l->parentWidget(), &panel) << "parented, not managed";
    // On an empty panel the last index works out as 0 - 1 = -1. The call still passes through
    // removeAt and widgetAt, which log three messages between them and change nothing.
    panel.removeLast(false);
    EXPECT_EQ(capture.stop(QStringLiteral("XPanel::")),
              (std::vector<std::string> {"XPanel::widgetAt - index:-1 out of range 0-3",
                                         "XPanel::widgetAt - index:3 out of range 0-3",
                                         "XPanel::removeAt:-1, elements:0",
                                         "XPanel::widgetAt - index:-1 out of range 0-0",
                                         "XPanel::removeAt:-1, w == nullptr"}));
    // The labels can be added again although the panel is still their parent, because only
    // membership in the layout makes add refuse.
    for (const auto &l : labels)
        panel.add_widget(l);
    // With true the labels are deleted at once: the pointers are null without a turn of the event
    // loop.
    panel.removeAll(true);
    for (const auto &l : labels)
        EXPECT_TRUE(l.isNull());
    EXPECT_EQ(XPanel().toString(), "XPanel, children:0");
}

TEST(XPanel, ReplaceAndExchange)
{
    XPanel panel(true);
    for (const char *n : {"a", "b", "c"})
        panel.add_widget(named(n));
    QWidget *old = panel.widgetAt(1);
    QWidget *fresh = named("N");
    // The new widget takes the index of the old one and is returned. The false keeps the old
    // widget alive and without a parent, so the test has to delete it.
    EXPECT_EQ(panel.replace(old, fresh, false), fresh);
    EXPECT_EQ(order(panel), "aNc");
    EXPECT_EQ(old->parentWidget(), nullptr) << "the caller has it back";
    delete old;
    // Swapping 0 and 2 turns aNc into cNa; swapping the last two then gives caN.
    panel.exchangeIndices(0, 2);
    EXPECT_EQ(order(panel), "cNa");
    panel.exchangeIndicesLast2();
    EXPECT_EQ(order(panel), "caN");
    XPanel one(true);
    one.add_widget(named("x"));
    orvtest::LogCapture capture;
    one.exchangeIndicesLast2();
    panel.exchangeIndices(1, 1);
    panel.exchangeIndices(5, 0);
    // A refused exchangeIndices logs two lines, its own name and then the reason, while
    // exchangeIndicesLast2 with a single child logs one.
    EXPECT_EQ(capture.stop(QStringLiteral("XPanel::exchange")),
              (std::vector<std::string> {
                  "XPanel::exchangeIndicesLast2, countChildren() < 2", "XPanel::exchangeIndices",
                  "XPanel::exchangeIndices, index1 == index2", "XPanel::exchangeIndices",
                  "XPanel::exchangeIndices, index1:5 out of range 0-3"}));
}

TEST(XPanel, SizeOfVerticalContents)
{
    XPanel empty(true);
    EXPECT_EQ(empty.sizeOfVerticalContents(), QSize(10, 40));
    XPanel panel(true);
    panel.setMargins(2, 3, 4, 5);
    panel.setSpacing(6);
    panel.add_widget(new Sized({100, 20}));
    panel.add_widget(new Sized({50, 30}));
    // The width is the widest child plus the side margins, 100 + 2 + 4 = 106. The height is more
    // than the children, the margins and one gap, which come to 20 + 30 + 3 + 5 + 6 = 64.
    EXPECT_EQ(panel.sizeOfVerticalContents(), QSize(106, 118));
    // Minimum and maximum get the same size, which pins the panel to its contents.
    panel.adaptMinimumMaximumSize();
    EXPECT_EQ(panel.minimumSize(), QSize(106, 118));
    EXPECT_EQ(panel.maximumSize(), QSize(106, 118));
    orvtest::LogCapture capture;
    // A horizontal layout and a missing one both fall back to 10 by 10, each with its own message.
    EXPECT_EQ(XPanel(false).sizeOfVerticalContents(), QSize(10, 10));
    EXPECT_EQ(XPanel().sizeOfVerticalContents(), QSize(10, 10));
    EXPECT_EQ(
        capture.stop(QStringLiteral("XPanel::size")),
        (std::vector<std::string> {"XPanel::sizeOfVerticalContents - layOut must be *QVBoxLayout",
                                   "XPanel::sizeOfVerticalContents - lay == nullptr"}));
}

TEST(XPanel, LayoutKindsAndArguments)
{
    orvtest::LogCapture capture;
    XPanel plain;
    EXPECT_EQ(plain.countChildren(), 0);
    EXPECT_EQ(plain.getMargins(), QMargins(0, 0, 0, 0));
    plain.setMargins(1, 1, 1, 1); // nothing without a layout
    // Given only an orientation, set_args creates the layout and logs nothing; the messages
    // checked below come from the margins and the spacing of the next call.
    plain.set_args(Qt::Horizontal);
    EXPECT_TRUE(plain.isHorizontal());
    XPanel spaced;
    spaced.set_args(Qt::Vertical, orv::XGrowableYes, QMargins(1, 2, 3, 4), 7);
    EXPECT_TRUE(spaced.isVertical());
    EXPECT_EQ(spaced.getMargins(), QMargins(1, 2, 3, 4));
    EXPECT_EQ(spaced.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(capture.stop(QStringLiteral("XPanel::set_args")),
              (std::vector<std::string> {"XPanel::set_args, margins:1,2,3,4",
                                         "XPanel::set_args, spacing:7"}));
    // A new layout leaves the widgets children of the panel.
    QWidget *w = spaced.add_widget(named("w"));
    spaced.set_orientation(Qt::Horizontal);
    EXPECT_TRUE(spaced.isHorizontal());
    // The count is that of the current layout, so it drops to 0 although w is still a child widget
    // of the panel.
    EXPECT_EQ(spaced.countChildren(), 0);
    EXPECT_EQ(w->parentWidget(), &spaced);
    EXPECT_EQ(XPanel(Qt::Vertical).isVertical(), true);
}

TEST(XPanel, WalksAndTheContainerTree)
{
    XPanel top(true);
    XPanel *a = top.createPanelVertical(false);
    a->setObjectName(QStringLiteral("a"));
    XPanel *a1 = a->createPanelHorizontal(false);
    a1->setObjectName(QStringLiteral("a1"));
    XPanel *b = top.createPanelVertical(false);
    b->setObjectName(QStringLiteral("b"));
    EXPECT_EQ(a1->parentPanel(), a);
    EXPECT_EQ(top.subPanels().size(), 2u);
    // True searches the whole subtree. With false only direct children count, and a1 sits one
    // level deeper, inside a.
    EXPECT_TRUE(top.hasChild(QStringLiteral("a1"), true));
    EXPECT_FALSE(top.hasChild(QStringLiteral("a1"), false));
    std::string seen;
    // The walk goes depth first and starts with the children, at depth 0; top itself is not
    // reported. The limit ~0u is the largest unsigned value, so it never cuts this tree short.
    top.walkPanelHierarchy(
        0,
        [&](XPanel *p, unsigned depth) {
            seen += p->objectName().toStdString() + std::to_string(depth) + " ";
            return false;
        },
        ~0u);
    EXPECT_EQ(seen, "a0 a11 b0 ");
    seen.clear();
    // True for the first child ends the walk of the top panel.
    top.walkPanelHierarchy(
        0,
        [&](XPanel *p, unsigned) {
            seen += p->objectName().toStdString() + " ";
            return true;
        },
        ~0u);
    EXPECT_EQ(seen, "a ");
    seen.clear();
    // With a limit of 1 only depth 0 is visited, so a1 at depth 1 is left out.
    top.walkWidgetHierarchy(
        0,
        [&](QWidget *w, unsigned depth) {
            seen += w->objectName().toStdString() + std::to_string(depth) + " ";
            return false;
        },
        1);
    EXPECT_EQ(seen, "a0 b0 ") << "the depth limit";
}

TEST(XPanel, NothingStyledWhileDark)
{
    // The style string is shared by the whole process, so it is saved here and put back at the
    // end.
    const QString style = orv::KernelGUI::strOrvStyle;
    orv::KernelGUI::strOrvStyle = QStringLiteral("dark");
    ASSERT_TRUE(orv::KernelGUI::isOrvStyleDark());
    XPanel panel(true);
    auto *button = panel.add(new orv::XButton(QStringLiteral("b")));
    // The frame style is noted before setSunken() so that the check shows the call left it alone.
    const int frame = panel.frameStyle();
    panel.setSunken();
    panel.setRollOverStyle(Qt::red, Qt::blue, true);
    EXPECT_EQ(panel.frameStyle(), frame);
    EXPECT_EQ(button->styleSheet(), "");
    orv::KernelGUI::strOrvStyle = QString();
    // The same call now reaches the button, which shows that the dark style held the earlier one
    // back.
    panel.setRollOverStyle(Qt::red, Qt::blue, true);
    EXPECT_NE(button->styleSheet(), "");
    orv::KernelGUI::strOrvStyle = style;
}
