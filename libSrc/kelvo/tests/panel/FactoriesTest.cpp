/*
 * Checks the factory methods by which a panel creates a widget, places it in itself and returns
 * it. The main test is driven by a table: each row has a callable that makes one widget and checks
 * what is special about it, and the loop then checks parent, position, growth and tool tip in the
 * same way for each row. Separate tests cover the line methods, which return the panel instead of
 * the line, sub-panels that take over the orientation, and the row made of a label and a line
 * edit.
 */
#include "QtPrinters.h"

#include <orv/XBrowser.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XColorLabel.h>
#include <orv/XComboBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XListBox.h>
#include <orv/XPanel.h>
#include <orv/XProgressBar.h>
#include <orv/XRadioButton.h>
#include <orv/XSlider.h>
#include <orv/XSplitter.h>
#include <orv/XTabWidget.h>
#include <orv/XTextEdit.h>
#include <orv/XWidget2D.h>

#include <QBoxLayout>
#include <QIcon>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using orv::XPanel;

namespace {

// Both policies must match exactly. A widget that expands in one direction only, or with another
// expanding policy, counts as not growable.
bool isGrowable(const QWidget *w)
{
    const QSizePolicy p = w->sizePolicy();
    return p.horizontalPolicy() == QSizePolicy::Expanding
        && p.verticalPolicy() == QSizePolicy::MinimumExpanding;
}

// One case of the table. The common checks need no code here, so a new factory is covered by
// adding a row with its callable, its growth and its tool tip.
struct Row
{
    // Shown in the trace of a failing check, including checks inside the callable, so it should
    // tell two variants of one factory apart.
    const char *name;
    // Makes the widget on the panel and checks what is particular to it.
    std::function<QWidget *(XPanel &)> make;
    bool growable;
    // An empty text stands for no tool tip; QString treats null and empty strings as equal when
    // comparing.
    const char *toolTip;
};

} // namespace

