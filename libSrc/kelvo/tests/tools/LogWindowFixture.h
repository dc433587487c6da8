#pragma once

// A configuration tree for the kernel, the logger with a recorder and the GUI appender, and the
// log window closed again after each case.
#include "LogRecorder.h"
#include "WindowsFixture.h"

#include <orv/AppenderGui.h>
#include <orv/CommandLine.h>
#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/XLogWindow.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace orvtest {

inline orv::AppenderGui &guiAppender()
{
    return *static_cast<orv::AppenderGui *>(orv::createAppenderGui());
}

// Runs posted GUI jobs for a while.
inline void settle(int ms = 30)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Windows closed with delete-on-close go here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window tests' configuration and recorder, with the GUI appender among the logger's outputs.
class LogWindowTest : public WindowsTest
{
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        ASSERT_TRUE(log.started);
        orv::Logger::getLogger().addAppender(orv::createAppenderGui());
        guiAppender().model.clearMessages();
        guiAppender().model.setPause(false);
    }
    void TearDown() override
    {
        delete orv::XLogWindow::get_LogWindow();
        orv::Logger::quit();
        guiAppender().model.clearMessages();
        WindowsTest::TearDown();
    }

    orv::XNode *toolsNode() { return orv::KernelGUI::kernelGui().getCreateNodeXTools(QString()); }

    // Messages straight into the model, in order; level INFO unless given.
    static orv::LogMessage *add(const QString &text, unsigned level = orv::INFO)
    {
        auto *msg = new orv::LogMessageString(text);
        msg->setLogLevel(level);
        msg->setNumber(++counter());
        guiAppender().model.addMessage(msg);
        return msg;
    }
    static unsigned &counter()
    {
        static unsigned n = 0;
        return n;
    }

    LogRecorder *recorder = log.recorder.get();
};

} // namespace orvtest
