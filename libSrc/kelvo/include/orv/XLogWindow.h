#pragma once

#include <orv/Config_XLogWindow.h>
#include <orv/XToolWindow.h>
#include <orv/kelvo_export.h>

#include <QRect>

#include <vector>

class QPoint;

namespace orv {

class AppenderGui;
class ContentLogPanel;
class LogFilterList;
class LogMessage;
class LoggerComponent;
class RendererModelLogMessages;
class XMouseEvent;
class XNode;
class XPanel;
class XTimer;

// The process's one log window ("Orv Logger"): the GUI appender's messages with level filter,
// pause, clear, copies, message details and time format. Its state lives in the tools node's
// "AppenderGUI" child.
class ORV_KELVO_EXPORT XLogWindow : public XToolWindow
{
    Q_OBJECT

public:
    XLogWindow();
    ~XLogWindow() override;

    QString orvType() override;

    // The window built from the "AppenderGUI" node; null without a GUI appender. A second call
    // ends the process (130).
    static XLogWindow *fromNode(XNode *nAppender);
    static XLogWindow *get_LogWindow() { return logWin; }
    static XLogWindow *showLog(bool show, bool saveState);
    static bool isLogShown();
    static void clearMessages();
    static void setPause(bool pause);
    static bool isPause();
    static void setLogWinTitle(const QString &title);
    // The state at the end of the program's windows: visible, default look, the saved bounds.
    static void saveStateToXML(bool visible);
    static void removeAppenderGuiNode();

    void setAppenderGUI(AppenderGui *a);
    void setConfig(XNode *nAppGui);
    const Config_XLogWindow &getConfig() const { return config; }
    const Config_XLogWindow &getTheConfig() const { return config; }

    void setLogFilter(const unsigned &mask);
    unsigned logLevelFromGui() const;
    void logLevelFromXNode();
    void logLevelChanged();
    void updateToRealLogfilter();
    LogFilterList *filterListFromGui() const { return nullptr; }

    void saveStateIntoXNode();
    void show_log_message(const LogMessage *message);

    void onLeftMouseButtonPress(const XMouseEvent &event);
    void onDoubleClick(const XMouseEvent &event);
    void onDragMouse(const XMouseEvent &event);
    void onContextMenu(const XMouseEvent &event);
    void onContextMenuOneMessage(const QPoint &global, LogMessage *message);
    void onContextMenuOneMessage(const QPoint &global, const std::vector<LogMessage *> &messages);
    void onCopyToClipboardMain(bool selectedOnly);
    void onClearMessages();

    LoggerComponent *getLoggerComponent() const { return loggerComponent; }
    ContentLogPanel *getContentPanel() const { return contentPanel; }
    XPanel *getPanelOptions() const { return panelOptions; }
    int getDragStartRow() const { return dragStartRow; }
    int getDragEndRow() const { return dragEndRow; }
    // "header text" of one message, as the copies write it.
    QString wholeLine(LogMessage *message) const;

    static const QString nameLogWindow;
    // The bit of each level box, in box order.
    static const unsigned levelBits[12];

protected:
    void afterShownEvent() override;

private:
    void setupLoggerComponent();
    void setupPanelOptions();
    void setupTimeInfo(XPanel *row);
    void applyOptions();
    // Both time fields, set in the GUI thread.
    void setTimeFields(const QString &one, const QString &all);

    static XLogWindow *logWin;

    LoggerComponent *loggerComponent = nullptr;
    RendererModelLogMessages *renderer = nullptr;
    XPanel *panelOptions = nullptr;
    Config_XLogWindow config;
    ContentLogPanel *contentPanel = nullptr;
    int dragStartRow = -1;
    int dragEndRow = -1;
    bool scrollDown = false;
    AppenderGui *appender = nullptr;
    XNode *nodeLogWindow = nullptr;
    XNode *nodeAppenderGui = nullptr;
    XTimer *timerScroll = nullptr;
};

} // namespace orv
