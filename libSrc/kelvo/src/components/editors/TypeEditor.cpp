#define ORV_EDITOR_INSTANTIATE
#include <orv/TypeEditor.h>

namespace orv {

// The export on each instance too: a value type that Qt does not export (QMargins) would
// otherwise hide the instance from programs that link the library.
#define ORV_INSTANTIATE_PANEL(T) template class ORV_KELVO_EXPORT AbstractPanel<T>;
#define ORV_INSTANTIATE_EDITOR(T) \
    template class ORV_KELVO_EXPORT AbstractPanel<T>; \
    template class ORV_KELVO_EXPORT TypeEditor<T>;
ORV_EDITOR_VALUE_TYPES(ORV_INSTANTIATE_EDITOR)
ORV_EDITOR_PANEL_ONLY_TYPES(ORV_INSTANTIATE_PANEL)

} // namespace orv
