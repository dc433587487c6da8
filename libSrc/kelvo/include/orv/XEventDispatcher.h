#pragma once

#include <orv/kelvo_export.h>

#include <vector>

class QEvent;
class QWidget;

namespace orv {

class XPainter;

// Sees a widget's events before its listener lists and may swallow them.
class ORV_KELVO_EXPORT XEventDispatcher
{
public:
    XEventDispatcher() = default;
    XEventDispatcher(const XEventDispatcher &) = default;
    XEventDispatcher &operator=(const XEventDispatcher &) = default;
    virtual ~XEventDispatcher();

    // True when the dispatcher consumed the event.
    virtual bool dispatchEvent(QWidget *widget, QEvent *event) = 0;
};

// An ordered list of dispatchers that it does not own: whoever adds one keeps it alive and takes
// it out (clear_event_dispatcher) before destroying it.
class ORV_KELVO_EXPORT BaseXEventDispatchers
{
public:
    BaseXEventDispatchers() = default;
    BaseXEventDispatchers(const BaseXEventDispatchers &) = default;
    BaseXEventDispatchers &operator=(const BaseXEventDispatchers &) = default;
    BaseXEventDispatchers(BaseXEventDispatchers &&other) noexcept;
    BaseXEventDispatchers &operator=(BaseXEventDispatchers &&other) noexcept;
    virtual ~BaseXEventDispatchers();

    // A null dispatcher stops the program.
    void add_event_dispatcher(XEventDispatcher *dispatcher);
    // Empties the list, deleting the dispatchers first when asked.
    void clear_event_dispatcher(bool deleteDispatchers);
    std::vector<XEventDispatcher *> &get_event_dispatcher() { return eventDispatchers; }

    // Asks the dispatchers in order; true at the first that consumes the event.
    virtual bool dispatch_event(QWidget *widget, QEvent *event);

protected:
    // Paints every lightweight content panel of the list, in order, between a save and a
    // restore of the painter.
    void draw_lw_content_panels(XPainter &painter);

    std::vector<XEventDispatcher *> eventDispatchers;
};

} // namespace orv
