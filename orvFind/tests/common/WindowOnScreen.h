#pragma once

#include <orv/QtToString.h>
#include <orv/XButton.h>
#include <orv/XTools.h>

#include "EventLoopWait.h"

#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

// What a window test under a window manager reads of the screen: the free area, the frame put
// around a window, the screen's pixels.
namespace orvtest {

inline std::string rectText(const QRect &r)
{
    return orv::qt::toString(r).toStdString();
}

inline QScreen *screen()
{
    return QGuiApplication::primaryScreen();
}

// The screen's pixels now, the window manager's frames and task bar included.
inline QImage screenPicture()
{
    return screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Once the window manager has set up its task bar, whose room the free area leaves out.
inline ::testing::AssertionResult taskBarUp()
{
    if (waitFor(
            [] { return screen()->availableGeometry().height() < screen()->geometry().height(); },
            10000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "no window manager with a task bar: the free area is the whole screen";
}

// A rectangle of Qt's units in screen pixels, the unit the display and its pictures have.
inline QRect onScreen(const QRect &r)
{
    const qreal scale = screen()->devicePixelRatio();
    return QRect(QPoint(qRound(r.x() * scale), qRound(r.y() * scale)),
                 QSize(qRound(r.width() * scale), qRound(r.height() * scale)));
}

// Whether the widget is on the screen as its window paints it, in screen pixels: inside the free
// area, and the screen's pixels there are those of the window's own picture (nothing lies over
// it). At a scale other than 1 the window's place is rounded to whole pixels on the screen: the
// best of the places a pixel or two off counts.
inline ::testing::AssertionResult shownWhole(QWidget *widget, const QImage &picture)
{
    QWidget *window = widget->window();
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inWindow = onScreen(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    const QImage part = own.copy(inWindow);
    const QPoint origin = onScreen(window->geometry()).topLeft();
    const QRect area = onScreen(screen()->availableGeometry());
    const int off = screen()->devicePixelRatio() == 1.0 ? 0 : 2;
    int best = 0;
    QRect bestAt;
    for (int dy = -off; dy <= off; ++dy) {
        for (int dx = -off; dx <= off; ++dx) {
            const QRect at(origin + QPoint(dx, dy) + inWindow.topLeft(), inWindow.size());
            if (!area.contains(at))
                continue;
            const QImage there = picture.copy(at);
            int same = 0;
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    same += part.pixel(x, y) == there.pixel(x, y);
            if (same > best) {
                best = same;
                bestAt = at;
            }
        }
    }
    const int all = part.width() * part.height();
    if (all > 0 && best * 10 >= all * 9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << widget->metaObject()->className() << " at "
        << rectText(QRect(origin + inWindow.topLeft(), inWindow.size())) << " on the screen, "
        << best << " of " << all << " pixels as painted (best at " << rectText(bestAt)
        << "), free area " << rectText(area);
}

// The same once the screen shows it: the window paints again when it becomes active, a while
// after it is framed, and later still on a loaded machine.
inline ::testing::AssertionResult shownWholeSoon(QWidget *widget)
{
    ::testing::AssertionResult shown = ::testing::AssertionFailure() << "not on the screen";
    waitFor(
        [&] {
            shown = shownWhole(widget, screenPicture());
            return bool(shown);
        },
        5000);
    return shown;
}

// The frame the manager put around the window.
inline QMargins frameOf(const QWidget *w)
{
    return QMargins(w->geometry().left() - w->frameGeometry().left(),
                    w->geometry().top() - w->frameGeometry().top(),
                    w->frameGeometry().right() - w->geometry().right(),
                    w->frameGeometry().bottom() - w->geometry().bottom());
}

// Waits until the window manager has framed the window and the frame has come to lie inside the
// free area; false, with the frame said, when it does not in time.
inline ::testing::AssertionResult framedInside(QWidget *window)
{
    const bool inside = waitFor(
        [&] {
            return window->isVisible() && window->geometry().top() > window->frameGeometry().top()
                && screen()->availableGeometry().contains(window->frameGeometry());
        },
        5000);
    if (inside)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "frame " << rectText(window->frameGeometry()) << ", inside "
        << rectText(window->geometry()) << ", least " << window->minimumWidth() << " x "
        << window->minimumHeight() << ", free area " << rectText(screen()->availableGeometry())
        << " at scale " << screen()->devicePixelRatio();
}

// A window's shown button by its tool tip (translated).
inline orv::XButton *buttonByTip(QWidget *window, const QString &tip)
{
    for (orv::XButton *b : window->findChildren<orv::XButton *>())
        if (b->toolTip() == orv::xt(tip) && b->isVisible())
            return b;
    return nullptr;
}

} // namespace orvtest
