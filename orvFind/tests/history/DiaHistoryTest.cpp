// The search history editor: its model, and the dialog driven while it runs (moves, edits through
// scripted input boxes, deletes, OK and Cancel), and the search field it edits.
#include "OnModal.h"

#include "gui/history/DiaHistory.h"
#include "gui/history/ListModelHistory.h"

#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XListView.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <functional>

using orvFinder::DiaHistory;
using orvFinder::ListModelHistory;
using Entries = std::vector<QString>;

namespace {

// Looks through the dialog's child buttons and returns the first whose tool tip or text equals the
// argument. A miss records a non-fatal failure and returns null, so the caller has to check the
// pointer.
orv::XButton *buttonWith(DiaHistory &dialog, const QString &toolTipOrText)
{
    for (orv::XButton *b : dialog.findChildren<orv::XButton *>())
        if (b->toolTip() == toolTipOrText || b->text() == toolTipOrText)
            return b;
    ADD_FAILURE() << "no button " << toolTipOrText.toStdString();
    return nullptr;
}

// Clicks the button found by buttonWith and skips the click when there is none. The handler runs
// inside click(), so a step can check the model or the selection right after it. The steps must
// finish with OK or Cancel, since the dialog is still running while they act.
void press(DiaHistory &dialog, const char *toolTipOrText)
{
    if (orv::XButton *b = buttonWith(dialog, QString::fromLatin1(toolTipOrText)))
        b->click();
}

// Runs the editor on entries; steps acts on the running dialog and ends it with a button.
std::pair<Entries, bool> runWith(const Entries &entries,
                                 const std::function<void(DiaHistory &)> &steps)
{
    // The hook has to exist before run() is called, because run() returns only after the dialog
    // has ended. The check of shown matters: without a dialog the steps would never run and their
    // expectations would be skipped silently.
    orvtest::OnModal<DiaHistory> on(steps);
    const auto result = DiaHistory::run(entries);
    EXPECT_TRUE(on.shown);
    return result;
}

// Clears the scripted answers when the scope ends, also when a failed ASSERT leaves the test
// early. Otherwise an answer left over would be taken by an input box of a later test.
struct Answers
{
    ~Answers() { orv::XBox::clearAnswers(); }
};

} // namespace

TEST(ListModelHistory, RowsTextsAndBackgrounds)
{
    ListModelHistory model({"a", "b", "c"});
    // Stays attached to the model for the whole test, so the swaps and text changes below are
    // checked against Qt's model rules too; a violation aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString().toStdString(), "b");
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(model.data(model.index(0), Qt::BackgroundRole).value<QBrush>(),
              palette.brush(palette.currentColorGroup(), QPalette::AlternateBase));
    EXPECT_EQ(model.data(model.index(1), Qt::BackgroundRole).value<QBrush>(),
              palette.brush(palette.currentColorGroup(), QPalette::Base));
    // No edit text and no editable flag: a view cannot change an entry in place, so changes go
    // through the model's own methods.
    EXPECT_FALSE(model.data(model.index(0), Qt::EditRole).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.flags(model.index(0)) & Qt::ItemIsEditable);
    // Out of range: the empty text, no change.
    EXPECT_TRUE(model.hist_at(3).isEmpty());
    EXPECT_TRUE(model.hist_at(-1).isEmpty());
    model.set_hist_at(3, "x");
    model.swap(0, 3);
    model.swap(1, 1);
    EXPECT_EQ(model.entries(), Entries({"a", "b", "c"}));
    // The rows need not be neighbours: a, b, c becomes c, b, a, and the new text for row 1 then
    // gives c, B, a.
    model.swap(0, 2);
    model.set_hist_at(1, "B");
    EXPECT_EQ(model.entries(), Entries({"c", "B", "a"}));
}

// An accepted empty list differs from a cancel only in the second member of the result, so a
// caller must read that flag and not judge by the list being empty.
TEST(DiaHistory, OkOnAnEmptyListGivesAnEmptyListAccepted)
{
    const auto result = runWith({}, [](DiaHistory &d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "History Editor");
        press(d, "OK");
    });
    EXPECT_TRUE(result.second);
    EXPECT_TRUE(result.first.empty());
}

TEST(DiaHistory, CancelGivesNothingWhateverWasEdited)
{
    // The delete changes the dialog's model before Cancel is pressed, yet neither the shortened
    // list nor the original one comes back.
    const auto result = runWith({"a", "b"}, [](DiaHistory &d) {
        d.list_view()->select_row(0);
        press(d, "Delete History Item");
        press(d, "Cancel");
    });
    EXPECT_FALSE(result.second);
    EXPECT_TRUE(result.first.empty());
}

TEST(DiaHistory, MovesSwapWithTheNeighbourAndFollowTheSelection)
{
    const auto result = runWith({"a", "b", "c"}, [](DiaHistory &d) {
        // Nothing selected: no change.
        press(d, "Move History Item up");
        EXPECT_EQ(d.model()->entries(), Entries({"a", "b", "c"}));
        // Two moves up carry c from row 2 to row 0: a, b, c becomes a, c, b and then c, a, b. The
        // selection has to travel with the entry, or the second press would move another one.
        d.list_view()->select_row(2);
        press(d, "Move History Item up");
        EXPECT_EQ(d.list_view()->get_selected_row(), 1);
        press(d, "Move History Item up");
        EXPECT_EQ(d.list_view()->get_selected_row(), 0);
        // On the first row nothing moves and the selection stays.
        press(d, "Move History Item up");
        EXPECT_EQ(d.list_view()->get_selected_row(), 0);
        EXPECT_EQ(d.model()->entries(), Entries({"c", "a", "b"}));
        // From c, a, b this gives a, c, b. The later press on row 2 has no neighbour below and
        // changes nothing, so this is also the final order.
        press(d, "Move History Item down");
        EXPECT_EQ(d.list_view()->get_selected_row(), 1);
        d.list_view()->select_row(2);
        press(d, "Move History Item down");
        EXPECT_EQ(d.list_view()->get_selected_row(), 2);
        press(d, "OK");
    });
    EXPECT_TRUE(result.second);
    EXPECT_EQ(result.first, Entries({"a", "c", "b"}));
}

