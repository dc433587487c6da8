#pragma once

#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

// Text onto the system clipboard: the clipboard that Ctrl+V pastes, or the selection that a
// middle click pastes.
class ORV_KELVO_EXPORT XClipboard
{
public:
    static void setText(const QString &text);
    // Nothing where the system has no such selection.
    static void setSelectionText(const QString &text);
};

} // namespace orv
