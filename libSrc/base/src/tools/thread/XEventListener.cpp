#include <orv/XEventListener.h>

namespace orv {

// A list is switched on by its derived constructor, once it is complete.
AbstractXEventListener::AbstractXEventListener()
    : enabled(0)
{ }

AbstractXEventListener::~AbstractXEventListener() = default;

} // namespace orv
