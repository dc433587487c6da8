#pragma once

namespace orv {

// What a widget listener receives: the widget, its Qt event and a mark the listener sets once it
// has handled the event. The value owns neither pointer; the event is valid only while it is
// dispatched.
template<typename W, typename E>
class XOrvEvent
{
public:
    XOrvEvent(const W *widget, const E *event)
        : pWidget(widget)
        , pEvent(event)
    { }

    const W *widget() const { return pWidget; }
    const E *event() const { return pEvent; }
    bool isConsumed() const { return consumed; }
    // Const, so a listener holding the value by const reference can mark it.
    void setConsumed(bool on) const { consumed = on; }

private:
    const W *pWidget;
    const E *pEvent;
    mutable bool consumed = false;
};

} // namespace orv
