/*
 * Builds the panel inside the log window and links the appender to what is seen. The constructor
 * creates a renderer on the appender's model and registers it with the appender; the destructor
 * takes it back.
 */
#include <orv/AppenderGui.h>
#include <orv/FailureChecks.h>
#include <orv/LoggerComponent.h>
#include <orv/RendererModelLogMessages.h>
#include <orv/XLogWindow.h>
#include <orv/XScrollPane.h>
#include <orv/XWheelEvent.h>

namespace orv {

LoggerComponent::LoggerComponent(XLogWindow &window)
    : XPanel(true)
    , window(window)
{
    appender = dynamic_cast<AppenderGui *>(createAppenderGui());
    if (!appender)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pAppenderGui == NULL"));
    renderer = new RendererModelLogMessages(appender->model, window);
    scrollPane = new XScrollPane(renderer);
    add(scrollPane, true);
    // Comes last, when the renderer is complete: from here on the appender stops buffering and may
    // scroll it.
    appender->renderer.store(renderer);
    listenerWheel.add([this](const XWheelEvent &event) {
        // Turning the wheel up gives a positive delta and moves one line towards older messages.
        if (renderer)
            renderer->scrollRelative(event.delta() > 0 ? -1 : 1);
    });
}

LoggerComponent::~LoggerComponent()
{
    // The appender posts view updates to its renderer; it must not see a deleted one.
    RendererModelLogMessages *expected = renderer;
    // Clears the pointer only if it is still this renderer; one registered since by another
    // component stays.
    appender->renderer.compare_exchange_strong(expected, nullptr);
}

void LoggerComponent::fromConfig()
{
    if (!renderer)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pRendererModel == NULL"));
    if (!renderer->getRendererLine())
        nullPointerHandling(__FILE__, __LINE__,
                            QStringLiteral("pRendererModel->rendererLine == NULL"));
    renderer->fromConfig(window.getConfig());
}

void LoggerComponent::repaintLoggerCompo()
{
    if (renderer)
        renderer->update();
}

void LoggerComponent::setReadyToApend()
{
    AppenderGui::atomicFlagReady.store(true);
}

} // namespace orv
