// The file-search application, run by an ordinary start: "orvFind" or "orvFind app".

#include "gui/win/FindApplication.h"

#include <orv/TestGuiContext.h>

namespace {

const orv::TestGuiContextAdder appProgram(&FindApplication::orvFind, QStringLiteral("app"),
                                          QString());

} // namespace
