#include <orv/ActionLog.h>

#include <orv/Logger.h>

#include <QKeySequence>

namespace orv {

ActionLog::ActionLog(QWidget *parent)
    : XAction(parent, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.log.window.toggle"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
}

void ActionLog::doAction()
{
    // The log window comes with the tool windows.
    Logger::logFormatted<DEBUG>("ActionLog::doAction, no log window in this build");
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
    Logger::logFormatted<DEBUG>("ActionLogClearMessages::doAction, no log window in this build");
}

ActionPauseLogGuiAppender::ActionPauseLogGuiAppender(QWidget *parent)
    : XAction(parent, QString(), {})
{
    setObjectName(QStringLiteral("orv.tools.log.window.pause"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
}

void ActionPauseLogGuiAppender::doAction()
{
    Logger::logFormatted<DEBUG>("ActionPauseLogGuiAppender::doAction, no log window in this build");
}

} // namespace orv
