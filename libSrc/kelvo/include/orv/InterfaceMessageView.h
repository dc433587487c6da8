#pragma once

#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

class LogMessage;
class Preview;
class XMemFile;
class XPanel;

// The overridable pieces of the message details window: its title, the origin text of a message
// and the view of its attachment. Owns the preview it made.
class ORV_KELVO_EXPORT InterfaceMessageView
{
public:
    InterfaceMessageView() = default;
    InterfaceMessageView(const InterfaceMessageView &) = default;
    InterfaceMessageView &operator=(const InterfaceMessageView &) = default;
    virtual ~InterfaceMessageView();

    virtual QString createWindowTitle(const LogMessage *message);
    virtual QString libNameBeautiful(const LogMessage *message);
    // A panel in parent with a preview of the block, null for an empty or faulty block.
    virtual XPanel *createViewMemory(XPanel *panelParent, const XMemFile &block);

    Preview *preview = nullptr;
};

} // namespace orv
