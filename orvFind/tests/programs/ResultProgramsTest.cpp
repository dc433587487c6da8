#include "FreshLogger.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "basic/WinResult.h"
#include "gui/results/PanelResults.h"

#include <orv/KernelGUI.h>
#include <orv/TestContext.h>
#include <orv/XBrowser.h>
#include <orv/XLabel.h>
#include <orv/XTableViewClassic.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

// What a result program's window shows once its summary label has its text.
struct Shown
{
    QString label;
    int rows = 0;
    long long hits = 0; // the sum of the table's "Hits" column
    QString summary;    // the panel's summary page
};

// The result panel and the summary label of a result program's window; false for other windows.
bool partsOf(QWidget *w, orvFinder::PanelResults *&panel, orv::XLabel *&label)
{
    if (auto *full = dynamic_cast<testOrvFinder::pd::WinResult *>(w)) {
        panel = full->panelResults;
        label = full->labelSummary;
        return true;
    }
    if (auto *scan = dynamic_cast<testOrvFinder::pdScan::WinResult *>(w)) {
        panel = scan->panelResults;
        label = scan->labelSummary;
        return true;
    }
    return false;
}

// Runs a result program with keys on the GUI kernel; its window is read and closed once the
// label has its text.
Shown runResultProgram(const QString &program, const std::vector<std::pair<QString, QString>> &keys)
{
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    kernel.fromString(program);
    for (const auto &[key, value] : keys)
        kernel.setString(key, value);
    Shown shown;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&shown] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            orvFinder::PanelResults *panel = nullptr;
            orv::XLabel *label = nullptr;
            if (!partsOf(w, panel, label) || !w->isVisible() || label->text().isEmpty())
                continue;
            shown.label = label->text();
            shown.summary = panel->summaryBrowser()->toPlainText();
            const QAbstractItemModel *model = panel->table()->model();
            shown.rows = model->rowCount();
            for (int r = 0; r < shown.rows; ++r)
                shown.hits += model->index(r, 3).data().toString().remove(',').toLongLong();
            w->close();
        }
    });
    reader.start(50);
    orv::TestContextAdder::getTestContext(program).exec(kernel);
    return shown;
}

// Three files with hits among ten, one of them in a subfolder, and a text file without one.
class ResultPrograms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.createFile(QStringLiteral("a.txt"), "Hello and Hello\n");
        dir.createFile(QStringLiteral("b.txt"), "Hello\nHello\nHello\n");
        dir.createFile(QStringLiteral("c.txt"), "nothing\n");
        dir.createFile(QStringLiteral("sub/d.txt"), "Hello\n");
        for (int i = 0; i < 6; ++i)
            dir.createFile(QStringLiteral("data%1.dat").arg(i), "Hello\n");
    }

    orvtest::TestDir dir;
};

} // namespace

// The label counts what the table lists: the files with hits, and the hits the table adds up to.
TEST_F(ResultPrograms, TheSearchWindowsLabelCountsItsTable)
{
    const Shown shown = runResultProgram(QStringLiteral("result_full_Window"),
                                         {{QStringLiteral("open"), dir.path()},
                                          {QStringLiteral("find"), QStringLiteral("Hello")}});
    EXPECT_EQ(shown.rows, 3);
    EXPECT_EQ(shown.hits, 6);
    EXPECT_EQ(shown.label,
              QStringLiteral("%1, 'Hello', 3 file hits, total hits:6").arg(dir.path()));
}

TEST_F(ResultPrograms, TheScanWindowsLabelCountsItsTable)
{
    const Shown shown = runResultProgram(QStringLiteral("result_scan_Window"),
                                         {{QStringLiteral("dir"), dir.path()},
                                          {QStringLiteral("sPattern"), QStringLiteral("*.txt")}});
    EXPECT_EQ(shown.rows, 4);
    EXPECT_EQ(shown.label, QStringLiteral("%1, 'sFind', 4 file hits").arg(dir.path()));
    EXPECT_TRUE(shown.summary.contains(QStringLiteral("Files total:10, found in files:4")))
        << shown.summary.toStdString();
}

// The timed scan counts the text files the folder holds.
TEST_F(ResultPrograms, DirInfoCountsTheTextFilesOfTheFolder)
{
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    kernel.fromString(QStringLiteral("dirInfo"));
    kernel.setString(QStringLiteral("open"), dir.path());
    orvtest::LogCapture log;
    EXPECT_EQ(orv::TestContextAdder::getTestContext(QStringLiteral("dirInfo")).exec(kernel), 0);
    const std::vector<std::string> lines = log.stop(QStringLiteral("Recursive scan within:"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("files:10, "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("text files:4, text bytes:"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("text bytes:0.00 KB"), std::string::npos) << lines[0];
}
