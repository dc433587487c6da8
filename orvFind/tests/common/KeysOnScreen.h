#pragma once

#include "EventLoopWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Keys and clicks through the X server (xdotool, Debian package xdotool), as the user's own
// keyboard and mouse: they go to the window that has the X server's focus.
namespace orvtest {

inline bool hasXdotool()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

inline bool xdotool(const QStringList &args)
{
    return hasXdotool() && QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// Keys in xdotool's names, pressed one after the other: "Tab", "alt+p", "ctrl+a BackSpace".
inline bool pressKeys(const QString &keys)
{
    return xdotool(QStringList {QStringLiteral("key")} + keys.split(QLatin1Char(' ')));
}

inline bool typeText(const QString &text)
{
    return xdotool({QStringLiteral("type"), text});
}

// A left click in the middle of the widget.
inline bool clickOn(QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// A widget as a failure names it.
inline std::string widgetName(const QWidget *w)
{
    if (!w)
        return "nothing";
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (auto *button = qobject_cast<const QAbstractButton *>(w);
        button && !button->text().isEmpty())
        name += QStringLiteral(" '%1'").arg(button->text());
    else if (!w->toolTip().isEmpty())
        name += QStringLiteral(" '%1'").arg(w->toolTip().section(QLatin1Char('\n'), 0, 0));
    return name.toStdString();
}

// The focus once it has moved on from widget; null when it stayed there.
inline QWidget *focusAfter(QWidget *widget)
{
    waitFor([&] { return QApplication::focusWidget() != widget; }, 5000);
    QWidget *now = QApplication::focusWidget();
    return now == widget ? nullptr : now;
}

// One stop of Tab through a window: the widget that had the focus, whether it lay in sight, and
// whether it was painted otherwise with the focus than once the focus had moved on.
struct FocusStop
{
    QPointer<QWidget> widget;
    std::string name;
    bool inSight = false;
    bool marked = false;
};

// Tab pressed from the focused widget round the window until the focus comes back to the first
// stop, at most max stops; a stop Tab cannot leave ends the round.
inline std::vector<FocusStop> tabRound(int max = 60)
{
    std::vector<FocusStop> stops;
    // The first Tab tells the style that the keyboard moves the focus.
    QWidget *first =
        pressKeys(QStringLiteral("Tab")) ? focusAfter(QApplication::focusWidget()) : nullptr;
    QWidget *at = first;
    while (at && int(stops.size()) < max) {
        FocusStop stop;
        stop.widget = at;
        stop.name = widgetName(at);
        stop.inSight = at->isVisible() && !at->visibleRegion().isEmpty();
        const QImage withFocus = at->grab().toImage();
        QWidget *next = pressKeys(QStringLiteral("Tab")) ? focusAfter(at) : nullptr;
        if (stop.widget)
            stop.marked = stop.widget->grab().toImage() != withFocus;
        stops.push_back(stop);
        if (!next) {
            stops.back().name += " (Tab stays there)";
            break;
        }
        if (next == first)
            break;
        at = next;
    }
    return stops;
}

// A round as the user needs it: at least least stops, back at its first; each stop in sight and
// painted otherwise while it has the focus; none twice, none holding another stop (a page whose
// fields are stops of their own is one Tab too many).
inline void expectFocusShownRound(const std::vector<FocusStop> &stops, std::size_t least)
{
    EXPECT_GE(stops.size(), least);
    EXPECT_LT(stops.size(), 60u) << "the round comes back to its first stop";
    std::set<QWidget *> seen;
    for (const FocusStop &s : stops) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.inSight);
        EXPECT_TRUE(s.marked) << "painted the same with and without the focus";
        EXPECT_TRUE(seen.insert(s.widget.data()).second) << "a second stop in one round";
        for (const FocusStop &inner : stops)
            EXPECT_FALSE(inner.widget != s.widget && s.widget->isAncestorOf(inner.widget))
                << "holds the stop " << inner.name;
    }
}

} // namespace orvtest
