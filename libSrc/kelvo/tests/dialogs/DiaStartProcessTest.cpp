/*
 * Drives the dialog in which a user edits a command line before a program is started. setupGui
 * turns a command line into rows of widgets and fromGUI reads the widgets back, so the tests
 * remove, add or change rows and compare what results. Message boxes opened on the way take their
 * answers from a queue in XBox that must be filled beforehand and is shared by the process. The
 * one modal run is cancelled by a timer, so it starts no process.
 */
#include <orv/CommandLine.h>
#include <orv/DiaStartProcess.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XProgramStraight.h>
#include <orv/XRecord.h>

#include "GuiTestSupport.h"
#include "LogRecorder.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

orv::CommandLine commandLine()
{
    orv::CommandLine cmd;
    cmd.setProgram(QStringLiteral("/bin/prog"));
    cmd.setCommand(QStringLiteral("run"));
    cmd.setString(QStringLiteral("a"), QStringLiteral("1"));
    cmd.setString(QStringLiteral("b"), QStringLiteral("2"));
    return cmd;
}

// Joins key and value in the order of the items, so one comparison covers keys, values and order.
QStringList keysOf(const orv::CommandLine &cmd)
{
    QStringList keys;
    for (const orv::CommandLineItem &item : cmd.getItems())
        keys << item.key + QLatin1Char('=') + item.value;
    return keys;
}

// The list-remove button in the row of that key.
orv::XButton *removeButton(orv::DiaStartProcess &dialog, const QString &key)
{
    // A row's line edit has the key as its object name, and its parent widget also holds the row's
    // button. A key without a row gives null.
    auto *edit = dialog.findChild<orv::XLineEdit *>(key);
    return edit ? edit->parentWidget()->findChild<orv::XButton *>() : nullptr;
}

TEST(DiaStartProcess, RowsOfTheCommandLineGiveItBack)
{
    orv::DiaStartProcess dialog;
    dialog.setupGui(commandLine());
    EXPECT_EQ(dialog.orvType(), "DiaStartProcess");
    QStringList labels;
    for (const orv::XLabel *label : dialog.findChildren<orv::XLabel *>())
        labels << label->text();
    for (const char *text : {"Program:", "Command:", "Parameter", "a", "b", "Environment:"})
        EXPECT_TRUE(labels.contains(QLatin1String(text))) << text;
    const orv::CommandLine back = dialog.fromGUI().getCmd();
    EXPECT_EQ(back.getProgram(), "/bin/prog");
    EXPECT_EQ(back.getCommand(), "run");
    EXPECT_EQ(keysOf(back), QStringList({"a=1", "b=2"}));
    // An empty environment line: the process's own.
    const orv::XRecord env = dialog.fromGUI().getRecEnv();
    const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
    EXPECT_EQ(env.getString(QStringLiteral("PATH"), QString()), process.value("PATH"));
}

TEST(DiaStartProcess, RemovedRowsLeaveTheCommandLine)
{
    orv::DiaStartProcess dialog;
    dialog.setupGui(commandLine());
    orv::XButton *remove = removeButton(dialog, QStringLiteral("a"));
    ASSERT_TRUE(remove);
    remove->click();
    // The row may still exist when click returns, so events are processed until its line edit is
    // gone and only then is the command line read.
    ASSERT_TRUE(orvtest::processUntil([&] { return !dialog.findChild<orv::XLineEdit *>("a"); }));
    EXPECT_EQ(keysOf(dialog.fromGUI().getCmd()), QStringList({"b=2"}));
}

TEST(DiaStartProcess, ARemovalAfterTheDialogEndedDoesNothing)
{
    auto dialog = std::make_unique<orv::DiaStartProcess>();
    dialog->setupGui(commandLine());
    // The removal may still be pending when the dialog is destroyed. The 300 ms of event
    // processing give a late callback the time to fire, and it must not touch the deleted dialog.
    removeButton(*dialog, QStringLiteral("a"))->click();
    dialog.reset();
    orvtest::processFor(300);
}

TEST(DiaStartProcess, NewParametersMustBeUnique)
{
    orv::XBox::clearAnswers();
    orv::DiaStartProcess dialog;
    dialog.setupGui(commandLine());
    // A name already taken leads to two boxes, so two answers are queued: "b" for the prompt, then
    // a plain OK for the error message.
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok(QStringLiteral("b")));
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    dialog.addParameter();
    EXPECT_TRUE(orv::XBox::scriptedBoxes().contains(
        QStringLiteral("Error: name of Parameter ist not unique !")));
    EXPECT_EQ(keysOf(dialog.fromGUI().getCmd()), QStringList({"a=1", "b=2"}));

    orv::XBox::queueAnswer(orv::XBoxAnswer::ok(QStringLiteral("c")));
    dialog.addParameter();
    orv::XBox::queueAnswer(orv::XBoxAnswer::cancel());
    dialog.addParameter();
    // The new parameter comes last with an empty value, hence "c=", and the cancelled prompt added
    // nothing.
    EXPECT_EQ(keysOf(dialog.fromGUI().getCmd()), QStringList({"a=1", "b=2", "c="}));
    orv::XBox::clearAnswers();
}

TEST(DiaStartProcess, TheEnvironmentLineAddsVariables)
{
    orv::DiaStartProcess dialog;
    dialog.setupGui(commandLine());
    // The line edit is found through the container named after its caption. A semicolon separates
    // the entries, and the equals sign splits each into name and value.
    dialog.findChild<QWidget *>(QStringLiteral("Environment:"))
        ->findChild<orv::XLineEdit *>()
        ->setText(QStringLiteral("ORV_DIA_TEST=yes;ORV_DIA_OTHER=2"));
    EXPECT_EQ(dialog.fromGUI().getRecEnv().getString(QStringLiteral("ORV_DIA_TEST"), QString()),
              "yes");
}

TEST(DiaStartProcess, CancelStartsNothing)
{
    orvtest::LogCapture log;
    orv::XNode win;
    // The call below blocks while its dialog is open, so the timer is set beforehand and fires
    // inside the dialog's own event loop.
    QTimer::singleShot(50, [] {
        if (auto *dialog = qobject_cast<orv::DiaStartProcess *>(QApplication::activeModalWidget()))
            dialog->done(orv::DiaStartProcess::PROCESS_CANCEL);
    });
    // A fallback that closes whatever is still modal after 3 seconds, so that the test does not
    // hang if the first timer found no such dialog.
    QTimer::singleShot(3000, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    EXPECT_EQ(orv::DiaStartProcess::start_or_restart_Process(
                  nullptr, &win, QStringLiteral("orv://x?/bin/prog&run&a=1")),
              nullptr);
    // Even a cancelled start leaves a child of type Dialog in the given node.
    ASSERT_EQ(win.children().size(), 1u);
    EXPECT_EQ(win.children()[0]->getType(), "Dialog");
    const std::vector<std::string> lines = log.stop("DiaStartProcess");
    EXPECT_TRUE(orvtest::anyLineContains(lines, "PROCESS_CANCEL"));
}

} // namespace
