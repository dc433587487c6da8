/*
 * Defines the actions that operate the log: show or hide its window, switch console output, clear
 * the messages and pause the window. Each constructor sets an object name, in most cases with a
 * shortcut, and doAction flips or resets state that is held by Logger or XLogWindow, so the
 * actions keep none of their own.
 */
#include <orv/ActionLog.h>

#include <orv/Logger.h>
#include <orv/XLogWindow.h>

#include <QKeySequence>

#include <cstdio>

namespace orv {

ActionLog::ActionLog(QWidget *parent)
    : XAction(parent, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.log.window.toggle"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
}

void ActionLog::doAction()
{
    // Without a GUI appender the window would have no source of messages, so the action only
    // prints a notice, flushed so that it appears at once.
    if (!Logger::getLogger().getAppenderGUI()) {
        std::printf("AppenderGui is not enabled!\n");
        std::fflush(stdout);
        return;
    }
    XLogWindow::showLog(!XLogWindow::isLogShown(), true);
}

ActionAppenderConsole::ActionAppenderConsole(QWidget *parent)
    : XAction(parent, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.log.console"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
}

void ActionAppenderConsole::doAction()
{
    Logger &logger = Logger::getLogger();
    logger.enableConsoleAppender(!logger.IsConsoleAppenderEnabled());
}

ActionLogClearMessages::ActionLogClearMessages(QWidget *parent)
    : XAction(parent, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.log.clear"));
}

void ActionLogClearMessages::doAction()
{
    XLogWindow::clearMessages();
}

ActionPauseLogGuiAppender::ActionPauseLogGuiAppender(QWidget *parent)
    : XAction(parent, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.log.window.pause"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
}

void ActionPauseLogGuiAppender::doAction()
{
    XLogWindow::setPause(!XLogWindow::isPause());
}

} // namespace orv
