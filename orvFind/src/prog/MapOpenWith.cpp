/*
 * Keeps the bindings from file extension to application in one process-wide map and moves them to
 * and from the open-with file. The file stores a binding as an extension and an application name,
 * so loading first reads the application tree and then looks each name up in it. Saving goes the
 * other way: the map becomes a new element that takes the place of the old one inside a file
 * transaction. The map holds copies, so an edited application reaches its bindings through a
 * reload.
 */
#include "prog/MapOpenWith.h"

#include "gui/config/ConfigOrvFinder.h"
#include "prog/GModel.h"
#include "prog/OpenWithFile.h"

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XNode.h>

#include <memory>

using namespace orv;
using orvFinder::GModel;
using orvFinder::GNode;
using orvFinder::OpenWith;

MapOpenWith &MapOpenWith::instance()
{
    static MapOpenWith map;
    return map;
}

void MapOpenWith::add_OpenWith(const QString &ext, const OpenWith &ow)
{
    if (ext.isEmpty()) {
        Logger::logFormatted<ERROR>("MapOpenWith::add_OpenWith, ext == ''");
        return;
    }
    if (map.count(ext) != 0)
        Logger::logFormatted<DEBUG>("MapOpenWith::add_OpenWith - overwrite '$' !", ext);
    OpenWith copy = ow;
    // A bound record with an earlier run's cache file would show that output for every file.
    copy.clear_run_fields();
    map[ext] = copy;
}

const OpenWith &MapOpenWith::get_OpenWith(const QString &ext) const
{
    // Static, so the reference returned for an unbound extension outlives the call. Callers that
    // must tell "unbound" from an empty record ask has_OpenWith.
    static const OpenWith none;
    const auto it = map.find(ext);
    return it == map.end() ? none : it->second;
}

bool MapOpenWith::has_OpenWith(const QString &ext) const
{
    return map.count(ext) != 0;
}

bool MapOpenWith::remove_OpenWith(const QString &ext)
{
    if (ext.isEmpty()) {
        Logger::logFormatted<ERROR>("MapOpenWith::remove_OpenWith, ext == ''");
        return false;
    }
    const auto it = map.find(ext);
    if (it == map.end()) {
        Logger::logFormatted<ERROR>("MapOpenWith::remove_OpenWith, ext '$' not found", ext);
        return false;
    }
    map.erase(it);
    return true;
}

XNode *MapOpenWith::toNode() const
{
    XNode *root = XNode::createRoot("MapOpenWith", QString(), nullptr);
    for (const auto &[ext, ow] : map) {
        // Bindings of the same application share the name: append without the name test.
        auto *child = new XNode;
        child->setType("OW");
        child->setString("ext", ext);
        child->setString("owName", ow.name);
        root->addNode(child, false);
    }
    return root;
}

void MapOpenWith::load()
{
    load(winFinderConfig.openWithConfig);
}

void MapOpenWith::load(const QString &path)
{
    const QFileInfo file(path);
    Logger::logFormatted<DEBUG>("MapOpenWith::load, file '$'", qt::toString(file));
    // A damaged file goes aside now, so that the start says so and the next save writes anew.
    std::unique_ptr<XNode> parsed;
    if (!orvFinder::OpenWithFile::keep_damaged_aside(file, "MapOpenWith::load", &parsed) || !parsed)
        return;
    // Points into the tree held by parsed, which therefore has to live until the loop below is
    // done.
    const XNode *bindings = parsed->query("MapOpenWith");
    if (!bindings)
        return;
    std::unique_ptr<GNode> tree(GModel::load_from_xml_file(file));
    if (!tree)
        return;
    Logger::logFormatted<DEBUG>("-------------------------------------------");
    // Applications by name, from all menu levels; of two with the same name, the one visited last
    // is kept.
    std::map<QString, OpenWith> byName;
    GModel::iterate_gui_nodes(
        tree.get(), [&byName](const OpenWith &ow) { byName[ow.name] = ow; }, true);
    MapOpenWith &self = instance();
    // An element with ext "txt" and owName "edit" binds "txt" to a copy of the application "edit".
    // Entries with an empty extension or name, or with a name the tree lacks, are skipped and the
    // rest still load.
    for (const XNode *ow : bindings->children_by_Type("OW")) {
        const QString ext = ow->getString("ext", QString());
        if (ext.isEmpty())
            continue;
        const QString name = ow->getString("owName", QString());
        if (name.isEmpty())
            continue;
        const auto it = byName.find(name);
        if (it == byName.end())
            continue;
        self.add_OpenWith(ext, it->second);
    }
    Logger::logFormatted<DEBUG>("MapOpenWith::~load, OW's:$", self.size());
}

void MapOpenWith::reload(const QString &path)
{
    // Loading adds and overwrites but removes nothing, so bindings gone from the file would
    // survive without this.
    instance().clear();
    load(path);
}

bool MapOpenWith::save()
{
    return save(winFinderConfig.openWithConfig);
}

bool MapOpenWith::save(const QString &path)
{
    // A missing or damaged file is written anew, as the open-with file's own rule says.
    return orvFinder::OpenWithFile::transact(QFileInfo(path), &MapOpenWith::write_into);
}

bool MapOpenWith::write_into(XNode *root)
{
    if (!root)
        return false;
    // Repeats until the query finds none, so several old elements are replaced by a single new
    // one.
    while (XNode *old = root->query("MapOpenWith"))
        root->removeNode(old, true);
    root->addNode(instance().toNode(), false);
    return true;
}
