// The applications editor: loading, new entries and copies with free names, moves, drops that
// would break the tree refused, confirmation of typed values, the nodes kept outside the tree,
// and leaving with OK, Cancel or Escape.
#include "AppsEditorSupport.h"
#include "QtPrinters.h"

#include "gui/apps/PanelMenu.h"
#include "gui/apps/PanelOpenWith.h"
#include "gui/apps/XTreeViewGNodes.h"
#include "gui/win/WinTray.h"

#include <orv/DialogProviders.h>
#include <orv/XAction.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XPanelStacked.h>

#include <QFile>

using namespace appstest;
using orv::XBox;
using orv::XBoxAnswer;

namespace {

// What shape() gives for appsFile, so comparing with it proves that an action left the tree alone.
// The top level is less in row 0, the separator in 1, Tools in 2 and Other in 3; the tests that
// use a row number count on this order.
const QString original = "less - [Tools](grep [Inner](wc)) [Other]()";

} // namespace

TEST_F(EditorTest, ShowsTheFileWithItsPathInTheTitle)
{
    EXPECT_TRUE(orvFinder::WinTreeEditorApps::is_open());
    EXPECT_EQ(orvFinder::WinTreeEditorApps::instance(), win.data());
    EXPECT_EQ(win->title(), "Edit Apps " + QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(shape(root()), original);
    EXPECT_FALSE(win->is_changed());

    orvFinder::GModel &m = win->model();
    EXPECT_EQ(m.data(m.index_of_node(node("less"))), QVariant("Less")) << "title first";
    EXPECT_EQ(m.data(m.index_of_node(node("wc"))), QVariant("wc")) << "name without title";
    // A separator answers with a valid but empty text, not with an invalid value.
    EXPECT_EQ(m.data(m.index(1, 0)), QVariant(QString())) << "separator";
    // Without a parent, rowCount gives the top-level rows, so the separator and the empty menu
    // must have an icon too.
    for (int row = 0; row < m.rowCount(); ++row)
        EXPECT_FALSE(m.data(m.index(row, 0), Qt::DecorationRole).value<QIcon>().isNull()) << row;
    // less has no toolTip in the file, so the model gives no value at all rather than an empty
    // text.
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::ToolTipRole).isValid());

    // The QPointer turns null with this delete, so the one in TearDown then has nothing left to
    // do.
    delete win.data();
    EXPECT_FALSE(orvFinder::WinTreeEditorApps::is_open());
}

TEST_F(EditorTest, AFileThatCannotBeReadGivesAnEmptyTree)
{
    // The window from SetUp has to go first, since there is one editor at a time. The path is
    // changed before the new window is set up, so that the new one meets the missing file.
    delete win.data();
    winFinderConfig.openWithConfig = dir.file("missing.xml");
    win = new orvFinder::WinTreeEditorApps();
    win->setup(orvFinder::getCreateNodeGuiApps());
    EXPECT_EQ(root()->count(), 0);
    // Without a loaded file the title names no path.
    EXPECT_EQ(win->title(), "Edit Applications");
    EXPECT_FALSE(win->is_changed());
}

TEST_F(EditorTest, WithoutCurrentRowNewEntriesGoToTheTopLevel)
{
    win->tree_view()->selectionModel()->clearCurrentIndex();
    ASSERT_FALSE(win->tree_view()->currentSelection().isValid());
    win->on_new_separator();
    // Without a current row the insertion point would be the root, and a separator goes before its
    // node, so nothing is added. A new application is appended to the top level instead.
    EXPECT_EQ(shape(root()), original) << "no separator before the root";
    XBox::queueAnswer(XBoxAnswer::ok("edit"));
    win->on_new_app();
    EXPECT_EQ(shape(root()), original + " edit");
    EXPECT_EQ(win->selected_node(), node("edit")) << "the new node is selected";
    EXPECT_EQ(win->editedNode, node("edit"));
    // Cancel in the name box ends the action before a node is made.
    XBox::queueAnswer(XBoxAnswer::cancel());
    win->on_new_menu();
    EXPECT_EQ(shape(root()), original + " edit");
}

