/*
 * Holds the visible lines of an XML tree as one flat list in display order, where each line
 * carries its own flags and points at a node it does not own. A tree starts as the single
 * collapsed line from addRoot, and expanding a line inserts one new collapsed line per child right
 * behind it. XMLTreeComponent takes lines out of the same list when it collapses. Lines are heap
 * objects deleted by clear, so a pointer to one must not be kept beyond that.
 */
#include <orv/ModelXMLFlatNodes.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XNode.h>

#include <QStack>

#include <algorithm>

namespace orv {

XMLFlatNode::XMLFlatNode(XNode *n)
    : node(n)
    , flags(FLAT_NODE_COLLAPSED)
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
}

XMLFlatNode::~XMLFlatNode() = default;

bool XMLFlatNode::isCollapsed() const
{
    return flags.isFlag(FLAT_NODE_COLLAPSED);
}

void XMLFlatNode::setCollapsed(bool on)
{
    flags.setFlag(FLAT_NODE_COLLAPSED, on);
}

bool XMLFlatNode::isMouseOver() const
{
    return flags.isFlag(FLAT_NODE_MOUSE_OVER);
}

bool XMLFlatNode::isDragOver() const
{
    return flags.isFlag(FLAT_NODE_DRAG_OVER);
}

void XMLFlatNode::setDragOver(bool on)
{
    flags.setFlag(FLAT_NODE_DRAG_OVER, on);
}

void XMLFlatNode::setMouseOver(bool on)
{
    flags.setFlag(FLAT_NODE_MOUSE_OVER, on);
}

bool XMLFlatNode::isSelected() const
{
    return flags.isFlag(FLAT_NODE_SELECTED);
}

void XMLFlatNode::setSelected(bool on)
{
    flags.setFlag(FLAT_NODE_SELECTED, on);
}

ModelXMLFlatNodes::ModelXMLFlatNodes() = default;

ModelXMLFlatNodes::~ModelXMLFlatNodes()
{
    clear();
}

XMLFlatNode *ModelXMLFlatNodes::getAt(int index) const
{
    if (index < 0 || index >= size()) {
        Logger::logFormatted<ERROR>("ModelFlatNodes::getAt, index problem:$", index);
        return nullptr;
    }
    return flatNodes[size_t(index)];
}

int ModelXMLFlatNodes::indexOf(const XMLFlatNode *f) const
{
    if (!f) {
        Logger::logFormatted<WARNING>("ModelFlatNodes::indexOf, fNode == nullptr");
        return -1;
    }
    const auto it = std::find(flatNodes.begin(), flatNodes.end(), f);
    if (it == flatNodes.end()) {
        Logger::logFormatted<WARNING>("ModelFlatNodes::indexOf, index == $", -1);
        return -1;
    }
    return int(it - flatNodes.begin());
}

// Linear search from start, where a negative start counts as 0 and one past the end gives -1. A
// node below a collapsed line has no line, so -1 is a normal answer and is not logged.
int ModelXMLFlatNodes::indexFrom(const XNode *n, int start) const
{
    for (int i = std::max(start, 0); i < size(); ++i) {
        if (flatNodes[size_t(i)]->node == n)
            return i;
    }
    return -1;
}

int ModelXMLFlatNodes::indexOf(const XNode *n) const
{
    return indexFrom(n, 0);
}

XMLFlatNode *ModelXMLFlatNodes::flatNodeOf(const XNode *n) const
{
    const int index = indexFrom(n, 0);
    return index < 0 ? nullptr : flatNodes[size_t(index)];
}

// The index must be valid, as nothing checks it here. With lines A, B and children C, D of A,
// expandAt(0) gives A, C, D, B. A line that is already open is left alone, which lets expand(XNode
// *) walk through open ancestors without doubling their children.
void ModelXMLFlatNodes::expandAt(int index)
{
    XMLFlatNode *f = flatNodes[size_t(index)];
    if (!f->isCollapsed())
        return;
    f->setCollapsed(false);
    std::vector<XMLFlatNode *> lines;
    lines.reserve(f->node->children().size());
    for (XNode *child : f->node->children())
        lines.push_back(new XMLFlatNode(child));
    flatNodes.insert(flatNodes.begin() + index + 1, lines.begin(), lines.end());
}

void ModelXMLFlatNodes::expand(XMLFlatNode *f)
{
    if (!f) {
        Logger::logFormatted<ERROR>("ModelFlatNodes::expand - fNode == nullptr");
        return;
    }
    if (!f->isCollapsed())
        return;
    const int index = indexOf(f);
    if (index >= 0)
        expandAt(index);
}

void ModelXMLFlatNodes::expand(XNode *n)
{
    if (!n) {
        Logger::logFormatted<ERROR>("ModelFlatNodes::expand, nExpand == null");
        return;
    }
    QStack<XNode *> path = n->getStackToRoot();
    // A descendant's line always comes after its ancestor's, so each search goes on from there.
    int index = 0;
    while (!path.isEmpty()) {
        index = indexFrom(path.pop(), index);
        // A path node without a line ends the walk, and the lines opened so far stay open.
        if (index < 0)
            return;
        expandAt(index);
    }
}

// Only the flag of an existing line changes; a node without a line is passed over silently.
void ModelXMLFlatNodes::select(XNode *n, bool on)
{
    if (!n)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("n == NULL"));
    if (XMLFlatNode *f = flatNodeOf(n))
        f->setSelected(on);
}

void ModelXMLFlatNodes::selectAll(bool on)
{
    for (XMLFlatNode *f : flatNodes)
        f->setSelected(on);
}

void ModelXMLFlatNodes::clear()
{
    for (XMLFlatNode *f : flatNodes)
        delete f;
    flatNodes.clear();
}

void ModelXMLFlatNodes::addRoot(XNode *n)
{
    flatNodes.push_back(new XMLFlatNode(n));
}

} // namespace orv
