#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

namespace orv {

// Fits a window into its screen's area once the window manager has put its frame around it.
// Before a window is first shown the size of its frame is not known (an X11 manager tells it only
// after mapping), so bounds applied before the show leave the title bar out or guess it. One
// watcher per window; it goes once it has seen the frame.
class FrameFit : public QObject
{
public:
    // Starts watching the window unless a watcher is already there.
    static void watch(QWidget *window);
    // The window's frame when it has one now, else the best guess for a window not shown yet:
    // the frame of a window shown now, else of the window framed last; no margins before any
    // window was framed.
    static QMargins frame_of(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FrameFit(QWidget *window);
};

} // namespace orv
