/*
 * Turns a request into a delayed scroll that runs only if it is still wanted. request either
 * schedules at once or sets waiting, and the listeners added by watch then call schedule. Each
 * request or cancel raises ticket, which the delayed call compares with the number it captured.
 */
#include "gui/previews/HitScroll.h"

#include <orv/XTextView.h>
#include <orv/XTools.h>

namespace orvFinder {

HitScroll::HitScroll()
    : self(std::make_shared<HitScroll *>(this))
{ }

HitScroll::~HitScroll()
{
    *self = nullptr;
}

void HitScroll::watch(orv::viewText::XTextView &v)
{
    if (view == &v)
        return;
    view = &v;
    std::weak_ptr<HitScroll *> weak = self;
    auto loaded = [weak](orv::viewText::XTextView *) {
        // This listener is not taken off the view, so it may outlive this object; the weak pointer
        // is then expired.
        auto me = weak.lock();
        if (!me || !*me || !(*me)->waiting || !(*me)->view || (*me)->view->isBusy())
            return;
        (*me)->waiting = false;
        (*me)->schedule();
    };
    v.listenerFileLoaded += loaded;
    v.listenerModelReset += loaded;
}

void HitScroll::request(unsigned layerId, unsigned delayMs)
{
    ++ticket;
    layer = layerId;
    delay = delayMs;
    waiting = false;
    if (!view)
        return;
    if (view->isBusy()) {
        waiting = true;
        return;
    }
    schedule();
}

void HitScroll::cancel()
{
    ++ticket;
    waiting = false;
}

void HitScroll::schedule()
{
    std::weak_ptr<HitScroll *> weak = self;
    // With requests 4 and 5 inside the delay, the first call finds 4 unequal to 5 and leaves.
    const unsigned mine = ticket;
    QPointer<orv::viewText::XTextView> target = view;
    const unsigned id = layer;
    orv::XTools::run_in_gui_thread(
        [weak, mine, target, id] {
            auto me = weak.lock();
            if (!me || !*me || (*me)->ticket != mine || !target)
                return;
            orv::find::XRamLayerGroup &group = target->renderer.layerGroupSearch;
            if (!group.contains_layer(id))
                return;
            if (const orv::find::XRam *mark = group.layer_by_ID(id).active_mark())
                target->scrollToRam(*mark);
        },
        delay);
}

} // namespace orvFinder
