/*
 * Drives the XML editor as a host program would, without opening a dialog. The fixture reads a
 * catalogue of allowed types, parses a small tree and shows it; the tests then select a node,
 * change the tree through the editor and compare its text. A change stores a step first, and undo
 * puts the old content back into the same root object, so the host's pointer stays good. The
 * fixture owns that tree, while a tree loaded from a file belongs to the editor. File choosers are
 * replaced by lambdas that return fixed paths.
 */
#include <orv/AbstractEditor.h>
#include <orv/DialogProviders.h>
#include <orv/XBox.h>
#include <orv/XMLTreeComponent.h>
#include <orv/XMLTreeConfig.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XPanelTypeEditors.h>
#include <orv/XmlEditor.h>

#include "TestDir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests lean on these rules: Item may hold Item but not Note, Root takes a single Note, and
// size is the one attribute of Item, so a selected Item shows one editor.
const char *const catalogue = R"(<Cfg>
  <XOrvaneTypes>
    <Root><Child type="Item" countMax="*"/><Child type="Note" countMax="1"/><Attr name="title" type="string"/></Root>
    <Item><Child type="Item" countMax="*"/><Attr name="size" type="int"/></Item>
    <Note/>
  </XOrvaneTypes>
</Cfg>)";

// Node a has a child, to show that subtrees travel along, and the Note already uses up its
// countMax of 1.
const char *const treeText =
    R"(<Root name="r"><Item name="a"><Item name="a1"/></Item><Item name="b"/><Note name="n"/></Root>)";

// Opens the protected menu builder for tests.
class Editor : public orv::XmlEditor
{
public:
    using orv::XmlEditor::createContextMenu;
    using orv::XmlEditor::onMoveNode;
};

QString xml(const orv::XNode *n)
{
    return orv::XNode::saveNodeToString(*n, QString());
}

// Looks at direct children only and gives nullptr if the name is missing. Look nodes up again
// after an undo instead of keeping the pointer, as the tests do.
orv::XNode *child(orv::XNode *n, const QString &name)
{
    for (orv::XNode *c : n->children())
        if (c->getName() == name)
            return c;
    return nullptr;
}

class XmlEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(orv::XMLTreeConfig::readTreeConfiguration(
            cfg, cfgDir.createFile("cfg.xml", catalogue)));
        editor.ini(&cfg);
        tree.reset(orv::XNode::parseString(QString::fromUtf8(treeText)));
        ASSERT_TRUE(tree);
        editor.setXmlNode(tree.get(), QString());
        orv::XBox::clearAnswers();
    }
    void TearDown() override
    {
        // The choosers are global and may hold lambdas that refer to locals of the finished test,
        // so they are emptied before the next one runs.
        orv::DialogProviders::setOpenFileChooser({});
        orv::DialogProviders::setSaveFileChooser({});
    }

    void select(orv::XNode *n)
    {
        // Selecting adds to the selection, so without this a second call would leave two nodes
        // selected, and then no undo step is stored.
        editor.getTreeComponent()->clearSelection();
        // Only shown lines reach the selection listeners.
        if (n->parent())
            editor.getTreeComponent()->expand(n->parent(), true);
        editor.getTreeComponent()->select(n, true, true);
    }

    orvtest::TestDir cfgDir;
    orv::XMLTreeConfig cfg;
    std::unique_ptr<orv::XNode> tree; // the host's tree
    // Declared last so that it is destroyed first, while the configuration and the tree it points
    // to still exist.
    Editor editor;
};

