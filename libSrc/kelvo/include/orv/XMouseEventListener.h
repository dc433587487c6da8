#pragma once

#include <orv/FailureChecks.h>
#include <orv/XAtomic.h>
#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

class XEnterEvent;
class XMouseEvent;
class XWheelEvent;

// Turns a widget's stream of mouse, wheel and enter values into per-button calls. A derived
// class overrides the handlers it needs; the defaults only write a DEBUG line while
// atomicDebugFlag is set.
struct ORV_KELVO_EXPORT XMouseEventListener
{
    XMouseEventListener() = default;
    XMouseEventListener(const XMouseEventListener &) = default;
    XMouseEventListener &operator=(const XMouseEventListener &) = default;
    virtual ~XMouseEventListener();

    virtual void mousePressLeft(const XMouseEvent &e);
    virtual void mousePressRight(const XMouseEvent &e);
    virtual void mousePressMiddle(const XMouseEvent &e);
    virtual void mouseReleaseLeft(const XMouseEvent &e);
    virtual void mouseReleaseRight(const XMouseEvent &e);
    virtual void mouseReleaseMiddle(const XMouseEvent &e);
    virtual void mouseMove(const XMouseEvent &e);
    virtual void mouseDragLeft(const XMouseEvent &e);
    virtual void mouseDragRight(const XMouseEvent &e);
    virtual void mouseDragMiddle(const XMouseEvent &e);
    virtual void mouseEnter(const XEnterEvent &e);
    virtual void mouseLeave(const XEnterEvent &e);
    // Splits into mouseWheelForward and mouseWheelBackward.
    virtual void mouseWheel(const XWheelEvent &e, bool forward);
    virtual void mouseWheelForward(const XWheelEvent &e);
    virtual void mouseWheelBackward(const XWheelEvent &e);
    virtual void mouseDoubleClick(const XMouseEvent &e);

    // Entry points, fed by listeners on a widget's mouse, wheel and enter lists. A release goes to
    // the button of the last press, whatever Qt reports as released.
    void doActionMouseEvent(const XMouseEvent &e);
    void doActionWheelEvent(const XWheelEvent &e);
    void doActionEnterEvent(const XEnterEvent &e);

    // The button of the last press: 0 none, 1 left, 2 right, 3 middle.
    int pressedButton = 0;

    static XAtomic<bool> atomicDebugFlag;
};

// Feeds a panel's mouse press, double-click, move, release and drag lists, its wheel list and
// its enter list to listener (the context-press list stays alone); a null panel stops the program.
template<typename P>
inline void attachMouseListener(P *p, XMouseEventListener *listener)
{
    if (!p)
        nullPointerHandling("libSrc/kelvo/include/orv/XMouseEventListener", __LINE__,
                            QStringLiteral("p == NULL"));
    auto mouse = [listener](const auto &e) {
        listener->doActionMouseEvent(e);
    };
    p->listenerMousePress += mouse;
    p->listenerMouseDoubleClick += mouse;
    p->listenerMouseMove += mouse;
    p->listenerMouseRelease += mouse;
    p->listenerMouseDrag += mouse;
    p->listenerWheel += [listener](const auto &e) {
        listener->doActionWheelEvent(e);
    };
    p->listenerEnter += [listener](const auto &e) {
        listener->doActionEnterEvent(e);
    };
}

} // namespace orv
