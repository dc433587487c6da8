/*
 * A component that marks itself growable as soon as it is built.
 */
#include <orv/XSpacer.h>

#include <orv/XGrowable.h>

namespace orv {

XSpacer::XSpacer()
{
    applyGrowable(this, XGrowableYes);
}

XSpacer::~XSpacer() = default;

} // namespace orv
