/*
 * Runs registered dialog programs on the shared GUI kernel and answers their modal dialogs from
 * repeating timers, because exec blocks the test until the program has ended. One helper accepts
 * or rejects the dialog and returns the logged lines; the other clicks a button, cancels the
 * dialog and returns the label's text. In both, the kernel gets the program name first, the timer
 * starts next and exec comes last, since the event loops running inside it let the timer fire.
 */
#include "FreshLogger.h"
#include "LogRecorder.h"

#include <orv/KernelGUI.h>
#include <orv/TestContext.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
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
        // Without a modal dialog the cast gives null and the tick does nothing, so the next one
        // tries again 100 ms later. The timer keeps running, so a second dialog would get the same
        // answer.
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
    // The samples must be eight neighbouring lines, each equal to the whole name: a line logged
    // between them or extra text around one makes the search fail.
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

// Clicks the button of a file-dialog program, cancels the dialog and reads the window's label.
QString labelAfterCancelling(const QString &program, const QString &buttonText)
{
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    kernel.fromString(program);
    int step = 0;
    QString label;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // While a modal widget is up the tick leaves the window alone; the label is looked at on a
        // later tick, once the dialog has closed.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowTitle() != program)
                continue;
            if (step == 0) {
                for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
                    if (b->text() == buttonText) {
                        // Set before the queued click runs, so the next tick reads the label and
                        // does not click again.
                        step = 1;
                        // Queued: the dialog's own loop must not run inside this timer call.
                        QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
                    }
                }
            } else {
                for (QLabel *l : w->findChildren<QLabel *>()) {
                    if (l->text() == QStringLiteral("CANCELLED SELECTION"))
                        label = l->text();
                }
                if (!label.isEmpty())
                    w->close();
            }
        }
    });
    driver.start(100);
    // Ends a run that does not reach the expected text: after 20 s the windows are closed and the
    // empty label fails the caller's comparison. The lambda must capture no locals, as the shot
    // may fire after this function has returned.
    QTimer::singleShot(20000, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
    });
    EXPECT_EQ(orv::TestContextAdder::getTestContext(program).exec(kernel), 0);
    return label;
}

TEST(DialogPrograms, CancelledFileDialogsShowCancelledSelection)
{
    // Button text keeps its mnemonic marker, so the & belongs to the text searched for.
    EXPECT_EQ(labelAfterCancelling(QStringLiteral("dia.selFile"), QStringLiteral("&2 open file")),
              QStringLiteral("CANCELLED SELECTION"));
    EXPECT_EQ(labelAfterCancelling(QStringLiteral("dialogs.selectFile.pluginTest"),
                                   QStringLiteral("open file (CUSTOM)")),
              QStringLiteral("CANCELLED SELECTION"));
}

} // namespace
