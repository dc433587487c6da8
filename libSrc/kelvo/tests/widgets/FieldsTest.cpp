/*
 * Drives the line edit, list box and combo box as a user or a worker thread would, and compares
 * the widget's state with what its listener lists reported. Many setters take a flag that says
 * whether listeners hear of the change, so both the new value and the silence are checked. The
 * tests run as one sequence: counts and indexes later on depend on the items added and removed
 * before. Events are processed by hand where a result arrives later.
 */
#include "GuiTestSupport.h"
#include "LogRecorder.h"

#include <orv/KernelGUI.h>
#include <orv/XComboBox.h>
#include <orv/XLineEdit.h>
#include <orv/XListBox.h>
#include <orv/XTools.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QShortcut>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>

TEST(LineEdit, TrimmedTextAndListeners)
{
    orv::XLineEdit edit;
    std::vector<QString> changed, returned;
    edit.listenerTextChanged += [&](const QString &t) {
        changed.push_back(t);
    };
    edit.listenerReturnPressed += [&](const QString &t) {
        returned.push_back(t);
    };
    int finished = 0;
    // Counts a notice only if it carries the address of this very field.
    edit.listenerEditingFinished += [&](orv::XLineEdit *e) {
        finished += e == &edit;
    };
    const struct
    {
        const char *raw;
        // Blanks are cut at both ends only if the contents need it in these cases: "a b " keeps
        // its inner blank and becomes "a b".
        const char *trimmed;
    } cases[] = {{"  word\t", "word"}, {"   ", ""}, {"a b ", "a b"}, {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw);
        edit.setText(QString::fromLatin1(c.raw));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.trimmed));
        EXPECT_EQ(edit.unTrimmed_text(), QString::fromLatin1(c.raw));
        // Length and contents go by the trimmed text: "  word\t" counts 4, and three blanks count
        // 0 and pass as empty.
        EXPECT_EQ(edit.textLen(), unsigned(std::strlen(c.trimmed)));
        EXPECT_EQ(edit.hasContents(), std::strlen(c.trimmed) > 0);
    }
    edit.clear();
    // Drops whatever the calls above have recorded, so that only the typed keys count.
    changed.clear();
    QTest::keyClicks(&edit, QStringLiteral(" ab "));
    QTest::keyClick(&edit, Qt::Key_Return);
    // The change list gets the raw text after each key, blanks included, while Return hands over
    // the trimmed "ab".
    EXPECT_EQ(changed,
              std::vector<QString>({QStringLiteral(" "), QStringLiteral(" a"),
                                    QStringLiteral(" ab"), QStringLiteral(" ab ")}));
    EXPECT_EQ(returned, std::vector<QString>({QStringLiteral("ab")}));
    EXPECT_GE(finished, 1);

    // The second argument gives the grey background even though the field stays editable.
    edit.set_read_only(false, true);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_TRUE(edit.styleSheet().contains(QColor(230, 230, 230).name()))
        << qPrintable(edit.styleSheet());
}

TEST(LineEdit, ShortcutsCanPassTheField)
{
    QWidget window;
    // Made on the heap because the window takes it as a child and deletes it.
    auto *edit = new orv::XLineEdit(QString(), QString());
    edit->setParent(&window);
    int fired = 0;
    // Home is a key the line edit uses itself, so field and window compete for it.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Home), &window);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++fired; });
    window.show();
    window.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    // Without keyboard focus the contest between field and shortcut cannot be tested, so the test
    // is skipped and does not fail.
    if (!edit->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(fired, 0);
    // With true the field stops claiming the key, and the shortcut of the window gets it. Before
    // that the count stayed 0.
    edit->setShortcutsDisabled(true);
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(fired, 1);
}

TEST(LineEdit, FlashShowsTheColourThenTheBase)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The style is global. The checks below are EXPECTs, which do not leave the loop, so the
        // line that restores it is still reached.
        const QString before = orv::KernelGUI::strOrvStyle;
        orv::KernelGUI::strOrvStyle = dark ? QStringLiteral("dark") : QString();
        orv::XLineEdit edit;
        // The error colour is there when the call returns. The base colour comes back later
        // through the event loop, hence the waiting below.
        edit.flash_error_input(50);
        EXPECT_TRUE(edit.styleSheet().contains(QColor(dark ? Qt::darkRed : Qt::red).name()))
            << qPrintable(edit.styleSheet());
        const QString restore = dark ? QStringLiteral("#1d2125") : QColor(Qt::white).name();
        EXPECT_TRUE(orvtest::processUntil([&] { return edit.styleSheet().contains(restore); }))
            << qPrintable(edit.styleSheet());
        orv::KernelGUI::strOrvStyle = before;
    }
}

