#pragma once

#include <orv/XAtomic.h>
#include <orv/XEnterEvent.h>
#include <orv/XEventDispatcher.h>
#include <orv/XEventListener.h>
#include <orv/XMouseEvent.h>
#include <orv/XOrvKeyEvent.h>
#include <orv/XResizeEvent.h>
#include <orv/XTouchEvent.h>
#include <orv/XWheelEvent.h>
#include <orv/kelvo_export.h>

#include <QSize>

#include <functional>

class QEvent;
class QWidget;

namespace orv {

// The listener lists of a framework widget and the routing of its Qt events into them.
// Application code adds listeners to the public lists; a listener that marks its value consumed
// keeps the event from the widget's Qt base class.
class ORV_KELVO_EXPORT BaseEventPropagation : public BaseXEventDispatchers
{
public:
    using MouseListener = XEventListener<std::function<void(const XMouseEvent &)>>;
    using WheelListener = XEventListener<std::function<void(const XWheelEvent &)>>;
    using KeyListener = XEventListener<std::function<void(const XOrvKeyEvent &)>>;
    using BoolListener = XEventListener<std::function<void(bool)>>;
    using VoidListener = XEventListener<std::function<void()>>;

    BaseEventPropagation() = default;
    BaseEventPropagation(BaseEventPropagation &&other);
    BaseEventPropagation &operator=(BaseEventPropagation &&other);
    BaseEventPropagation(const BaseEventPropagation &) = delete;
    BaseEventPropagation &operator=(const BaseEventPropagation &) = delete;
    ~BaseEventPropagation() override;

    // Process-wide: while off, every widget leaves enter and leave events to Qt.
    static void enableEnterEvent(bool on);
    static bool isEnterEventEnabled();
    static XAtomic<bool> atomicFlagEnterEventsEnabled;

    // True once a touch update arrived since the last touch begin.
    bool flagTouchMoved = false;
    MouseListener listenerMouseMove;
    MouseListener listenerMouseDrag;
    MouseListener listenerMousePress;
    MouseListener listenerMouseRelease;
    MouseListener listenerMouseDoubleClick;
    // A press while the right button is held; consuming it skips listenerMousePress.
    MouseListener listenerContextPress;
    WheelListener listenerWheel;
    // True when the wheel turned forward (delta above zero).
    BoolListener listenerWheelForward;
    BoolListener listenerFocus;
    // After the lists of every mouse, wheel, enter, leave, touch-begin and touch-update event.
    VoidListener listenerAfterInput;
    KeyListener listenerKeyPress;
    KeyListener listenerKeyRelease;
    XEventListener<std::function<void(const XEnterEvent &)>> listenerEnter;
    // Fired before listenerEnter.
    BoolListener listenerEnterLeave;
    XEventListener<std::function<void(const XResizeEvent &)>> listenerWidgetResize;
    // Fired with the new size before listenerWidgetResize.
    XEventListener<std::function<void(const QSize &)>> listenerWidgetSize;
    XEventListener<std::function<void(const XTouchEvent &)>> listenerTouch;

protected:
    // The dispatchers first, then the lists of the event's kind; true when the event was
    // consumed. A touch begin followed directly by its end becomes a left click.
    bool _propagateEvent(QWidget *widget, QEvent *event);

private:
    bool propagateMousePress(QWidget *widget, QEvent *event);
    bool propagateEnterLeave(QWidget *widget, QEvent *event, bool entered);
    bool propagateTouch(QWidget *widget, QEvent *event);
    static void sendTap(QWidget *widget, const QTouchEvent *end);
    template<typename V, typename L, typename E>
    static bool fireValue(L &list, QWidget *widget, E *event);
};

} // namespace orv