TEST(XPanelFactories, EachFactoryAddsItsWidget)
{
    const std::vector<Row> rows {
        {"createButton",
         [](XPanel &p) {
             orv::XButton *b = p.createButton(QStringLiteral("Go"), QStringLiteral("tip"));
             EXPECT_EQ(b->text(), QStringLiteral("Go"));
             return b;
         },
         false, "tip"},
        {"createButton icon",
         [](XPanel &p) {
             // The QIcon argument selects the overload that takes an icon. The two strings are
             // empty, so neither a text nor a tool tip may appear.
             orv::XButton *b = p.createButton(QIcon(), QString(), QString());
             EXPECT_TRUE(b->text().isEmpty());
             return b;
         },
         false, ""},
        {"createButtonGrowable",
         [](XPanel &p) { return p.createButtonGrowable(QStringLiteral("Grow"), QString()); }, true,
         ""},
        {"createButtonIcon",
         [](XPanel &p) {
             return p.createButtonIcon(QStringLiteral("I"), QStringLiteral(":/none.svg"),
                                       QStringLiteral("t"));
         },
         false, "t"},
        {"createButtonImageIcon",
         [](XPanel &p) {
             // The second argument is expected as the tool tip and not as the button text, which
             // stays empty.
             orv::XButton *b = p.createButtonImageIcon(QStringLiteral(":/none.svg"),
                                                       QStringLiteral("img"), QSize(20, 20));
             EXPECT_TRUE(b->text().isEmpty());
             return b;
         },
         false, "img"},
        {"createButtonImageIcon595",
         [](XPanel &p) {
             orv::XButton *b =
                 p.createButtonImageIcon595(QStringLiteral(":/none.svg"), QString(), QSize(20, 20));
             EXPECT_TRUE(b->isCheckable());
             // The static type is XButton, but the name shows that a different kind of button is
             // behind it.
             EXPECT_EQ(b->toString(), QStringLiteral("XButton95"));
             // setChecked has an effect only on a checkable button, so this confirms the state as
             // well as the flag.
             b->setChecked(true);
             EXPECT_TRUE(b->isChecked());
             return b;
         },
         false, ""},
        {"createCheckBox",
         [](XPanel &p) {
             orv::XCheckBox *c = p.createCheckBox(QStringLiteral("Check"), true, QString());
             EXPECT_TRUE(c->isChecked());
             EXPECT_EQ(c->text(), QStringLiteral("Check"));
             return c;
         },
         false, ""},
        {"createRadioButton",
         [](XPanel &p) {
             orv::XRadioButton *r =
                 p.createRadioButton(QStringLiteral("R"), true, QStringLiteral("x"));
             // Qt makes radio buttons with the same parent exclusive by default. With that turned
             // off, checking one does not uncheck its neighbours, and grouping is left to the
             // caller.
             EXPECT_FALSE(r->autoExclusive());
             // The label text doubles as the object name, so the button can be looked up by it.
             EXPECT_EQ(r->objectName(), QStringLiteral("R"));
             return r;
         },
         false, "x"},
        {"createLabelBold",
         [](XPanel &p) {
             orv::XLabel *l = p.createLabelBold(QStringLiteral("B"));
             // Here the weight is on the QFont scale from 0 to 99, where 75 is bold; on the scale
             // from 1 to 1000 bold would be 700.
             EXPECT_EQ(l->font().weight(), 75);
             return l;
         },
         false, ""},
        {"createLabelGrowable",
         [](XPanel &p) { return p.createLabelGrowable(QStringLiteral("G"), false); }, true, ""},
        {"createLabelPixmap",
         [](XPanel &p) { return p.createLabelPixmap(QStringLiteral(":/none.png"), QSize(8, 8)); },
         false, ""},
        {"createLineEdit",
         [](XPanel &p) {
             // The flag asks for a growable field, and the common check below confirms it through
             // the size policy.
             orv::XLineEdit *e = p.createLineEdit(QStringLiteral("txt"), true);
             EXPECT_EQ(e->text(), QStringLiteral("txt"));
             return e;
         },
         true, ""},
        {"createTextField",
         [](XPanel &p) {
             // Here the last argument means read-only, whereas the one of createLineEdit controls
             // growth, so the two calls look alike but differ in meaning.
             orv::XLineEdit *e =
                 p.createTextField(QStringLiteral("ro"), QStringLiteral("tt"), true);
             EXPECT_TRUE(e->isReadOnly());
             return e;
         },
         false, "tt"},
        {"createTextField writable",
         [](XPanel &p) {
             orv::XLineEdit *e = p.createTextField(QStringLiteral("rw"), QString(), false);
             EXPECT_FALSE(e->isReadOnly());
             return e;
         },
         false, ""},
        {"createTextEdit",
         [](XPanel &p) {
             orv::XTextEdit *e = p.createTextEdit(QStringLiteral("long text"));
             EXPECT_EQ(e->toPlainText(), QStringLiteral("long text"));
             return e;
         },
         false, ""},
        {"createBrowser", [](XPanel &p) { return p.createBrowser(true); }, true, ""},
        {"createTabWidget", [](XPanel &p) { return p.createTabWidget(); }, false, ""},
        {"createProgressBar",
         [](XPanel &p) {
             // The numbers are minimum, maximum and value. They all differ, so arguments passed on
             // in the wrong order would show in the checks.
             orv::XProgressBar *b = p.createProgressBar(0, 50, 10, Qt::Vertical);
             EXPECT_EQ(b->maximum(), 50);
             EXPECT_EQ(b->value(), 10);
             EXPECT_EQ(b->orientation(), Qt::Vertical);
             return b;
         },
         false, ""},
        {"createComboBox", [](XPanel &p) { return p.createComboBox(QStringLiteral("c")); }, false,
         "c"},
        {"createListBox", [](XPanel &p) { return p.createListBox(QString()); }, false, ""},
        {"createWidget2D", [](XPanel &p) { return p.createWidget2D(); }, false, ""},
        {"createSliderHorizontal",
         [](XPanel &p) {
             // A minimum other than 0 is used so that a lower bound that was ignored would be
             // noticed.
             orv::XSlider *s = p.createSliderHorizontal(5, 50, 20);
             EXPECT_EQ(s->orientation(), Qt::Horizontal);
             EXPECT_EQ(s->minimum(), 5);
             EXPECT_EQ(s->maximum(), 50);
             EXPECT_EQ(s->value(), 20);
             return s;
         },
         false, ""},
        {"createSliderVertical",
         [](XPanel &p) {
             orv::XSlider *s = p.createSliderVertical(0, 10, 3);
             EXPECT_EQ(s->orientation(), Qt::Vertical);
             EXPECT_EQ(s->maximum(), 10);
             EXPECT_EQ(s->value(), 3);
             return s;
         },
         false, ""},
        {"createSplitter",
         [](XPanel &p) {
             // The second widget may be null and is then left out, hence the count of 1. Passing
             // false puts the parts one above the other, which Qt calls a vertical orientation.
             orv::XSplitter *s = p.createSplitter(false, new QWidget, nullptr, true);
             EXPECT_EQ(s->count(), 1);
             EXPECT_EQ(s->orientation(), Qt::Vertical);
             return s;
         },
         true, ""},
        {"createColorLabel", [](XPanel &p) { return p.createColorLabel(0); }, true, ""},
        {"createSpacer",
         [](XPanel &p) {
             orv::XLabel *l = p.createSpacer();
             EXPECT_TRUE(l->text().isEmpty());
             return l;
         },
         true, ""},
        {"createSpacer colour", [](XPanel &p) { return p.createSpacer(Qt::red); }, true, ""},
        {"create_fix_height_spacer",
         [](XPanel &p) {
             orv::XLabel *l = p.create_fix_height_spacer(7);
             // An equal minimum and maximum fixes the height, so the layout can neither stretch
             // nor squeeze the spacer.
             EXPECT_EQ(l->minimumHeight(), 7);
             EXPECT_EQ(l->maximumHeight(), 7);
             return l;
         },
         false, ""},
        {"create_fix_length_spacer",
         [](XPanel &p) {
             orv::XLabel *l = p.create_fix_length_spacer(9);
             // The same idea for the width: 9 is both the lower and the upper bound.
             EXPECT_EQ(l->minimumWidth(), 9);
             EXPECT_EQ(l->maximumWidth(), 9);
             return l;
         },
         false, ""},
        {"create_dummy_layout_component",
         [](XPanel &p) { return p.create_dummy_layout_component(QStringLiteral("dummy"), true); },
         true, ""},
        {"createPanelFlow", [](XPanel &p) { return p.createPanelFlow(true); }, true, ""},
        {"createPanelHorizontal",
         [](XPanel &p) {
             XPanel *sub = p.createPanelHorizontal(false);
             EXPECT_TRUE(sub->isHorizontal());
             return sub;
         },
         false, ""},
        {"createPanelVertical",
         [](XPanel &p) {
             XPanel *sub = p.createPanelVertical(true);
             EXPECT_TRUE(sub->isVertical());
             return sub;
         },
         true, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The panel is new for each row and lives on the stack, so it takes its child widgets with
        // it at the end of the pass.
        XPanel panel(true);
        // Another widget has to be there first. In an empty panel the new widget would be the last
        // one even if it had been put at the front.
        panel.createLabel(QStringLiteral("first"), false);
        QWidget *w = row.make(panel);
        // An assertion rather than an expectation, because the lines below use the pointer and a
        // null would crash the whole test run.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), &panel);
        EXPECT_EQ(panel.widgetLast(), w);
        EXPECT_EQ(isGrowable(w), row.growable);
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(row.toolTip));
    }
}