TEST_F(EditorTest, NewEntriesArePlacedByTheSelectedKind)
{
    // An application as the selected row means "before it", a menu means "into it". So vi lands
    // before grep, Sub inside Other, and the separator before wc within Inner.
    select("grep");
    XBox::queueAnswer(XBoxAnswer::ok("vi"));
    win->on_new_app();
    select("Other");
    XBox::queueAnswer(XBoxAnswer::ok("Sub"));
    win->on_new_menu();
    select("wc");
    win->on_new_separator();
    EXPECT_EQ(shape(root()), "less - [Tools](vi grep [Inner](- wc)) [Other]([Sub]())");
    const auto &sub = std::get<orvFinder::Menu>(node("Sub")->data);
    // A new menu starts with this fixed tooltip and switched on; only its title comes from the
    // box.
    EXPECT_EQ(sub.toolTip, "Mega Tooltip - YEAH");
    EXPECT_TRUE(sub.enabled);

    // Row 1 is the separator. Should no box take the queued answer, TearDown clears it.
    win->tree_view()->select_node(root()->child_at(1));
    XBox::queueAnswer(XBoxAnswer::ok("nope"));
    win->on_new_app();
    EXPECT_EQ(node("nope"), nullptr) << "nothing is added at a separator";
}

TEST_F(EditorTest, NewPasteAndCopyGiveFreeNames)
{
    EXPECT_EQ(win->unique_app_name("less"), "less2");
    EXPECT_EQ(win->unique_app_name("vim"), "vim");
    // The second argument is a node whose own name does not count as taken; without it, confirming
    // an application under its unchanged name would clash with itself.
    EXPECT_EQ(win->unique_app_name("less", node("less")), "less") << "its own name";

    // less is taken, so the first new entry becomes less2 and goes before less. The second finds
    // less2 taken too, becomes less3 and again goes directly before less, which gives "less2 less3
    // less", 16 characters.
    select("less");
    XBox::queueAnswer(XBoxAnswer::ok("less"));
    win->on_new_app();
    select("less");
    XBox::queueAnswer(XBoxAnswer::ok("less"));
    win->on_new_app();
    EXPECT_EQ(shape(root()).left(16), "less2 less3 less");
    // Only the name is made unique; the title keeps the text as typed.
    EXPECT_EQ(std::get<orvFinder::OpenWith>(node("less2")->data).title, "less");
    // The trailing number is cut off before counting on: less2 gives the stem less, 2 and 3 are
    // taken, so the result is less4 and not less22.
    EXPECT_EQ(win->unique_app_name("less2"), "less4") << "the number after the stem";

    // A copied menu pasted onto another menu: a deep copy, every application renamed.
    select("Tools");
    win->on_selected_node_copy();
    select("Other");
    win->on_paste();
    // Applications are renamed but menu titles are not, so two menus called Tools exist from here
    // on. node("Tools") still gives the original, because find() walks the tree from the top and
    // the original comes before Other.
    EXPECT_EQ(shape(node("Other")), "[Tools](grep2 [Inner](wc2))");
    select("Other");
    win->on_paste();
    // The second paste copies the original again, not the first copy: grep2 and wc2 are taken by
    // now, so the names go on to grep3 and wc3.
    EXPECT_EQ(shape(node("Other")), "[Tools](grep2 [Inner](wc2)) [Tools](grep3 [Inner](wc3))");

    // Copy Application: a single letter and a used name are asked again.
    select("grep");
    XBox::queueAnswer(XBoxAnswer::ok("g"));
    XBox::queueAnswer(XBoxAnswer::ok("wc"));
    XBox::queueAnswer(XBoxAnswer::ok("grep-copy"));
    win->on_selected_node_duplicate();
    // Three boxes for one copy: "g" and "wc" were turned down, "grep-copy" was taken.
    EXPECT_EQ(boxes().filter("Duplicate Node").size(), 3);
    // Tools is now at index 4, behind less2, less3, less and the separator. A duplicate goes after
    // its source, unlike a new entry, which goes before the selected application.
    EXPECT_EQ(shape(root()->child_at(4)), "grep grep-copy [Inner](wc)") << "right after it";

    // Every application name of the tree is unique, so the file keeps them all.
    ASSERT_TRUE(win->on_save());
    EXPECT_EQ(fileShape(path), shape(root()));
}

