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
