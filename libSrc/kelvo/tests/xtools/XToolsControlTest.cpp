/*
 * Tests calls that act on the running process and its widgets: an environment variable that
 * selects when a state is shown, the exit status of the event loop, the exchange of widgets in a
 * layout, and mouse presses sent from code. The variable and the reboot flag outlive a test, so a
 * guard restores the first and the test itself clears the second. The loop is ended from timers,
 * since exec() blocks until something inside it asks for the end.
 */
#include "QtPrinters.h"

#include <orv/Kernel.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using orv::XTools;

namespace {

// Restores "orvShowState" as the process had it.
struct ShowStateGuard
{
    // Whether the variable was set is kept apart from its value, because qgetenv returns an empty
    // array for an unset variable and the two are restored differently.
    ShowStateGuard()
        : had(qEnvironmentVariableIsSet("orvShowState"))
        , value(qgetenv("orvShowState"))
    { }
    ~ShowStateGuard()
    {
        if (had)
            qputenv("orvShowState", value);
        else
            qunsetenv("orvShowState");
    }
    bool had;
    QByteArray value;
};

// Keeps the position and button of the last press, with the position relative to the widget.
struct PressRecorder : QWidget
{
    void mousePressEvent(QMouseEvent *e) override
    {
        pos = e->pos();
        button = e->button();
    }
    QPoint pos;
    Qt::MouseButton button = Qt::NoButton;
};

} // namespace

TEST(XToolsControl, ShowStateReadsOnlyTheThreeValues)
{
    ShowStateGuard guard;
    // A value counts as a whole, so "1x" isn't read as 1, while double quotes around it are
    // accepted. Numbers out of range and other texts give the same result as no value: show on
    // error.
    const struct
    {
        const char *value; // null: unset
        orv::ORV_SHOW_ORVSTATE expected;
    } cases[] = {
        {nullptr, orv::SHOW_ORVSTATE_ON_ERROR}, {"", orv::SHOW_ORVSTATE_ON_ERROR},
        {"0", orv::SHOW_ORVSTATE_ON_ERROR},     {"1", orv::SHOW_ORVSTATE_ALWAYS},
        {"2", orv::SHOW_ORVSTATE_NEVER},        {"\"2\"", orv::SHOW_ORVSTATE_NEVER},
        {"7", orv::SHOW_ORVSTATE_ON_ERROR},     {"abc", orv::SHOW_ORVSTATE_ON_ERROR},
        {"-1", orv::SHOW_ORVSTATE_ON_ERROR},    {"1x", orv::SHOW_ORVSTATE_ON_ERROR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            qputenv("orvShowState", c.value);
        else
            qunsetenv("orvShowState");
        EXPECT_EQ(XTools::getOrvShowState(), c.expected);
        EXPECT_EQ(XTools::isShowOrvStateAlways(), c.expected == orv::SHOW_ORVSTATE_ALWAYS);
        EXPECT_EQ(XTools::isShowOrvStateNever(), c.expected == orv::SHOW_ORVSTATE_NEVER);
        EXPECT_EQ(XTools::isShowOrvStateInCaseOfError(), c.expected == orv::SHOW_ORVSTATE_ON_ERROR);
    }
    XTools::hideOrvShowState();
    // "2" is the text that the table above reads as never.
    EXPECT_EQ(qgetenv("orvShowState"), QByteArray("2")) << "children inherit the setting";
    XTools::setOrvShowState(orv::SHOW_ORVSTATE_ALWAYS);
    EXPECT_EQ(XTools::getOrvShowState(), orv::SHOW_ORVSTATE_ALWAYS);
}

TEST(XToolsControl, ExitAndRebootEndTheLoopWithTheirStatus)
{
    // A zero timer fires once the loop is running, so exitGui is called from inside exec(), where
    // there is a loop to end.
    QTimer::singleShot(0, [] { XTools::exitGui(5); });
    EXPECT_EQ(QApplication::exec(), 5);

    // If the flag were already set, the check after the loop would prove nothing about
    // reboot_program.
    ASSERT_FALSE(orv::Kernel::isRebootProgram());
    QTimer::singleShot(0, [] { XTools::reboot_program(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(orv::Kernel::isRebootProgram());
    orv::Kernel::setRebootProgram(false);
}

TEST(XToolsControl, WidgetReplaceSaysWhetherItReplaced)
{
    QWidget parent;
    auto *layout = new QHBoxLayout(&parent);
    auto *a = new QLabel("a");
    auto *b = new QLabel("b");
    layout->addWidget(a);
    layout->addWidget(b);

    // Not in the layout: nothing moves.
    QWidget elsewhere;
    // This label belongs to its parent and goes with it. The one below has no parent, and the
    // refused exchange doesn't take it over, so the test deletes it.
    auto *stranger = new QLabel("stranger", &elsewhere);
    auto *unused = new QLabel("unused");
    EXPECT_FALSE(XTools::widgetReplace(layout, stranger, unused));
    EXPECT_EQ(stranger->parentWidget(), &elsewhere);
    delete unused;

    auto *c = new QLabel("c");
    EXPECT_TRUE(XTools::widgetReplace(layout, a, c));
    EXPECT_EQ(a->parentWidget(), nullptr) << "detached, not deleted";
    EXPECT_EQ(c->parentWidget(), &parent);
    // With no parent left, the old widget is the caller's to delete.
    delete a;

    std::vector<QWidget *> out {&elsewhere};
    // The result is the full size of the list, not the number added: 1 already there + 2 from the
    // layout = 3. The new label stands in the place of the old one, before "b".
    EXPECT_EQ(XTools::widgetsFromLayout(layout, out), 3) << "appended to what it held";
    EXPECT_EQ(out, (std::vector<QWidget *> {&elsewhere, c, b}));
}

TEST(XToolsControl, MouseInputWithoutPositionGoesToTheCentre)
{
    PressRecorder w;
    w.resize(100, 60);
    // QPoint(0, 0) counts as no position. For 100 by 60 the centre is (49, 29), as QRect's last
    // pixel is at (99, 59) and the halves are rounded down.
    XTools::sendMousePress(&w, QPoint(0, 0), Qt::RightButton);
    EXPECT_EQ(w.pos, w.rect().center());
    EXPECT_EQ(w.button, Qt::RightButton);
    XTools::sendMousePress(&w, QPoint(7, 9), Qt::LeftButton);
    EXPECT_EQ(w.pos, QPoint(7, 9));
}
