/*
 * Converts between the XML file of "open with" programs and the tree of GNode objects behind the
 * model. Loading checks the kind of file, then build_gnodes turns elements into applications,
 * menus and separators; saving goes the other way through build_xnodes and adds the file bindings
 * last. The names read so far are shared across one load, so each load has to clear them first.
 * The iterate functions walk the finished tree, and containsName uses them to find a name already
 * taken.
 */
#include "prog/GModel.h"

#include "prog/MapOpenWith.h"
#include "prog/OpenWithFile.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XNode.h>

#include <QAbstractItemView>
#include <QFile>

#include <memory>
#include <set>

using namespace orv;

namespace orvFinder {

namespace {

// Names of the applications read so far in the current load; a later one of the same name is
// dropped.
std::set<QString> &readNames()
{
    // The set outlives a load, so load_from_xml_file empties it; otherwise a second load of the
    // same file would drop every application as a double.
    static std::set<QString> names;
    return names;
}

// A child element appended without the name test (menus and separators have no names).
XNode *appendElement(XNode *parent, const QString &type)
{
    auto *child = new XNode;
    child->setType(type);
    parent->addNode(child, false);
    return child;
}

// The bindings to write with the tree: the target's own when it has them, else those in memory.
// The target is read only as a regular file within the bound; one that is not, or does not
// parse, is kept aside. False when it cannot be.
bool bindingsFor(const QFileInfo &file, std::unique_ptr<XNode> &bindings)
{
    std::unique_ptr<XNode> old;
    // The caller stops on false before it writes, so a file that could not be kept aside is not
    // overwritten.
    if (!OpenWithFile::keep_damaged_aside(file, "GModel::save_to_xml_file", &old))
        return false;
    if (const XNode *map = old ? old->query("MapOpenWith") : nullptr) {
        // A copy is needed because old, and the map inside it, is freed on return.
        bindings.reset(map->deepCopy(nullptr));
        return true;
    }
    // Reached when there is no earlier tree or it holds no bindings.
    bindings.reset(MapOpenWith::instance().toNode());
    return true;
}

} // namespace

// Adds the children of element below parent, in file order. Applications must have a name that is
// new in the whole load, not just in their menu: with "Editor" at the top and again in a later
// menu, the first one stays. Elements of other types, such as MapOpenWith, are passed over.
void GModel::build_gnodes(const XNode *element, GNode *parent)
{
    if (!element || !parent)
        return;
    for (const XNode *child : element->children()) {
        if (child->isType("OpenWith")) {
            const QString name = child->getName();
            if (readNames().count(name) != 0) {
                Logger::logFormatted<DEBUG>("GModel::build_gnodes - FILTER DOUBLE NODE !");
                continue;
            }
            if (name.isEmpty()) {
                Logger::logFormatted<DEBUG>(
                    "GModel::build_gnodes - OpenWith NODE without name not accepted");
                continue;
            }
            // Only a name that is really used is recorded, so an unnamed element does not block
            // others.
            readNames().insert(name);
            OpenWith ow;
            ow.from_XNode(child);
            parent->add_child(new GNode(GuiNode(ow)));
        } else if (child->isType("Menu")) {
            Menu menu;
            menu.from_XNode(child);
            auto *node = new GNode(GuiNode(menu));
            parent->add_child(node);
            // The recursion fills the new menu node, which already hangs in the tree; an empty
            // menu is kept.
            build_gnodes(child, node);
        } else if (child->isType("Separator")) {
            parent->add_child(new GNode(GuiNode(Separator())));
        }
    }
}

// The reverse of build_gnodes. It writes only the children of parent, so the caller supplies the
// element that stands for parent itself.
void GModel::build_xnodes(const GNode *parent, XNode *element)
{
    if (!parent || !element)
        return;
    for (const GNode *child : parent->children) {
        if (const auto *menu = std::get_if<Menu>(&child->data)) {
            XNode *n = appendElement(element, "Menu");
            menu->to_XNode(n);
            if (!child->children.empty())
                build_xnodes(child, n);
        } else if (const auto *ow = std::get_if<OpenWith>(&child->data)) {
            auto *n = new XNode;
            n->setType("OpenWith");
            ow->to_XNode(n);
            // The element passes to the tree only if addNode accepts it; a refused one still
            // belongs to this function and is deleted.
            if (!element->addNode(n, false))
                delete n;
        } else if (std::holds_alternative<Separator>(child->data)) {
            appendElement(element, "Separator");
        }
    }
}

// The root is a menu like any other, so the same recursion serves every level. The caller owns it.
GNode *GModel::new_tree_root()
{
    Menu menu;
    menu.title = QStringLiteral("OVOpenWithInterface");
    return new GNode(GuiNode(menu));
}

// Returns a new tree that the caller owns, or null if the file is no tree of programs. The model
// itself is not touched.
GNode *GModel::load_from_xml_file(const QFileInfo &file)
{
    readNames().clear();
    std::unique_ptr<XNode> parsed(XNode::parseFile(file));
    // Another kind of XML is no tree of programs, however well it parses.
    if (!OpenWithFile::is_open_with_tree(parsed.get())) {
        Logger::logFormatted<ERROR>("GModel::load_from_xml_file, problems loading xml from '$'",
                                    qt::toString(file));
        return nullptr;
    }
    GNode *root = new_tree_root();
    build_gnodes(parsed.get(), root);
    return root;
}

GNode *GModel::load_model_from_xml_file(const QFileInfo &file)
{
    Logger::logFormatted<DEBUG>("GModel::load_from_xml_file, '$'", qt::toString(file));
    GNode *root = load_from_xml_file(file);
    // After a failed load the model keeps its present tree. After a good one the returned pointer
    // is the root the model now uses, not a second copy.
    if (root)
        set_root_node(root);
    return root;
}

// Writes the tree and the bindings in one file. Bindings already in the target win over those in
// memory, so saving the tree does not replace them.
bool GModel::save_to_xml_file(const QFileInfo &file)
{
    if (!nRoot)
        nullPointerHandling(__FILE__, __LINE__, "nRoot == NULL");
    Logger::logFormatted<DEBUG>("GModel::save_to_xml_file '$'", qt::toString(file));
    std::unique_ptr<XNode> root(XNode::createRoot("OVOpenWithInterface", QString(), nullptr));
    build_xnodes(nRoot, root.get());
    std::unique_ptr<XNode> bindings;
    if (!bindingsFor(file, bindings))
        return false;
    // release() hands the bindings to the root element, which then frees them with the rest.
    root->addNode(bindings.release(), false);
    return root->saveNodeToXml(file.absoluteFilePath(), QString());
}

// Reports the nodes below parent, not parent itself, and a menu after its content: for a menu M
// holding A and B, followed by C, the order is A, B, M, C. Without recursive only the direct
// children are reported.
void GModel::iterate_gui_nodes(const GNode *parent, const std::function<void(const GNode *)> &fn,
                               bool recursive)
{
    if (!parent) {
        Logger::logFormatted<DEBUG>("GModel::iterate_gui_nodes - nParent == nullptr");
        return;
    }
    for (const GNode *child : parent->children) {
        if (recursive && !child->children.empty())
            iterate_gui_nodes(child, fn, true);
        fn(child);
    }
}

// Reports applications only, in tree order. Menus are entered when recursive is set but are not
// passed to fn.
void GModel::iterate_gui_nodes(GNode *parent, const std::function<void(const OpenWith &)> &fn,
                               bool recursive)
{
    if (!parent) {
        Logger::logFormatted<DEBUG>("GModel::iterate_gui_nodes - nParent == nullptr");
        return;
    }
    for (GNode *child : parent->children) {
        if (const auto *ow = std::get_if<OpenWith>(&child->data))
            fn(*ow);
        else if (recursive && isMenu(child) && !child->children.empty())
            iterate_gui_nodes(child, fn, true);
    }
}

// except is the node whose name is being checked, so an entry does not clash with itself. The
// comparison is case-sensitive, and an empty name or a missing root gives false.
bool GModel::containsName(const QString &name, const GNode *except) const
{
    if (!nRoot) {
        Logger::logFormatted<ERROR>("GModel::show - containsName == nullptr");
        return false;
    }
    if (name.isEmpty()) {
        Logger::logFormatted<ERROR>("GModel::show - name== '' !");
        return false;
    }
    bool found = false;
    // The lambda's node parameter selects the overload that reports every node. The walk has no
    // early stop and runs on after a hit.
    iterate_gui_nodes(
        nRoot,
        [&](const GNode *node) {
            const auto *ow = std::get_if<OpenWith>(&node->data);
            if (node != except && ow && ow->name == name)
                found = true;
        },
        true);
    return found;
}

bool GModel::containsName(const QAbstractItemView *view, const QString &name, const GNode *except)
{
    // A view with no model, or with one of another class such as a proxy, gives null and so the
    // answer false.
    const auto *model = view ? dynamic_cast<const GModel *>(view->model()) : nullptr;
    return model && model->containsName(name, except);
}

void GModel::reset_root()
{
    // The model gets a fresh root rather than null, because saving and containsName need one.
    set_root_node(new GNode);
}

} // namespace orvFinder
