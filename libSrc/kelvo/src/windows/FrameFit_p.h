#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace orv {

// Fits a window into its screen's area once the window manager has put its frame around it.
// Before a window is first shown the size of its frame is not known (an X11 manager tells it only
// after mapping), so bounds applied before the show leave the title bar out or guess it, and a
// window that exists already is placed with its inside where its frame was meant to be. One
// watcher per window; it goes once it has seen the frame.
class FrameFit : public QObject
{
public:
    // Starts watching the window unless a watcher is already there; place is where the frame's
    // top-left corner is meant to be, and where the watcher puts it once the frame is known when
    // the window's inside came to lie there instead.
    static void watch(QWidget *window, const QPoint &place);
    // The same for a window being shown where it is now, unless a watcher is there already; the
    // watcher only moves it, and leaves a window larger than the area as it is.
    static void watch_shown(QWidget *window);
    // The window's frame when it has one now, else the best guess for a window not shown yet:
    // the frame of a window shown now, else of the window framed last; no margins before any
    // window was framed.
    static QMargins frame_of(const QWidget *window);
    // rect (the frame's top-left corner and the inside's size) brought into the free area of its
    // screen with the frame: moved no further than it takes where it fits, else as
    // XTools::adapt_to_screen_limits makes it (as large as the area, at its corner).
    static QRect into_area(const QRect &rect, const QMargins &frame);
    // The screen the rectangle (a frame) lies on, the primary screen when none.
    static QScreen *screen_at(const QRect &outer);
    // The frame with the rounding of the screen's scale: at a scale that is no whole number the
    // frame and the inside are rounded to screen pixels each on its own, up to two units more
    // than they add up to.
    static QMargins rounded(const QMargins &frame, const QScreen *screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FrameFit(QWidget *window, const QPoint &place, bool sizing);

    QPoint place;
    bool sizing;
};

} // namespace orv