TEST_F(XmlEditorTest, EachChangeStoresOneStepAndUndoRestoresTheText)
{
    EXPECT_TRUE(editor.isDebug());
    const QString before = xml(tree.get());
    struct Case
    {
        const char *what;
        std::function<void(Editor &, orv::XNode *)> change;
    };
    const Case cases[] = {
        {"duplicate",
         [](Editor &e, orv::XNode *r) {
             e.duplicateNode(child(r, "b"));
         }},
        {"remove",
         [](Editor &e, orv::XNode *r) {
             e.removeNode(child(r, "a"));
         }},
        {"move",
         [](Editor &e, orv::XNode *r) {
             e.onMoveNode(child(r, "b"), orv::STACKING::TOP);
         }},
        {"drop",
         [](Editor &e, orv::XNode *r) {
             EXPECT_TRUE(e.dragDrop(child(r, "b"), child(r, "a")));
         }},
    };
    int emptied = 0;
    editor.listenerUndoEmpty.add([&emptied]() { ++emptied; });
    // The cases share one tree, so each relies on the undo of the case before it having restored
    // the text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select(child(tree.get(), "b"));
        c.change(editor, tree.get());
        EXPECT_EQ(editor.countUndoItems(), 1);
        EXPECT_TRUE(editor.isDirty());
        EXPECT_NE(xml(tree.get()), before);
        // Cleared right before the undo, so that the count covers this undo alone.
        emptied = 0;
        editor.onUndo();
        EXPECT_EQ(emptied, 1);
        EXPECT_FALSE(editor.isDirty());
        // The host's root object is still the shown one and holds the old text.
        EXPECT_EQ(editor.rootNode(), tree.get());
        EXPECT_EQ(xml(tree.get()), before);
        // The element selected before the change is selected again.
        ASSERT_NE(editor.getSelectedNode(), nullptr);
        EXPECT_EQ(editor.getSelectedNode()->getName(), "b");
    }
    editor.onUndo(); // nothing to do: still tells the stack is empty
    // One from the undo of the last case and one from this call on the empty stack.
    EXPECT_EQ(emptied, 2);
}

TEST_F(XmlEditorTest, OkWritesWhatParsesAndStoresOneStep)
{
    const QString before = xml(tree.get());
    orv::XNode *b = child(tree.get(), "b");
    select(b);
    std::vector<orv::AbstractEditor *> editors = editor.panelTypeEditors()->getEditors();
    ASSERT_EQ(editors.size(), 1u);
    ASSERT_EQ(editors.front()->objectName(), "size");
    QStringList hooked;
    // The text returned by the hook is not what gets stored: the attribute ends up as "12", not
    // "shown".
    editor.setOnEditNodeAttribute([&hooked](const QString &name, orv::XNode *) {
        hooked << name;
        return QStringLiteral("shown");
    });
    editors.front()->setStringCurrent("12");
    editor.onOK();
    EXPECT_EQ(b->getString("size", QString()), "12");
    EXPECT_EQ(hooked, QStringList {"size"});
    EXPECT_EQ(editor.countUndoItems(), 1);

    // The int editor refuses "abc" and keeps 12, so OK leaves the attribute unchanged. It still
    // stores a step, hence the count of 2 and the two undos.
    editors.front()->setStringCurrent("abc");
    editor.onOK();
    EXPECT_EQ(b->getString("size", QString()), "12");
    EXPECT_EQ(editor.countUndoItems(), 2);
    editor.onUndo();
    editor.onUndo();
    EXPECT_EQ(xml(tree.get()), before);
}

TEST_F(XmlEditorTest, ManyEditsKeepAtMostOneHundredSteps)
{
    for (int i = 0; i < 150; ++i) {
        // Selected anew in each pass, because a step is stored only while exactly one node is
        // selected.
        select(child(tree.get(), "b"));
        editor.onMoveNode(child(tree.get(), "b"), orv::STACKING::UP);
    }
    EXPECT_EQ(editor.countUndoItems(), orv::Undo::maxSteps);
    // The editor counts as dirty as long as steps remain, so this loop empties the stack. The root
    // must still be the host's object after all those restores.
    while (editor.isDirty())
        editor.onUndo();
    EXPECT_EQ(editor.rootNode(), tree.get());
}

TEST_F(XmlEditorTest, NoStepWithoutASingleSelection)
{
    editor.getTreeComponent()->select(child(tree.get(), "a"), true, false);
    // The second call keeps the first node selected, which makes two; a step needs exactly one to
    // return to.
    editor.getTreeComponent()->select(child(tree.get(), "b"), true, false);
    editor.onPrepareUndo();
    EXPECT_FALSE(editor.isDirty());
}

