#define ORV_EDITOR_INSTANTIATE
#include <orv/TypeEditor.h>

namespace orv {

#define ORV_INSTANTIATE_PANEL(T) template class AbstractPanel<T>;
#define ORV_INSTANTIATE_EDITOR(T) \
    template class AbstractPanel<T>; \
    template class TypeEditor<T>;
ORV_EDITOR_VALUE_TYPES(ORV_INSTANTIATE_EDITOR)
ORV_EDITOR_PANEL_ONLY_TYPES(ORV_INSTANTIATE_PANEL)

} // namespace orv
