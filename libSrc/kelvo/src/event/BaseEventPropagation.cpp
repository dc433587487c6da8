/*
 * Turns the Qt events of a widget into calls on typed listener lists. _propagateEvent offers each
 * event to the dispatchers of the base class first, and only if none takes it picks the list by
 * event type. The result tells the caller whether the event was consumed. listenerAfterInput
 * follows mouse, wheel, enter and leave events as well as touch begin and update, once their own
 * listeners have run. A touch that ends without having moved is replayed to the widget as a left
 * click, with flagTouchMoved holding the state between the touch events.
 */
#include <orv/BaseEventPropagation.h>

#include <orv/Logger.h>

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

#include <utility>

namespace orv {

// The base constructor takes only the dispatcher list out of other, so the members below can still
// be moved from it afterwards.
BaseEventPropagation::BaseEventPropagation(BaseEventPropagation &&other)
    : BaseXEventDispatchers(std::move(other))
    , flagTouchMoved(other.flagTouchMoved)
    , listenerMouseMove(std::move(other.listenerMouseMove))
    , listenerMouseDrag(std::move(other.listenerMouseDrag))
    , listenerMousePress(std::move(other.listenerMousePress))
    , listenerMouseRelease(std::move(other.listenerMouseRelease))
    , listenerMouseDoubleClick(std::move(other.listenerMouseDoubleClick))
    , listenerContextPress(std::move(other.listenerContextPress))
    , listenerWheel(std::move(other.listenerWheel))
    , listenerWheelForward(std::move(other.listenerWheelForward))
    , listenerFocus(std::move(other.listenerFocus))
    , listenerAfterInput(std::move(other.listenerAfterInput))
    , listenerKeyPress(std::move(other.listenerKeyPress))
    , listenerKeyRelease(std::move(other.listenerKeyRelease))
    , listenerEnter(std::move(other.listenerEnter))
    , listenerEnterLeave(std::move(other.listenerEnterLeave))
    , listenerWidgetResize(std::move(other.listenerWidgetResize))
    , listenerWidgetSize(std::move(other.listenerWidgetSize))
    , listenerTouch(std::move(other.listenerTouch))
{ }

// The listeners are swapped, so other ends up with the former ones of this object. The dispatchers
// are moved instead, which leaves the list in other empty.
BaseEventPropagation &BaseEventPropagation::operator=(BaseEventPropagation &&other)
{
    if (this == &other)
        return *this;
    BaseXEventDispatchers::operator=(std::move(other));
    flagTouchMoved = other.flagTouchMoved;
    // The lists exchange their listeners; each keeps its own enabled switch.
    listenerMouseMove.swapListeners(other.listenerMouseMove);
    listenerMouseDrag.swapListeners(other.listenerMouseDrag);
    listenerMousePress.swapListeners(other.listenerMousePress);
    listenerMouseRelease.swapListeners(other.listenerMouseRelease);
    listenerMouseDoubleClick.swapListeners(other.listenerMouseDoubleClick);
    listenerContextPress.swapListeners(other.listenerContextPress);
    listenerWheel.swapListeners(other.listenerWheel);
    listenerWheelForward.swapListeners(other.listenerWheelForward);
    listenerFocus.swapListeners(other.listenerFocus);
    listenerAfterInput.swapListeners(other.listenerAfterInput);
    listenerKeyPress.swapListeners(other.listenerKeyPress);
    listenerKeyRelease.swapListeners(other.listenerKeyRelease);
    listenerEnter.swapListeners(other.listenerEnter);
    listenerEnterLeave.swapListeners(other.listenerEnterLeave);
    listenerWidgetResize.swapListeners(other.listenerWidgetResize);
    listenerWidgetSize.swapListeners(other.listenerWidgetSize);
    listenerTouch.swapListeners(other.listenerTouch);
    return *this;
}

BaseEventPropagation::~BaseEventPropagation() = default;

// While this is off, propagateEnterLeave returns false at once, and neither the enter listeners
// nor listenerAfterInput are called.
void BaseEventPropagation::enableEnterEvent(bool on)
{
    atomicFlagEnterEventsEnabled.store(on);
}

bool BaseEventPropagation::isEnterEventEnabled()
{
    return atomicFlagEnterEventsEnabled.load();
}

// The value lives on the stack for this one call, so a listener must not keep its address.
// isConsumed is read after fire, which lets a mark set by a listener count. The caller casts the
// event statically, so E has to fit the event type.
template<typename V, typename L, typename E>
bool BaseEventPropagation::fireValue(L &list, QWidget *widget, E *event)
{
    const V value(widget, event);
    list.fire(value);
    return value.isConsumed();
}

bool BaseEventPropagation::_propagateEvent(QWidget *widget, QEvent *event)
{
    if (!widget || !event)
        return false;
    // A dispatcher that returns true hides the event from the listeners below, listenerAfterInput
    // included.
    if (dispatch_event(widget, event))
        return true;

    bool consumed = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return propagateMousePress(widget, event);
    case QEvent::MouseButtonRelease:
        consumed =
            fireValue<XMouseEvent>(listenerMouseRelease, widget, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonDblClick:
        consumed = fireValue<XMouseEvent>(listenerMouseDoubleClick, widget,
                                          static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        // A move with a button held counts as a drag and reaches listenerMouseDrag alone, not
        // listenerMouseMove as well.
        consumed = fireValue<XMouseEvent>(
            e->buttons() != Qt::NoButton ? listenerMouseDrag : listenerMouseMove, widget, e);
        break;
    }
    case QEvent::KeyPress:
        // Key events return directly and so skip the listenerAfterInput call at the end, as focus
        // and resize events do.
        return fireValue<XOrvKeyEvent>(listenerKeyPress, widget, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        return fireValue<XOrvKeyEvent>(listenerKeyRelease, widget, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        listenerFocus.fire(true);
        return false;
    case QEvent::FocusOut:
        listenerFocus.fire(false);
        return false;
    case QEvent::Enter:
        return propagateEnterLeave(widget, event, true);
    case QEvent::Leave:
        return propagateEnterLeave(widget, event, false);
    case QEvent::Resize: {
        auto *e = static_cast<QResizeEvent *>(event);
        listenerWidgetSize.fire(e->size());
        return fireValue<XResizeEvent>(listenerWidgetResize, widget, e);
    }
    case QEvent::Wheel: {
        const XWheelEvent value(widget, static_cast<QWheelEvent *>(event));
        listenerWheel.fire(value);
        consumed = value.isConsumed();
        // Passes on the direction only: a delta of 120 gives true, -120 gives false. It fires even
        // if listenerWheel has consumed the event.
        listenerWheelForward.fire(value.delta() > 0);
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return propagateTouch(widget, event);
    default:
        return false;
    }
    // Reached by release, double click, move and wheel; the propagate methods for press, enter,
    // leave and touch fire it themselves.
    listenerAfterInput.fire();
    return consumed;
}

// Requests the focus before the press listeners run. With the right button down,
// listenerContextPress is asked first, and listenerMousePress gets the event only if that did not
// consume it. listenerAfterInput fires in both cases.
bool BaseEventPropagation::propagateMousePress(QWidget *widget, QEvent *event)
{
    auto *e = static_cast<QMouseEvent *>(event);
    widget->setFocus(Qt::OtherFocusReason);
    bool consumed = false;
    if (e->buttons() & Qt::RightButton)
        consumed = fireValue<XMouseEvent>(listenerContextPress, widget, e);
    if (!consumed)
        consumed = fireValue<XMouseEvent>(listenerMousePress, widget, e);
    listenerAfterInput.fire();
    return consumed;
}

bool BaseEventPropagation::propagateEnterLeave(QWidget *widget, QEvent *event, bool entered)
{
    if (!isEnterEventEnabled())
        return false;
    // This list gets a plain bool and cannot consume the event; only the XEnterEvent fired next
    // decides the result.
    listenerEnterLeave.fire(entered);
    const XEnterEvent value(widget, event, entered);
    listenerEnter.fire(value);
    if (value.isConsumed()) {
        if (entered)
            Logger::logFormatted<WARNING>(
                "BaseEventPropagation::_propagateUpdateEvent, Enter, CONSUMED");
        else
            Logger::logFormatted<WARNING>(
                "BaseEventPropagation::_propagateUpdateEvent, Leave, CONSUMED");
    }
    listenerAfterInput.fire();
    return value.isConsumed();
}

bool BaseEventPropagation::propagateTouch(QWidget *widget, QEvent *event)
{
    auto *e = dynamic_cast<QTouchEvent *>(event);
    if (!e)
        return false;
    // The flag links separate calls: begin then end leads to a tap, while begin, update, end does
    // not.
    switch (e->type()) {
    case QEvent::TouchBegin:
        flagTouchMoved = false;
        break;
    case QEvent::TouchUpdate:
        flagTouchMoved = true;
        break;
    default:
        break;
    }
    const bool consumed = fireValue<XTouchEvent>(listenerTouch, widget, e);
    if (e->type() != QEvent::TouchEnd) {
        listenerAfterInput.fire();
        return consumed;
    }
    if (!flagTouchMoved) {
        // A listener of the click may delete the widget and with it this mix-in.
        QPointer<QWidget> alive(widget);
        sendTap(widget, e);
        if (!alive)
            return true;
    }
    flagTouchMoved = false;
    // The end of a touch is reported as handled even if no listener consumed it, with or without a
    // tap.
    return true;
}

// Both events are sent synchronously, so they can live on the stack, and they reach the widget the
// same way as real mouse events.
void BaseEventPropagation::sendTap(QWidget *widget, const QTouchEvent *end)
{
    // Where the finger was lifted; the cursor does not follow touches on every platform.
    const QPointF local = end->touchPoints().isEmpty()
        ? QPointF(widget->mapFromGlobal(QCursor::pos()))
        : end->touchPoints().first().pos();
    // toPoint rounds to whole pixels, so a local x of 10.6 is mapped as 11, while the events keep
    // the fraction in local.
    const QPointF global = widget->mapToGlobal(local.toPoint());
    QPointer<QWidget> alive(widget);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // Handling the press may already have deleted the widget, in which case no release may be sent
    // to it.
    if (!alive)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

} // namespace orv
