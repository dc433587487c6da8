/*
 * Checks that a property tells its listeners about real changes only, and that buttons bound to a
 * boolean property stay in step with it. Values go in by assignment, toggle() or a click, and come
 * out through the listeners, which the tests record in vectors. The log is compared at the end of
 * the first test, because reading it stops the recorder. The button test deletes one bound button
 * midway to show that the property carries on without it.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/XProp.h>

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using orv::XProp;
using orv::XPropBool;
using orvtest::WindowsTest;

using PropertyTest = WindowsTest;

TEST_F(PropertyTest, ChangesReachTheListeners)
{
    XProp<bool> plain;
    std::vector<bool> seen;
    plain.listeners += [&](const bool &v) {
        seen.push_back(v);
    };
    plain = false; // no change: logged, nothing fired
    plain = true;
    EXPECT_EQ(seen, std::vector<bool> {true});
    EXPECT_EQ(plain.toString(), "true");
    // A string literal is a pointer, which C++ would turn into true. The property has its own
    // overloads for pointers: they log the text and leave the value false.
    XProp<bool> text("yes");
    EXPECT_FALSE(text.get());
    text = "no";
    EXPECT_FALSE(text.get());

    XProp<QString> name(QStringLiteral("a"));
    std::vector<QString> names;
    name.listeners += [&](const QString &v) {
        names.push_back(v);
    };
    // The value the property already holds, so the list of names gets only the "b" that follows.
    name = QStringLiteral("a");
    name = QStringLiteral("b");
    EXPECT_EQ(names, std::vector<QString> {"b"});
    EXPECT_EQ(name.toString(), "b");

    XPropBool flag;
    std::vector<bool> flags;
    flag.listeners += [&](const bool &v) {
        flags.push_back(v);
    };
    // The switch starts as false, so this fires nothing and the first recorded value comes from
    // toggle().
    flag = false;
    EXPECT_TRUE(flag.toggle());
    EXPECT_FALSE(flag.toggle());
    flag = true;
    EXPECT_TRUE(bool(flag));
    flag = "text"; // not a bool: logged, unchanged
    EXPECT_TRUE(bool(flag));
    // The two toggles give true and false, the assignment gives the last true; the initial false
    // and the text add nothing.
    EXPECT_EQ(flags, (std::vector<bool> {true, false, true}));

    XPropBool moved(std::move(flag));
    // Three values were recorded through flag, and this change through the new object makes four.
    moved = false;
    EXPECT_EQ(flags.size(), 4u) << "the listeners moved along";

    // Ends the recorder, so it has to follow the last action. Unchanged values such as 'false' and
    // 'a' are logged too, but without a "FIRE EVENT" line after them.
    const std::vector<std::string> lines = logged("XProp_inline::");
    EXPECT_EQ(lines,
              (std::vector<std::string> {
                  "XProp_inline::operator='false'",
                  "XProp_inline::operator='true'",
                  "XProp_inline::operator, FIRE EVENT",
                  "XProp_inline::XProp, SHOULD NOT BE HERE",
                  "XProp_inline::operator=, pointer'no', SHOULD NOT BE HERE",
                  "XProp_inline::operator='a'",
                  "XProp_inline::operator='b'",
                  "XProp_inline::operator, FIRE EVENT",
                  "XProp_inline::operator=, pointer'text', SHOULD NOT BE HERE",
              }));
}

TEST_F(PropertyTest, ButtonsFollowTheSwitchUntilTheyAreGone)
{
    XPropBool flag;
    QPushButton kept;
    auto gone = std::make_unique<QPushButton>();
    int toggled = 0;
    QObject::connect(&kept, &QPushButton::toggled, [&] { ++toggled; });
    // The second argument makes the button checkable, the third is its first check state.
    flag.registerButton(&kept, true, flag);
    flag.registerButton(gone.get(), true, flag);
    // A null button is ignored: the listener count stays at two.
    flag.registerButton(nullptr, true, true);
    EXPECT_EQ(flag.listeners.size(), 2u);

    // A click on one button goes through the switch and reaches the other button as well.
    gone->click();
    EXPECT_TRUE(bool(flag));
    EXPECT_TRUE(kept.isChecked());
    EXPECT_TRUE(gone->isChecked());
    // Taken after the click, so that the comparison below covers only the change made through the
    // switch.
    const int toggledBefore = toggled;

    gone.reset();
    flag = false;
    EXPECT_FALSE(kept.isChecked());
    EXPECT_EQ(toggled, toggledBefore) << "following the switch emits nothing";
    EXPECT_EQ(flag.listeners.size(), 1u) << "the deleted button's listener left";
    kept.click();
    EXPECT_TRUE(bool(flag));

    // Checked before the first change, as registered; clicks without the check mark only toggle.
    QPushButton early;
    XPropBool off;
    off.registerButton(&early, true, true);
    EXPECT_TRUE(early.isChecked());
    // The switch is false while the button shows checked. The click toggles the switch to true
    // instead of copying the button's new state, and the button then follows back to checked.
    early.click();
    EXPECT_TRUE(bool(off));
    EXPECT_TRUE(early.isChecked());

    QPushButton plain;
    XPropBool loose;
    loose.registerButton(&plain, false, false);
    plain.click();
    EXPECT_TRUE(bool(loose));
    loose = false;
    EXPECT_FALSE(plain.isCheckable());
}
