#include "FreshLogger.h"
#include "LogRecorder.h"

#include <orv/KernelGUI.h>
#include <orv/TestContext.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

// Runs a registered dialog program; the first modal dialog that comes up is accepted or
// rejected. The lines logged meanwhile, in order.
std::vector<std::string> runAnswering(const QString &program, bool accept, int *code)
{
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    kernel.fromString(program);
    auto *recorder = orvtest::startRecording();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [accept] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        }
    });
    answer.start(100);
    *code = orv::TestContextAdder::getTestContext(program).exec(kernel);
    orv::Logger::quit();
    std::vector<std::string> texts;
    for (const auto &line : recorder->lines)
        texts.push_back(line.text.toStdString());
    return texts;
}

TEST(DialogPrograms, FirstMessageCancelledLogsCancelAlone)
{
    int code = -1;
    const auto lines = runAnswering(QStringLiteral("dia.showFirstMessage"), false, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(orvtest::anyLineContains(lines, "sLang:CANCEL"));
    EXPECT_FALSE(orvtest::anyLineContains(lines, ", return:"));
}

TEST(DialogPrograms, HistoryCancelledLogsNothingAfterTheDialog)
{
    int code = -1;
    const auto lines = runAnswering(QStringLiteral("dia.editHist"), false, &code);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(orvtest::anyLineContains(lines, "Bertram"));
}

TEST(DialogPrograms, HistoryAcceptedUnchangedLogsTheEightSamplesInOrder)
{
    int code = -1;
    const auto lines = runAnswering(QStringLiteral("dia.editHist"), true, &code);
    EXPECT_EQ(code, 0);
    const std::vector<std::string> samples {"Alma",   "Bertram",  "Jörg",  "Lotte",
                                            "Krümel", "Schmarrn", "Gaudi", "Klamotten"};
    auto found = std::search(lines.begin(), lines.end(), samples.begin(), samples.end());
    EXPECT_NE(found, lines.end());
}

TEST(DialogPrograms, ConfigCancelledIsReported)
{
    int code = -1;
    const auto lines = runAnswering(QStringLiteral("dia.config"), false, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(orvtest::anyLineContains(lines, "dialog cancelled"));
}

} // namespace
