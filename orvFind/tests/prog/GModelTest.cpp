/*
 * Checks how a tree of applications, menus and separators is read from XML, edited as a Qt item
 * model and written back, together with the extension bindings kept in the same file. Several
 * tests write one shared XML text to a temporary folder, load it and compare the tree as the
 * one-line string that names() builds. The bindings live in the process-wide
 * MapOpenWith::instance(), so the tests that use it clear it before filling it and again at their
 * end, to stay independent of each other.
 */
#include "FreshLogger.h"
#include "HostileFiles.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "prog/GModel.h"
#include "prog/MapOpenWith.h"

#include <orv/StoredFile.h>
#include <orv/XFileNotices.h>
#include <orv/XNode.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace orvFinder;

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

// At the top level four nodes remain after loading: less, the separator, Tools and wc. Inside
// Tools only grep and the Empty menu remain, because the entry without a name, the Unknown element
// and the second less are dropped. The positions and counts in the tests below depend on this.
const char *const fileWithEverything = R"(<?xml version="1.0" encoding="UTF-8" ?>
<OVOpenWithInterface>
    <OpenWith name="less" openWith="/usr/bin/less" title="Less" env="--K &quot;a b&quot;" >
        -N &quot;$(O_PATH)&quot; &lt;in&gt; &amp;
    </OpenWith>
    <Separator/>
    <Menu title="Tools" toolTip="t" icon="i.svg" enabled="false" >
        <OpenWith name="grep" openWith="grep" flagShowOutput="on" enabled="0" >-n x</OpenWith>
        <OpenWith openWith="unnamed" />
        <Unknown name="x" />
        <Menu title="Empty" />
        <OpenWith name="less" openWith="/second/less" />
    </Menu>
    <OpenWith name="wc" openWith="wc" flagTerminal="TRUE" />
    <MapOpenWith>
        <OW ext="txt" owName="less" />
        <OW ext="LOG" owName="grep" />
        <OW ext="md" owName="missing" />
        <OW ext="" owName="wc" />
        <OW ext="sh" />
        <OW ext="txt" owName="wc" />
    </MapOpenWith>
</OVOpenWithInterface>
)";

// Flattens the tree so that order and content can be compared at once: an application gives its
// name, a menu its title in brackets, anything else a dash. The final true makes the walk enter
// submenus. The root itself is not passed to the callback, so its title does not appear.
QString names(const GNode *root)
{
    QStringList out;
    GModel::iterate_gui_nodes(
        root,
        [&out](const GNode *n) {
            if (const auto *ow = std::get_if<OpenWith>(&n->data))
                out << ow->name;
            else if (const auto *m = std::get_if<Menu>(&n->data))
                out << "[" + m->title + "]";
            else
                out << "-";
        },
        true);
    return out.join(' ');
}

// Data function for the model. Roles other than display, and a null node, give an invalid
// QVariant, which Qt views take as no value; a separator gives an empty string, which is still a
// valid one.
QVariant displayOnly(GNode *n, int role)
{
    if (role != Qt::DisplayRole || !n)
        return QVariant();
    if (const auto *ow = std::get_if<OpenWith>(&n->data))
        return ow->name;
    if (const auto *m = std::get_if<Menu>(&n->data))
        return m->title;
    return QString();
}

} // namespace

TEST(GModel, ReadsTheFileByItsRules)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("apps.xml", fileWithEverything);
    std::unique_ptr<GNode> root(GModel::load_from_xml_file(QFileInfo(path)));
    ASSERT_TRUE(root);
    ASSERT_TRUE(isMenu(root.get()));
    EXPECT_EQ(std::get<Menu>(root->data).title, "OVOpenWithInterface");
    // Descendants come before their menu; the repeated "less" and the unnamed one are gone.
    EXPECT_EQ(names(root.get()), "less - grep [Empty] [Tools] wc");

    const OpenWith &less = std::get<OpenWith>(root->child_at(0)->data);
    // The line breaks and blanks around the element text are gone, and its entities arrive
    // decoded.
    EXPECT_EQ(less.arguments, "-N \"$(O_PATH)\" <in> &");
    EXPECT_EQ(less.env, "--K \"a b\"");
    const GNode *tools = root->child_at(2);
    EXPECT_FALSE(std::get<Menu>(tools->data).enabled);
    const OpenWith &grep = std::get<OpenWith>(tools->child_at(0)->data);
    EXPECT_TRUE(grep.flagShowOutput);
    EXPECT_FALSE(grep.enabled);
    EXPECT_TRUE(std::get<OpenWith>(root->child_at(3)->data).flagTerminal);

    std::unique_ptr<GNode> again(GModel::load_from_xml_file(QFileInfo(path)));
    EXPECT_EQ(names(again.get()), names(root.get())) << "the name filter starts empty each time";
}