TEST_F(EditorTest, MovesStayAmongSiblings)
{
    select("less");
    win->on_move_up();
    // Moving past either end does nothing; the node does not wrap around or leave its parent.
    EXPECT_EQ(shape(root()), original) << "first child";
    select("Other");
    win->on_move_down();
    EXPECT_EQ(shape(root()), original) << "last child";
    select("less");
    win->on_move_down();
    // A separator counts as a sibling like any other, so one step down swaps less with it.
    EXPECT_EQ(shape(root()), "- less [Tools](grep [Inner](wc)) [Other]()");
    EXPECT_EQ(win->selected_node(), node("less"));
    select("Inner");
    win->on_move_up();
    // A menu moves with its whole content: wc stays inside Inner.
    EXPECT_EQ(shape(node("Tools")), "[Inner](wc) grep");
}

TEST_F(EditorTest, DropsThatWouldBreakTheTreeAreRefused)
{
    struct Case
    {
        const char *dragged;
        const char *target;
        bool allowed;
        const char *tree;
    };
    // The cases share one tree and run in this order. The refused ones leave it as loaded, and the
    // last one starts from the tree in which grep has already gone to Other.
    const Case cases[] = {
        // onto the menu that holds it: nothing changes
        {"grep", "Tools", false, "less - [Tools](grep [Inner](wc)) [Other]()"},
        // onto itself, and a menu into its own subtree
        {"Tools", "Tools", false, "less - [Tools](grep [Inner](wc)) [Other]()"},
        {"Tools", "Inner", false, "less - [Tools](grep [Inner](wc)) [Other]()"},
        {"Tools", "wc", false, "less - [Tools](grep [Inner](wc)) [Other]()"},
        // onto another menu: its last child; onto an application: before it
        {"grep", "Other", true, "less - [Tools]([Inner](wc)) [Other](grep)"},
        {"less", "wc", true, "- [Tools]([Inner](less wc)) [Other](grep)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        // The selected node is the one being dragged, so selecting it stands in for the start of
        // the drag.
        select(c.dragged);
        orvFinder::GNode *target = node(c.target);
        // The target is remembered even when the drop is refused, because the delegate needs it to
        // paint the refusal.
        EXPECT_EQ(win->on_drag_target(target), c.allowed);
        EXPECT_EQ(win->delegate().dropTarget, target);
        // The drop is sent after a refusal as well, so on_drop must hold the rule itself and not
        // rely on the answer given during the drag.
        win->on_drop(target);
        EXPECT_EQ(shape(root()), c.tree);
        EXPECT_EQ(win->selected_node(), node(c.dragged)) << "the dragged node stays selected";
        // Both marks must be cleared after refused drops too, or the delegate would go on painting
        // a drag that is over.
        EXPECT_EQ(win->delegate().dropTarget, nullptr);
        EXPECT_EQ(win->delegate().draggedNode, nullptr);
    }
    // A right-button release reaches the drop listener without a drag: nothing moves.
    select("grep");
    // Moving grep before less would be a legal move, so only the missing on_drag_target call can
    // be what stops it here.
    win->on_drop(node("less"));
    EXPECT_EQ(shape(root()), "- [Tools]([Inner](less wc)) [Other](grep)");
}

TEST_F(EditorTest, ConfirmTakesTrimmedValuesAndRefusesNamesInUse)
{
    select("less");
    win->panelOpenWith->editTitle->setText("  Pager  ");
    win->panelOpenWith->editArguments->setText(" -R ");
    // Nothing has reached the node yet, so is_changed has to look at the open panel as well as at
    // the tree.
    EXPECT_TRUE(win->is_changed()) << "typed values count as a change";
    win->on_confirm();
    const auto &less = std::get<orvFinder::OpenWith>(node("less")->data);
    EXPECT_EQ(less.title, "Pager");
    EXPECT_EQ(less.arguments, "-R");

    win->panelOpenWith->editName->setText("grep");
    XBox::queueAnswer(XBoxAnswer::ok());
    win->on_confirm();
    // The list holds this one box alone, so the first confirm went through without a question.
    EXPECT_EQ(boxes(), QStringList {"Name Problems: Name of App must be unique!"});
    EXPECT_NE(node("less"), nullptr) << "the name stays";

    // A menu keeps the icon the panel does not show.
    win->panelOpenWith->editName->setText("less");
    // The name field was set back to less first, so panel and node agree again; otherwise leaving
    // the application would bring up the question about unconfirmed values.
    select("Tools");
    ASSERT_TRUE(win->stacked->isCurrentWidget(win->panelMenu));
    win->panelMenu->editTitle->setText(" Tools 2 ");
    win->on_confirm();
    const auto &tools = std::get<orvFinder::Menu>(node("Tools 2")->data);
    EXPECT_EQ(tools.icon, "/icons/tools.svg");
    EXPECT_EQ(tools.toolTip, "t");
}

TEST_F(EditorTest, LeavingAnEditedApplicationAsks)
{
    select("less");
    win->panelOpenWith->editTitle->setText("typed");
    XBox::queueAnswer(XBoxAnswer::cancel());
    // The question comes up while the selection is changing, so Cancel has to bring the selection
    // back to less and leave the panel with the typed text.
    select("grep");
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().value(0).startsWith("Confirm ?: Applications properties have been"));
    EXPECT_EQ(win->selected_node(), node("less")) << "Cancel keeps the application selected";
    EXPECT_EQ(win->panelOpenWith->editTitle->text(), "typed");
    EXPECT_TRUE(win->stacked->isCurrentWidget(win->panelOpenWith));

    XBox::queueAnswer(XBoxAnswer::no());
    // The title typed earlier is still pending after Cancel, so the same step asks again; No
    // throws it away and lets the selection move on.
    select("grep");
    EXPECT_EQ(std::get<orvFinder::OpenWith>(node("less")->data).title, "Less") << "dropped";
    EXPECT_EQ(win->panelOpenWith->editName->text(), "grep");

    win->panelOpenWith->editTitle->setText("Grep 2");
    XBox::queueAnswer(XBoxAnswer::yes());
    select("Tools");
    EXPECT_EQ(std::get<orvFinder::OpenWith>(node("grep")->data).title, "Grep 2") << "taken";
    // editedNode stands for an application only, so it must be reset when a menu becomes current
    // and not keep pointing at grep.
    EXPECT_EQ(win->editedNode, nullptr) << "a menu is no edited application";
}