TEST(ListBox, ItemsListsAndWorkers)
{
    orvtest::LogCapture log;
    orv::XListBox box;
    QListWidgetItem *a = box.createListItem(QStringLiteral("a"), QString(), true, true);
    QListWidgetItem *b = box.createListItem(QStringLiteral("b"), QString(), false, false);
    EXPECT_EQ(a->checkState(), Qt::Checked);
    // An item made with both flags false can be ticked and is enabled, but it cannot be selected.
    EXPECT_EQ(b->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    int changed = 0, clicked = 0, activated = 0;
    box.listenerItemChanged += [&](QListWidgetItem *) {
        ++changed;
    };
    box.listenerClickedText += [&](const QString &) {
        ++clicked;
    };
    box.listenerItemActivated += [&](QListWidgetItem *) {
        ++activated;
    };

    // The second argument keeps the change list quiet during the call. Item b does change from
    // unticked to ticked, yet the count stays 0, and the list is enabled again afterwards.
    box.setItemsAllChecked(true, false);
    EXPECT_EQ(b->checkState(), Qt::Checked);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(box.listenerItemChanged.isEnabled());
    // This switch silences the clicked text but not the activation list, so only the second signal
    // is counted.
    box.enableListeners(false);
    emit box.itemClicked(a);
    emit box.itemActivated(a);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(activated, 1);
    box.enableListeners(true);
    emit box.itemClicked(a);
    EXPECT_EQ(clicked, 1);

    // The underline follows the current row: setting row 1 marks b, and going back to row 0 takes
    // it from b and gives it to a.
    box.setCurrentRow(1);
    EXPECT_TRUE(b->font().underline());
    box.setCurrentRow(0);
    EXPECT_FALSE(b->font().underline());
    EXPECT_TRUE(a->font().underline());
    std::vector<int> rows;
    box.listenerCurrentRowChanged += [&](int r) {
        rows.push_back(r);
    };
    box.showInLogger(2);

    // Strings from a worker arrive in one go on the GUI thread; on the GUI thread at once.
    QThread *worker = QThread::create([&box] {
        for (int i = 0; i < 100; ++i)
            box.addStringItemThreadSafe(QStringLiteral("w%1").arg(i));
    });
    worker->start();
    // The GUI thread is blocked here and runs no events, so the strings stay queued until the loop
    // below. Then 2 + 100 items make 102, and the last, w99, has index 101.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_TRUE(orvtest::processUntil([&] { return box.count() == 102; }));
    EXPECT_EQ(box.item(101)->text(), QStringLiteral("w99"));
    box.addStringItemThreadSafe(QStringLiteral("here"));
    EXPECT_EQ(box.count(), 103);
    auto *gone = new orv::XListBox;
    QThread *late = QThread::create([gone] { gone->addStringItemThreadSafe(QStringLiteral("x")); });
    late->start();
    ASSERT_TRUE(late->wait(10000));
    delete late;
    // The box goes while the worker's string is still waiting for it. Running the events
    // afterwards must not touch the deleted box.
    delete gone;
    QCoreApplication::processEvents();

    box.clear();
    // Clearing leaves no current row, which is reported as -1.
    EXPECT_EQ(rows.back(), -1);
    const auto lines = log.stop();
    std::vector<std::string> shown;
    for (const auto &l : lines)
        if (l.rfind("XListBox, ", 0) == 0 || l.rfind("item[", 0) == 0)
            shown.push_back(l);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "XListBox, 2 items");
    // State 2 is the value of Qt::Checked.
    EXPECT_EQ(shown[1], "item[0]: 'a', state:2");
}