TEST_F(XmlEditorTest, RefusedDropsChangeNothing)
{
    const QString before = xml(tree.get());
    orv::XNode *a = child(tree.get(), "a");
    select(a);
    // Onto itself, onto its own child (the catalogue allows Item in Item), a type not allowed.
    EXPECT_FALSE(editor.dragDrop(a, a));
    EXPECT_FALSE(editor.dragDrop(a, child(a, "a1")));
    EXPECT_FALSE(editor.dragDrop(child(tree.get(), "n"), a));
    EXPECT_EQ(xml(tree.get()), before);
    // A refusal has to come before the step is stored, or the user would get an undo that does
    // nothing.
    EXPECT_FALSE(editor.isDirty());
}

TEST_F(XmlEditorTest, DuplicateTakesTheNextFreeNameAtTheEnd)
{
    orv::XNode *a = child(tree.get(), "a");
    select(a);
    editor.duplicateNode(a);
    // The copy goes behind the Note, to the very end, not next to its source.
    orv::XNode *last = tree->children().back();
    // A number from 0 up is added to the name; a0 is still free.
    EXPECT_EQ(last->getName(), "a0");
    // The nested a1 is copied as well.
    EXPECT_EQ(last->size(), 1u);
    EXPECT_EQ(editor.getSelectedNode(), last);
}

TEST_F(XmlEditorTest, ContextMenusOfferWhatTheCatalogueAllows)
{
    // Gives nullptr for an unknown text, and the checks below use the result directly, so the
    // texts must match the menu's exactly.
    auto find = [](QMenu *m, const QString &text) -> QAction * {
        for (QAction *a : m->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    {
        SCOPED_TRACE("root");
        select(tree.get());
        // The caller owns the menu, so it goes into a unique_ptr.
        std::unique_ptr<orv::XMenu> menu(editor.createContextMenu());
        ASSERT_TRUE(menu);
        // The root has no parent to leave or siblings to pass, so these three entries are shown
        // but disabled.
        EXPECT_FALSE(find(menu.get(), "remove")->isEnabled());
        EXPECT_FALSE(find(menu.get(), "duplicate")->isEnabled());
        EXPECT_FALSE(find(menu.get(), "move")->isEnabled());
        QMenu *add = find(menu.get(), "add")->menu();
        // Note is there once already (countMax 1): only Item is offered.
        ASSERT_EQ(add->actions().size(), 1);
        EXPECT_EQ(add->actions().front()->text(), "Item");
    }
    {
        SCOPED_TRACE("first child");
        select(child(tree.get(), "a"));
        std::unique_ptr<orv::XMenu> menu(editor.createContextMenu());
        QMenu *move = find(menu.get(), "move")->menu();
        EXPECT_TRUE(move->isEnabled());
        // Node a is already first: only the ways down are open.
        EXPECT_FALSE(find(move, "top")->isEnabled());
        EXPECT_FALSE(find(move, "up")->isEnabled());
        EXPECT_TRUE(find(move, "down")->isEnabled());
        EXPECT_TRUE(find(move, "bottom")->isEnabled());
    }
    {
        SCOPED_TRACE("two selected");
        // Adds b to the selected a. With two nodes there is no single target, and the builder
        // returns nullptr.
        editor.getTreeComponent()->select(child(tree.get(), "b"), true, false);
        EXPECT_EQ(editor.createContextMenu(), nullptr);
    }
    {
        SCOPED_TRACE("no tree");
        // Without a tree the menu shrinks to one entry, which offers a root node.
        editor.setXmlNode(nullptr, QString());
        std::unique_ptr<orv::XMenu> menu(editor.createContextMenu());
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().front()->text(), "create_growable <Root> Node");
    }
}

TEST_F(XmlEditorTest, AMenuEntryRunsAfterItsDelayAndTheShownEditorPaints)
{
    select(child(tree.get(), "b"));
    std::unique_ptr<orv::XMenu> menu(editor.createContextMenu());
    QAction *dup = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == "duplicate")
            dup = a;
    ASSERT_NE(dup, nullptr);
    dup->trigger();
    // Triggering only schedules the change; nothing has happened yet at this point.
    EXPECT_FALSE(editor.isDirty());
    // Runs the event loop until the delayed entry has fired. If that delay grows, this wait must
    // grow with it.
    QTest::qWait(400);
    EXPECT_EQ(editor.countUndoItems(), 1);
    EXPECT_EQ(tree->children().back()->getName(), "b0");

    editor.resize(700, 400);
    editor.show();
    const QImage image = editor.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The image is measured in device pixels, so the width equals the widget's at a scale factor
    // of 1.
    EXPECT_EQ(image.width(), 700);
    bool okShown = false;
    for (QPushButton *b : editor.findChildren<QPushButton *>())
        okShown = okShown || (b->text() == "OK" && b->isVisible());
    EXPECT_TRUE(okShown);
}

