#pragma once

#include "prog/GuiNode.h"

#include <orv/NodeTreeModel.h>

#include <QFileInfo>
#include <QString>

#include <functional>

class QAbstractItemView;

namespace orvFinder {

// The application tree of the open-with file as an item model, with the readers and writers of
// that file.
class GModel : public orv::xtv::NodeTreeModel<GNode>
{
public:
    explicit GModel(QObject *parent = nullptr)
        : NodeTreeModel(parent)
    { }

    // A tree without programs, owned by the caller: the root that a file's programs go under.
    static GNode *new_tree_root();
    // The tree of the file, owned by the caller; null when the file cannot be read.
    static GNode *load_from_xml_file(const QFileInfo &file);
    // The same, and the tree becomes the model's; null (model unchanged) on failure.
    GNode *load_model_from_xml_file(const QFileInfo &file);
    // Writes the tree with the bindings the file holds (or those in memory when it holds none).
    // A file there that is no open-with file is kept aside first; false when the file was
    // not written.
    bool save_to_xml_file(const QFileInfo &file);

    static void build_gnodes(const orv::XNode *element, GNode *parent);
    static void build_xnodes(const GNode *parent, orv::XNode *element);
    // Visits every node below parent, descendants before their menu; parent itself is not.
    static void iterate_gui_nodes(const GNode *parent, const std::function<void(const GNode *)> &fn,
                                  bool recursive);
    // Visits every application below parent.
    static void iterate_gui_nodes(GNode *parent, const std::function<void(const OpenWith &)> &fn,
                                  bool recursive);

    bool containsName(const QString &name, const GNode *except) const;
    static bool containsName(const QAbstractItemView *view, const QString &name,
                             const GNode *except);
    void reset_root();
};

} // namespace orvFinder