TEST_F(EditorTest, NodesLeavingTheTreeAreForgotten)
{
    select("grep");
    win->on_selected_node_copy();
    // Copying keeps a pointer to the node in the tree, not a copy of it. That is why each removal
    // from the tree has to look after clipboardNode.
    ASSERT_EQ(win->clipboardNode, node("grep"));
    std::unique_ptr<orv::XMenu> menu(win->create_context_menu());
    EXPECT_TRUE(menu->actions().at(2)->isEnabled()) << "paste";

    select("Tools");
    // The nodes kept outside the tree, grep, wc and Inner, all lie below Tools. Deleting Tools
    // must therefore clear pointers to its descendants, not just to the deleted node, or they
    // would dangle.
    win->delegate().dropTarget = node("wc");
    win->delegate().draggedNode = node("Inner");
    XBox::queueAnswer(XBoxAnswer::yes());
    win->on_delete();
    EXPECT_EQ(boxes(), QStringList {"delete: Do you really want to delete 'Tools' ?"});
    EXPECT_EQ(shape(root()), "less - [Other]()");
    EXPECT_EQ(win->clipboardNode, nullptr);
    EXPECT_EQ(win->delegate().dropTarget, nullptr);
    EXPECT_EQ(win->delegate().draggedNode, nullptr);
    // The caller owns each menu that create_context_menu returns, so reset frees the first one.
    // The new one is built after the deletion and shows the emptied clipboard in its paste entry.
    menu.reset(win->create_context_menu());
    ASSERT_EQ(menu->actions().size(), 9);
    EXPECT_EQ(menu->actions().at(2)->text(), "paste");
    EXPECT_FALSE(menu->actions().at(2)->isEnabled()) << "nothing to paste";
    // Calling the slot directly passes by the greyed-out entry, so on_paste has to cope with an
    // empty clipboard on its own.
    win->on_paste();
    EXPECT_EQ(shape(root()), "less - [Other]()");

    select("less");
    ASSERT_EQ(win->editedNode, node("less"));
    XBox::queueAnswer(XBoxAnswer::yes());
    win->on_delete();
    EXPECT_EQ(shape(root()), "- [Other]()");
    EXPECT_EQ(win->editedNode, win->selected_node()) << "the row now current, not the deleted";

    select("Other");
    win->on_selected_node_copy();
    // No must leave the tree as it is; only the second round, with Yes, empties it and drops both
    // kept nodes.
    XBox::queueAnswer(XBoxAnswer::no());
    win->on_delete_all();
    EXPECT_EQ(shape(root()), "- [Other]()");
    XBox::queueAnswer(XBoxAnswer::yes());
    win->on_delete_all();
    EXPECT_EQ(root()->count(), 0);
    EXPECT_EQ(win->clipboardNode, nullptr);
    EXPECT_EQ(win->editedNode, nullptr);
}

