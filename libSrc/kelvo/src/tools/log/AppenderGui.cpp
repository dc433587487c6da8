/*
 * Feeds log messages into the model behind the log window. Until a renderer is registered, copies
 * wait in a bounded list; the first message after that moves them into the model ahead of itself,
 * which keeps their order.
 */
#include <orv/AppenderGui.h>

#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/LogMessage.h>
#include <orv/RendererModelLogMessages.h>

namespace orv {

AppenderGui::AppenderGui()
{
    name = QStringLiteral("gui");
}

AppenderGui::~AppenderGui()
{
    for (LogMessage *msg : pending)
        delete msg;
}

bool AppenderGui::isAppenderGUI() const
{
    return true;
}

void AppenderGui::append(LogMessage *msg)
{
    if (!msg)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("logMsg == NULL"));

    if (!renderer.load()) {
        // Copies: the logger frees its messages once they have been handed out.
        if (pending.size() < size_t(maxPending)) {
            if (LogMessage *copy = msg->createCopy())
                pending.push_back(copy);
        }
        return;
    }

    for (LogMessage *copy : pending)
        model.addMessage(copy);
    // The model owns these copies now; left here, they would be deleted a second time by the
    // destructor.
    pending.clear();

    const int before = model.shownCount();
    model.addMessage(msg->createCopy());

    if (!atomicFlagReady.load() || model.isPaused() || model.shownCount() == before)
        return;
    // Only the first message of a burst posts a scroll. Those that follow find the flag set and
    // rely on the one already waiting.
    if (viewUpdatePending.exchange(true))
        return;
    qt::run_in_Gui_Thread(
        [this] {
            // Cleared first: a message that arrives while the view updates posts the next one.
            viewUpdatePending.store(false);
            showNewestLine();
        },
        0);
}

void AppenderGui::showNewestLine()
{
    if (RendererModelLogMessages *r = renderer.load())
        r->scrollToLastLine();
}

Appender *createAppenderGui()
{
    static AppenderGui *const appender = new AppenderGui;
    return appender;
}

} // namespace orv
