#pragma once

#include <orv/kelvo_export.h>

#include <orv/AtomicBits.h>

#include <vector>

namespace orv {

class XNode;

// State bits of one line of the painted XML tree (bit 1 is not used).
enum FLAT_NODE_STATE : unsigned {
    FLAT_NODE_COLLAPSED = 2,
    FLAT_NODE_MOUSE_OVER = 4,
    FLAT_NODE_DRAG_OVER = 8,
    FLAT_NODE_SELECTED = 16,
};

// One visible line: the node it shows (not owned) and its state bits. A new line is collapsed.
class ORV_KELVO_EXPORT XMLFlatNode
{
public:
    explicit XMLFlatNode(XNode *n);
    virtual ~XMLFlatNode();
    virtual bool isCollapsed() const;
    virtual void setCollapsed(bool on);
    virtual bool isMouseOver() const;
    virtual bool isDragOver() const;
    virtual void setDragOver(bool on);
    virtual void setMouseOver(bool on);
    virtual bool isSelected() const;
    virtual void setSelected(bool on);

    FLAT_NODE_STATE state() const { return FLAT_NODE_STATE(flags.flags()); }

    XNode *node;
    AtomicBits flags;
};

// The visible lines of a node tree in document order: an expanded line is followed by the lines
// of its node's children, a collapsed one by none of its descendants. Owns the lines, never the
// nodes.
class ORV_KELVO_EXPORT ModelXMLFlatNodes
{
public:
    ModelXMLFlatNodes();
    ModelXMLFlatNodes(const ModelXMLFlatNodes &) = delete;
    ModelXMLFlatNodes &operator=(const ModelXMLFlatNodes &) = delete;
    virtual ~ModelXMLFlatNodes();

    // Null and an ERROR line outside 0 ... size() - 1.
    XMLFlatNode *getAt(int index) const;
    int size() const { return int(flatNodes.size()); }
    int indexOf(const XMLFlatNode *f) const;
    // -1 without a message when no line shows n.
    int indexOf(const XNode *n) const;
    XMLFlatNode *flatNodeOf(const XNode *n) const;

    // Lists the children of a collapsed line after it, each collapsed.
    void expand(XMLFlatNode *f);
    // Expands every listed line on the path from the top of n's tree down to n itself.
    void expand(XNode *n);
    void select(XNode *n, bool on);
    void selectAll(bool on);
    void clear();
    void addRoot(XNode *n);

    std::vector<XMLFlatNode *> flatNodes;

private:
    int indexFrom(const XNode *n, int start) const;
    void expandAt(int index);
};

} // namespace orv