TEST_F(EditorTest, LoadFromReplacesTheTreeOnlyWithAReadableFile)
{
    const QString other = dir.createFile("other/more.xml", R"(<OVOpenWithInterface>
    <OpenWith name="vi" openWith="vi" /></OVOpenWithInterface>)");
    // The XML stops in the middle of a tag, so parsing fails.
    const QString broken = dir.createFile("broken.xml", "<OVOpenWithInterface><Menu");
    QString answer;
    // The answer is captured by reference, so setting the variable before each on_load_from call
    // chooses the file for it.
    const auto previous = orv::DialogProviders::setOpenFileChooser(
        [&answer](QWidget *, const QString &, const QString &, const QString &) { return answer; });
    select("grep");
    win->on_selected_node_copy();

    answer = broken;
    // Taken by the box that reports the unreadable file.
    XBox::queueAnswer(XBoxAnswer::ok());
    win->on_load_from();
    EXPECT_EQ(shape(root()), original) << "a bad file leaves the tree";
    EXPECT_EQ(winFinderConfig.openWithConfig, path);

    answer = other;
    win->on_load_from();
    orv::DialogProviders::setOpenFileChooser(previous);
    EXPECT_EQ(shape(root()), "vi");
    // grep was both copied and being edited, and it goes away with the old tree, so both pointers
    // must be reset.
    EXPECT_EQ(win->clipboardNode, nullptr);
    EXPECT_EQ(win->editedNode, nullptr);
    EXPECT_EQ(win->title(), "Edit Apps " + other);
    EXPECT_EQ(winFinderConfig.openWithConfig, other);
    // The window's settings remember the folder of the file that was read, not the file itself.
    EXPECT_EQ(win->getNodeWin()
                  ->getCreateNode("OWInterface", QString(), nullptr)
                  ->getString("lastPathRead", QString()),
              dir.file("other"));
    EXPECT_FALSE(win->is_changed()) << "the tree is the new file's";
}

