#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace orv {

class ContentScroll;

// Keeps a window's least size within the room its screen leaves it, for the window's whole life:
// at a large display scale a window's fields and panes can ask for more than the screen has, and a
// window larger than its screen puts its title bar or its buttons out of reach. Where the content
// needs more than the room, it goes into a page that scrolls inside the window, and the window's
// least size is its content's, cut to the room. Where it fits, Qt's own least size stays untouched.
// One watcher per window, made by the window base.
class LeastSizeFit : public QObject
{
public:
    // The window's watcher, made when it has none yet.
    static LeastSizeFit *of(QWidget *window);
    // The largest inside the window may have: the free area of the screen it lies on (or will
    // open on) less the frame the window manager puts around it, less the rounding of a scale that
    // is no whole number.
    static QSize room_for(const QWidget *window);

    // The least size kept within room from now on, whatever the screen leaves; an empty room
    // gives the window back to its screen's.
    void keep_within(const QSize &room);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LeastSizeFit(QWidget *window);

    // The least size within room; the content scrolls where it needs more.
    void fit(const QSize &room);
    QSize room() const;

    // The content moved into a page that scrolls; false when the window has none to move.
    bool scroll_content();
    // A window made larger than the room by its least size (sizedByLeast: the least size before
    // the fit was larger than the room), or grown since before, brought back into the free area.
    void keep_inside(const QSize &before, bool sizedByLeast, const QSize &room);
    // Growable panes allowed below their preferred size.
    void shrink_panes();

    QWidget *window;
    // Set once the least size had to be cut: from then on it is set here on every change.
    bool inCharge = false;
    // The page the content scrolls in, once it has to.
    ContentScroll *scroll = nullptr;
    bool fitting = false;
    // A least size the window asked for beside its layout's, seen when the watcher took charge.
    QSize own;
    // The room kept to instead of the screen's, when not empty.
    QSize given;
};

} // namespace orv
