/*
 * Checks that the slider, date and dock wrappers pass Qt's signals on to their listener lists. The
 * tests act on the widget itself and append what each list hears to a string, so a missing,
 * doubled or reordered signal changes the text. The slider part also covers repeated attachment
 * and a slider that lives longer than its lists.
 */
#include "QtPrinters.h"

#include <orv/SliderEvents.h>
#include <orv/XDateEdit.h>
#include <orv/XDockWidget.h>
#include <orv/XPanel.h>

#include <QMainWindow>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using orv::SliderEvents;

namespace {

// What the lists of a SliderEvents told, in order.
struct Heard
{
    // The listeners keep this pointer, so a Heard must stay where it is and outlive any signal
    // from its lists.
    explicit Heard(SliderEvents &e)
    {
        e.listenerValueChanged += [this](int v) {
            text += "v" + std::to_string(v) + " ";
        };
        e.listenerSliderPressed += [this]() {
            text += "p ";
        };
        e.listenerSliderReleased += [this]() {
            text += "r ";
        };
    }
    std::string text;
};

// Fires value, pressed and released in that order. QSlider reports a value only when it changes,
// so each call needs a value the slider does not hold yet.
void moveAndPress(QSlider &s, int value)
{
    s.setValue(value);
    s.setSliderDown(true);
    s.setSliderDown(false);
}

} // namespace

TEST(SliderEvents, SignalsReachTheLists)
{
    QSlider a, b;
    a.setValue(3);
    SliderEvents none;
    EXPECT_EQ(none.getSlider(), nullptr);
    Heard nothing(none);
    moveAndPress(a, 4);
    EXPECT_EQ(nothing.text, "") << "no slider, no list fires";

    SliderEvents e(&a);
    Heard heard(e);
    moveAndPress(a, 5);
    EXPECT_EQ(heard.text, "v5 p r ");
    // A second set on the same slider fires every list twice; a second slider feeds them too.
    heard.text.clear();
    e.setupListener(&a);
    moveAndPress(a, 6);
    EXPECT_EQ(heard.text, "v6 v6 p p r r ");
    heard.text.clear();
    // Attaching b makes it the current slider but does not detach a: b has one set of connections
    // and a still has two, hence single entries for 7 and double ones for 8.
    e.setupListener(&b);
    EXPECT_EQ(e.getSlider(), &b);
    moveAndPress(b, 7);
    moveAndPress(a, 8);
    EXPECT_EQ(heard.text, "v7 p r v8 v8 p p r r ");
}

TEST(SliderEvents, ASliderThatOutlivesItsListsIsHarmless)
{
    QSlider s;
    auto e = std::make_unique<SliderEvents>(&s);
    int heard = 0;
    e->listenerValueChanged += [&](int) {
        ++heard;
    };
    // The lists go first; the change to 9 must then reach nobody, so heard stays 0.
    e.reset();
    s.setValue(9);
    EXPECT_EQ(heard, 0);
}

TEST(XDateEdit, PatternAndChanges)
{
    orv::XDateEdit edit;
    edit.setDate(QDate(2021, 3, 4));
    std::string heard;
    edit.listenerDateChanged += [&](const QDate &d) {
        heard += "d" + d.toString("dd").toStdString();
    };
    edit.listenerDateTimeChanged += [&](const QDateTime &) {
        heard += "t";
    };
    edit.setTimePattern(QStringLiteral("yyyy"), false);
    EXPECT_EQ(edit.displayFormat(), "yyyy");
    EXPECT_FALSE(edit.calendarPopup());
    EXPECT_EQ(edit.date(), QDate(2021, 3, 4)) << "the date itself stays";
    EXPECT_EQ(edit.text(), "2021");
    edit.setTimePattern(QStringLiteral("MMMM dd yyyy"), true);
    EXPECT_TRUE(edit.calendarPopup());
    edit.setDate(QDate(2021, 3, 5));
    // Only the last setDate is heard. The pattern changes add nothing, as they leave the date
    // alone.
    EXPECT_EQ(heard, "td05") << "Qt tells the date and time first";
}

TEST(XDockWidget, PanelsBoundsAndLists)
{
    QMainWindow window;
    auto *dock = new orv::XDockWidget(QStringLiteral("Dock"), &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    EXPECT_EQ(dock->windowTitle(), "Dock");
    std::string heard;
    dock->listenerTopLevelChanged += [&](bool f) {
        heard += f ? "float " : "dock ";
    };
    dock->listenerDockLocationChanged += [&](Qt::DockWidgetArea a) {
        heard += "area" + std::to_string(int(a)) + " ";
    };
    orv::XPanel *first = dock->createPanelVertical();
    orv::XPanel *second = dock->createPanelHorizontal();
    EXPECT_NE(first, second);
    // The dock shows one panel at a time: creating the second makes it the dock's widget in place
    // of the first.
    EXPECT_EQ(dock->widget(), second);
    EXPECT_EQ(dock->createPanelTitleBar(), nullptr);
    dock->setFloating(true);
    dock->setBounds(10, 20, 300, 200);
    EXPECT_EQ(dock->getBounds(), QRect(10, 20, 300, 200));
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    // rfind with position 0 tests for a prefix: floating must be heard first. What follows is only
    // searched for area2, the right side, since the full sequence is not fixed here.
    EXPECT_EQ(heard.rfind("float ", 0), 0u) << heard;
    EXPECT_NE(heard.find("area2 "), std::string::npos) << heard;
}
