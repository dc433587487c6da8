#pragma once

#include <orv/InterfaceMessageView.h>
#include <orv/XTestWindow.h>
#include <orv/kelvo_export.h>

#include <QColor>

namespace orv {

class LogMessage;
class XLogWindow;

// One log message field by field, tinted with its level colour, with a preview of its attachment.
// Closes on Escape and deletes itself when closed.
class ORV_KELVO_EXPORT WindowMessage : public XTestWindow
{
    Q_OBJECT

public:
    WindowMessage(XLogWindow *parent, Qt::WindowFlags flags);
    ~WindowMessage() override;

    QString orvType() override;
    // Fills the window once; later calls change nothing. The field names take the text colour on
    // the background.
    void setLogMessage(const LogMessage *message, QColor text, QColor background);
    const LogMessage *getLogMessage() const { return message; }
    InterfaceMessageView &getView() { return view; }

private:
    const LogMessage *message = nullptr;
    InterfaceMessageView view;
};

} // namespace orv
