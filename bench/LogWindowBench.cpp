// The log window with a full message list:
//
//   orv_logwindow_bench [--messages N]
//
// N messages (100,000 by default, the model's limit) are put into the GUI appender's model; then
// one page is repainted at the top, the middle and the end of the list, the list is paged from
// top to bottom, and 50,000 more messages are logged through the logger while the window is
// paused. Each repaint of a page should stay below 50 ms.

#include "BenchSupport.h"
#include <orv/AppenderGui.h>
#include <orv/CommandLine.h>
#include <orv/KernelGUI.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/LoggerComponent.h>
#include <orv/RendererModelLogMessages.h>
#include <orv/XLogWindow.h>
#include <orv/XNode.h>
#include <orv/XScrollPane.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The longest and the mean repaint of one page.
struct Paints
{
    double worst = 0;
    double sum = 0;
    int count = 0;
    void add(double ms)
    {
        worst = std::max(worst, ms);
        sum += ms;
        ++count;
    }
};

} // namespace

int main(int argc, char **argv)
{
    int messages = orv::ModelLogMessageGui::maxMessages;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--messages") == 0)
            messages = std::max(1, std::atoi(argv[i + 1]));
    }
    QTemporaryDir home;
    orvbench::useOwnUserFolders(home);
    char name[] = "orv_logwindow_bench";
    char command[] = "app";
    char *args[] = {name, command, nullptr};
    int kernelArgc = 2;
    orv::KernelGUI kernel(kernelArgc, args, nullptr, false);

    QList<orv::Appender *> outputs {orv::createAppenderGui()};
    if (!orv::Logger::ini(orv::CommandLine(), &outputs, 0x1FFE)) {
        std::printf("the logger did not start\n");
        return 1;
    }
    auto &appender = *static_cast<orv::AppenderGui *>(orv::createAppenderGui());
    orv::XNode node;
    orv::XLogWindow *window = orv::XLogWindow::fromNode(&node);
    window->resize(1200, 800);
    window->show();
    QApplication::processEvents();

    QElapsedTimer fill;
    fill.start();
    for (int i = 0; i < messages; ++i) {
        auto *msg =
            new orv::LogMessageString(QStringLiteral("message %1 of the bench, some text").arg(i));
        msg->setLogLevel(i % 7 == 0 ? orv::ERROR : orv::INFO);
        msg->setNumber(unsigned(i));
        appender.model.addMessage(msg);
    }
    const double fillMs = msSince(fill);

    orv::RendererModelLogMessages *r = window->getLoggerComponent()->getScrollLogger();
    orv::XScrollPane *pane = r->getScrollPane();
    pane->updateScrollDimension();
    Paints paints;
    const auto paintAt = [&](int row) {
        pane->scrollToPosV(row);
        QElapsedTimer t;
        t.start();
        r->repaint();
        paints.add(msSince(t));
    };
    const int rows = appender.model.shownCount();
    paintAt(0);
    paintAt(rows / 2);
    paintAt(std::max(0, rows - int(r->getLinesPerClientRect())));
    QElapsedTimer paging;
    paging.start();
    const int page = std::max(1, int(r->getLinesPerClientRect()));
    int pages = 0;
    for (int row = 0; row < rows && pages < 2000; row += rows / 2000 + page, ++pages)
        paintAt(row);
    const double pagingMs = msSince(paging);

    orv::XLogWindow::setPause(true);
    QElapsedTimer logging;
    logging.start();
    for (int i = 0; i < 50000; ++i)
        orv::Logger::logFormatted<orv::INFO>("paused line $", i);
    const double loggingMs = msSince(logging);
    paintAt(rows / 3);
    orv::XLogWindow::setPause(false);
    paintAt(rows / 3);

    std::printf("messages in the model:      %d (filled in %.1f ms)\n", rows, fillMs);
    std::printf("page repaints:              %d, longest %.2f ms, mean %.2f ms (goal: < 50 ms)\n",
                paints.count, paints.worst, paints.sum / std::max(1, paints.count));
    std::printf("paging top to bottom:       %d pages in %.1f ms\n", pages, pagingMs);
    std::printf("50,000 lines while paused:  handed to the logger in %.1f ms\n", loggingMs);
    orv::Logger::quit();
    delete window;
    return paints.worst < 50 ? 0 : 2;
}