TEST_F(EditorTest, OkWritesAFileThatReadsBackEqualAndCloses)
{
    select("Other");
    XBox::queueAnswer(XBoxAnswer::ok("editor"));
    win->on_new_app();
    // on_new_app leaves the new node selected, so the panel fields already belong to editor.
    win->panelOpenWith->editPath->setText("/usr/bin/editor");
    win->panelOpenWith->editArguments->setText("+1 $(O_PATH)");
    win->on_confirm();
    const QString tree = shape(root());
    // This also empties the list of boxes shown so far, here the one for the name, so the check
    // after on_ok covers on_ok alone.
    XBox::clearAnswers();
    win->on_ok();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    ASSERT_TRUE(closed());
    EXPECT_EQ(fileShape(path), tree);
    std::unique_ptr<orvFinder::GNode> back(orvFinder::GModel::load_from_xml_file(QFileInfo(path)));
    const auto &editor = std::get<orvFinder::OpenWith>(find(back.get(), "editor")->data);
    EXPECT_EQ(editor.program, "/usr/bin/editor");
    EXPECT_EQ(editor.arguments, "+1 $(O_PATH)");
    // The bindings are no part of the node tree, so shape() cannot show their loss; the saved file
    // has to be searched for them.
    EXPECT_TRUE(orvtest::TestDir::readAll(path).contains("owName=\"less\"")) << "bindings kept";
}

TEST_F(EditorTest, OkAsksAboutTypedValuesFirst)
{
    select("less");
    win->panelOpenWith->editTitle->setText("Pager");
    XBox::queueAnswer(XBoxAnswer::cancel());
    win->on_ok();
    // closed() waits its full 2000 ms before it answers false, so a close that comes late would be
    // noticed too.
    EXPECT_FALSE(closed()) << "Cancel stays";
    // Yes first takes the typed title into the node and then saves, so the file read back below
    // has Pager in it.
    XBox::queueAnswer(XBoxAnswer::yes());
    win->on_ok();
    ASSERT_TRUE(closed());
    std::unique_ptr<orvFinder::GNode> back(orvFinder::GModel::load_from_xml_file(QFileInfo(path)));
    EXPECT_EQ(std::get<orvFinder::OpenWith>(find(back.get(), "less")->data).title, "Pager");
}

TEST_F(EditorTest, OkThatCannotWriteWarnsAndStays)
{
    // Below a file, no folder can be made.
    winFinderConfig.openWithConfig = path + "/apps.xml";
    XBox::queueAnswer(XBoxAnswer::ok());
    // The file is written to the path configured at this moment, not to the one the tree was
    // loaded from, which is why changing the configuration after opening is enough to make saving
    // fail.
    win->on_ok();
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().value(0).contains("could not be written"))
        << boxes().value(0).toStdString();
    // A failed save must keep the window open, as the edited tree exists nowhere else.
    EXPECT_FALSE(closed());
    EXPECT_TRUE(win->isVisible());
}

TEST_F(EditorTest, CancelEscapeAndCloseAskOnlyAfterAChange)
{
    const QByteArray before = orvtest::TestDir::readAll(path);
    select("less");
    XBox::queueAnswer(XBoxAnswer::yes());
    win->on_delete();
    ASSERT_TRUE(win->is_changed());
    // Drops the delete question from the list, so that the count of 3 below stands for the three
    // ways of leaving alone.
    XBox::clearAnswers();

    XBox::queueAnswer(XBoxAnswer::cancel());
    win->on_Cancel();
    XBox::queueAnswer(XBoxAnswer::cancel());
    win->actionByName("orv.win.close")->trigger();
    // Gives the action time to bring up its question and use up its Cancel before the next one is
    // queued.
    orvtest::spin(300);
    XBox::queueAnswer(XBoxAnswer::cancel());
    win->close();
    EXPECT_EQ(boxes().filter("Edit Applications: The applications have been changed!").size(), 3);
    EXPECT_FALSE(closed());

    XBox::queueAnswer(XBoxAnswer::no());
    win->on_Cancel();
    ASSERT_TRUE(closed());
    // The bytes are compared, not the shape, so even a rewrite with the same content but other
    // formatting would show.
    EXPECT_EQ(orvtest::TestDir::readAll(path), before) << "No leaves the file";
}

TEST_F(EditorTest, CancelWithoutChangeClosesWithoutAsking)
{
    // Going from an application to a menu fills both panels in turn; filling a panel must not
    // count as typing, or closing would ask here.
    select("grep");
    select("Tools");
    win->on_Cancel();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(closed());
}

