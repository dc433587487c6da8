#pragma once

#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

namespace orv {

class AppenderGui;
class RendererModelLogMessages;
class XLogWindow;
class XScrollPane;

// The log window's message panel: a scroll pane around the painted message list. Building it hands
// the list to the GUI appender, which from then on copies messages into its model.
class ORV_KELVO_EXPORT LoggerComponent : public XPanel
{
    Q_OBJECT

public:
    explicit LoggerComponent(XLogWindow &window);
    // Takes the list back from the appender before it goes.
    ~LoggerComponent() override;

    void fromConfig();
    RendererModelLogMessages *getScrollLogger() const { return renderer; }
    XScrollPane *getScrollPane() const { return scrollPane; }
    void repaintLoggerCompo();
    static void setReadyToApend();

private:
    XLogWindow &window;
    RendererModelLogMessages *renderer = nullptr;
    XScrollPane *scrollPane = nullptr;
    AppenderGui *appender = nullptr;
};

} // namespace orv