TEST(GModel, BadFilesGiveNoTree)
{
    orvtest::TestDir dir;
    const QByteArray whole(fileWithEverything);
    for (const QByteArray &bytes :
         {QByteArray(), whole.left(whole.size() / 2), QByteArray("\x01\x02 binary")}) {
        SCOPED_TRACE(bytes.size());
        const QString path = dir.createFile("bad.xml", bytes);
        EXPECT_EQ(GModel::load_from_xml_file(QFileInfo(path)), nullptr);
        GModel model;
        // The model needs a tree before the failing load, else the last check could not tell a
        // kept tree from one that was never there.
        model.reset_root();
        EXPECT_EQ(model.load_model_from_xml_file(QFileInfo(path)), nullptr);
        EXPECT_NE(model.root_node(), nullptr) << "the model keeps its tree";
    }
    EXPECT_EQ(GModel::load_from_xml_file(QFileInfo(dir.file("missing.xml"))), nullptr);
}

TEST(GModel, SaveKeepsTreeOrderAndTheFilesBindings)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("apps.xml", fileWithEverything);
    GModel model;
    ASSERT_TRUE(model.load_model_from_xml_file(QFileInfo(path)));
    const QString before = names(model.root_node());

    // Bindings in memory differ from the file's: the file's are carried over.
    MapOpenWith::instance().clear();
    OpenWith other;
    other.name = "memory-only";
    MapOpenWith::instance().add_OpenWith("mem", other);
    ASSERT_TRUE(model.save_to_xml_file(QFileInfo(path)));
    std::unique_ptr<orv::XNode> written(orv::XNode::parseFile(path));
    ASSERT_TRUE(written);
    const orv::XNode *map = written->query("MapOpenWith");
    ASSERT_TRUE(map);
    // Six is the number of OW elements in the original text, including those that loading refuses
    // and the repeated txt. Rebuilding the element from the accepted bindings would give two.
    EXPECT_EQ(map->countChildren(), 6u);
    EXPECT_EQ(written->getCountTypedChildren("MapOpenWith"), 1u);

    std::unique_ptr<GNode> back(GModel::load_from_xml_file(QFileInfo(path)));
    EXPECT_EQ(names(back.get()), before);
    EXPECT_EQ(std::get<OpenWith>(back->child_at(0)->data).arguments, "-N \"$(O_PATH)\" <in> &");

    // Emptied so that the count below rests on the file alone.
    MapOpenWith::instance().clear();
    MapOpenWith::load(path);
    // The entries for txt and LOG make two. The others are refused: md names an application the
    // file does not have, one entry has an empty extension, and sh has no owName.
    EXPECT_EQ(MapOpenWith::instance().size(), 2u);
    EXPECT_EQ(MapOpenWith::instance().get_OpenWith("txt").name, "wc") << "a later OW replaces";
    EXPECT_EQ(MapOpenWith::instance().get_OpenWith("LOG").name, "grep");
    EXPECT_FALSE(MapOpenWith::instance().has_OpenWith("md"));
    MapOpenWith::instance().clear();
}

