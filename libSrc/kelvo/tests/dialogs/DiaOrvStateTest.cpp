/*
 * Checks the dialog that reports a program start with its parameters, log and errors, and the
 * plain text made from the same data. The widgets are filled by setInfos, the text comes from the
 * static reportText, and the Copy button has to put that same text on the clipboard. Optional
 * parts appear only when there is something to show, so the number of line edits and list boxes is
 * itself a result.
 */
#include <orv/DiaOrvState.h>
#include <orv/ExitCodes.h>
#include <orv/Kernel.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XListBox.h>

#include <QApplication>
#include <QClipboard>

#include "DialogFinders.h"

#include <gtest/gtest.h>

namespace {

// Without items the parameter list is empty, the case in which dialog and report leave the
// parameter part out.
orv::StartTestParameter parameters(std::vector<orv::CommandLineItem> items = {})
{
    orv::StartTestParameter p;
    p.program = QStringLiteral("/opt/prog");
    p.command = QStringLiteral("app");
    p.items = std::move(items);
    return p;
}

TEST(DiaOrvState, WithoutMessagesProgramCommandAndButtons)
{
    orv::DiaOrvState dialog;
    dialog.setInfos(parameters(), {}, {}, 0);
    EXPECT_EQ(dialog.orvType(), "DiaOrvState");
    const auto edits = dialog.findChildren<orv::XLineEdit *>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->text(), "/opt/prog");
    EXPECT_TRUE(edits[0]->isReadOnly());
    EXPECT_GE(edits[0]->minimumWidth(), 400);
    EXPECT_EQ(edits[1]->text(), "app");
    EXPECT_TRUE(dialog.findChildren<orv::XListBox *>().isEmpty());
    EXPECT_TRUE(orvtest::labelTexts(dialog).contains("Program:"));
    EXPECT_TRUE(orvtest::labelTexts(dialog).contains("Command:"));
    ASSERT_TRUE(orvtest::button(dialog, QStringLiteral("OK")));
    ASSERT_TRUE(orvtest::button(dialog, QStringLiteral("Copy")));
    EXPECT_EQ(orv::DiaOrvState::reportText(parameters(), {}, {}, 0),
              "Program:/opt/prog\nCommand:app\n");
}

TEST(DiaOrvState, MessagesErrorsAndParameters)
{
    const auto p = parameters({{"a", "1"}, {"b", "2"}});
    const QStringList log = {QStringLiteral("first"), QStringLiteral("second")};
    const QStringList errors = {QStringLiteral("broken")};
    orv::DiaOrvState dialog;
    dialog.setInfos(p, log, errors, 1);

    const auto edits = dialog.findChildren<orv::XLineEdit *>();
    ASSERT_EQ(edits.size(), 3);
    // The qualified call reads the text of the Qt base class. Each item adds a trailing blank, so
    // {"a", "1"} gives "--a 1 " and the whole line ends in a blank.
    EXPECT_EQ(edits[2]->QLineEdit::text(), "--a 1 --b 2 ");
    EXPECT_FALSE(edits[2]->isReadOnly());
    const auto lists = dialog.findChildren<orv::XListBox *>();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0]->count(), 2);
    EXPECT_EQ(lists[1]->count(), 1);
    EXPECT_EQ(lists[1]->maximumHeight(), 70);
    // The readable part is asked from the library, so the test does not fix its wording.
    const QString caption =
        QStringLiteral("Log Error Messages - Error Code:1 - ") + orv::exitOrvErrorCodeToString(1);
    EXPECT_TRUE(orvtest::labelTexts(dialog).contains(caption));

    const QString expected = QStringLiteral("Program:/opt/prog\nCommand:app\nParameter:\n"
                                            "  --a 1\n  --b 2\n"
                                            "--------------------------\nLog Messages:\n"
                                            "first\nsecond\n"
                                            "--------------------------\n")
        + caption + QStringLiteral("\nbroken\n");
    EXPECT_EQ(orv::DiaOrvState::reportText(p, log, errors, 1), expected);
    // Cleared first, so that an equal text from earlier cannot pass for the result of the click.
    QApplication::clipboard()->clear();
    orvtest::button(dialog, QStringLiteral("Copy"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

} // namespace
