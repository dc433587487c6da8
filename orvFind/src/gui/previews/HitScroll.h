#pragma once

#include <QPointer>

#include <memory>

namespace orv::viewText {
class XTextView;
}

namespace orvFinder {

// Scrolls a text view to the active mark of one of its layers once the view's rows are in
// place: after the delay when they are, else after the running load or re-cut has ended. A newer
// request or a cancel drops an older one; a view gone by then is skipped. GUI thread only.
class HitScroll
{
public:
    HitScroll();
    ~HitScroll();
    HitScroll(const HitScroll &) = delete;
    HitScroll &operator=(const HitScroll &) = delete;

    // Follows this view's loads; a second call with the same view does nothing.
    void watch(orv::viewText::XTextView &view);
    void request(unsigned layerId, unsigned delayMs);
    void cancel();
    bool is_waiting_for_load() const { return waiting; }

private:
    void schedule();

    QPointer<orv::viewText::XTextView> view;
    unsigned layer = 0;
    unsigned delay = 0;
    bool waiting = false;
    unsigned ticket = 0;
    // The deferred scroll finds nothing once this object is gone.
    std::shared_ptr<HitScroll *> self;
};

} // namespace orvFinder
