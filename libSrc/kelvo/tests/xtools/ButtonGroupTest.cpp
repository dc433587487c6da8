/*
 * Checks radio buttons on their own, in an untyped group and in a group whose buttons carry enum
 * values. A test acts through the group or clicks a button, then compares the checked states with
 * what the attached lambdas collected. Those lambdas capture locals by reference, so the locals
 * must still exist at the last click. The typed test also reads the log, where a select of an
 * unknown value leaves its trace.
 */
#include <orv/XButtonGroup.h>
#include <orv/XButtonGroupTyped.h>
#include <orv/XPanel.h>
#include <orv/XRadioButton.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::XButtonGroup;
using orv::XRadioButton;

namespace {

// Evaluated during static initialization, so the logger setup is installed before the first test
// runs.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Three named radio buttons in a panel, grouped.
struct Three
{
    // Text and object name get the same string, so "c" means radios[2] whichever of the two a
    // lookup compares.
    Three()
        : group(&panel)
    {
        for (const char *name : {"a", "b", "c"}) {
            auto *r = panel.add(new XRadioButton(QString::fromLatin1(name), QString()));
            r->setObjectName(QString::fromLatin1(name));
            group.addRadio(r);
            radios.push_back(r);
        }
    }
    // Reads the buttons themselves, in the order a, b, c, so the result does not depend on what
    // the group believes.
    std::vector<bool> checked() const
    {
        std::vector<bool> out;
        for (const XRadioButton *r : radios)
            out.push_back(r->isChecked());
        return out;
    }

    // Declared before group, which is constructed with its address: the panel exists first and is
    // destroyed last.
    orv::XPanel panel {false};
    XButtonGroup group;
    std::vector<XRadioButton *> radios;
};

// The fixed underlying type makes Lang(7) a valid conversion, although no enumerator has that
// value.
enum Lang : int { English = 0, German = 1, Russian = 2 };

} // namespace

TEST(XButtonGroup, SetButtonCheckedChecksOnlyTheNamedButton)
{
    Three t;
    t.radios[1]->setChecked(true);
    const std::vector<int> ids = {t.group.id(t.radios[0]), t.group.id(t.radios[1]),
                                  t.group.id(t.radios[2])};
    // The second button is checked at this point, so the call has to clear it as well as check the
    // third.
    t.group.setButtonChecked(QStringLiteral("c"), true);
    EXPECT_EQ(t.checked(), (std::vector<bool> {false, false, true}));
    // Added again in their order, with ids the group assigns.
    EXPECT_EQ(t.group.buttons().size(), 3);
    EXPECT_EQ(t.group.buttons()[0], t.radios[0]);
    EXPECT_EQ(t.group.buttons()[2], t.radios[2]);
    // In Qt's numbering -1 means "not in this group" and assigned ids start at -2, so this also
    // proves membership.
    EXPECT_LT(t.group.id(t.radios[0]), -1);
    EXPECT_NE(t.group.id(t.radios[0]), t.group.id(t.radios[1]));
    EXPECT_EQ(ids.size(), 3u);
    // A name that no button has still clears the earlier choice, leaving nothing checked.
    t.group.setButtonChecked(QStringLiteral("nobody"), true);
    EXPECT_EQ(t.checked(), (std::vector<bool> {false, false, false}));
    // Still exclusive.
    t.radios[0]->setChecked(true);
    t.radios[1]->setChecked(true);
    EXPECT_EQ(t.checked(), (std::vector<bool> {false, true, false}));
    t.group.uncheckAll();
    EXPECT_EQ(t.checked(), (std::vector<bool> {false, false, false}));
    t.group.setEnabled(false);
    EXPECT_FALSE(t.radios[2]->isEnabled());
}

TEST(XButtonGroup, ClicksReachBothListsUnlessSwitchedOff)
{
    Three t;
    std::vector<QAbstractButton *> buttons;
    std::vector<int> ids;
    int clicked = 0;
    t.group.listenerButtonClicked += [&](QAbstractButton *b) {
        buttons.push_back(b);
    };
    t.group.listenerIdClicked += [&](int id) {
        ids.push_back(id);
    };
    *t.radios[2] += [&] {
        ++clicked;
    };
    t.radios[2]->click();
    // Stops the test here on failure, because buttons[0] is read next.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0], t.radios[2]);
    EXPECT_EQ(ids, (std::vector<int> {t.group.id(t.radios[2])}));
    EXPECT_EQ(clicked, 1);
    // Silences this one list: the second click brings buttons to 2 while ids stays at 1.
    t.group.listenerIdClicked.enable(false);
    t.radios[0]->click();
    EXPECT_EQ(buttons.size(), 2u);
    EXPECT_EQ(ids.size(), 1u);
}

TEST(XRadioButton, WithoutTextItReportsNoClicks)
{
    XRadioButton plain;
    int clicked = 0;
    plain += [&] {
        ++clicked;
    };
    plain.click();
    EXPECT_EQ(clicked, 0);
    XRadioButton named(QStringLiteral("x"), QStringLiteral("tip"));
    named += [&] {
        ++clicked;
    };
    named.click();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(named.toolTip(), QStringLiteral("tip"));
    // Returns the button itself, so calls can be chained. The empty last argument replaces the
    // earlier tip.
    EXPECT_EQ(named.set_args(QStringLiteral("y"), true, QString()), &named);
    EXPECT_TRUE(named.isChecked());
    EXPECT_TRUE(named.toolTip().isEmpty());
    named.setString(QStringLiteral("z"));
    EXPECT_EQ(named.text(), QStringLiteral("z"));
    EXPECT_EQ(named.getString(), QStringLiteral("z"));
}

TEST(XButtonGroupTyped, ButtonsCarryTheValuesAndSelectCallsTheListeners)
{
    orv::XPanel row(false);
    orv::XButtonGroupTyped<Lang> group(&row);
    XRadioButton *en = group.createRadioButton(QStringLiteral("English"), English);
    group.createRadioButton(QStringLiteral("German"), German);
    XRadioButton *ru = group.createRadioButton(QStringLiteral("Russian"), Russian);
    // createRadioButton places each button in the panel itself, in order of creation.
    EXPECT_EQ(row.countChildren(), 3);
    EXPECT_EQ(row.widgetAt(0), en);
    EXPECT_TRUE(en->isCheckable());

    std::vector<Lang> got;
    group.listeners += [&](Lang l) {
        got.push_back(l);
    };
    // Selecting from code notifies the listeners just as a click does, so got receives English
    // here and Russian from the click.
    group.select(English);
    EXPECT_TRUE(en->isChecked());
    ru->click();
    EXPECT_TRUE(ru->isChecked());
    EXPECT_FALSE(en->isChecked());
    EXPECT_EQ(got, (std::vector<Lang> {English, Russian}));

    orvtest::LogCapture log;
    // No button carries 7: the choice stays on Russian, no listener is called, and one log line
    // reports it.
    group.select(Lang(7));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_TRUE(ru->isChecked());
    const auto lines = log.stop("XButtonGroupTyped");
    EXPECT_EQ(lines,
              (std::vector<std::string> {
                  "XButtonGroupTyped<TYPE>::select, bt with ID:7 does not exist"}));
}
