/*
 * Runs the exec-file dialog without a user: a runner set on DiaExecFile receives the prepared
 * dialog, fills its fields, presses a button and hands back the dialog's result. exec_file turns
 * that into an accepted flag and an OpenWith record, which the tests compare with the file and the
 * typed fields. The last test sets up and shows a dialog directly, to watch its focus.
 */
#include "PreviewsFixture.h"

#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLineEdit.h>

#include <QTest>

#include <functional>

using orvFinder::DiaExecFile;
using orvFinder::OpenWith;

namespace {

// exec_file with a runner that fills the fields through fill and presses the button.
std::pair<bool, OpenWith> answer(const QFileInfo &file, bool execute,
                                 const std::function<void(DiaExecFile &)> &fill)
{
    // Captures copies, so the stored runner does not depend on this function's parameters after it
    // returns. It must be set before exec_file, which calls it.
    DiaExecFile::setRunner([execute, fill](DiaExecFile &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Exec File");
        dialog.show();
        if (fill)
            fill(dialog);
        QTest::mouseClick(execute ? dialog.buttonExecute : dialog.buttonCancel, Qt::LeftButton);
        return dialog.result();
    });
    return DiaExecFile::exec_file(file);
}

} // namespace

TEST(DiaExecFile, ExecuteBuildsTheRecordOfTheFileAndCancelADefaultOne)
{
    prevtest::StateGuard state;
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("tool.sh", "#!/bin/sh\n"));
    // Checks what the dialog starts with, then overwrites the fields. The path is changed on
    // purpose, to show that the record still names the original file.
    const auto fill = [&](DiaExecFile &d) {
        EXPECT_EQ(d.edPath->text(), file.absoluteFilePath());
        EXPECT_EQ(d.edDirectory->text(), file.absolutePath());
        EXPECT_FALSE(d.checkDirectory->isChecked());
        d.edPath->setText("/elsewhere/other");
        d.edParameter->setText("-a \"b c\"");
        d.edEnvironment->setText("--K v");
    };

    struct Case
    {
        const char *what;
        bool execute;
        bool folderChecked;
        bool accepted;
        QString workingDir;
    };
    // The cancel case ticks the folder box as well, so the default record shows that everything
    // entered is dropped.
    const Case cases[] = {
        {"cancel gives a default record", false, true, false, QString()},
        {"execute without the folder box leaves the folder empty", true, false, true, QString()},
        {"execute with the folder box takes the folder", true, true, true, file.absolutePath()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto [accepted, ow] = answer(file, c.execute, [&](DiaExecFile &d) {
            fill(d);
            // Has to follow fill, which expects the box to be unchecked at the start.
            d.checkDirectory->setChecked(c.folderChecked);
        });
        EXPECT_EQ(accepted, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(ow, OpenWith());
            continue;
        }
        // The edited path field does not change the program.
        EXPECT_EQ(ow.program, file.absoluteFilePath());
        EXPECT_EQ(ow.arguments, "-a \"b c\"");
        EXPECT_EQ(ow.env, "--K v");
        EXPECT_EQ(ow.working_dir, c.workingDir);
        EXPECT_TRUE(ow.enabled);
        EXPECT_FALSE(ow.flagTerminal);
        EXPECT_FALSE(ow.flagShowOutput);
        EXPECT_TRUE(ow.name.isEmpty());
    }
}

TEST(DiaExecFile, TheDialogClosedByItsWindowIsACancel)
{
    prevtest::StateGuard state;
    orvtest::TestDir dir;
    const QFileInfo file(dir.createFile("tool.sh", "#!/bin/sh\n"));
    // No button is pressed here: closing the window rejects the dialog, and the runner returns
    // that result.
    DiaExecFile::setRunner([](DiaExecFile &dialog) {
        dialog.show();
        dialog.close();
        return dialog.result();
    });
    EXPECT_FALSE(DiaExecFile::exec_file(file).first);
}

TEST(DiaExecFile, FocusGoesToCancelShortlyAfterOpening)
{
    orvtest::TestDir dir;
    DiaExecFile dialog;
    dialog.setup(QFileInfo(dir.createFile("f", "x")), nullptr);
    dialog.show();
    // The focus is not there at once, so this processes events for up to 2000 ms. The dialog's own
    // focusWidget() is asked, which does not require the window to be the active one.
    EXPECT_TRUE(
        runtest::waitFor([&] { return dialog.focusWidget() == dialog.buttonCancel; }, 2000));
}