// When there is no MapOpenWith element to carry over, because the file is new or cannot be read, a
// save takes the bindings from memory. The application has to stand in the tree as well as in the
// binding, since loading drops a binding whose name is not among the file's applications.
TEST(GModel, SaveWithoutBindingsInTheFileWritesThoseInMemory)
{
    orvtest::TestDir dir;
    MapOpenWith::instance().clear();
    OpenWith ow;
    ow.name = "less";
    MapOpenWith::instance().add_OpenWith("txt", ow);

    GModel model;
    model.reset_root();
    auto *node = new GNode(GuiNode(ow));
    model.append_child(model.root_node(), node);

    const QString fresh = dir.file("new.xml");
    ASSERT_TRUE(model.save_to_xml_file(QFileInfo(fresh)));
    MapOpenWith::instance().clear();
    MapOpenWith::load(fresh);
    EXPECT_EQ(MapOpenWith::instance().get_OpenWith("txt").name, "less");

    // A file there that does not parse is kept aside, not lost.
    const QString broken = dir.createFile("broken.xml", "<OVOpenWithInterface><Menu");
    ASSERT_TRUE(model.save_to_xml_file(QFileInfo(broken)));
    EXPECT_EQ(orvtest::TestDir::readAll(broken + ".bad"), "<OVOpenWithInterface><Menu");
    std::unique_ptr<orv::XNode> written(orv::XNode::parseFile(broken));
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->query("MapOpenWith"));

    // What is no file to read is not opened (a FIFO would block), and kept aside all the same.
    int n = 0;
    for (const orvtest::HostileFile &hostile : orvtest::hostileFiles()) {
        SCOPED_TRACE(hostile.name);
        const QString path = dir.file(QStringLiteral("apps%1.xml").arg(n++));
        ASSERT_TRUE(hostile.make(path));
        // The expected wording comes from the same check and size limit rather than being spelled
        // out here. An empty reason would mean that the path is acceptable and the case proves
        // nothing.
        const QString why = orv::StoredFile::reason(
            path, orv::StoredFile::check(path, orv::StoredFile::maxTreeBytes),
            orv::StoredFile::maxTreeBytes);
        ASSERT_FALSE(why.isEmpty());
        orv::XFileNotices::reset();

        orvtest::LogCapture log;
        ASSERT_TRUE(model.save_to_xml_file(QFileInfo(path)));
        EXPECT_TRUE(log.stop("XNode::parseFile").empty()) << "the parser never opened it";
        // QFileInfo::exists() follows a symbolic link and is false when the target is missing, so
        // a dangling link that was moved aside is found only by isSymLink().
        EXPECT_TRUE(QFileInfo(path + ".bad").exists() || QFileInfo(path + ".bad").isSymLink())
            << "kept aside";
        const QString told = orv::XFileNotices::setAsideText();
        EXPECT_TRUE(told.contains(path + "\n    " + why + ": kept as " + path + ".bad"))
            << told.toStdString();
        MapOpenWith::instance().clear();
        MapOpenWith::load(path);
        EXPECT_EQ(MapOpenWith::instance().get_OpenWith("txt").name, "less")
            << "written anew with the bindings in memory";
        // The next round saves again and needs the original binding in memory, not the one just
        // read back.
        MapOpenWith::instance().clear();
        MapOpenWith::instance().add_OpenWith("txt", ow);
    }
    MapOpenWith::instance().clear();
    orv::XFileNotices::reset();
}

TEST(GModel, NamesAndIterations)
{
    orvtest::TestDir dir;
    GModel model;
    EXPECT_FALSE(model.containsName("less", nullptr)) << "no tree";
    ASSERT_TRUE(
        model.load_model_from_xml_file(QFileInfo(dir.createFile("apps.xml", fileWithEverything))));
    const GNode *less = model.root_node()->child_at(0);
    EXPECT_TRUE(model.containsName("grep", nullptr));
    // The node given as second argument is left out of the search, and the file's second less was
    // dropped on load, so no match remains.
    EXPECT_FALSE(model.containsName("less", less)) << "its own name";
    EXPECT_FALSE(model.containsName("", nullptr));

    QStringList apps;
    // A callback that takes an OpenWith is called for applications only, so menus and separators
    // add nothing. With true the walk finds grep inside Tools; with false, below, it stays with
    // the direct children of the root.
    GModel::iterate_gui_nodes(
        model.root_node(), [&apps](const OpenWith &o) { apps << o.name; }, true);
    EXPECT_EQ(apps.join(' '), "less grep wc");
    apps.clear();
    GModel::iterate_gui_nodes(
        model.root_node(), [&apps](const OpenWith &o) { apps << o.name; }, false);
    EXPECT_EQ(apps.join(' '), "less wc");

    QTreeView view;
    EXPECT_FALSE(GModel::containsName(&view, "grep", nullptr));
    view.setModel(&model);
    EXPECT_TRUE(GModel::containsName(&view, "grep", nullptr));
}

TEST(NodeTreeModel, NodeEdges)
{
    GNode root;
    auto *a = new GNode;
    auto *b = new GNode;
    root.add_child(a);
    EXPECT_EQ(root.child_at(-1), nullptr);
    EXPECT_EQ(root.child_at(1), nullptr);
    // Valid positions run from 0 to count(): with one child, 1 appends and 2 is refused. A refused
    // node stays with the caller, which is why b can be inserted right after.
    EXPECT_FALSE(root.insert_child(2, b));
    EXPECT_TRUE(root.insert_child(1, b));
    EXPECT_EQ(b->index_of_parent(), 1);
    EXPECT_EQ(root.index_of_parent(), 0);
    b->add_child(new GNode(GuiNode(Separator())));
    std::unique_ptr<GNode> copy(root.clone());
    EXPECT_EQ(copy->parent, nullptr);
    ASSERT_EQ(copy->count(), 2);
    EXPECT_TRUE(isSeparator(copy->child_at(1)->child_at(0)));
    // Two children from position 1 would need three in all, and there are two, so the call fails.
    // With false as the last argument, as in the next call, the removed node is only detached and
    // the test has to delete it.
    EXPECT_FALSE(root.remove_children(1, 2, true));
    EXPECT_TRUE(root.remove_children(0, 1, false));
    EXPECT_EQ(a->parent, nullptr);
    delete a;
    EXPECT_FALSE(isMenu(nullptr) || isOpenWith(nullptr) || isSeparator(nullptr)
                 || isValid(nullptr));
}