TEST(DiaHistory, EditKeepsTheEntryUnlessANewTextIsConfirmed)
{
    Answers answers;
    // Each press of the edit button takes one answer, in the order queued. All are queued up front
    // because the dialog blocks until it is closed.
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok("b")); // the same text
    orv::XBox::queueAnswer(orv::XBoxAnswer::cancel());
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok("")); // an emptied line
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok("b2"));
    const auto result = runWith({"a", "b"}, [](DiaHistory &d) {
        d.list_view()->select_row(1);
        // The first three answers, the same text, a cancel and an empty line, must each leave the
        // list alone; only the fourth, b2, replaces the entry.
        for (int i = 0; i < 3; ++i) {
            press(d, "Edit History Item");
            EXPECT_EQ(d.model()->entries(), Entries({"a", "b"})) << i;
        }
        press(d, "Edit History Item");
        press(d, "OK");
    });
    // No answer left and four boxes recorded prove that every press really asked, so the unchanged
    // lists above do not come from a press that did nothing.
    EXPECT_EQ(orv::XBox::queuedAnswers(), 0);
    EXPECT_EQ(result.first, Entries({"a", "b2"}));
    ASSERT_EQ(orv::XBox::scriptedBoxes().size(), 4);
    EXPECT_TRUE(orv::XBox::scriptedBoxes().front().startsWith("Edit History"));
}

TEST(DiaHistory, DeleteSelectsTheNextRow)
{
    const auto result = runWith({"a", "b", "c"}, [](DiaHistory &d) {
        // The last of three: the new last is selected.
        d.list_view()->select_row(2);
        press(d, "Delete History Item");
        EXPECT_EQ(d.list_view()->get_selected_row(), 1);
        EXPECT_EQ(d.model()->entries(), Entries({"a", "b"}));
        // Deleting row 0 of a, b leaves b, which moves up into row 0; the selection keeps its row
        // number and now stands on the next entry.
        d.list_view()->select_row(0);
        press(d, "Delete History Item");
        EXPECT_EQ(d.list_view()->get_selected_row(), 0);
        // The only one: nothing selected afterwards, and another delete does nothing.
        press(d, "Delete History Item");
        EXPECT_EQ(d.list_view()->get_selected_row(), -1);
        press(d, "Delete History Item");
        press(d, "OK");
    });
    EXPECT_TRUE(result.second);
    EXPECT_TRUE(result.first.empty());
}

TEST(DiaHistory, DeleteAllAsksFirst)
{
    Answers answers;
    // The first press is refused and keeps both rows, the second is confirmed and empties the
    // list. No row is selected, as this button does not need one.
    orv::XBox::queueAnswer(orv::XBoxAnswer::no());
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    const auto result = runWith({"a", "b"}, [](DiaHistory &d) {
        press(d, "Delete all History Items");
        EXPECT_EQ(d.model()->rowCount(), 2);
        press(d, "Delete all History Items");
        EXPECT_EQ(d.model()->rowCount(), 0);
        press(d, "OK");
    });
    EXPECT_TRUE(result.second);
    EXPECT_TRUE(result.first.empty());
    EXPECT_EQ(orv::XBox::scriptedBoxes().front().toStdString(),
              "Delete History: Do you really want to delete\nall History Elements ?");
}

// The search field's entry: the edited list replaces its items, its text stays current when it is
// still there; a cancel leaves the field alone.
TEST(DiaHistory, SearchFieldTakesTheEditedList)
{
    orv::XComboBox combo;
    combo.setEditable(true);
    combo.set_data(Entries {"*.txt", "*.cpp", "*.h"}, false);
    // The current entry is *.cpp at index 1. Deleting *.txt shifts it to index 0, so the field
    // must find it again by its text and not by its old index.
    combo.setCurrentIndex(1);
    {
        orvtest::OnModal<DiaHistory> on([](DiaHistory &d) {
            d.list_view()->select_row(0);
            press(d, "Delete History Item");
            press(d, "OK");
        });
        DiaHistory::edit_history_of(&combo, nullptr);
        EXPECT_TRUE(on.shown);
    }
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0).toStdString(), "*.cpp");
    EXPECT_EQ(combo.currentText().toStdString(), "*.cpp");

    Answers answers;
    // Confirms the question of the delete-all button, so the dialog's own list is emptied before
    // Cancel; the two items of the field must survive that.
    orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
    orvtest::OnModal<DiaHistory> on([](DiaHistory &d) {
        press(d, "Delete all History Items");
        press(d, "Cancel");
    });
    DiaHistory::edit_history_of(&combo, nullptr);
    EXPECT_TRUE(on.shown);
    EXPECT_EQ(combo.count(), 2);
}
