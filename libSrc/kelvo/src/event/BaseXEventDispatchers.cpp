/*
 * Keeps an ordered list of event dispatchers and offers events to them until one accepts. The same
 * list also holds the content panels that are painted with the widget. The list does not delete
 * its entries by itself: clear_event_dispatcher does so on request, while the destructor and move
 * assignment just drop the pointers.
 */
#include <orv/XEventDispatcher.h>

#include <orv/FailureChecks.h>
#include <orv/LWContentPanel.h>
#include <orv/Logger.h>
#include <orv/XPainter.h>

#include <utility>

namespace orv {

XEventDispatcher::~XEventDispatcher()
{
    Logger::logFormatted<DEBUG>("XEventDispatcher::~XEventDispatcher");
}

// Leaves the list in other empty, so each dispatcher pointer ends up in one of the two lists only.
BaseXEventDispatchers::BaseXEventDispatchers(BaseXEventDispatchers &&other) noexcept
    : eventDispatchers(std::exchange(other.eventDispatchers, {}))
{ }

BaseXEventDispatchers &BaseXEventDispatchers::operator=(BaseXEventDispatchers &&other) noexcept
{
    if (this != &other)
        eventDispatchers = std::exchange(other.eventDispatchers, {});
    return *this;
}

BaseXEventDispatchers::~BaseXEventDispatchers() = default;

void BaseXEventDispatchers::add_event_dispatcher(XEventDispatcher *dispatcher)
{
    if (!dispatcher)
        nullPointerHandling("libSrc/kelvo/src/event/BaseXEventDispatchers", __LINE__,
                            QStringLiteral("eventDispatcher == NULL"));
    eventDispatchers.push_back(dispatcher);
}

void BaseXEventDispatchers::clear_event_dispatcher(bool deleteDispatchers)
{
    Logger::logFormatted<DEBUG>("BaseXEventDispatchers::clear_event_dispatcher");
    if (deleteDispatchers) {
        for (XEventDispatcher *d : eventDispatchers)
            delete d;
    }
    eventDispatchers.clear();
}

bool BaseXEventDispatchers::dispatch_event(QWidget *widget, QEvent *event)
{
    // Order of adding is order of priority: after the first true, later dispatchers do not see the
    // event.
    for (XEventDispatcher *d : eventDispatchers) {
        if (d && d->dispatchEvent(widget, event))
            return true;
    }
    return false;
}

void BaseXEventDispatchers::draw_lw_content_panels(XPainter &painter)
{
    painter.save();
    for (XEventDispatcher *dispatcher : eventDispatchers) {
        // Dispatchers that are not panels are skipped; later panels paint over earlier ones.
        if (auto *panel = dynamic_cast<LW::ContentPanel *>(dispatcher))
            panel->draw(painter);
    }
    painter.restore();
}

} // namespace orv
