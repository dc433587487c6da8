#pragma once

#include <orv/kelvo_export.h>

#include <orv/Appender.h>
#include <orv/ModelLogMessageGui.h>

#include <atomic>
#include <vector>

namespace orv {

class LogMessage;
class RendererModelLogMessages;

// The logger's output to the log window: copies every message into its model and asks the GUI
// thread to show the newest line. One per process (createAppenderGui).
class ORV_KELVO_EXPORT AppenderGui : public Appender
{
public:
    // Messages kept until the window's painter exists; later ones are not shown.
    static constexpr int maxPending = 100;

    AppenderGui();
    // Runs on the logger's thread; the logger keeps the message.
    void append(LogMessage *msg) override;
    ~AppenderGui() override;
    bool isAppenderGUI() const override;

    // Copies made before the painter existed, oldest first; only the logger's thread touches
    // them.
    const std::vector<LogMessage *> &pendingMessages() const { return pending; }

    ModelLogMessageGui model;
    // The painter of the log window; set once on the GUI thread, not owned.
    std::atomic<RendererModelLogMessages *> renderer {nullptr};

    // Set once the log window has been shown for the first time.
    static std::atomic<bool> atomicFlagReady;

private:
    // The posted view update: brings the painter's pane up to date at the newest line.
    void showNewestLine();

    std::vector<LogMessage *> pending;
    // At most one view update waits in the GUI thread's queue.
    std::atomic<bool> viewUpdatePending {false};
};

// The process's GUI appender, made on the first call and never deleted.
ORV_KELVO_EXPORT Appender *createAppenderGui();

} // namespace orv
