#include <orv/XSpacer.h>

#include <orv/XGrowable.h>

namespace orv {

XSpacer::XSpacer()
{
    applyGrowable(this, 1);
}

XSpacer::~XSpacer() = default;

} // namespace orv