TEST(NodeTreeModel, RowsAndNotifications)
{
    orvtest::TestDir dir;
    GModel model;
    ASSERT_TRUE(
        model.load_model_from_xml_file(QFileInfo(dir.createFile("apps.xml", fileWithEverything))));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole), QVariant("DATA"))
        << "no data function";
    model.dataFunction = displayOnly;
    // From here on the tester checks the model against Qt's rules whenever it signals a change,
    // and Fatal aborts the program on a violation. The edits below are therefore tested even where
    // no expectation follows them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    GNode *root = model.root_node();
    GNode *last = root->child_at(root->count() - 1);
    ASSERT_TRUE(model.insertRow(last, new GNode, true));
    EXPECT_EQ(root->count(), 5);
    auto orphan = std::make_unique<GNode>();
    EXPECT_FALSE(model.insertRow(root, orphan.get(), true)) << "the root has no siblings";

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Removing zero rows succeeds and removing two rows from row 4 of five fails; neither may emit
    // a signal.
    EXPECT_TRUE(model.removeRows(0, 0, QModelIndex()));
    EXPECT_FALSE(model.removeRows(4, 2, QModelIndex()));
    EXPECT_EQ(removed.count(), 0);
    GNode *tools = root->child_at(2);
    const QModelIndex toolsIndex = model.index_of_node(tools);
    ASSERT_TRUE(toolsIndex.isValid());
    EXPECT_EQ(model.node_from_ModelIndex(toolsIndex), tools);
    EXPECT_EQ(model.data(toolsIndex), QVariant("Tools"));
    EXPECT_TRUE(model.append_child(tools, new GNode(GuiNode(Separator()))));
    // Row 0 under Tools is grep, and this is the first removal the spy sees.
    EXPECT_TRUE(model.removeRows(0, 1, toolsIndex));
    EXPECT_EQ(removed.count(), 1);

    QTreeView view;
    view.setModel(&model);
    model.remove_node(&view, tools, true);
    EXPECT_EQ(root->count(), 4);
    model.update_node(root->child_at(0));
    model.reset_root();
    EXPECT_EQ(model.rowCount(), 0);
}

// Here memory wins over the file, the reverse of saving the tree: the six OW entries give way to
// the single one for log, while the four top-level nodes remain.
TEST(MapOpenWith, SaveRewritesOnlyTheBindings)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("apps.xml", fileWithEverything);
    MapOpenWith::instance().clear();
    OpenWith wc;
    wc.name = "wc";
    MapOpenWith::instance().add_OpenWith("log", wc);
    ASSERT_TRUE(MapOpenWith::save(path));

    std::unique_ptr<orv::XNode> written(orv::XNode::parseFile(path));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->getCountTypedChildren("MapOpenWith"), 1u);
    EXPECT_EQ(written->query("MapOpenWith")->countChildren(), 1u);
    std::unique_ptr<GNode> tree(GModel::load_from_xml_file(QFileInfo(path)));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->count(), 4) << "the applications stay";

    // A damaged file is kept aside and, like a missing one, written anew with the bindings.
    const QString broken = dir.createFile("broken.xml", "<OVOpenWithInterface><Menu");
    const QString missing = dir.file("missing.xml");
    EXPECT_TRUE(MapOpenWith::save(broken));
    EXPECT_EQ(orvtest::TestDir::readAll(broken + ".bad"), "<OVOpenWithInterface><Menu");
    EXPECT_TRUE(MapOpenWith::save(missing));
    for (const QString &path : {broken, missing}) {
        SCOPED_TRACE(path.toStdString());
        std::unique_ptr<orv::XNode> fresh(orv::XNode::parseFile(path));
        ASSERT_TRUE(fresh);
        ASSERT_TRUE(fresh->query("MapOpenWith"));
        EXPECT_EQ(fresh->query("MapOpenWith/OW")->getString("ext", QString()), "log");
    }
    MapOpenWith::instance().clear();
}