TEST(ComboBox, ItemsHistoryAndSignals)
{
    orvtest::LogCapture log;
    orv::XComboBox combo;
    combo.add(QStringLiteral("-"), QVariant(), QStringLiteral("tip"));
    EXPECT_EQ(combo.count(), 1);
    // The tip passed along with the text "-" is not stored.
    EXPECT_FALSE(combo.itemData(0, Qt::ToolTipRole).isValid());
    // The new list replaces the old items, and the flag true puts an empty item in front: two
    // strings give three items.
    combo.set_data(std::vector<QString>({QStringLiteral("-"), QStringLiteral("b")}), true);
    EXPECT_EQ(combo.get_string_items(),
              std::vector<QString>({QString(), QStringLiteral("-"), QStringLiteral("b")}));
    // Each entry holds text, data and tool tip, in this order.
    combo.set_data(std::vector<orv::ComboBoxData>(
                       {{QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("first")},
                        {QStringLiteral("y"), QString(), QString()},
                        {QStringLiteral("z"), QString(), QString()}}),
                   false);
    EXPECT_EQ(
        combo.items(),
        std::vector<QString>({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    EXPECT_EQ(combo.itemData(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(combo.itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("first"));

    int changed = 0;
    combo.listenerIndexChanged += [&](int) {
        ++changed;
    };
    combo.setCurrentIndex(2, false);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(changed, 0);
    // With three items, index 3 is one past the end. It is ignored, and no change is reported, so
    // the count below is 1 and not 2.
    combo.setCurrentIndex(3, true);
    EXPECT_EQ(combo.currentIndex(), 2);
    combo.setCurrentIndex(1, true);
    EXPECT_EQ(changed, 1);
    // An unknown text gives -1 and leaves the selection alone.
    EXPECT_EQ(combo.item_select(QStringLiteral("nope"), true), -1);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.item_select(QStringLiteral("z"), true), 2);
    EXPECT_EQ(combo.item_at(5), QString());
    EXPECT_EQ(combo.item_at(-1), QString());
    EXPECT_FALSE(combo.item_remove(QStringLiteral("nope")));
    EXPECT_TRUE(combo.item_remove(QStringLiteral("y")));

    // Two items, x and z, are left at this point. The first Apple makes three, the second is found
    // already, and the third call ignores case and finds Apple too.
    combo.add_to_history(QStringLiteral("Apple"), Qt::MatchExactly);
    combo.add_to_history(QStringLiteral("Apple"), Qt::MatchExactly);
    combo.add_to_history(QStringLiteral("apple"), Qt::MatchFixedString);
    EXPECT_EQ(combo.count(), 3);
    // With case taken into account, apple is a new entry and makes four.
    combo.add_to_history(QStringLiteral("apple"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    EXPECT_EQ(combo.count(), 4);

    // Activating an item of empty text fires the index list only.
    combo.add(QString(), QVariant(), QString());
    std::vector<int> activated;
    std::vector<QString> activatedText;
    combo.listenerActivated += [&](int i) {
        activated.push_back(i);
    };
    combo.listenerActivatedText += [&](const QString &t) {
        activatedText.push_back(t);
    };
    // Index 4 is the empty item just added, behind x, z, Apple and apple.
    emit combo.activated(4);
    emit combo.textActivated(QString());
    EXPECT_EQ(activated, std::vector<int>({4}));
    EXPECT_TRUE(activatedText.empty());

    // Its own line edit: Return fires the trimmed text, then the plain list.
    combo.set_XLineEdit(true);
    ASSERT_TRUE(combo.getXLineEdit());
    std::vector<QString> order;
    combo.listenerReturnText += [&](const QString &t) {
        order.push_back(t);
    };
    combo.listenerReturn += [&] {
        order.push_back(QStringLiteral("<return>"));
    };
    combo.getXLineEdit()->setText(QStringLiteral("  typed "));
    // The signal is emitted directly, so neither focus nor a key event is needed.
    emit combo.getXLineEdit()->returnPressed();
    EXPECT_EQ(order, std::vector<QString>({QStringLiteral("typed"), QStringLiteral("<return>")}));

    std::vector<int> menus;
    // Handlers add up: the second does not replace the first, and they run in the order they were
    // added.
    combo.appendContextMenu([&](orv::XComboBox *) { menus.push_back(1); });
    combo.appendContextMenu([&](orv::XComboBox *) { menus.push_back(2); });
    emit combo.customContextMenuRequested(QPoint(1, 1));
    EXPECT_EQ(menus, std::vector<int>({1, 2}));
    combo.set_XLineEdit(false);
    // After the switch back the getter gives null, so callers have to check it.
    EXPECT_EQ(combo.getXLineEdit(), nullptr);
    const auto lines = log.stop("XComboBox::item_at");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "XComboBox::item_at, index:5 out of range 0-4");
}