TEST(XPanelFactories, LinesReturnThePanel)
{
    XPanel panel(false);
    // With true the line is vertical, so its thickness limits the width; with false it limits the
    // height.
    EXPECT_EQ(panel.createLine(true, 2, Qt::blue), &panel);
    EXPECT_EQ(panel.widgetLast()->maximumWidth(), 2);
    // Because the panel is returned, calls can be chained. This statement adds two lines, with
    // thickness 3 at index 1 and thickness 4 at index 2.
    EXPECT_EQ(panel.createLine(false, 3, Qt::blue)->createLineHorizontal(4, Qt::red), &panel);
    EXPECT_EQ(panel.widgetAt(1)->maximumHeight(), 3);
    EXPECT_EQ(panel.widgetLast()->maximumHeight(), 4);
    EXPECT_EQ(panel.createLineVertical(5, Qt::green), &panel);
    EXPECT_EQ(panel.widgetLast()->maximumWidth(), 5);
    // Four calls give exactly four children, so a line brings no helper widget along.
    EXPECT_EQ(panel.countChildren(), 4);
}

TEST(XPanelFactories, SubPanelsFollowTheOrientation)
{
    struct Case
    {
        const char *name;
        // Sets the layout of the outer panel; the sub-panel's orientation is then compared with
        // the flag below.
        std::function<void(XPanel &)> layout;
        bool vertical;
    };
    const Case cases[] = {
        {"vertical", [](XPanel &p) { p.set_vertical_layout(); }, true},
        {"horizontal", [](XPanel &p) { p.set_horizontal_layout(); }, false},
        {"flow", [](XPanel &p) { p.set_flow_layout(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XPanel panel;
        // Has to come before createPanelSub, since the sub-panel takes its orientation when it is
        // created.
        c.layout(panel);
        XPanel *sub = panel.createPanelSub();
        EXPECT_EQ(sub->isVertical(), c.vertical);
        // Without margins of its own, a nested panel does not indent its content against its
        // neighbours.
        EXPECT_EQ(sub->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        EXPECT_EQ(sub->parentWidget(), &panel);
    }
}

TEST(XPanelFactories, LabelLineEditRow)
{
    XPanel panel(true);
    // Returns the line edit and not the row that holds it, so the row has to be fetched as the
    // panel's last widget.
    orv::XLineEdit *edit =
        panel.createLabelLineEdit(QStringLiteral("Name"), 120, QStringLiteral("value"), true);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), QStringLiteral("value"));
    // qobject_cast gives null for another type, so the assertion after it checks the type as well
    // as the presence.
    auto *row = qobject_cast<XPanel *>(panel.widgetLast());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isHorizontal());
    auto *label = qobject_cast<orv::XLabel *>(row->widgetAt(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Name"));
    // The number in the call arrives as the label's minimum width, so a longer text may still
    // widen it.
    EXPECT_EQ(label->minimumWidth(), 120);
    EXPECT_EQ(row->widgetAt(1), edit);
}
