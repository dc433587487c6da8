#pragma once

#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

// Text onto the system clipboard (the clipboard mode, not the selection).
class ORV_KELVO_EXPORT XClipboard
{
public:
    static void setText(const QString &text);
};

} // namespace orv
