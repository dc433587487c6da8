/*
 * Turns Qt mouse, wheel and enter events into calls to handlers named for the button and action.
 * The doAction methods are the entry points: they inspect the event and choose the handlers, while
 * most handlers here just write a trace when atomicDebugFlag is set. pressedButton links a press
 * to the release that follows, so both must pass through the same listener object.
 */
#include <orv/XMouseEventListener.h>

#include <orv/Logger.h>
#include <orv/XEnterEvent.h>
#include <orv/XMouseEvent.h>
#include <orv/XWheelEvent.h>

#include <QMouseEvent>

namespace orv {

namespace {

// The text is built only while tracing is on.
template<typename V>
void trace(const char *format, const V &e)
{
    if (XMouseEventListener::atomicDebugFlag)
        Logger::logFormatted<DEBUG>(format, e.toString());
}

} // namespace

XMouseEventListener::~XMouseEventListener() = default;

void XMouseEventListener::mousePressLeft(const XMouseEvent &e)
{
    trace("XMouseEventListener::mousePressLeft, e:$", e);
}

void XMouseEventListener::mousePressRight(const XMouseEvent &e)
{
    trace("XMouseEventListener::mousePressRight, e:$", e);
}

void XMouseEventListener::mousePressMiddle(const XMouseEvent &e)
{
    trace("XMouseEventListener::mousePressMiddle, e:$", e);
}

void XMouseEventListener::mouseReleaseLeft(const XMouseEvent &e)
{
    trace("XMouseEventListener::mouseReleaseLeft, e:$", e);
}

void XMouseEventListener::mouseReleaseRight(const XMouseEvent &e)
{
    trace("XMouseEventListener::mouseReleaseRight, e:$", e);
}

void XMouseEventListener::mouseReleaseMiddle(const XMouseEvent &e)
{
    trace("XMouseEventListener::mouseReleaseMiddle, e:$", e);
}

void XMouseEventListener::mouseMove(const XMouseEvent &e)
{
    trace("XMouseEventListener::mouseMove, e:$", e);
}

void XMouseEventListener::mouseDragLeft(const XMouseEvent &e)
{
    trace("XMouseEventListener::mouseDragLeft, e:$", e);
}

void XMouseEventListener::mouseDragRight(const XMouseEvent &e)
{
    trace("XMouseEventListener::mouseDragRight, e:$", e);
}

void XMouseEventListener::mouseDragMiddle(const XMouseEvent &e)
{
    trace("XMouseEventListener::mouseDragMiddle, e:$", e);
}

void XMouseEventListener::mouseEnter(const XEnterEvent &e)
{
    trace("XMouseEventListener::mouseEnter, e:$", e);
}

void XMouseEventListener::mouseLeave(const XEnterEvent &e)
{
    trace("XMouseEventListener::mouseLeave, e:$", e);
}

// Splits wheel events by direction after an optional trace, so the forward and backward handlers
// are reached through this method.
void XMouseEventListener::mouseWheel(const XWheelEvent &e, bool forward)
{
    if (atomicDebugFlag)
        Logger::logFormatted<DEBUG>("XMouseEventListener::mouseWheel => ...");
    if (forward)
        mouseWheelForward(e);
    else
        mouseWheelBackward(e);
}

void XMouseEventListener::mouseWheelForward(const XWheelEvent &e)
{
    trace("XMouseEventListener::mouseWheelForward, e:$", e);
}

void XMouseEventListener::mouseWheelBackward(const XWheelEvent &e)
{
    trace("XMouseEventListener::mouseWheelBackward, e:$", e);
}

void XMouseEventListener::mouseDoubleClick(const XMouseEvent &e)
{
    trace("XMouseEventListener::mouseDoubleClick, e:$", e);
}

// Dispatches on the type of the wrapped event, which must not be null; types without a case are
// ignored.
void XMouseEventListener::doActionMouseEvent(const XMouseEvent &e)
{
    switch (e.event()->type()) {
    case QEvent::MouseButtonPress:
        // Independent tests: with several buttons held several handlers run.
        if (e.isLeftButton(false)) {
            // The codes are 1 for left, 2 for right and 3 for middle, and the last match stays
            // stored. If right goes down while left is held, both press handlers run and
            // pressedButton ends as 2.
            pressedButton = 1;
            mousePressLeft(e);
        }
        if (e.isRightButton(false)) {
            pressedButton = 2;
            mousePressRight(e);
        }
        if (e.isMiddleButton(false)) {
            pressedButton = 3;
            mousePressMiddle(e);
        }
        break;
    case QEvent::MouseButtonRelease: {
        // A release event no longer lists the released button among those held, so the code
        // remembered at the press picks the handler. It is cleared before the handler runs, and 0
        // calls none.
        const int button = pressedButton;
        pressedButton = 0;
        if (button == 1)
            mouseReleaseLeft(e);
        else if (button == 2)
            mouseReleaseRight(e);
        else if (button == 3)
            mouseReleaseMiddle(e);
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Qt sends this in place of the second press, and pressedButton is not set here. The
        // release that follows therefore finds 0 and runs no release handler.
        mouseDoubleClick(e);
        break;
    case QEvent::MouseMove:
        // Held buttons decide between move and drag, because a move event has no causing button.
        // With left and right both held, both drag handlers run for the same event.
        if (!e.isAnyButton()) {
            mouseMove(e);
            break;
        }
        if (e.isLeftButton(false))
            mouseDragLeft(e);
        if (e.isRightButton(false))
            mouseDragRight(e);
        if (e.isMiddleButton(false))
            mouseDragMiddle(e);
        break;
    default:
        break;
    }
}

// A delta of zero counts as positive and so goes to the forward handler.
void XMouseEventListener::doActionWheelEvent(const XWheelEvent &e)
{
    mouseWheel(e, e.isPositive());
}

void XMouseEventListener::doActionEnterEvent(const XEnterEvent &e)
{
    if (e.isEnteredComponent())
        mouseEnter(e);
    else
        mouseLeave(e);
}

} // namespace orv