TEST_F(EditorTest, YesToTheCloseQuestionSaves)
{
    select("less");
    win->panelOpenWith->editTitle->setText("Pager");
    // The title was typed but not confirmed, so Yes has to take it over before writing the file.
    XBox::queueAnswer(XBoxAnswer::yes());
    win->close();
    ASSERT_TRUE(closed());
    std::unique_ptr<orvFinder::GNode> back(orvFinder::GModel::load_from_xml_file(QFileInfo(path)));
    EXPECT_EQ(std::get<orvFinder::OpenWith>(find(back.get(), "less")->data).title, "Pager");
}

TEST_F(EditorTest, SaveAfterAFailedLoadKeepsTheDamagedFile)
{
    delete win.data();
    // The text ends inside a tag, so the load fails and the editor starts with an empty tree over
    // a file that still has content.
    const QByteArray damaged = "<OVOpenWithInterface><OpenWith name=\"a\"";
    open(damaged);
    ASSERT_EQ(root()->count(), 0);
    XBox::queueAnswer(XBoxAnswer::ok("fresh"));
    win->on_new_app();
    win->on_ok();
    ASSERT_TRUE(closed());
    // Saving an almost empty tree over the file would lose what could still be rescued from it, so
    // the old bytes must be kept under the added ending .bad.
    EXPECT_EQ(orvtest::TestDir::readAll(path + ".bad"), damaged);
    EXPECT_EQ(fileShape(path), "fresh");
}

TEST_F(EditorTest, SaveAsMovesTheConfiguredFile)
{
    const QString target = dir.file("copy.xml");
    // The checks inside run only if the chooser is called. That it was called follows from the
    // configured path below, since target reaches the editor through this answer alone.
    const auto previous = orv::DialogProviders::setSaveFileChooser(
        [&](QWidget *, const QString &caption, const QString &start, const QString &) {
            EXPECT_EQ(caption, "Save as");
            EXPECT_EQ(start, dir.path());
            return target;
        });
    EXPECT_TRUE(win->on_save_as());
    orv::DialogProviders::setSaveFileChooser(previous);
    EXPECT_EQ(winFinderConfig.openWithConfig, target);
    EXPECT_EQ(win->title(), "Edit Apps " + target);
    EXPECT_EQ(fileShape(target), original);
}

TEST_F(EditorTest, CloseInstanceAsksOnceAndRespectsStaying)
{
    select("less");
    XBox::queueAnswer(XBoxAnswer::yes());
    win->on_delete();
    XBox::clearAnswers();
    XBox::queueAnswer(XBoxAnswer::cancel());
    // The deleted node makes this a changed tree, so closing asks, and Cancel is remembered for
    // the next call.
    orvFinder::WinTreeEditorApps::close_instance();
    EXPECT_EQ(boxes().size(), 1);
    // No answer is queued for this call, as no box may come up; the window has to stay open
    // without asking.
    orvFinder::WinTreeEditorApps::close_instance();
    EXPECT_EQ(boxes().size(), 1) << "the user chose to stay: not asked again";
    EXPECT_FALSE(closed());
}

TEST_F(EditorTest, TheTrayClosesAnEditorLeftAlone)
{
    // Only the editor is open in this test program, as after its main window has closed.
    orvFinder::WinTray::on_timer();
    EXPECT_TRUE(closed());
    EXPECT_FALSE(orvFinder::WinTreeEditorApps::is_open());
    // The tray is a shared instance, so it is taken down here and not left to the tests that
    // follow.
    orvFinder::WinTray::destroy_instance();
}

TEST_F(EditorTest, CtrlReturnConfirms)
{
    select("grep");
    win->panelOpenWith->editTitle->setText("Grep -n");
    QAction *confirm = nullptr;
    // The action is looked up by its shortcut, so the test also fails when the key is changed or
    // the action is no longer attached to the window.
    for (QAction *a : win->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Return))
            confirm = a;
    ASSERT_NE(confirm, nullptr);
    confirm->trigger();
    // Leaves time for the action to take effect before the node is read.
    orvtest::spin(300);
    EXPECT_EQ(std::get<orvFinder::OpenWith>(node("grep")->data).title, "Grep -n");
}
