#pragma once

#include <orv/XAction.h>
#include <orv/kelvo_export.h>

class QWidget;

namespace orv {

// The log actions every framework window carries, built on their owner widget with an empty text
// and no bound function.

// "orv.tools.log.window.toggle", Ctrl+L: shows or hides the log window.
struct ORV_KELVO_EXPORT ActionLog : public XAction
{
    explicit ActionLog(QWidget *parent);
    void doAction() override;
};

// "orv.tools.log.console", Ctrl+K: switches the logger's console output.
struct ORV_KELVO_EXPORT ActionAppenderConsole : public XAction
{
    explicit ActionAppenderConsole(QWidget *parent);
    void doAction() override;
};

// "orv.tools.log.clear", no key: clears the log window.
struct ORV_KELVO_EXPORT ActionLogClearMessages : public XAction
{
    explicit ActionLogClearMessages(QWidget *parent);
    void doAction() override;
};

// "orv.tools.log.window.pause", Ctrl+Space: pauses the log window's output.
struct ORV_KELVO_EXPORT ActionPauseLogGuiAppender : public XAction
{
    explicit ActionPauseLogGuiAppender(QWidget *parent);
    void doAction() override;
};

} // namespace orv