TEST_F(XmlEditorTest, AFailedSaveKeepsStepsNameAndOldFile)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("tree.xml", "<Root name=\"old\"/>");
    // Records the start folder the editor suggests: the home folder while no file is known, later
    // the folder of the current file.
    QString asked;
    orv::DialogProviders::setSaveFileChooser(
        [&](QWidget *, const QString &, const QString &start, const QString &) {
            asked = start;
            return file;
        });
    select(child(tree.get(), "b"));
    editor.duplicateNode(child(tree.get(), "b"));
    EXPECT_FALSE(editor.save()); // no file name yet: nothing happens
    EXPECT_TRUE(editor.isDirty());
    // A successful save takes over the chosen name and drops the steps, so the editor is no longer
    // dirty.
    ASSERT_TRUE(editor.saveAs());
    EXPECT_EQ(asked, QDir::homePath());
    EXPECT_EQ(editor.fileNameCurrent(), file);
    EXPECT_FALSE(editor.isDirty());

    // A file in place of the folder: the write fails whoever runs the test.
    const QString blocker = dir.createFile("notAFolder", "x");
    orv::DialogProviders::setSaveFileChooser(
        [&](QWidget *, const QString &, const QString &start, const QString &) {
            asked = start;
            return blocker + "/tree.xml";
        });
    select(child(tree.get(), "b"));
    editor.duplicateNode(child(tree.get(), "b"));
    EXPECT_FALSE(editor.saveAs());
    EXPECT_EQ(asked, dir.path());
    // The name and the steps may change only after the write succeeded; otherwise the user would
    // lose the undo steps and the link to the good file.
    EXPECT_TRUE(editor.isDirty());
    EXPECT_EQ(editor.fileNameCurrent(), file);
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "x");
}

TEST_F(XmlEditorTest, LoadedTreesAreTheEditorsOwn)
{
    orvtest::TestDir dir;
    const QString file = dir.createFile("in.xml", treeText);
    orv::DialogProviders::setOpenFileChooser(
        [&](QWidget *, const QString &, const QString &, const QString &) { return file; });
    editor.load();
    ASSERT_NE(editor.rootNode(), nullptr);
    // The host's tree is not reused for the loaded content, so the fixture can still delete its
    // own.
    EXPECT_NE(editor.rootNode(), tree.get());
    EXPECT_EQ(editor.fileNameCurrent(), file);
    const QString bad = dir.createFile("bad.xml", "<Root");
    orv::DialogProviders::setOpenFileChooser(
        [&](QWidget *, const QString &, const QString &, const QString &) { return bad; });
    // Compared by pointer: the broken text must fail to parse before the shown tree is given up,
    // and the file name must stay with it.
    orv::XNode *shown = editor.rootNode();
    editor.load();
    EXPECT_EQ(editor.rootNode(), shown);
    EXPECT_EQ(editor.fileNameCurrent(), file);
}

} // namespace
